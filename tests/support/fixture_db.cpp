/*
 * Builds a scratch SQLite file in a temporary directory from the real schema and fills it through
 * one writable connection. Each add helper inserts one row and fills absent optional fields from
 * the row's id. The hadith, narrator and dictionary-entry helpers also add a full-text row of
 * normalized text unless indexed is false. removeColumnAffinity rewrites a table so it can hold
 * values its declared types would refuse, and open() gives a separate database object on the same
 * file.
 */
#include "support/fixture_db.h"

#include <stdexcept>

#include "core/arabic_norm.h"
#include "dbbuild/schema.h"

FixtureDb::FixtureDb() {
  // Checked before use, since a failed QTemporaryDir would give path_ no usable directory.
  if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary directory");
  path_ = dir_.filePath("fixture.sqlite");
  // Declared after dir_, writer_ is destroyed first, so the connection closes before the temporary
  // directory is removed.
  writer_ = SqliteConnection::open(path_, SqliteConnection::Mode::ReadWriteCreate);
  // A scratch file: durability would only make every insert wait for the disk.
  writer_->executeScript("PRAGMA journal_mode = MEMORY; PRAGMA synchronous = OFF;");
  // The same schema the builder uses, so queries run against the real tables, indexes and
  // full-text tables.
  writer_->executeScript(QString::fromUtf8(kSchemaSql));
}

FixtureDb::~FixtureDb() = default;

void FixtureDb::exec(const QString& sql, const QList<SqlParam>& params) { writer_->query(sql, params); }

void FixtureDb::removeColumnAffinity(const QString& table) {
  QStringList columns;
  for (const SqlRow& row : writer_->query("SELECT name FROM pragma_table_info(?)", {table})) {
    columns.append(row.at(0).asText());
  }
  if (columns.isEmpty()) throw std::runtime_error("no table " + table.toStdString());
  // Dropping the original also drops its indexes and triggers, so the rebuilt table has none.
  writer_->executeScript(QString("CREATE TABLE untyped_copy(%1); INSERT INTO untyped_copy SELECT %1 FROM %2; "
                                 "DROP TABLE %2; ALTER TABLE untyped_copy RENAME TO %2;")
                             .arg(columns.join(", "), table));
}

void FixtureDb::addCollection(const FixtureCollection& r) {
  exec("INSERT INTO collections(id, slug, title_ar, author_ar, author_death_hijri, has_full_isnad, "
       "hadith_count, book_count) VALUES(?,?,?,?,?,?,?,?)",
       {r.id, r.slug, r.title_ar, r.author_ar, r.author_death_hijri, r.has_full_isnad, r.hadith_count,
        r.book_count});
}

void FixtureDb::addBook(const FixtureBook& r) {
  exec("INSERT INTO books(id, collection_id, book_number, title_ar, hadith_count, first_hadith_number, "
       "last_hadith_number) VALUES(?,?,?,?,?,?,?)",
       {r.id, r.collection_id, r.book_number, r.title_ar, r.hadith_count, r.first_hadith_number,
        r.last_hadith_number});
}

// hadith_number defaults to the id as text and hadith_order to the id. A bare {.id = 7} row
// therefore gets number "7" and order 7, and its full-text row has rowid 7.
void FixtureDb::addHadith(const FixtureHadith& r) {
  exec("INSERT INTO hadiths(id, collection_id, book_id, hadith_number, hadith_order, sanad_ar, matn_ar, "
       "has_tashkil, primary_companion_id, source_citation_ar, linked_sahih_hadith_id) "
       "VALUES(?,?,?,?,?,?,?,?,?,?,?)",
       {r.id, r.collection_id, r.book_id, r.hadith_number.value_or(QString::number(r.id)),
        r.hadith_order.value_or(r.id), r.sanad_ar, r.matn_ar, r.has_tashkil, r.primary_companion_id,
        r.source_citation_ar, r.linked_sahih_hadith_id});
  if (r.indexed) addHadithFts(r.id, r.matn_ar, r.sanad_ar);
}

void FixtureDb::addNarrator(const FixtureNarrator& r) {
  // The resolved name goes into both the table and the full-text row. external_id defaults to "n"
  // followed by the id, for example "n12" for id 12.
  const QString name = r.name_ar.value_or(r.display_name_ar);
  exec("INSERT INTO narrators(id, external_id, name_ar, display_name_ar, shuhra_ar, kunya_ar, laqab_ar, "
       "tabaqa_ar, death_hijri, grade_tier, hadith_count_total, hadith_count_bukhari, "
       "hadith_count_muslim, hadith_count_riyad) VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
       {r.id, r.external_id.value_or("n" + QString::number(r.id)), name, r.display_name_ar, r.shuhra_ar,
        r.kunya_ar, r.laqab_ar, r.tabaqa_ar, r.death_hijri, r.grade_tier, r.hadith_count_total,
        r.hadith_count_bukhari, r.hadith_count_muslim, r.hadith_count_riyad});
  if (r.indexed) {
    // Absent shuhra, kunya and laqab are indexed as empty strings.
    addNarratorFts(r.id, r.display_name_ar, name, r.shuhra_ar.value_or(QString()),
                   r.kunya_ar.value_or(QString()), r.laqab_ar.value_or(QString()));
  }
}

void FixtureDb::addNarratorHadith(qint64 narratorId, qint64 hadithId, qint64 collectionId,
                                  const std::optional<QString>& role) {
  exec("INSERT INTO narrator_hadiths(narrator_id, hadith_id, collection_id, role) VALUES(?,?,?,?)",
       {narratorId, hadithId, collectionId, role});
}

void FixtureDb::addEdge(qint64 teacherId, qint64 studentId, qint64 occurrenceCount) {
  exec("INSERT INTO isnad_edges(teacher_id, student_id, occurrence_count) VALUES(?,?,?)",
       {teacherId, studentId, occurrenceCount});
}

void FixtureDb::addTree(qint64 hadithId, const QString& treeJson, qint64 nodeCount, qint64 chainCount,
                        qint64 maxDepth) {
  exec("INSERT INTO hadith_isnad_trees(hadith_id, node_count, chain_count, max_depth, tree_json) "
       "VALUES(?,?,?,?,?)",
       {hadithId, nodeCount, chainCount, maxDepth, treeJson});
}

void FixtureDb::addDictionary(const FixtureDictionary& r) {
  exec("INSERT INTO dictionaries(id, slug, title_ar, author_ar, author_death_hijri, description_ar, "
       "entry_count) VALUES(?,?,?,?,?,?,?)",
       {r.id, r.slug, r.title_ar, r.author_ar, r.author_death_hijri, r.description_ar, r.entry_count});
}

void FixtureDb::addEntry(const FixtureEntry& r) {
  exec("INSERT INTO dictionary_entries(id, dictionary_id, letter_ar, headword_ar, root_ar, "
       "definition_ar, entry_order) VALUES(?,?,?,?,?,?,?)",
       {r.id, r.dictionary_id, r.letter_ar, r.headword_ar, r.root_ar, r.definition_ar,
        r.entry_order.value_or(r.id)});
  // entry_order defaults to the id, and an absent root is indexed as an empty string.
  if (r.indexed) addDictionaryFts(r.id, r.headword_ar, r.root_ar.value_or(QString()), r.definition_ar);
}

// The caller chooses the rowid, so a full-text row can be added for an id that has no table row.
void FixtureDb::addHadithFts(qint64 rowid, const QString& matn, const QString& sanad) {
  exec("INSERT INTO hadiths_fts(rowid, matn, sanad) VALUES(?,?,?)",
       {rowid, normalizeArabic(matn), normalizeArabic(sanad)});
}

void FixtureDb::addNarratorFts(qint64 rowid, const QString& displayName, const QString& name,
                               const QString& shuhra, const QString& kunya, const QString& laqab) {
  exec("INSERT INTO narrators_fts(rowid, display_name, name, shuhra, kunya, laqab) VALUES(?,?,?,?,?,?)",
       {rowid, normalizeArabic(displayName), normalizeArabic(name), normalizeArabic(shuhra),
        normalizeArabic(kunya), normalizeArabic(laqab)});
}

void FixtureDb::addDictionaryFts(qint64 rowid, const QString& headword, const QString& root,
                                 const QString& definition) {
  exec("INSERT INTO dictionary_fts(rowid, headword, root, definition) VALUES(?,?,?,?)",
       {rowid, normalizeArabic(headword), normalizeArabic(root), normalizeArabic(definition)});
}

// Each call opens a new database object on the file, while the fixture keeps its writer open
// alongside it.
std::unique_ptr<OrvaneDatabase> FixtureDb::open() const { return OrvaneDatabase::openAtPath(path_); }
