#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/models.h"

// The narrator summary cache: narrator id to NarratorSummary, filled once and
// read-only afterwards. Kept compact because every narrator of the rijal
// books is in it for the life of the app: the names in one pool, each
// generation, death year and tier text once, a small fixed entry per
// narrator. A lookup hands out a NarratorSummary of its own.
class NarratorSummaries {
 public:
  // A later summary under the same id replaces the earlier one.
  void add(qint64 id, const QString& displayName, const std::optional<QString>& tabaqa,
           const std::optional<QString>& deathHijri, const QString& gradeTier);
  // Once every summary is added: lookups need the entries in id order.
  void finish();

  std::optional<NarratorSummary> find(qint64 id) const;
  qsizetype size() const { return qsizetype(entries_.size()); }

 private:
  static constexpr quint32 kAbsent = 0xFFFFFFFFu;
  struct Entry {
    qint64 id;
    quint32 nameStart;
    quint32 nameLength;
    quint32 tabaqa;
    quint32 deathHijri;
    quint32 gradeTier;
  };
  quint32 textIndex(const QString& text);
  quint32 optionalTextIndex(const std::optional<QString>& text) { return text ? textIndex(*text) : kAbsent; }
  std::optional<QString> optionalText(quint32 index) const;

  std::vector<Entry> entries_;
  QString names_;
  QStringList texts_;
  QHash<QString, quint32> textIndexes_;  // while adding
  bool sorted_ = true;
};
