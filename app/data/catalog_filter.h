#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "data/catalog.h"

// Filters the book guide as the user types. A book passes when its category
// equals the chosen one (if any) and the query, trimmed, is empty; or its
// normalised title, author, summary and other-language titles contain the
// normalised query; or one of its other-language titles contains the
// trimmed query, both lower-cased. Each book's normalised text is prepared
// once, so a keystroke costs one normalisation of the query and a pass of
// substring tests.
class CatalogFilter {
 public:
  explicit CatalogFilter(const QList<CatalogBook>& books);

  // Positions in the catalog, in catalog order, of the books that pass.
  QList<int> matching(const QString& query, const std::optional<QString>& category) const;

 private:
  struct Prepared {
    QString category;
    QString normalizedText;
    QStringList lowerLocalizedTitles;
  };
  QList<Prepared> books_;
};
