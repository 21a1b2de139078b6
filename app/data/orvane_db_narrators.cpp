/*
 * Narrator search, single lookups, teacher and student lists, and pages of the hadiths a narrator
 * appears in. Search chooses among four statements: prefix full-text, whole-word full-text when
 * the prefix pass found nothing, and, when the built query is empty, the top narrators by hadith
 * count, narrowed by tier if one is given. Teachers and students come from isnad_edges, at most 40
 * each, most frequent edge first.
 */
#include "core/arabic_norm.h"
#include "data/orvane_db.h"
#include "data/orvane_sql.h"

namespace {

// Bound as the LIMIT of every search statement, with or without a query.
const qint64 kNarratorLimit = 100;
const qint64 kRelationLimit = 40;

// An empty tier string counts as no filter, so "" and an absent tier run the same statements.
bool isTierFilter(const std::optional<QString>& tier) { return tier && !tier->isEmpty(); }

// A relation row mixes narrators columns with the edge's occurrence_count, which is read through a
// second reader labelled with the edge table.
NarratorRelation mapRelationRow(const SqlRow& row) {
  const RowReader read(row, "narrators");
  NarratorRelation relation;
  relation.id = read.requireInt("id");
  relation.display_name_ar = read.requireText("display_name_ar");
  // grade_tier and death_hijri are checked but not kept.
  read.requireText("grade_tier");
  read.optionalText("death_hijri");
  relation.occurrence_count = RowReader(row, "isnad_edges").requireInt("occurrence_count");
  return relation;
}

QList<NarratorRelation> mapRelationRows(const QList<SqlRow>& rows) {
  QList<NarratorRelation> relations;
  relations.reserve(rows.size());
  for (const SqlRow& row : rows) relations.append(mapRelationRow(row));
  return relations;
}

}  // namespace

// Columns that are read without being assigned are only checked for their type; any other required
// column that is NULL or mistyped throws.
NarratorRecord OrvaneDatabase::_mapNarratorRow(const SqlRow& row) const {
  const RowReader read(row, "narrators");
  NarratorRecord record;
  record.id = read.requireInt("id");
  read.requireText("external_id");
  record.name_ar = read.requireText("name_ar");
  record.display_name_ar = read.requireText("display_name_ar");
  record.shuhra_ar = read.optionalText("shuhra_ar");
  record.kunya_ar = read.optionalText("kunya_ar");
  record.nasab_ar = read.optionalText("nasab_ar");
  record.laqab_ar = read.optionalText("laqab_ar");
  record.tabaqa_ar = read.optionalText("tabaqa_ar");
  read.optionalInt("tabaqa_rank");
  record.birth_hijri = read.optionalText("birth_hijri");
  record.death_hijri = read.optionalText("death_hijri");
  read.optionalInt("death_hijri_num");
  record.city_ar = read.optionalText("city_ar");
  record.grade_ar = read.optionalText("grade_ar");
  record.grade_tier = read.requireText("grade_tier");
  record.bio_ar = read.optionalText("bio_ar");
  record.hadith_count_total = read.requireInt("hadith_count_total");
  record.hadith_count_bukhari = read.requireInt("hadith_count_bukhari");
  record.hadith_count_muslim = read.requireInt("hadith_count_muslim");
  record.hadith_count_riyad = read.requireInt("hadith_count_riyad");
  return record;
}

QList<SqlRow> OrvaneDatabase::_executeNarratorFts(const QString& matchQuery, const std::optional<QString>& tier) {
  if (isTierFilter(tier)) {
    return connection_->query(OrvaneSql::narratorFts(true), {matchQuery, *tier, kNarratorLimit});
  }
  return connection_->query(OrvaneSql::narratorFts(false), {matchQuery, kNarratorLimit});
}

QList<NarratorRecord> OrvaneDatabase::searchNarrators(const QString& query, const std::optional<QString>& tier) {
  QList<SqlRow> rows;
  const QString prefixQuery = buildSafeFtsQuery(query, true);
  // Full-text search applies the tier filter too, through the same check as below.
  if (!prefixQuery.isEmpty()) {
    rows = _executeNarratorFts(prefixQuery, tier);
    if (rows.isEmpty() && prefixQuery.endsWith('*')) {
      const QString wholeWordQuery = buildSafeFtsQuery(query, false);
      if (!wholeWordQuery.isEmpty()) rows = _executeNarratorFts(wholeWordQuery, tier);
    }
  } else if (isTierFilter(tier)) {
    rows = connection_->query(OrvaneSql::narratorsByTier(), {*tier, kNarratorLimit});
  } else {
    rows = connection_->query(OrvaneSql::narratorsByCount(), {kNarratorLimit});
  }
  QList<NarratorRecord> narrators;
  narrators.reserve(rows.size());
  for (const SqlRow& row : rows) narrators.append(_mapNarratorRow(row));
  return narrators;
}

std::optional<NarratorRecord> OrvaneDatabase::getNarratorById(qint64 id) {
  const QList<SqlRow> rows = connection_->query(OrvaneSql::narratorById(), {id});
  if (rows.isEmpty()) return std::nullopt;
  return _mapNarratorRow(rows.first());
}

QList<NarratorRelation> OrvaneDatabase::getNarratorTeachers(qint64 narratorId) {
  return mapRelationRows(connection_->query(OrvaneSql::narratorTeachers(), {narratorId, kRelationLimit}));
}

QList<NarratorRelation> OrvaneDatabase::getNarratorStudents(qint64 narratorId) {
  return mapRelationRows(connection_->query(OrvaneSql::narratorStudents(), {narratorId, kRelationLimit}));
}

// Without a collection, rows run collection by collection in hadith_order. The next page starts at
// offset + 80. Rows carry narrator_role, which the mapper checks and drops.
QList<HadithRecord> OrvaneDatabase::getNarratorHadiths(qint64 narratorId, std::optional<qint64> collectionId,
                                                      qint64 offset) {
  const QList<SqlRow> rows =
      collectionId ? connection_->query(OrvaneSql::narratorHadiths(true),
                                        {narratorId, *collectionId, kNarratorHadithPageSize, offset})
                   : connection_->query(OrvaneSql::narratorHadiths(false), {narratorId, kNarratorHadithPageSize, offset});
  QList<HadithRecord> hadiths;
  hadiths.reserve(rows.size());
  for (const SqlRow& row : rows) hadiths.append(_mapHadithRow(row));
  return hadiths;
}
