/*
 * Reads the glossaries: the dictionary list, letter counts, pages of entries under one letter, and
 * full-text search. Each of these except the dictionary list can be narrowed to one dictionary by
 * choosing the statement variant that binds an extra id. Rows become records through RowReader,
 * which checks each named column even where the value is dropped. Search runs up to three
 * full-text passes (prefix, whole word, then the query with light Arabic prefixes stripped) and
 * merges their hits by entry id.
 */
#include <QSet>
#include <algorithm>

#include "core/arabic_norm.h"
#include "data/light_prefixes.h"
#include "data/orvane_db.h"
#include "data/orvane_sql.h"

namespace {

// Bound as the LIMIT of both the letter pages and each search pass, and used again to cut the
// merged search result.
const qint64 kEntryLimit = 60;
// Fewer hits than this after the first attempts is worth a try without light prefixes.
const qsizetype kFewHits = 3;

// Only author_death_hijri may be NULL; any other column that is missing or of the wrong type makes
// RowReader throw.
DictionaryInfo mapDictionaryRow(const SqlRow& row) {
  const RowReader read(row, "dictionaries");
  DictionaryInfo info;
  info.id = read.requireInt("id");
  info.slug = read.requireText("slug");
  info.title_ar = read.requireText("title_ar");
  info.author_ar = read.requireText("author_ar");
  info.author_death_hijri = read.optionalInt("author_death_hijri");
  info.description_ar = read.requireText("description_ar");
  info.entry_count = read.requireInt("entry_count");
  return info;
}

}  // namespace

DictionaryEntry OrvaneDatabase::_mapDictionaryEntryRow(const SqlRow& row) const {
  const RowReader read(row, "dictionary_entries");
  DictionaryEntry entry;
  entry.id = read.requireInt("id");
  // dictionary_id and entry_order are read only so that their type is checked; the record keeps
  // neither.
  read.requireInt("dictionary_id");
  entry.dictionary_slug = read.requireText("dictionary_slug");
  entry.dictionary_title_ar = read.requireText("dictionary_title_ar");
  entry.letter_ar = read.requireText("letter_ar");
  entry.headword_ar = read.requireText("headword_ar");
  entry.root_ar = read.optionalText("root_ar");
  entry.definition_ar = read.requireText("definition_ar");
  read.requireInt("entry_order");
  return entry;
}

QList<DictionaryInfo> OrvaneDatabase::getDictionaries() {
  QList<DictionaryInfo> dictionaries;
  for (const SqlRow& row : connection_->query(OrvaneSql::dictionaries())) dictionaries.append(mapDictionaryRow(row));
  return dictionaries;
}

// Puts letters in dictionaryAlphabet() order, then appends the rest. If SQLite returns (X,1),
// (B,5), (A,3), where A comes before B in the alphabet and X is not in it, the result is (A,3),
// (B,5), (X,1).
QList<DictionaryLetterCount> OrvaneDatabase::getDictionaryLetters(std::optional<qint64> dictionaryId) {
  const QList<SqlRow> rows = dictionaryId
                                 ? connection_->query(OrvaneSql::dictionaryLetters(true), {*dictionaryId})
                                 : connection_->query(OrvaneSql::dictionaryLetters(false));
  // Letters in the order SQLite gave them, so that letters outside the alphabet keep it.
  QList<DictionaryLetterCount> unsorted;
  for (const SqlRow& row : rows) {
    const RowReader read(row, "dictionary_entries");
    unsorted.append({read.requireText("letter_ar"), read.requireInt("cnt")});
  }
  QList<DictionaryLetterCount> letters;
  for (const QString& letter : dictionaryAlphabet()) {
    const auto it = std::find_if(unsorted.begin(), unsorted.end(),
                                 [&](const DictionaryLetterCount& count) { return count.letter == letter; });
    if (it == unsorted.end()) continue;
    // A zero count is dropped here, but the letter is still erased below, so it does not come back
    // among the leftovers.
    if (it->count > 0) letters.append(*it);
    unsorted.erase(it);
  }
  // Whatever was not matched above (letters outside the alphabet) follows in SQLite's order.
  letters.append(unsorted);
  return letters;
}

// offset counts rows, so the next page starts at offset + 60. Without a dictionary, rows are
// ordered by dictionary id, then entry order.
QList<DictionaryEntry> OrvaneDatabase::getDictionaryEntriesByLetter(const QString& letter,
                                                                    std::optional<qint64> dictionaryId, qint64 offset) {
  const QList<SqlRow> rows =
      dictionaryId ? connection_->query(OrvaneSql::dictionaryEntriesByLetter(true),
                                        {letter, *dictionaryId, kEntryLimit, offset})
                   : connection_->query(OrvaneSql::dictionaryEntriesByLetter(false), {letter, kEntryLimit, offset});
  QList<DictionaryEntry> entries;
  entries.reserve(rows.size());
  for (const SqlRow& row : rows) entries.append(_mapDictionaryEntryRow(row));
  return entries;
}

// Parameters are bound in the order of the '?' marks: match text, the optional dictionary id, then
// the limit.
QList<SqlRow> OrvaneDatabase::_executeDictionaryFts(const QString& matchQuery, std::optional<qint64> dictionaryId) {
  if (dictionaryId) {
    return connection_->query(OrvaneSql::dictionaryFts(true), {matchQuery, *dictionaryId, kEntryLimit});
  }
  return connection_->query(OrvaneSql::dictionaryFts(false), {matchQuery, kEntryLimit});
}

QList<DictionaryEntry> OrvaneDatabase::searchDictionary(const QString& query, std::optional<qint64> dictionaryId) {
  // An empty built query means there is nothing to match, so no statement runs.
  const QString prefixQuery = buildSafeFtsQuery(query, true);
  if (prefixQuery.isEmpty()) return {};

  // Hits merged by entry id: an entry found again keeps its earlier, better-ranked place.
  QList<DictionaryEntry> entries;
  QSet<qint64> seen;
  const auto addRows = [&](const QList<SqlRow>& rows) {
    for (const SqlRow& row : rows) {
      DictionaryEntry entry = _mapDictionaryEntryRow(row);
      if (!seen.contains(entry.id)) {
        seen.insert(entry.id);
        entries.append(std::move(entry));
      }
    }
  };

  addRows(_executeDictionaryFts(prefixQuery, dictionaryId));
  // The whole-word retry runs only when the prefix pass found nothing and the query it used
  // actually ended in '*'.
  if (entries.isEmpty() && prefixQuery.endsWith('*')) {
    const QString wholeWordQuery = buildSafeFtsQuery(query, false);
    if (!wholeWordQuery.isEmpty()) addRows(_executeDictionaryFts(wholeWordQuery, dictionaryId));
  }
  // Example: the prefix pass finds 1 entry. The whole-word pass is skipped because there was a
  // hit, and since 1 is less than 3 the stripped query is tried as well.
  if (entries.size() < kFewHits) {
    if (const std::optional<QString> stripped = stripLightArabicPrefixes(query)) {
      const QString strippedQuery = buildSafeFtsQuery(*stripped, true);
      // If stripping leaves the built query unchanged, the same statement would run twice, so it
      // is skipped.
      if (!strippedQuery.isEmpty() && strippedQuery != prefixQuery) {
        addRows(_executeDictionaryFts(strippedQuery, dictionaryId));
      }
    }
  }
  // Each pass is capped at 60, but passes add up. For example, an empty prefix pass, 2 whole-word
  // hits and 60 stripped hits give 62 entries, which are cut to 60 here.
  return entries.mid(0, kEntryLimit);
}
