/*
 * Reads collections, books and hadiths: pages of a book, lookups by id, by a list of ids and by
 * number, and full-text hadith search. Every hadith row goes through _mapHadithRow, which takes
 * the companion's name from the in-memory narrator summaries rather than from a join. The name is
 * therefore set only when those summaries know that narrator. Long id lists are split across
 * several statements and re-sorted into the order a single statement would return.
 */
#include <QSet>
#include <algorithm>
#include <tuple>
#include <vector>

#include "core/arabic_norm.h"
#include "data/hadith_number_aliases.h"
#include "data/orvane_db.h"
#include "data/orvane_sql.h"

namespace {

// Bound as the LIMIT of the ranking subquery inside the full-text statement.
const qint64 kSearchLimit = 60;

CollectionInfo mapCollectionRow(const SqlRow& row) {
  const RowReader read(row, "collections");
  CollectionInfo info;
  info.id = read.requireInt("id");
  read.requireText("slug");
  info.title_ar = read.requireText("title_ar");
  info.author_ar = read.requireText("author_ar");
  info.author_death_hijri = read.optionalInt("author_death_hijri");
  // Only a stored 1 reads as true; any other integer reads as false.
  info.has_full_isnad = read.requireInt("has_full_isnad") == 1;
  info.hadith_count = read.requireInt("hadith_count");
  info.book_count = read.requireInt("book_count");
  return info;
}

BookInfo mapBookRow(const SqlRow& row) {
  const RowReader read(row, "books");
  BookInfo info;
  info.id = read.requireInt("id");
  read.requireInt("collection_id");
  info.book_number = read.requireInt("book_number");
  info.title_ar = read.requireText("title_ar");
  info.hadith_count = read.requireInt("hadith_count");
  info.first_hadith_number = read.optionalText("first_hadith_number");
  info.last_hadith_number = read.optionalText("last_hadith_number");
  return info;
}

}  // namespace

// Several columns are read and discarded only to check their type. narrator_role appears only in
// rows from the narrator-hadiths statement, so it is checked only when present.
HadithRecord OrvaneDatabase::_mapHadithRow(const SqlRow& row) const {
  const RowReader read(row, "hadiths");
  HadithRecord record;
  record.primary_companion_id = read.optionalInt("primary_companion_id");
  // A companion id that the summaries do not hold leaves the name unset rather than failing.
  if (record.primary_companion_id) {
    if (const std::optional<NarratorSummary> companion = narratorSummary(*record.primary_companion_id)) {
      record.primary_companion_name_ar = companion->display_name_ar;
    }
  }
  record.id = read.requireInt("id");
  record.collection_id = read.requireInt("collection_id");
  record.collection_slug = read.requireText("collection_slug");
  record.collection_title_ar = read.requireText("collection_title_ar");
  read.requireInt("book_id");
  record.book_title_ar = read.requireText("book_title_ar");
  record.hadith_number = read.requireText("hadith_number");
  read.requireInt("hadith_order");
  record.sanad_ar = read.requireText("sanad_ar");
  record.matn_ar = read.requireText("matn_ar");
  read.requireInt("has_tashkil");
  record.source_citation_ar = read.optionalText("source_citation_ar");
  record.linked_sahih_hadith_id = read.optionalInt("linked_sahih_hadith_id");
  if (read.has("narrator_role")) read.optionalText("narrator_role");
  return record;
}

QList<CollectionInfo> OrvaneDatabase::getCollections() {
  QList<CollectionInfo> collections;
  for (const SqlRow& row : connection_->query(OrvaneSql::collections())) collections.append(mapCollectionRow(row));
  return collections;
}

QList<BookInfo> OrvaneDatabase::getBooks(qint64 collectionId) {
  QList<BookInfo> books;
  for (const SqlRow& row : connection_->query(OrvaneSql::books(), {collectionId})) books.append(mapBookRow(row));
  return books;
}

// A page of at most 60 rows in hadith_order; the caller asks for the next page with offset + 60.
QList<HadithRecord> OrvaneDatabase::getHadithsByBook(qint64 bookId, qint64 offset) {
  QList<HadithRecord> hadiths;
  for (const SqlRow& row : connection_->query(OrvaneSql::hadithsByBook(), {bookId, kHadithPageSize, offset})) {
    hadiths.append(_mapHadithRow(row));
  }
  return hadiths;
}

std::optional<HadithRecord> OrvaneDatabase::getHadithById(qint64 id) {
  const QList<SqlRow> rows = connection_->query(OrvaneSql::hadithById(), {id});
  if (rows.isEmpty()) return std::nullopt;
  return _mapHadithRow(rows.first());
}

// Ids missing from the database are simply absent from the result, which follows corpus order
// rather than the order of the input list.
QList<HadithRecord> OrvaneDatabase::getHadithsByIds(const QList<qint64>& ids) {
  QList<HadithRecord> hadiths;
  if (ids.isEmpty()) return hadiths;
  // One statement suffices here. Its IN list yields one row per id even when ids repeat, and its
  // ORDER BY already gives corpus order.
  if (ids.size() <= kIdsPerStatement) {
    for (const SqlRow& row : hadithRowsByIds(ids)) hadiths.append(_mapHadithRow(row));
    return hadiths;
  }
  // SQLite caps the parameters of one statement, so a longer list is looked up
  // in chunks whose rows are merged back into corpus order.
  struct Placed {
    qint64 collectionId;
    qint64 order;
    HadithRecord record;
  };
  std::vector<Placed> placed;
  QSet<qint64> seen;  // an id given twice yields one record, even across chunks
  // Example: 70,000 ids run as chunks of 30,000, 30,000 and 10,000, which is three statements.
  for (qsizetype start = 0; start < ids.size(); start += kIdsPerStatement) {
    for (const SqlRow& row : hadithRowsByIds(ids.mid(start, kIdsPerStatement))) {
      HadithRecord record = _mapHadithRow(row);
      if (seen.contains(record.id)) continue;
      seen.insert(record.id);
      // hadith_order is read again here because the mapped record does not keep it.
      const qint64 order = RowReader(row, "hadiths").requireInt("hadith_order");
      placed.push_back({record.collection_id, order, std::move(record)});
    }
  }
  // Sorts by the same keys as the single statement's ORDER BY, so both paths return the same
  // order.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
    return std::tie(a.collectionId, a.order) < std::tie(b.collectionId, b.order);
  });
  hadiths.reserve(qsizetype(placed.size()));
  for (Placed& hadith : placed) hadiths.append(std::move(hadith.record));
  return hadiths;
}

// The statement text is built with one '?' per id, so each distinct list length gives different
// SQL.
QList<SqlRow> OrvaneDatabase::hadithRowsByIds(const QList<qint64>& ids) {
  QList<SqlParam> params;
  params.reserve(ids.size());
  for (qint64 id : ids) params.append(id);
  return connection_->query(OrvaneSql::hadithsByIds(ids.size()), params);
}

// Tries the exact trimmed number first, then the alias table, where a label such as "272, 273"
// also answers to "273".
std::optional<HadithRecord> OrvaneDatabase::getHadithByCollectionAndNumber(qint64 collectionId,
                                                                           const QString& number) {
  const QString trimmed = number.trimmed();
  // A blank or whitespace-only number returns absent without running a statement.
  if (trimmed.isEmpty()) return std::nullopt;
  QList<SqlRow> rows = connection_->query(OrvaneSql::hadithByCollectionAndNumber(), {collectionId, trimmed});
  if (rows.isEmpty()) {
    // Only the alias lookup goes through hadithNumberLookupKey; the exact lookup uses the trimmed
    // text as given.
    rows = connection_->query(OrvaneSql::hadithByNumberAlias(), {collectionId, hadithNumberLookupKey(trimmed)});
  }
  if (rows.isEmpty()) return std::nullopt;
  return _mapHadithRow(rows.first());
}

std::optional<HadithRecord> OrvaneDatabase::getFirstHadithWithTree(qint64 collectionId) {
  const QList<SqlRow> rows = connection_->query(OrvaneSql::firstHadithWithTree(), {collectionId});
  if (rows.isEmpty()) return std::nullopt;
  return _mapHadithRow(rows.first());
}

QList<SqlRow> OrvaneDatabase::_executeHadithFts(const QString& matchQuery, std::optional<qint64> collectionId) {
  if (collectionId) {
    return connection_->query(OrvaneSql::hadithFts(true), {matchQuery, *collectionId, kSearchLimit});
  }
  return connection_->query(OrvaneSql::hadithFts(false), {matchQuery, kSearchLimit});
}

// A prefix pass first, then a whole-word pass only if that found nothing. The result is at most 60
// hits, ordered by bm25 score and then id.
QList<HadithRecord> OrvaneDatabase::searchHadiths(const QString& query, std::optional<qint64> collectionId) {
  QList<HadithRecord> hadiths;
  const QString prefixQuery = buildSafeFtsQuery(query, true);
  if (prefixQuery.isEmpty()) return hadiths;
  QList<SqlRow> rows = _executeHadithFts(prefixQuery, collectionId);
  if (rows.isEmpty() && prefixQuery.endsWith('*')) {
    const QString wholeWordQuery = buildSafeFtsQuery(query, false);
    if (!wholeWordQuery.isEmpty()) rows = _executeHadithFts(wholeWordQuery, collectionId);
  }
  for (const SqlRow& row : rows) hadiths.append(_mapHadithRow(row));
  return hadiths;
}
