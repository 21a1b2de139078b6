#pragma once

#include <QHash>
#include <QString>
#include <map>
#include <optional>
#include <vector>

#include "corpus.h"

// Everything the database holds that a corpus author does not count by hand.

struct CollectionStats {
  qint64 hadith_count = 0;
  qint64 book_count = 0;
};

struct BookStats {
  qint64 hadith_count = 0;
  std::optional<QString> first_hadith_number;  // in reading order
  std::optional<QString> last_hadith_number;
  qint64 first_order = 0;
  qint64 last_order = 0;
};

// A narrator's part in a hadith: "companion" (the hadith's Companion),
// "source" (first link of a chain), "compiler" (last link) or "transmitter".
struct NarratorHadithLink {
  qint64 narrator_id = 0;
  qint64 hadith_id = 0;
  qint64 collection_id = 0;
  QString role;
};

struct NarratorCounts {
  qint64 total = 0;
  qint64 bukhari = 0;  // collection 1
  qint64 muslim = 0;   // collection 2
  qint64 riyad = 0;    // collection 3
};

struct DerivedData {
  QHash<qint64, CollectionStats> collections;
  QHash<qint64, BookStats> books;
  std::vector<NarratorHadithLink> narratorHadiths;  // ordered by narrator, then hadith
  QHash<qint64, NarratorCounts> narratorCounts;
  std::map<std::pair<qint64, qint64>, qint64> edgeOccurrences;  // (teacher, student) → chains containing the link
};

DerivedData deriveData(const Corpus& corpus);

// Whether text carries vowel marks (harakat, tanween, shadda, sukun, dagger alef).
bool hasTashkil(const QString& text);
