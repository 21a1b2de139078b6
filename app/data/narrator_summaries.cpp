/*
 * Fills the compact narrator cache and answers lookups by binary search over entries sorted by id.
 * add appends an entry that points into the shared name pool and the deduplicated text list, and
 * clears sorted_ when ids arrive out of order. finish sorts when needed and drops the
 * deduplication hash, and find relies on that sort.
 */
#include "data/narrator_summaries.h"

#include <algorithm>

void NarratorSummaries::add(qint64 id, QByteArrayView displayName, std::optional<QByteArrayView> tabaqa,
                            std::optional<QByteArrayView> deathHijri, QByteArrayView gradeTier) {
  if (!entries_.empty() && entries_.back().id >= id) sorted_ = false;
  entries_.push_back(Entry{id, quint32(names_.size()), quint32(displayName.size()), optionalTextIndex(tabaqa),
                           optionalTextIndex(deathHijri), textIndex(gradeTier)});
  names_ += displayName;
}

void NarratorSummaries::finish() {
  if (!sorted_) {
    // Stable: of equal ids, the one added last stays last.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
    sorted_ = true;
  }
  entries_.shrink_to_fit();
  names_.squeeze();
  textIndexes_ = {};
}

quint32 NarratorSummaries::textIndex(QByteArrayView text) {
  const auto known = textIndexes_.constFind(text);
  if (known != textIndexes_.cend()) return known.value();
  texts_.append(text.toByteArray());
  // The key views the stored copy, whose bytes stay put as the list grows.
  return textIndexes_.insert(QByteArrayView(texts_.constLast()), quint32(texts_.size() - 1)).value();
}

std::optional<QString> NarratorSummaries::optionalText(quint32 index) const {
  // kAbsent marks a missing optional text and is never used as an index into texts_.
  return index == kAbsent ? std::nullopt : std::optional<QString>(QString::fromUtf8(texts_.at(index)));
}

std::optional<NarratorSummary> NarratorSummaries::find(qint64 id) const {
  // The last entry with this id: the one added last.
  const auto after = std::upper_bound(entries_.cbegin(), entries_.cend(), id,
                                      [](qint64 wanted, const Entry& entry) { return wanted < entry.id; });
  // With ids 3, 5 (added first) and 5 (added last), upper_bound for 5 lands at the end and its
  // predecessor is the later 5. An id of 4 lands on the first 5, whose predecessor 3 does not
  // match.
  if (after == entries_.cbegin() || std::prev(after)->id != id) return std::nullopt;
  const Entry& entry = *std::prev(after);
  return NarratorSummary{QString::fromUtf8(QByteArrayView(names_).sliced(entry.nameStart, entry.nameLength)),
                         optionalText(entry.tabaqa), optionalText(entry.deathHijri),
                         QString::fromUtf8(texts_.at(entry.gradeTier))};
}
