#include "data/narrator_summaries.h"

#include <algorithm>

void NarratorSummaries::add(qint64 id, const QString& displayName, const std::optional<QString>& tabaqa,
                            const std::optional<QString>& deathHijri, const QString& gradeTier) {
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

quint32 NarratorSummaries::textIndex(const QString& text) {
  const auto known = textIndexes_.constFind(text);
  if (known != textIndexes_.cend()) return known.value();
  texts_.append(text);
  return textIndexes_.insert(text, quint32(texts_.size() - 1)).value();
}

std::optional<QString> NarratorSummaries::optionalText(quint32 index) const {
  return index == kAbsent ? std::nullopt : std::optional<QString>(texts_.at(index));
}

std::optional<NarratorSummary> NarratorSummaries::find(qint64 id) const {
  // The last entry with this id: the one added last.
  const auto after = std::upper_bound(entries_.cbegin(), entries_.cend(), id,
                                      [](qint64 wanted, const Entry& entry) { return wanted < entry.id; });
  if (after == entries_.cbegin() || std::prev(after)->id != id) return std::nullopt;
  const Entry& entry = *std::prev(after);
  return NarratorSummary{names_.mid(entry.nameStart, entry.nameLength), optionalText(entry.tabaqa),
                         optionalText(entry.deathHijri), texts_.at(entry.gradeTier)};
}
