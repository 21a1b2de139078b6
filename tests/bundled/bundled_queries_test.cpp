// Every query of the data layer over everything the bundled database holds:
// no row may break the types the app reads, and what the queries return must
// agree with the counts the builder stored.
#include <QSet>

#include "bundled/bundled_db.h"
#include "core/arabic_norm.h"

namespace {

// Pages through getHadithsByBook, using the count read so far as the offset, until a page comes
// back short. A book whose size is an exact multiple of kHadithPageSize costs one extra, empty
// page.
QList<HadithRecord> wholeBook(OrvaneDatabase& db, qint64 bookId) {
  QList<HadithRecord> hadiths;
  for (;;) {
    const QList<HadithRecord> page = db.getHadithsByBook(bookId, hadiths.size());
    hadiths.append(page);
    if (page.size() < OrvaneDatabase::kHadithPageSize) return hadiths;
  }
}

// The same paging for glossary entries, with 60 as the page size expected from
// getDictionaryEntriesByLetter. With 130 entries it reads 60, 60 and then 10, and stops.
QList<DictionaryEntry> wholeLetter(OrvaneDatabase& db, const QString& letter, std::optional<qint64> dictionaryId) {
  QList<DictionaryEntry> entries;
  for (;;) {
    const QList<DictionaryEntry> page = db.getDictionaryEntriesByLetter(letter, dictionaryId, entries.size());
    entries.append(page);
    if (page.size() < 60) return entries;
  }
}

// Linear scan by id, used where a search returns a capped list rather than a single record.
template <typename Record>
bool containsId(const QList<Record>& records, qint64 id) {
  return std::any_of(records.begin(), records.end(), [id](const Record& r) { return r.id == id; });
}

TEST_F(BundledDatabase, EveryHadithReadsByBookByIdAndByNumber) {
  const QList<CollectionInfo> collections = db_->getCollections();
  ASSERT_EQ(collections.size(), 3);
  QList<qint64> allIds;
  for (const CollectionInfo& collection : collections) {
    const QList<BookInfo> books = db_->getBooks(collection.id);
    // The stored book_count and hadith_count must match what is actually listed. Because
    // first_hadith_number and last_hadith_number must match the first and last rows, the paging
    // order is tied to the book's order.
    EXPECT_EQ(books.size(), collection.book_count) << collection.id;
    qint64 inCollection = 0;
    for (const BookInfo& book : books) {
      const QList<HadithRecord> hadiths = wholeBook(*db_, book.id);
      ASSERT_EQ(hadiths.size(), book.hadith_count) << "book " << book.id;
      ASSERT_FALSE(hadiths.isEmpty()) << "book " << book.id;
      EXPECT_EQ(hadiths.front().hadith_number, book.first_hadith_number) << "book " << book.id;
      EXPECT_EQ(hadiths.back().hadith_number, book.last_hadith_number) << "book " << book.id;
      for (const HadithRecord& hadith : hadiths) {
        SCOPED_TRACE("hadith " + std::to_string(hadith.id));
        EXPECT_EQ(hadith.collection_id, collection.id);
        EXPECT_EQ(hadith.book_title_ar, book.title_ar);
        // A companion id and a companion name come together or not at all.
        EXPECT_EQ(hadith.primary_companion_id.has_value(), hadith.primary_companion_name_ar.has_value());
        // Each hadith must read back the same by id and by collection and number. A number that
        // two hadiths shared would resolve to one of them, and the id check would fail for the
        // other.
        EXPECT_EQ(db_->getHadithById(hadith.id)->matn_ar, hadith.matn_ar);
        EXPECT_EQ(db_->getHadithByCollectionAndNumber(collection.id, hadith.hadith_number)->id, hadith.id);
        if (hadith.linked_sahih_hadith_id) {
          EXPECT_TRUE(db_->getHadithById(*hadith.linked_sahih_hadith_id));
        }
        allIds.append(hadith.id);
      }
      inCollection += hadiths.size();
    }
    EXPECT_EQ(inCollection, collection.hadith_count) << collection.id;
  }
  // Every id at once must give back one record per id.
  EXPECT_EQ(db_->getHadithsByIds(allIds).size(), allIds.size());
}

TEST_F(BundledDatabase, EveryNarratorReadsWithTeachersStudentsAndHadiths) {
  // Ids come straight from the table, since no app query lists every narrator.
  const QList<qint64> ids = idsFrom("SELECT id FROM narrators ORDER BY id");
  ASSERT_FALSE(ids.isEmpty());
  for (qint64 id : ids) {
    SCOPED_TRACE("narrator " + std::to_string(id));
    const std::optional<NarratorRecord> narrator = db_->getNarratorById(id);
    ASSERT_TRUE(narrator);
    for (const QList<NarratorRelation>& relations : {db_->getNarratorTeachers(id), db_->getNarratorStudents(id)}) {
      for (const NarratorRelation& relation : relations) {
        EXPECT_TRUE(db_->narratorSummary(relation.id));
        EXPECT_GT(relation.occurrence_count, 0);
      }
    }
    // The narrator's hadith list is capped at 80. A narrator with 120 hadiths in total expects 80,
    // and one with 5 expects 5. Filters 1, 2 and 3 are checked against the matching per-collection
    // counts.
    EXPECT_EQ(db_->getNarratorHadiths(id, std::nullopt).size(), std::min<qint64>(80, narrator->hadith_count_total));
    EXPECT_EQ(db_->getNarratorHadiths(id, 1).size(), std::min<qint64>(80, narrator->hadith_count_bukhari));
    EXPECT_EQ(db_->getNarratorHadiths(id, 2).size(), std::min<qint64>(80, narrator->hadith_count_muslim));
    EXPECT_EQ(db_->getNarratorHadiths(id, 3).size(), std::min<qint64>(80, narrator->hadith_count_riyad));
    // Found by the name it is shown with, unless a hundred better-known
    // narrators of that name fill the list first.
    const QList<NarratorRecord> byName = db_->searchNarrators(narrator->display_name_ar, std::nullopt);
    if (!containsId(byName, id)) {
      EXPECT_EQ(byName.size(), 100) << narrator->display_name_ar.toStdString();
      for (const NarratorRecord& other : byName) EXPECT_GE(other.hadith_count_total, narrator->hadith_count_total);
    }
  }
  // An empty query lists narrators up to the cap of 100. Each tier filter must return only
  // narrators of that tier.
  EXPECT_EQ(db_->searchNarrators("", std::nullopt).size(), std::min<qsizetype>(100, ids.size()));
  for (const char* tier : {"prophet", "compiler", "sahabi", "thiqah", "saduq", "weak"}) {
    for (const NarratorRecord& narrator : db_->searchNarrators("", QString(tier))) EXPECT_EQ(narrator.grade_tier, tier);
  }
}

TEST_F(BundledDatabase, EveryTreeAssemblesWithItsNodesNamedFromTheNarratorTable) {
  // Both lists are ordered by id, so comparing them checks that every tree owner is a hadith of
  // collection 1 or 2.
  const QList<qint64> withTree = idsFrom("SELECT hadith_id FROM hadith_isnad_trees ORDER BY hadith_id");
  // Trees belong to hadiths of the two collections with full chains.
  ASSERT_FALSE(withTree.isEmpty());
  EXPECT_EQ(withTree, idsFrom("SELECT id FROM hadiths WHERE collection_id IN (1, 2) AND id IN "
                              "(SELECT hadith_id FROM hadith_isnad_trees) ORDER BY id"));
  for (qint64 hadithId : withTree) {
    SCOPED_TRACE("tree of hadith " + std::to_string(hadithId));
    const std::optional<IsnadTree> tree = db_->getIsnadTree(hadithId);
    ASSERT_TRUE(tree);
    // The stored node_count and max_depth must agree with the nodes as assembled.
    EXPECT_EQ(tree->nodes.size(), tree->node_count);
    QSet<QString> nodeIds;
    for (const IsnadTreeNode& node : tree->nodes) {
      nodeIds.insert(node.id);
      EXPECT_LE(node.level, tree->max_depth);
      if (!node.nid) {
        // a narrator the chain names as written, whom the reader could not single out
        EXPECT_FALSE(node.label.isEmpty()) << node.id.toStdString();
        EXPECT_EQ(node.tier, "unknown");
        continue;
      }
      const std::optional<NarratorRecord> narrator = db_->getNarratorById(*node.nid);
      ASSERT_TRUE(narrator) << *node.nid;
      // A node with a narrator id takes its label and tier from that narrator's row.
      EXPECT_EQ(node.label, narrator->display_name_ar);
      EXPECT_EQ(node.tier, narrator->grade_tier);
    }
    // Each edge must join two nodes of the same tree.
    for (const IsnadTreeEdge& edge : tree->edges) {
      EXPECT_TRUE(nodeIds.contains(edge.fromId) && nodeIds.contains(edge.toId)) << edge.fromId.toStdString();
    }
  }
  // Collection 3 never has a tree.
  for (qint64 riyadId : idsFrom("SELECT id FROM hadiths WHERE collection_id = 3")) {
    EXPECT_FALSE(db_->getIsnadTree(riyadId));
  }
}

TEST_F(BundledDatabase, EveryGlossaryLetterPagesThroughItsCount) {
  const QList<DictionaryInfo> dictionaries = db_->getDictionaries();
  ASSERT_FALSE(dictionaries.isEmpty());
  qint64 allEntries = 0;
  for (const DictionaryInfo& dictionary : dictionaries) allEntries += dictionary.entry_count;

  // One pass without a filter (nullopt, every dictionary), then one pass per dictionary.
  QList<std::optional<qint64>> filters = {std::nullopt};
  for (const DictionaryInfo& dictionary : dictionaries) filters.append(dictionary.id);
  for (const std::optional<qint64>& filter : filters) {
    SCOPED_TRACE("dictionary " + (filter ? std::to_string(*filter) : std::string("all")));
    qint64 counted = 0;
    for (const DictionaryLetterCount& letter : db_->getDictionaryLetters(filter)) {
      const QList<DictionaryEntry> entries = wholeLetter(*db_, letter.letter, filter);
      // Each letter's listed count must equal the number of entries paged out for it under the
      // same filter.
      EXPECT_EQ(entries.size(), letter.count) << letter.letter.toStdString();
      for (const DictionaryEntry& entry : entries) {
        EXPECT_EQ(entry.letter_ar, letter.letter);
        // «آل» and «إل» read as the article, which begins most words of any
        // definition: such a headword is found with the word after it.
        if (normalizeArabic(entry.headword_ar) == QStringLiteral("ال")) continue;
        // Each headword must be found again by searching for itself under the same filter.
        EXPECT_TRUE(containsId(db_->searchDictionary(entry.headword_ar, filter), entry.id))
            << entry.headword_ar.toStdString();
      }
      counted += letter.count;
    }
    // With no filter, find_if finds nothing and the sum over all dictionaries is expected. With a
    // filter, that dictionary's stored entry_count is expected.
    const auto stored = std::find_if(dictionaries.begin(), dictionaries.end(),
                                     [&](const DictionaryInfo& d) { return filter && d.id == *filter; });
    EXPECT_EQ(counted, stored == dictionaries.end() ? allEntries : stored->entry_count);
  }
}

}  // namespace
