#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// A corpus as the builder holds it once read and checked: every reference is
// resolved to an id, every default filled in. Each record remembers where it
// came from so that later checks can name the file and the record.

struct SourceRef {
  QString file;    // relative to the corpus folder, e.g. "hadiths/bukhari.json"
  QString record;  // e.g. "hadith id 17", or "entry 3" when the id is unreadable
};

struct CorpusCollection {
  SourceRef source;
  qint64 id = 0;
  QString slug;
  QString title_ar;
  QString author_ar;
  std::optional<qint64> author_death_hijri;
  bool has_full_isnad = false;
};

struct CorpusBook {
  SourceRef source;
  qint64 id = 0;
  qint64 collection_id = 0;
  qint64 book_number = 0;
  QString title_ar;
};

struct ChainLink {
  QString narrator_key;
  qint64 narrator_id = 0;  // resolved from narrator_key
  QString via;             // how this narrator received from the link above; may be empty
  QString name_ar;         // instead of a key: the narrator as the chain names him (narrator_id stays 0)
};
using Chain = std::vector<ChainLink>;

struct CorpusHadith {
  SourceRef source;
  qint64 id = 0;
  qint64 book_id = 0;
  qint64 collection_id = 0;  // follows from the book
  QString hadith_number;
  std::optional<qint64> explicit_order;
  qint64 hadith_order = 0;  // explicit_order or the position in its collection
  QString sanad_ar;
  QString matn_ar;
  std::optional<QString> companion_key;
  std::optional<qint64> companion_id;  // resolved from companion_key
  std::optional<QString> source_citation_ar;
  std::optional<qint64> linked_hadith_id;
  std::vector<Chain> chains;
};

struct CorpusNarrator {
  SourceRef source;
  qint64 id = 0;
  QString key;
  QString name_ar;
  QString display_name_ar;
  std::optional<QString> shuhra_ar;
  std::optional<QString> kunya_ar;
  std::optional<QString> nasab_ar;
  std::optional<QString> laqab_ar;
  std::optional<QString> tabaqa_ar;
  std::optional<qint64> tabaqa_rank;
  std::optional<QString> birth_hijri;
  std::optional<QString> death_hijri;
  std::optional<qint64> death_hijri_num;
  std::optional<QString> city_ar;
  std::optional<QString> grade_ar;
  QString grade_tier;
  std::optional<QString> bio_ar;
};

struct CorpusGlossaryEntry {
  SourceRef source;
  qint64 id = 0;
  QString headword_ar;
  std::optional<QString> root_ar;
  QString definition_ar;
  std::optional<QString> explicit_letter;
  QString letter_ar;  // explicit_letter or derived from the headword
};

struct CorpusGlossary {
  SourceRef source;
  qint64 id = 0;
  QString slug;
  QString title_ar;
  QString author_ar;
  std::optional<qint64> author_death_hijri;
  QString description_ar;
  std::vector<CorpusGlossaryEntry> entries;
};

struct Corpus {
  std::vector<CorpusCollection> collections;
  std::vector<CorpusBook> books;
  std::vector<CorpusHadith> hadiths;  // in reading order of the files
  std::vector<CorpusNarrator> narrators;
  std::vector<CorpusGlossary> glossaries;
  std::optional<QByteArray> catalogJson;  // the catalog file's bytes, unchanged
  QString catalogFile;                    // its name in the corpus folder
};
