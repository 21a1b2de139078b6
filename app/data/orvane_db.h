#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/app_paths.h"
#include "data/models.h"
#include "data/narrator_summaries.h"
#include "data/repairing_connection.h"
#include "data/sqlite_db.h"

class EarlyStartupReads;

// The app's one read-only database handle with the narrator summary cache.
// Query errors propagate as SqliteError (the library's message) or
// RowTypeError (names the column and what it held), see data/sqlite_db.h;
// a broken tree document as IsnadTreeFormatError. All derive from std::runtime_error.
class OrvaneDatabase {
 public:
  static constexpr qint64 kHadithPageSize = 60;
  static constexpr qint64 kNarratorHadithPageSize = 80;
  // Ids bound in one statement of getHadithsByIds: SQLite's default cap on a
  // statement's parameters is 32,766 (Debian's build allows 250,000).
  static constexpr qsizetype kIdsPerStatement = 30000;

  // Makes sure "orvane_v2.sqlite" in paths.appDataDir is a current copy of
  // assets/db/orvane.sqlite (same length and content version; replaced
  // otherwise, and once more when it does not open), then opens it. A read
  // that later finds the copy damaged replaces it once more, see
  // RepairingConnection.
  // With `early` (started on these paths), the working copy's check and its
  // first open are the ones that object ran ahead on its worker thread.
  static std::unique_ptr<OrvaneDatabase> openFromAssets(
      const AppPaths& paths, const std::function<void(const QString&)>& onProgress,
      EarlyStartupReads* early = nullptr);
  // The files openFromAssets works on.
  static QString workingCopyPath(const AppPaths& paths);
  static QString assetPath(const AppPaths& paths);
  static std::unique_ptr<OrvaneDatabase> openAtPath(const QString& path);

  ~OrvaneDatabase();
  void dispose();  // closes the connection; the object must not be used afterwards

  // Collections, books, hadiths.
  QList<CollectionInfo> getCollections();
  QList<BookInfo> getBooks(qint64 collectionId);
  QList<HadithRecord> getHadithsByBook(qint64 bookId, qint64 offset);
  std::optional<HadithRecord> getHadithById(qint64 id);
  QList<HadithRecord> getHadithsByIds(const QList<qint64>& ids);
  std::optional<HadithRecord> getHadithByCollectionAndNumber(qint64 collectionId, const QString& number);
  // The first hadith of the collection, in reading order, that has a tree.
  std::optional<HadithRecord> getFirstHadithWithTree(qint64 collectionId);

  // Full-text hadith search: at most 60, best first.
  QList<HadithRecord> searchHadiths(const QString& query, std::optional<qint64> collectionId);

  // Narrators.
  QList<NarratorRecord> searchNarrators(const QString& query, const std::optional<QString>& tier);
  std::optional<NarratorRecord> getNarratorById(qint64 id);
  QList<NarratorRelation> getNarratorTeachers(qint64 narratorId);
  QList<NarratorRelation> getNarratorStudents(qint64 narratorId);
  // A page of at most 80, from `offset` in the list's order.
  QList<HadithRecord> getNarratorHadiths(qint64 narratorId, std::optional<qint64> collectionId, qint64 offset = 0);
  std::optional<NarratorSummary> narratorSummary(qint64 id) const;  // absent when unknown

  // Isnad trees: absent when the hadith has no tree row.
  std::optional<IsnadTree> getIsnadTree(qint64 hadithId);
  // Whether the hadith has a tree row: answered from memory, without a
  // statement, so that lists of cards can offer the tree at no cost.
  bool hasIsnadTree(qint64 hadithId) const;

  // Glossaries.
  QList<DictionaryInfo> getDictionaries();
  QList<DictionaryLetterCount> getDictionaryLetters(std::optional<qint64> dictionaryId);
  QList<DictionaryEntry> getDictionaryEntriesByLetter(const QString& letter, std::optional<qint64> dictionaryId, qint64 offset);
  QList<DictionaryEntry> searchDictionary(const QString& query, std::optional<qint64> dictionaryId);

  // Counts every statement run, so tests and benchmarks can tell whether a call touched the database.
  qint64 statementCount() const;

 private:
  explicit OrvaneDatabase(std::unique_ptr<SqliteConnection> connection);

  HadithRecord _mapHadithRow(const SqlRow& row) const;
  NarratorRecord _mapNarratorRow(const SqlRow& row) const;
  DictionaryEntry _mapDictionaryEntryRow(const SqlRow& row) const;
  QList<SqlRow> _executeHadithFts(const QString& matchQuery, std::optional<qint64> collectionId);
  QList<SqlRow> hadithRowsByIds(const QList<qint64>& ids);
  QList<SqlRow> _executeNarratorFts(const QString& matchQuery, const std::optional<QString>& tier);
  QList<SqlRow> _executeDictionaryFts(const QString& matchQuery, std::optional<qint64> dictionaryId);
  void loadNarratorSummaries();
  void loadTreeHadithIds();

  std::unique_ptr<RepairingConnection> connection_;
  NarratorSummaries summaries_;
  std::vector<qint64> treeHadithIds_;  // sorted
};
