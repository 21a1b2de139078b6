/*
 * Turns a checked corpus into the app's SQLite database file. writeDatabase builds into a
 * temporary file beside the target. There, writeInto derives the counts, creates the schema and
 * fills every table in one transaction, then merges the full-text indexes, gathers planner
 * statistics and runs a quick check. The finished file is closed, stamped in its header with a
 * content version hashed from its bytes, synced and renamed over the target. Any throw along the
 * way removes the temporary file and passes the error on.
 */
#include "database_writer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "core/arabic_norm.h"
#include "core/durable_file.h"
#include "data/database_content_version.h"
#include "data/hadith_number_aliases.h"
#include "dbbuild/schema.h"
#include "derived_data.h"
#include "isnad_tree.h"
#include "sqlite_writer.h"

namespace {

// Full-text rows hold the app's normalised form, so the normalised words of a
// query match them.
QString indexed(const QString& text) { return normalizeArabic(text); }
// Absent fields stay absent, so an optional column without a value gets no normalised text either.
std::optional<QString> indexed(const std::optional<QString>& text) {
  if (!text) return std::nullopt;
  return normalizeArabic(*text);
}

// deriveData seeds an entry for every collection, so a collection without books or hadiths is
// written with counts of zero; QHash::value would also give zeros for a missing id.
void writeCollections(SqliteWriter& db, const Corpus& corpus, const DerivedData& derived) {
  auto insert = db.prepare(
      "INSERT INTO collections (id, slug, title_ar, author_ar, author_death_hijri, has_full_isnad, hadith_count, book_count)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
  for (const CorpusCollection& c : corpus.collections) {
    const CollectionStats stats = derived.collections.value(c.id);
    insert->run(c.id, c.slug, c.title_ar, c.author_ar, c.author_death_hijri, qint64(c.has_full_isnad ? 1 : 0),
                stats.hadith_count, stats.book_count);
  }
}

void writeBooks(SqliteWriter& db, const Corpus& corpus, const DerivedData& derived) {
  auto insert = db.prepare(
      "INSERT INTO books (id, collection_id, book_number, title_ar, hadith_count, first_hadith_number, last_hadith_number)"
      " VALUES (?, ?, ?, ?, ?, ?, ?)");
  for (const CorpusBook& b : corpus.books) {
    // A book without hadiths keeps default stats: a count of 0 and no first or last hadith number.
    const BookStats stats = derived.books.value(b.id);
    insert->run(b.id, b.collection_id, b.book_number, b.title_ar, stats.hadith_count, stats.first_hadith_number,
                stats.last_hadith_number);
  }
}

void writeNarrators(SqliteWriter& db, const Corpus& corpus, const DerivedData& derived) {
  auto insert = db.prepare(
      "INSERT INTO narrators (id, external_id, name_ar, display_name_ar, shuhra_ar, kunya_ar, nasab_ar, laqab_ar,"
      " tabaqa_ar, tabaqa_rank, birth_hijri, death_hijri, death_hijri_num, city_ar, grade_ar, grade_tier, bio_ar,"
      " hadith_count_total, hadith_count_bukhari, hadith_count_muslim, hadith_count_riyad)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  auto index = db.prepare(
      "INSERT INTO narrators_fts (rowid, display_name, name, shuhra, kunya, laqab) VALUES (?, ?, ?, ?, ?, ?)");
  for (const CorpusNarrator& n : corpus.narrators) {
    const NarratorCounts counts = derived.narratorCounts.value(n.id);
    insert->run(n.id, n.key, n.name_ar, n.display_name_ar, n.shuhra_ar, n.kunya_ar, n.nasab_ar, n.laqab_ar, n.tabaqa_ar,
                n.tabaqa_rank, n.birth_hijri, n.death_hijri, n.death_hijri_num, n.city_ar, n.grade_ar, n.grade_tier,
                n.bio_ar, counts.total, counts.bukhari, counts.muslim, counts.riyad);
    // The full-text row uses the narrator's id as its rowid, so a match leads straight back to the
    // narrators row.
    index->run(n.id, indexed(n.display_name_ar), indexed(n.name_ar), indexed(n.shuhra_ar), indexed(n.kunya_ar),
               indexed(n.laqab_ar));
  }
}

qint64 writeHadiths(SqliteWriter& db, const Corpus& corpus) {
  auto insert = db.prepare(
      "INSERT INTO hadiths (id, collection_id, book_id, hadith_number, hadith_order, sanad_ar, matn_ar, has_tashkil,"
      " primary_companion_id, source_citation_ar, linked_sahih_hadith_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  auto index = db.prepare("INSERT INTO hadiths_fts (rowid, matn, sanad) VALUES (?, ?, ?)");
  auto alias = db.prepare(
      "INSERT OR IGNORE INTO hadith_number_aliases (collection_id, alias, hadith_order, hadith_id) VALUES (?, ?, ?, ?)");
  auto insertTree = db.prepare(
      "INSERT INTO hadith_isnad_trees (hadith_id, node_count, chain_count, max_depth, tree_json) VALUES (?, ?, ?, ?, ?)");
  // Maps each narrator id to its entry in corpus.narrators for tree building; the pointers stay
  // valid because the corpus is only read while hadiths are written.
  NarratorIndex narrators;
  for (const CorpusNarrator& n : corpus.narrators) narrators.insert(n.id, &n);
  qint64 trees = 0;
  for (const CorpusHadith& h : corpus.hadiths) {
    // has_tashkil is judged on the matn alone, not the sanad.
    insert->run(h.id, h.collection_id, h.book_id, h.hadith_number, h.hadith_order, h.sanad_ar, h.matn_ar,
                qint64(hasTashkil(h.matn_ar) ? 1 : 0), h.companion_id, h.source_citation_ar, h.linked_hadith_id);
    index->run(h.id, indexed(h.matn_ar), indexed(h.sanad_ar));
    // Each spelling that hadithNumberAliases gives for the number becomes a lookup row; OR IGNORE
    // skips a row that breaks a uniqueness rule of the table instead of aborting the build.
    for (const QString& key : hadithNumberAliases(h.hadith_number)) alias->run(h.collection_id, key, h.hadith_order, h.id);
    // Only hadiths for which buildIsnadTree returns a tree get a row, and only those are counted
    // in the summary.
    if (auto tree = buildIsnadTree(h, narrators)) {
      insertTree->run(tree->hadith_id, tree->node_count, tree->chain_count, tree->max_depth, tree->tree_json);
      ++trees;
    }
  }
  return trees;
}

void writeNarratorLinks(SqliteWriter& db, const DerivedData& derived) {
  auto link = db.prepare("INSERT INTO narrator_hadiths (narrator_id, hadith_id, collection_id, role) VALUES (?, ?, ?, ?)");
  for (const NarratorHadithLink& l : derived.narratorHadiths) link->run(l.narrator_id, l.hadith_id, l.collection_id, l.role);
  auto edge = db.prepare("INSERT INTO isnad_edges (teacher_id, student_id, occurrence_count) VALUES (?, ?, ?)");
  // edgeOccurrences is a std::map keyed by (teacher, student), so each pair is written once, in
  // ascending id order, with its occurrence count.
  for (const auto& [pair, count] : derived.edgeOccurrences) edge->run(pair.first, pair.second, count);
}

qint64 writeGlossaries(SqliteWriter& db, const Corpus& corpus) {
  auto insert = db.prepare(
      "INSERT INTO dictionaries (id, slug, title_ar, author_ar, author_death_hijri, description_ar, entry_count)"
      " VALUES (?, ?, ?, ?, ?, ?, ?)");
  auto insertEntry = db.prepare(
      "INSERT INTO dictionary_entries (id, dictionary_id, letter_ar, headword_ar, root_ar, definition_ar, entry_order)"
      " VALUES (?, ?, ?, ?, ?, ?, ?)");
  auto index = db.prepare("INSERT INTO dictionary_fts (rowid, headword, root, definition) VALUES (?, ?, ?, ?)");
  qint64 entries = 0;
  for (const CorpusGlossary& g : corpus.glossaries) {
    insert->run(g.id, g.slug, g.title_ar, g.author_ar, g.author_death_hijri, g.description_ar, qint64(g.entries.size()));
    qint64 order = 0;
    for (const CorpusGlossaryEntry& e : g.entries) {
      // entry_order restarts at 1 for each glossary and follows the corpus order, so the third
      // entry listed gets 3.
      insertEntry->run(e.id, g.id, e.letter_ar, e.headword_ar, e.root_ar, e.definition_ar, ++order);
      index->run(e.id, indexed(e.headword_ar), indexed(e.root_ar), indexed(e.definition_ar));
      ++entries;
    }
  }
  return entries;
}

// Inserts run in dependency order inside a single transaction: collections, books and narrators
// come before the hadiths and links that carry their ids. The full-text optimise, ANALYZE and the
// check run after COMMIT, on the complete data.
BuildSummary writeInto(SqliteWriter& db, const Corpus& corpus) {
  BuildSummary summary;
  const DerivedData derived = deriveData(corpus);
  db.execute(kSchemaSql);
  db.execute("BEGIN");
  writeCollections(db, corpus, derived);
  writeBooks(db, corpus, derived);
  writeNarrators(db, corpus, derived);
  summary.trees = writeHadiths(db, corpus);
  writeNarratorLinks(db, derived);
  summary.glossaryEntries = writeGlossaries(db, corpus);
  db.execute("COMMIT");

  // Merged index segments make the file smaller and every search faster.
  db.execute("INSERT INTO hadiths_fts (hadiths_fts) VALUES ('optimize');"
             "INSERT INTO narrators_fts (narrators_fts) VALUES ('optimize');"
             "INSERT INTO dictionary_fts (dictionary_fts) VALUES ('optimize');");
  db.execute("ANALYZE");
  // quick_check gives the text "ok" when it finds no problem; anything else is put into the error,
  // which aborts the build and so removes the temporary file.
  const QString check = db.queryText("PRAGMA quick_check");
  if (check != QLatin1String("ok")) throw DatabaseWriteError("the written database fails its check: " + check.toStdString());
  // The size is the page count times the page size: 60,000 pages of 4,096 bytes give 245,760,000
  // bytes.
  summary.fileBytes = db.queryInteger("PRAGMA page_count") * db.queryInteger("PRAGMA page_size");
  summary.hadiths = qint64(corpus.hadiths.size());
  summary.narrators = qint64(corpus.narrators.size());
  return summary;
}

}  // namespace

// Takes the first four digest bytes big-endian and clears the top bit. Bytes 80 00 00 05 give
// 0x80000005 & 0x7fffffff = 5, and 80 00 00 00 would give 0, which becomes 1. The digest must hold
// at least four bytes.
qint32 contentVersionOf(const QByteArray& digest) {
  const auto byte = [&](int i) { return quint32(quint8(digest.at(i))); };
  const quint32 value = ((byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3)) & 0x7fffffffu;
  return qint32(value == 0 ? 1 : value);
}

// The app replaces its working copy when this differs from the packaged
// file's, so it is derived from every byte that was written: any change of
// content, schema or layout gives a new version, and the same build the same.
// It is the header's user version (4 bytes, big-endian, offset 60), which
// SQLite leaves to the application and which needs no SQL to read.
void stampContentVersion(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) throw DatabaseWriteError("cannot stamp " + path.toStdString());
  QCryptographicHash hash(QCryptographicHash::Sha256);
  // Hashes from the start of the just-opened file to its end, so the digest covers every byte as
  // written, including the header field as it stood before the stamp.
  if (!hash.addData(&file)) throw DatabaseWriteError("cannot read back " + path.toStdString());
  const quint32 version = quint32(contentVersionOf(hash.result()));
  const char bytes[4] = {char(version >> 24), char(version >> 16), char(version >> 8), char(version)};
  // flush pushes the four bytes out of QFile's buffer, so a write failure is reported here and not
  // lost when the file closes.
  if (!file.seek(kContentVersionOffset) || file.write(bytes, 4) != 4 || !file.flush())
    throw DatabaseWriteError("cannot stamp " + path.toStdString() + ": " + file.errorString().toStdString());
}

BuildSummary writeDatabase(const Corpus& corpus, const QString& path) {
  const QFileInfo target(path);
  if (!QDir().mkpath(target.absolutePath()))
    throw DatabaseWriteError("cannot create the folder " + target.absolutePath().toStdString());
  // The temporary name is the target's full path plus ".building", so it lies in the same folder
  // as the target for the final rename; a leftover file of that name is removed first.
  const QString temporary = target.absoluteFilePath() + QStringLiteral(".building");
  QFile::remove(temporary);
  try {
    SqliteWriter db(temporary);
    const BuildSummary summary = writeInto(db, corpus);
    // Closed before stamping, so every page is in the file when QFile reads and hashes it.
    db.close();
    stampContentVersion(temporary);
    // SQLite wrote without syncing (the file is not in place until whole):
    // it reaches the disk before the rename, and the rename before we return.
    QString syncError;
    if (!syncFileToDisk(temporary, &syncError)) throw DatabaseWriteError("cannot flush " + syncError.toStdString());
    // Replaces an existing file in one step, so readers see the old or the new database, never neither.
    std::error_code error;
    std::filesystem::rename(temporary.toStdU16String(), target.absoluteFilePath().toStdU16String(), error);
    if (error) throw DatabaseWriteError("cannot move the new database to " + path.toStdString() + ": " + error.message());
    syncDirectoryToDisk(target.absolutePath());
    return summary;
  } catch (...) {
    // Whatever failed, the half-built temporary file is removed and the same exception passes on
    // to the caller.
    QFile::remove(temporary);
    throw;
  }
}
