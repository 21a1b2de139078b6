#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QHash>
#include <optional>
#include <vector>

#include "data/models.h"

// The narrator summary cache: narrator id to NarratorSummary, filled once and
// read-only afterwards. Kept compact because every narrator of the rijal
// books is in it for the life of the app: the names in one pool, each
// generation, death year and tier text once, a small fixed entry per
// narrator. The texts stay UTF-8 as the database holds them (Arabic takes as
// much room as in UTF-16), so filling the cache converts nothing; a lookup
// hands out a NarratorSummary of its own.
class NarratorSummaries {
 public:
  // A later summary under the same id replaces the earlier one.
  void add(qint64 id, QByteArrayView displayName, std::optional<QByteArrayView> tabaqa,
           std::optional<QByteArrayView> deathHijri, QByteArrayView gradeTier);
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
  quint32 textIndex(QByteArrayView text);
  quint32 optionalTextIndex(std::optional<QByteArrayView> text) { return text ? textIndex(*text) : kAbsent; }
  std::optional<QString> optionalText(quint32 index) const;

  std::vector<Entry> entries_;
  QByteArray names_;
  QByteArrayList texts_;
  QHash<QByteArrayView, quint32> textIndexes_;  // views into texts_, while adding
  bool sorted_ = true;
};
