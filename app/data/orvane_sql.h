/*
 * Holds the SQL text of every statement as static functions; OrvaneDatabase passes that text with
 * bound parameters to its connection. A statement with an optional filter comes in two variants
 * chosen by a bool, and the true variant adds a condition with its own '?'. Callers must bind
 * values in the order the '?' marks appear. All hadith statements share one column list, so
 * _mapHadithRow sees the same names everywhere. all() lists each statement and variant by name for
 * plan checks.
 */
#pragma once

#include <QList>
#include <QString>

// Every statement the app runs, in one place so that a test can check each
// query plan against the shipped indexes. Limits are bound, never spliced.

struct OrvaneSql {
  // Five columns of every narrator, with no filter and no order.
  static QString narratorSummaries() {
    return "SELECT id, display_name_ar, tabaqa_ar, death_hijri, grade_tier FROM narrators";
  }

  // Collections, books, hadiths.
  static QString collections() { return "SELECT * FROM collections ORDER BY id"; }
  // Binds a collection id; books come back in book_number order.
  static QString books() {
    return "SELECT id, collection_id, book_number, title_ar, hadith_count, first_hadith_number, "
           "last_hadith_number FROM books WHERE collection_id = ? ORDER BY book_number";
  }
  // Binds the book id, then the limit, then the offset.
  static QString hadithsByBook() {
    return hadithSelect() + " WHERE h.book_id = ? ORDER BY h.hadith_order LIMIT ? OFFSET ?";
  }
  static QString hadithById() { return hadithSelect() + " WHERE h.id = ? LIMIT 1"; }
  // Callers must pass a count of at least 1; getHadithsByIds returns before reaching here for an
  // empty list. Its ORDER BY is the key the chunked merge re-creates.
  static QString hadithsByIds(qsizetype count) {
    // A count of 3 gives "?,?,?".
    QStringList marks(count, QStringLiteral("?"));
    return hadithSelect() + " WHERE h.id IN (" + marks.join(',') + ") ORDER BY h.collection_id, h.hadith_order";
  }
  static QString hadithByCollectionAndNumber() {
    return hadithSelect() + " WHERE h.collection_id = ? AND h.hadith_number = ? LIMIT 1";
  }
  // The first record of a collection, in reading order, that has a tree.
  static QString firstHadithWithTree() {
    // A hadith qualifies only if a hadith_isnad_trees row exists for it; the earliest by
    // hadith_order wins.
    return hadithSelect() +
           " WHERE h.collection_id = ? AND EXISTS (SELECT 1 FROM hadith_isnad_trees t WHERE t.hadith_id = h.id)"
           " ORDER BY h.hadith_order LIMIT 1";
  }
  // A number the label carries besides itself ("273" in "272, 273"): the
  // first record carrying it in reading order.
  static QString hadithByNumberAlias() {
    // The alias table drives the join, so this takes hadithColumns with its own FROM, and
    // a.hadith_order picks the first carrier in reading order.
    return hadithColumns() +
           " FROM hadith_number_aliases a JOIN hadiths h ON h.id = a.hadith_id "
           "JOIN collections c ON c.id = h.collection_id JOIN books b ON b.id = h.book_id "
           "WHERE a.collection_id = ? AND a.alias = ? ORDER BY a.hadith_order LIMIT 1";
  }

  // Hadith full-text search. The best rowids are ranked inside the full-text
  // index first and only those few rows are joined and read: sorting every
  // match with all its columns costs several times more on common words.
  // Equal scores fall back to the lower id, so ties always come out the same.
  static QString hadithFts(bool byCollection) {
    // Binds the match text, then the optional collection id, then the limit. The collection filter
    // sits inside the subquery, so the limit counts only matches in that collection. bm25 weights
    // the index's first column 10 to 1 against the second, and a lower score ranks first. The
    // outer ORDER BY is repeated because the join does not keep the subquery's order.
    return QString::fromUtf8(kHadithColumns) + " FROM (SELECT f.rowid AS hit_id, bm25(hadiths_fts, 10.0, 1.0) AS score"
           " FROM hadiths_fts f" +
           (byCollection ? " JOIN hadiths fh ON fh.id = f.rowid WHERE hadiths_fts MATCH ? AND fh.collection_id = ?"
                         : " WHERE hadiths_fts MATCH ?") +
           " ORDER BY score, hit_id LIMIT ?) top JOIN hadiths h ON h.id = top.hit_id"
           " JOIN collections c ON c.id = h.collection_id JOIN books b ON b.id = h.book_id ORDER BY top.score, top.hit_id";
  }

  // Narrators.
  static QString narratorFts(bool byTier) {
    // Binds the match text, then the optional tier, then the limit. Matches are ordered by
    // hadith_count_total, not by text rank.
    return QString("SELECT narrators.* FROM narrators_fts JOIN narrators ON narrators.id = narrators_fts.rowid "
                   "WHERE narrators_fts MATCH ?") +
           (byTier ? " AND narrators.grade_tier = ?" : "") + " ORDER BY narrators.hadith_count_total DESC LIMIT ?";
  }
  // Binds the tier, then the limit; ties in count fall back to the lower id.
  static QString narratorsByTier() {
    return "SELECT * FROM narrators WHERE grade_tier = ? ORDER BY hadith_count_total DESC, id ASC LIMIT ?";
  }
  static QString narratorsByCount() {
    return "SELECT * FROM narrators ORDER BY hadith_count_total DESC, id ASC LIMIT ?";
  }
  static QString narratorById() { return "SELECT * FROM narrators WHERE id = ? LIMIT 1"; }
  // Joins on teacher_id where student_id is the given narrator, so the list holds that narrator's
  // teachers.
  static QString narratorTeachers() { return relationSelect("teacher_id", "student_id"); }
  static QString narratorStudents() { return relationSelect("student_id", "teacher_id"); }
  // Adds nh.role as narrator_role. Binds the narrator id, then the optional collection id, then
  // the limit and offset. The collection filter uses narrator_hadiths' own collection_id.
  static QString narratorHadiths(bool byCollection) {
    return hadithColumns() +
           ", nh.role AS narrator_role FROM narrator_hadiths nh JOIN hadiths h ON h.id = nh.hadith_id "
           "JOIN collections c ON c.id = h.collection_id JOIN books b ON b.id = h.book_id " +
           (byCollection ? "WHERE nh.narrator_id = ? AND nh.collection_id = ? ORDER BY h.hadith_order"
                         : "WHERE nh.narrator_id = ? ORDER BY nh.collection_id, h.hadith_order") +
           " LIMIT ? OFFSET ?";
  }

  // Isnad trees.
  static QString isnadTree() {
    // tree_json carries the nodes and edges; the other columns are stored counts read as they
    // stand.
    return "SELECT hadith_id, node_count, chain_count, max_depth, tree_json FROM hadith_isnad_trees "
           "WHERE hadith_id = ? LIMIT 1";
  }
  // Has no ORDER BY; loadTreeHadithIds sorts the ids if they arrive out of order.
  static QString isnadTreeHadithIds() { return "SELECT hadith_id FROM hadith_isnad_trees"; }

  // Glossaries.
  static QString dictionaries() { return "SELECT * FROM dictionaries ORDER BY id"; }
  // Has no ORDER BY; getDictionaryLetters puts the letters in alphabet order itself.
  static QString dictionaryLetters(bool byDictionary) {
    return QString("SELECT letter_ar, COUNT(*) AS cnt FROM dictionary_entries ") +
           (byDictionary ? "WHERE dictionary_id = ? " : "") + "GROUP BY letter_ar";
  }
  // Binds the letter, then the optional dictionary id, then the limit and offset.
  static QString dictionaryEntriesByLetter(bool byDictionary) {
    return entrySelect() + " FROM dictionary_entries e JOIN dictionaries d ON d.id = e.dictionary_id " +
           (byDictionary ? "WHERE e.letter_ar = ? AND e.dictionary_id = ? ORDER BY e.entry_order"
                         : "WHERE e.letter_ar = ? ORDER BY e.dictionary_id, e.entry_order") +
           " LIMIT ? OFFSET ?";
  }
  static QString dictionaryFts(bool byDictionary) {
    // bm25 weights the first three indexed columns 15, 12 and 1, and a lower score ranks first.
    // Binds the match text, then the optional dictionary id, then the limit.
    return entrySelect() +
           " FROM dictionary_fts f JOIN dictionary_entries e ON e.id = f.rowid "
           "JOIN dictionaries d ON d.id = e.dictionary_id WHERE dictionary_fts MATCH ?" +
           (byDictionary ? " AND e.dictionary_id = ?" : "") +
           " ORDER BY bm25(dictionary_fts, 15.0, 12.0, 1.0) LIMIT ?";
  }

  // Each statement once per variant, named, for plan checks.
  struct Named {
    // A variant is marked after a slash, as in "hadithFts/collection".
    const char* name;
    QString sql;
  };
  // hadithsByIds is listed with three marks to stand for every count, since only the length of the
  // IN list differs between counts.
  static QList<Named> all() {
    return {
        {"narratorSummaries", narratorSummaries()},
        {"collections", collections()},
        {"books", books()},
        {"hadithsByBook", hadithsByBook()},
        {"hadithById", hadithById()},
        {"hadithsByIds", hadithsByIds(3)},
        {"hadithByCollectionAndNumber", hadithByCollectionAndNumber()},
        {"hadithByNumberAlias", hadithByNumberAlias()},
        {"firstHadithWithTree", firstHadithWithTree()},
        {"hadithFts", hadithFts(false)},
        {"hadithFts/collection", hadithFts(true)},
        {"narratorFts", narratorFts(false)},
        {"narratorFts/tier", narratorFts(true)},
        {"narratorsByTier", narratorsByTier()},
        {"narratorsByCount", narratorsByCount()},
        {"narratorById", narratorById()},
        {"narratorTeachers", narratorTeachers()},
        {"narratorStudents", narratorStudents()},
        {"narratorHadiths", narratorHadiths(false)},
        {"narratorHadiths/collection", narratorHadiths(true)},
        {"isnadTree", isnadTree()},
        {"isnadTreeHadithIds", isnadTreeHadithIds()},
        {"dictionaries", dictionaries()},
        {"dictionaryLetters", dictionaryLetters(false)},
        {"dictionaryLetters/dictionary", dictionaryLetters(true)},
        {"dictionaryEntriesByLetter", dictionaryEntriesByLetter(false)},
        {"dictionaryEntriesByLetter/dictionary", dictionaryEntriesByLetter(true)},
        {"dictionaryFts", dictionaryFts(false)},
        {"dictionaryFts/dictionary", dictionaryFts(true)},
    };
  }

 private:
  // The aliases here are the names _mapHadithRow reads; renaming one breaks every hadith mapping.
  static constexpr const char* kHadithColumns =
      "SELECT h.id, h.collection_id, c.slug AS collection_slug, c.title_ar AS collection_title_ar, "
      "h.book_id, b.title_ar AS book_title_ar, h.hadith_number, h.hadith_order, h.sanad_ar, h.matn_ar, "
      "h.has_tashkil, h.primary_companion_id, h.source_citation_ar, h.linked_sahih_hadith_id";
  // Inner joins, so a hadith whose collection or book row is missing is not returned.
  static constexpr const char* kHadithJoins =
      " FROM hadiths h JOIN collections c ON c.id = h.collection_id JOIN books b ON b.id = h.book_id";
  // Column names read by _mapDictionaryEntryRow; the statements add the FROM and joins.
  static constexpr const char* kEntryColumns =
      "SELECT e.id, e.dictionary_id, d.slug AS dictionary_slug, d.title_ar AS dictionary_title_ar, "
      "e.letter_ar, e.headword_ar, e.root_ar, e.definition_ar, e.entry_order";

  static QString hadithColumns() { return QString::fromUtf8(kHadithColumns); }
  static QString hadithSelect() { return hadithColumns() + QString::fromUtf8(kHadithJoins); }
  static QString entrySelect() { return QString::fromUtf8(kEntryColumns); }
  // The other narrator of each edge: "joinOn" names it, "where" the given narrator.
  static QString relationSelect(const char* joinOn, const char* where) {
    // relationSelect("teacher_id", "student_id") gives "JOIN narrators n ON n.id = e.teacher_id
    // WHERE e.student_id = ?". It binds the narrator id, then the limit.
    return QString("SELECT n.id, n.display_name_ar, n.grade_tier, n.death_hijri, e.occurrence_count "
                   "FROM isnad_edges e JOIN narrators n ON n.id = e.%1 WHERE e.%2 = ? "
                   "ORDER BY e.occurrence_count DESC, n.hadith_count_total DESC LIMIT ?")
        .arg(joinOn, where);
  }
};
