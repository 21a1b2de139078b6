#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

// Immutable records read from the database. Fields keep the column names.

struct CollectionInfo {
  qint64 id = 0;
  QString title_ar;
  QString author_ar;
  std::optional<qint64> author_death_hijri;
  bool has_full_isnad = false;
  qint64 hadith_count = 0;
  qint64 book_count = 0;
};

struct BookInfo {
  qint64 id = 0;
  qint64 book_number = 0;
  QString title_ar;
  qint64 hadith_count = 0;
  std::optional<QString> first_hadith_number;
  std::optional<QString> last_hadith_number;
};

struct HadithRecord {
  qint64 id = 0;
  qint64 collection_id = 0;
  QString collection_slug;
  QString collection_title_ar;
  QString book_title_ar;
  QString hadith_number;
  QString sanad_ar;
  QString matn_ar;
  std::optional<qint64> primary_companion_id;
  std::optional<QString> primary_companion_name_ar;
  std::optional<QString> source_citation_ar;
  std::optional<qint64> linked_sahih_hadith_id;

  // "<collection> — حديث رقم <number> (<book>)"
  QString formattedReference() const;
  // The hadith whose isnad tree stands for this one: the linked Sahih hadith
  // when there is one, otherwise the hadith itself.
  qint64 treeHadithId() const { return linked_sahih_hadith_id.value_or(id); }
  // Riyad as-Salihin carries no chains of its own: only a linked hadith can
  // lead to a tree from there.
  bool mayHaveTree() const { return collection_id != 3 || linked_sahih_hadith_id.has_value(); }
};

struct NarratorSummary {
  QString display_name_ar;
  std::optional<QString> tabaqa_ar;
  std::optional<QString> death_hijri;
  QString grade_tier;
};

struct NarratorRecord {
  qint64 id = 0;
  QString name_ar;
  QString display_name_ar;
  std::optional<QString> shuhra_ar;
  std::optional<QString> kunya_ar;
  std::optional<QString> nasab_ar;
  std::optional<QString> laqab_ar;
  std::optional<QString> tabaqa_ar;
  std::optional<QString> birth_hijri;
  std::optional<QString> death_hijri;
  std::optional<QString> city_ar;
  std::optional<QString> grade_ar;
  QString grade_tier;
  std::optional<QString> bio_ar;
  qint64 hadith_count_total = 0;
  qint64 hadith_count_bukhari = 0;
  qint64 hadith_count_muslim = 0;
  qint64 hadith_count_riyad = 0;
};

struct NarratorRelation {
  qint64 id = 0;
  QString display_name_ar;
  qint64 occurrence_count = 0;
};

struct IsnadTreeNode {
  QString id;
  std::optional<qint64> nid;
  QString label;
  QString tier;
  qint64 level = 0;
  double x = 0;
  double y = 0;
};

struct IsnadTreeEdge {
  QString fromId;
  QString toId;
  QString label;
};

struct IsnadTree {
  qint64 hadith_id = 0;
  qint64 node_count = 0;
  qint64 chain_count = 0;
  qint64 max_depth = 0;
  QList<IsnadTreeNode> nodes;
  QList<IsnadTreeEdge> edges;
};

struct DictionaryInfo {
  qint64 id = 0;
  QString slug;
  QString title_ar;
  QString author_ar;
  std::optional<qint64> author_death_hijri;
  QString description_ar;
  qint64 entry_count = 0;
};

struct DictionaryEntry {
  qint64 id = 0;
  QString dictionary_slug;
  QString dictionary_title_ar;
  QString letter_ar;
  QString headword_ar;
  std::optional<QString> root_ar;
  QString definition_ar;
};

struct DictionaryLetterCount {
  QString letter;
  qint64 count = 0;
};

// The 28 letters that order the glossary letter list, أ (U+0623) first.
const QList<QString>& dictionaryAlphabet();

// Grade tiers: "prophet", "compiler", "sahabi", "thiqah", "saduq", "weak";
// anything else is unclassified. Codes compare exactly.
QString gradeTierLabelAr(const QString& tier);
uint32_t gradeTierColor(const QString& tier);  // ARGB
