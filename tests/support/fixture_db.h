#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "data/orvane_db.h"
#include "data/sqlite_db.h"

// Rows for the convenience inserts. Defaults make a valid row, so a test names
// only the values it is about, e.g. fixture.addHadith({.id = 3, .matn_ar = "..."}).

struct FixtureCollection {
  qint64 id = 1;
  QString slug = "bukhari";
  QString title_ar = "صحيح البخاري";
  QString author_ar = "البخاري";
  std::optional<qint64> author_death_hijri{};
  qint64 has_full_isnad = 1;
  qint64 hadith_count = 0;
  qint64 book_count = 0;
};

struct FixtureBook {
  qint64 id = 1;
  qint64 collection_id = 1;
  qint64 book_number = 1;
  QString title_ar = "كتاب الإيمان";
  qint64 hadith_count = 0;
  std::optional<QString> first_hadith_number{};
  std::optional<QString> last_hadith_number{};
};

struct FixtureHadith {
  qint64 id = 1;
  qint64 collection_id = 1;
  qint64 book_id = 1;
  std::optional<QString> hadith_number{};  // absent: the id as text
  std::optional<qint64> hadith_order{};    // absent: the id
  QString sanad_ar = "حدثنا";
  QString matn_ar = "نص";
  qint64 has_tashkil = 0;
  std::optional<qint64> primary_companion_id{};
  std::optional<QString> source_citation_ar{};
  std::optional<qint64> linked_sahih_hadith_id{};
  bool indexed = true;  // also add its hadiths_fts row
};

struct FixtureNarrator {
  qint64 id = 1;
  QString display_name_ar = "راو";
  std::optional<QString> name_ar{};      // absent: the display name
  std::optional<QString> external_id{};  // absent: "n<id>"
  QString grade_tier = "thiqah";
  qint64 hadith_count_total = 0;
  qint64 hadith_count_bukhari = 0;
  qint64 hadith_count_muslim = 0;
  qint64 hadith_count_riyad = 0;
  std::optional<QString> shuhra_ar{};
  std::optional<QString> kunya_ar{};
  std::optional<QString> laqab_ar{};
  std::optional<QString> tabaqa_ar{};
  std::optional<QString> death_hijri{};
  bool indexed = true;  // also add its narrators_fts row
};

struct FixtureDictionary {
  qint64 id = 1;
  QString slug = "gharib";
  QString title_ar = "غريب الحديث";
  QString author_ar = "ابن الأثير";
  std::optional<qint64> author_death_hijri{};
  QString description_ar = "معجم";
  qint64 entry_count = 0;
};

struct FixtureEntry {
  qint64 id = 1;
  qint64 dictionary_id = 1;
  QString letter_ar = "أ";
  QString headword_ar = "أثر";
  std::optional<QString> root_ar{};
  QString definition_ar = "تعريف";
  std::optional<qint64> entry_order{};  // absent: the id
  bool indexed = true;  // also add its dictionary_fts row
};

// A temporary database file built from the real schema. Inserts go through a
// writable connection; open() gives the app's read-only OrvaneDatabase on it.
// Full-text rows hold normalised text, as the builder stores it.
class FixtureDb {
 public:
  FixtureDb();
  ~FixtureDb();

  QString path() const { return path_; }

  // Handwritten rows: wrong storage classes, NULLs, anything the helpers avoid.
  void exec(const QString& sql, const QList<SqlParam>& params = {});
  // Rebuilds the table with untyped, unconstrained columns (rows kept), since
  // declared TEXT columns turn numbers into text and NOT NULL refuses NULLs:
  // afterwards any value of any storage class can be stored, as in a damaged file.
  void removeColumnAffinity(const QString& table);

  void addCollection(const FixtureCollection& row);
  void addBook(const FixtureBook& row);
  void addHadith(const FixtureHadith& row);
  void addNarrator(const FixtureNarrator& row);
  void addNarratorHadith(qint64 narratorId, qint64 hadithId, qint64 collectionId,
                         const std::optional<QString>& role = std::nullopt);
  void addEdge(qint64 teacherId, qint64 studentId, qint64 occurrenceCount);
  void addTree(qint64 hadithId, const QString& treeJson, qint64 nodeCount = 0,
               qint64 chainCount = 0, qint64 maxDepth = 0);
  void addDictionary(const FixtureDictionary& row);
  void addEntry(const FixtureEntry& row);

  // Full-text rows on their own (the helpers above add them unless told not to).
  void addHadithFts(qint64 rowid, const QString& matn, const QString& sanad);
  void addNarratorFts(qint64 rowid, const QString& displayName, const QString& name,
                      const QString& shuhra = {}, const QString& kunya = {}, const QString& laqab = {});
  void addDictionaryFts(qint64 rowid, const QString& headword, const QString& root,
                        const QString& definition);

  std::unique_ptr<OrvaneDatabase> open() const;

 private:
  QTemporaryDir dir_;
  QString path_;
  std::unique_ptr<SqliteConnection> writer_;
};
