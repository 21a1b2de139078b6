/*
 * Runs the checks that span records once every file has been read, and fills in what they derive:
 * each hadith's collection_id, hadith_order and companion_id, each chain link's narrator_id, and
 * each glossary entry's letter_ar. Uniqueness goes through UniqueKeys, which remembers the first
 * record that holds a key. checkCorpus fixes the order: collection ids are gathered before books
 * are checked, and the narrator-by-key map is built before hadiths are resolved. Every fault found
 * is added to the IssueList and the checks go on.
 */
#include "corpus_checks.h"

#include <QHash>
#include <QSet>
#include <nlohmann/json.hpp>

#include "core/bounded_json.h"
#include "data/catalog.h"
#include "glossary_letter.h"

namespace {

void report(IssueList& issues, const SourceRef& source, const QString& field, const QString& message) {
  issues.add(source.file, source.record, field, message);
}

// Records the first holder of each key; reports every later one.
template <typename Key>
class UniqueKeys {
 public:
  UniqueKeys(IssueList& issues, QString field, QString what) : issues_(issues), field_(std::move(field)), what_(std::move(what)) {}
  // Only the first holder is stored, so every later duplicate names that first record. Three
  // hadiths with id 17 give two reports, both pointing at the first one's record and file.
  void add(const Key& key, const SourceRef& source, const QString& shown) {
    auto first = seen_.constFind(key);
    if (first == seen_.constEnd()) {
      seen_.insert(key, source);
      return;
    }
    report(issues_, source, field_,
           QStringLiteral("duplicate %1 %2, already used by %3 in %4").arg(what_, shown, first->record, first->file));
  }

 private:
  // This is a reference: the list must outlive this object, as it does for the locals below.
  IssueList& issues_;
  QString field_;
  QString what_;
  QHash<Key, SourceRef> seen_;
};

using PairKey = QPair<qint64, qint64>;

void checkCollections(const Corpus& corpus, IssueList& issues) {
  UniqueKeys<qint64> ids(issues, QStringLiteral("id"), QStringLiteral("collection id"));
  UniqueKeys<QString> slugs(issues, QStringLiteral("slug"), QStringLiteral("slug"));
  for (const CorpusCollection& c : corpus.collections) {
    ids.add(c.id, c.source, QString::number(c.id));
    slugs.add(c.slug, c.source, c.slug);
  }
}

void checkBooks(const Corpus& corpus, const QSet<qint64>& collectionIds, IssueList& issues) {
  UniqueKeys<qint64> ids(issues, QStringLiteral("id"), QStringLiteral("book id"));
  // Book numbers repeat across collections, so the key is the (collection_id, book_number) pair.
  UniqueKeys<PairKey> numbers(issues, QStringLiteral("book_number"), QStringLiteral("book number"));
  for (const CorpusBook& b : corpus.books) {
    ids.add(b.id, b.source, QString::number(b.id));
    if (!collectionIds.contains(b.collection_id))
      report(issues, b.source, QStringLiteral("collection_id"), QStringLiteral("no collection with id %1").arg(b.collection_id));
    // A book whose collection is missing is still checked for duplicate numbers under that unknown
    // id.
    numbers.add({b.collection_id, b.book_number}, b.source, QString::number(b.book_number));
  }
}

QHash<QString, const CorpusNarrator*> checkNarrators(const Corpus& corpus, IssueList& issues) {
  UniqueKeys<qint64> ids(issues, QStringLiteral("id"), QStringLiteral("narrator id"));
  UniqueKeys<QString> keys(issues, QStringLiteral("key"), QStringLiteral("narrator key"));
  QHash<QString, const CorpusNarrator*> byKey;
  for (const CorpusNarrator& n : corpus.narrators) {
    ids.add(n.id, n.source, QString::number(n.id));
    keys.add(n.key, n.source, n.key);
    // For a repeated key, insert replaces the entry, so chains resolve to the last narrator with
    // that key; the duplicate itself is reported above.
    byKey.insert(n.key, &n);
    if (!isKnownGradeTier(n.grade_tier))
      report(issues, n.source, QStringLiteral("grade_tier"),
             QStringLiteral("unknown tier \"%1\"; use prophet, compiler, sahabi, thiqah, saduq, weak or unknown").arg(n.grade_tier));
  }
  return byKey;
}

// Gives each link its narrator_id and reports chain faults: fewer than two links, a via on the
// first link, a narrator twice in one chain, and a chain identical to an earlier one.
void resolveChains(CorpusHadith& h, const QHash<QString, const CorpusNarrator*>& narrators, IssueList& issues) {
  QSet<QList<qint64>> routes;
  QStringList namesAsWritten;  // a name the chain gives without a record is a node of its own, by name
  for (size_t c = 0; c < h.chains.size(); ++c) {
    Chain& chain = h.chains[c];
    const QString field = QStringLiteral("chains[%1]").arg(c);
    if (chain.empty()) continue;  // a link of it was already reported
    if (chain.size() < 2) {
      report(issues, h.source, field, QStringLiteral("a chain needs at least two links (the source and the compiler)"));
      continue;
    }
    if (!chain.front().via.isEmpty())
      report(issues, h.source, field + QStringLiteral("[0].via"), QStringLiteral("the first link received from no one, so it takes no via"));
    QSet<qint64> inChain;
    QList<qint64> route;
    bool resolved = true;
    for (size_t l = 0; l < chain.size(); ++l) {
      ChainLink& link = chain[l];
      const QString linkField = field + QStringLiteral("[%1].narrator").arg(l);
      if (link.narrator_key.isEmpty()) {
        qsizetype at = namesAsWritten.indexOf(link.name_ar);
        if (at < 0) {
          at = namesAsWritten.size();
          namesAsWritten << link.name_ar;
        }
        // A link without a key gets a negative id from its written name, and the ids are shared
        // across the hadith's chains. Names A, B, A give -1, -2, -1, so the same written name is
        // the same node.
        link.narrator_id = -1 - qint64(at);
        if (inChain.contains(link.narrator_id))
          report(issues, h.source, linkField, QStringLiteral("\"%1\" appears twice in one chain").arg(link.name_ar));
        inChain.insert(link.narrator_id);
        route.append(link.narrator_id);
        continue;
      }
      const CorpusNarrator* narrator = narrators.value(link.narrator_key);
      if (!narrator) {
        report(issues, h.source, linkField, QStringLiteral("no narrator with key \"%1\"").arg(link.narrator_key));
        // An unresolved key leaves narrator_id at 0 and keeps this chain out of the repeat check.
        resolved = false;
        continue;
      }
      link.narrator_id = narrator->id;
      if (inChain.contains(narrator->id))
        report(issues, h.source, linkField, QStringLiteral("narrator \"%1\" appears twice in one chain").arg(link.narrator_key));
      inChain.insert(narrator->id);
      route.append(narrator->id);
    }
    // Routes are compared as whole ordered id lists, so the same narrators in another order make a
    // different chain.
    if (resolved && routes.contains(route))
      report(issues, h.source, field, QStringLiteral("repeats an earlier chain of this hadith"));
    routes.insert(route);
  }
}

void checkHadiths(Corpus& corpus, const QHash<QString, const CorpusNarrator*>& narrators, IssueList& issues) {
  QHash<qint64, const CorpusBook*> books;
  for (const CorpusBook& b : corpus.books) books.insert(b.id, &b);

  UniqueKeys<qint64> ids(issues, QStringLiteral("id"), QStringLiteral("hadith id"));
  QHash<qint64, qint64> positionInCollection;
  for (CorpusHadith& h : corpus.hadiths) {
    ids.add(h.id, h.source, QString::number(h.id));
    // A hadith whose book is missing keeps collection_id 0 and is numbered within that collection
    // id.
    if (const CorpusBook* book = books.value(h.book_id)) {
      h.collection_id = book->collection_id;
    } else {
      report(issues, h.source, QStringLiteral("book_id"), QStringLiteral("no book with id %1").arg(h.book_id));
    }
    // The position counts every hadith of the collection in file order, whether it has an explicit
    // order or not. If the first two carry orders 10 and 20, the third, which has none, gets 3.
    const qint64 position = ++positionInCollection[h.collection_id];
    h.hadith_order = h.explicit_order.value_or(position);
    if (h.companion_key) {
      if (const CorpusNarrator* companion = narrators.value(*h.companion_key))
        h.companion_id = companion->id;
      else
        report(issues, h.source, QStringLiteral("companion"), QStringLiteral("no narrator with key \"%1\"").arg(*h.companion_key));
    }
    resolveChains(h, narrators, issues);
  }

  // Numbers and orders are unique per collection; checked once every
  // collection id is known.
  UniqueKeys<QPair<qint64, QString>> numbers(issues, QStringLiteral("hadith_number"), QStringLiteral("hadith number"));
  UniqueKeys<PairKey> orders(issues, QStringLiteral("hadith_order"), QStringLiteral("hadith order"));
  // For a repeated id the last hadith wins here; the duplicate was already reported in the first
  // pass.
  QHash<qint64, const CorpusHadith*> byId;
  for (const CorpusHadith& h : corpus.hadiths) {
    numbers.add({h.collection_id, h.hadith_number}, h.source, h.hadith_number);
    orders.add({h.collection_id, h.hadith_order}, h.source, QString::number(h.hadith_order));
    byId.insert(h.id, &h);
  }
  for (const CorpusHadith& h : corpus.hadiths) {
    if (!h.linked_hadith_id) continue;
    const CorpusHadith* linked = byId.value(*h.linked_hadith_id);
    const QString field = QStringLiteral("linked_hadith_id");
    // A link must resolve and must cross collections. This runs as its own pass because a link may
    // point forward in file order, so byId has to be complete.
    if (!linked)
      report(issues, h.source, field, QStringLiteral("no hadith with id %1").arg(*h.linked_hadith_id));
    else if (linked->collection_id == h.collection_id)
      report(issues, h.source, field, QStringLiteral("hadith %1 is in the same collection; a link points to another collection").arg(linked->id));
  }
}

void checkGlossaries(Corpus& corpus, IssueList& issues) {
  UniqueKeys<qint64> ids(issues, QStringLiteral("id"), QStringLiteral("glossary id"));
  UniqueKeys<QString> slugs(issues, QStringLiteral("slug"), QStringLiteral("slug"));
  // Entry ids share one table across all glossaries, so two glossaries cannot reuse an entry id.
  UniqueKeys<qint64> entryIds(issues, QStringLiteral("id"), QStringLiteral("entry id"));
  for (CorpusGlossary& g : corpus.glossaries) {
    ids.add(g.id, g.source, QString::number(g.id));
    slugs.add(g.slug, g.source, g.slug);
    for (CorpusGlossaryEntry& e : g.entries) {
      entryIds.add(e.id, e.source, QString::number(e.id));
      // An explicit letter wins and is only validated. Otherwise glossaryLetter derives one from
      // the headword, and an empty result is reported.
      if (e.explicit_letter) {
        e.letter_ar = *e.explicit_letter;
        if (!isSingleArabicLetter(e.letter_ar))
          report(issues, e.source, QStringLiteral("letter_ar"), QStringLiteral("must be one Arabic letter, got \"%1\"").arg(e.letter_ar));
      } else {
        e.letter_ar = glossaryLetter(e.headword_ar);
        if (e.letter_ar.isEmpty())
          report(issues, e.source, QStringLiteral("headword_ar"), QStringLiteral("holds no Arabic letter to file it under; give letter_ar"));
      }
    }
  }
}

void checkCatalog(const Corpus& corpus, IssueList& issues) {
  if (!corpus.catalogJson) return;
  // Any exception here, the parser's included, becomes one issue on the catalog file with no
  // record or field.
  try {
    // Parsed exactly as the app parses it, so that the app accepts what passes here.
    const CatalogJson document =
        parseBoundedJson<CatalogJson>(std::string_view(corpus.catalogJson->constData(), size_t(corpus.catalogJson->size())));
    if (!document.is_object()) throw CatalogFormatError("the root must be an object");
    CatalogData::fromJson(document);
  } catch (const std::exception& error) {
    issues.add(corpus.catalogFile, {}, {}, QStringLiteral("the app cannot load this catalog: %1").arg(QString::fromUtf8(error.what())));
  }
}

}  // namespace

bool isKnownGradeTier(const QString& tier) {
  static const QSet<QString> tiers = {QStringLiteral("prophet"), QStringLiteral("compiler"), QStringLiteral("sahabi"),
                                      QStringLiteral("thiqah"),  QStringLiteral("saduq"),    QStringLiteral("weak"),
                                      QStringLiteral("unknown")};
  // Matching is exact and case-sensitive: "Thiqah" is not a known tier.
  return tiers.contains(tier);
}

// Takes the corpus non-const because checkHadiths and checkGlossaries write derived fields;
// collections, books and narrators are only read.
void checkCorpus(Corpus& corpus, IssueList& issues) {
  checkCollections(corpus, issues);
  QSet<qint64> collectionIds;
  for (const CorpusCollection& c : corpus.collections) collectionIds.insert(c.id);
  checkBooks(corpus, collectionIds, issues);
  const auto narrators = checkNarrators(corpus, issues);
  checkHadiths(corpus, narrators, issues);
  checkGlossaries(corpus, issues);
  checkCatalog(corpus, issues);
}
