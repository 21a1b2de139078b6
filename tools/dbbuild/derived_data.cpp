/*
 * Computes, in passes over the corpus, the counts and links that the database stores but the
 * corpus does not spell out. These are hadith and book counts per collection, each book's first
 * and last hadith by reading order, one role per narrator per hadith, per-collection narrator
 * counts and teacher-to-student edge counts. deriveData seeds every collection, then countBooks
 * and countNarrators fill the shared DerivedData.
 */
#include "derived_data.h"

#include <algorithm>

namespace {

// When a narrator holds several places in one hadith's chains, the first
// role of this list names the link.
int rolePriority(const QString& role) {
  static const QStringList order = {QStringLiteral("companion"), QStringLiteral("source"), QStringLiteral("compiler"),
                                    QStringLiteral("transmitter")};
  return int(order.indexOf(role));
}

QString roleInChain(size_t position, size_t length) {
  // Position 0 is checked first, so a one-link chain makes its narrator a source, not a compiler.
  if (position == 0) return QStringLiteral("source");
  if (position + 1 == length) return QStringLiteral("compiler");
  return QStringLiteral("transmitter");
}

std::map<qint64, QString> rolesInHadith(const CorpusHadith& hadith) {
  std::map<qint64, QString> roles;
  auto offer = [&](qint64 narratorId, const QString& role) {
    if (narratorId <= 0) return;  // named in a chain, not a narrator of the table
    auto [it, added] = roles.try_emplace(narratorId, role);
    // Keeps one role per narrator: the role earlier in rolePriority's list wins, so a narrator who
    // is both the companion and the first link of a chain stays "companion".
    if (!added && rolePriority(role) < rolePriority(it->second)) it->second = role;
  };
  if (hadith.companion_id) offer(*hadith.companion_id, QStringLiteral("companion"));
  for (const Chain& chain : hadith.chains)
    for (size_t i = 0; i < chain.size(); ++i) offer(chain[i].narrator_id, roleInChain(i, chain.size()));
  return roles;
}

void countBooks(const Corpus& corpus, DerivedData& derived) {
  for (const CorpusBook& book : corpus.books) {
    ++derived.collections[book.collection_id].book_count;
    // Creates a zero entry, so a book without hadiths still has stats.
    derived.books[book.id];
  }
  for (const CorpusHadith& hadith : corpus.hadiths) {
    ++derived.collections[hadith.collection_id].hadith_count;
    BookStats& stats = derived.books[hadith.book_id];
    // A book's first hadith sets both ends; after that the lowest and highest hadith_order win, so
    // orders 5, 3, 9 give first 3 and last 9.
    if (stats.hadith_count++ == 0 || hadith.hadith_order < stats.first_order) {
      stats.first_order = hadith.hadith_order;
      stats.first_hadith_number = hadith.hadith_number;
    }
    if (stats.hadith_count == 1 || hadith.hadith_order > stats.last_order) {
      stats.last_order = hadith.hadith_order;
      stats.last_hadith_number = hadith.hadith_number;
    }
  }
}

void countNarrators(const Corpus& corpus, DerivedData& derived) {
  for (const CorpusHadith& hadith : corpus.hadiths) {
    for (const auto& [narratorId, role] : rolesInHadith(hadith)) {
      derived.narratorHadiths.push_back({narratorId, hadith.id, hadith.collection_id, role});
      NarratorCounts& counts = derived.narratorCounts[narratorId];
      ++counts.total;
      if (hadith.collection_id == 1) ++counts.bukhari;
      if (hadith.collection_id == 2) ++counts.muslim;
      if (hadith.collection_id == 3) ++counts.riyad;
    }
    for (const Chain& chain : hadith.chains)
      for (size_t i = 1; i < chain.size(); ++i)
        if (chain[i - 1].narrator_id > 0 && chain[i].narrator_id > 0)
          ++derived.edgeOccurrences[{chain[i - 1].narrator_id, chain[i].narrator_id}];
  }
  std::sort(derived.narratorHadiths.begin(), derived.narratorHadiths.end(), [](const auto& a, const auto& b) {
    return a.narrator_id != b.narrator_id ? a.narrator_id < b.narrator_id : a.hadith_id < b.hadith_id;
  });
}

}  // namespace

bool hasTashkil(const QString& text) {
  return std::any_of(text.begin(), text.end(), [](QChar ch) {
    const char16_t c = ch.unicode();
    return (c >= 0x064B && c <= 0x065F) || c == 0x0670;
  });
}

DerivedData deriveData(const Corpus& corpus) {
  DerivedData derived;
  for (const CorpusCollection& collection : corpus.collections) derived.collections[collection.id];
  countBooks(corpus, derived);
  countNarrators(corpus, derived);
  return derived;
}
