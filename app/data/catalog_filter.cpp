/*
 * Precomputes for each book its category, one normalised string of Arabic title, author, summary,
 * other-language titles and publishers, and a lower-cased list of other-language titles and
 * publishers. matching then tests each book against the query in catalog order.
 */
#include "data/catalog_filter.h"

#include "core/arabic_norm.h"

CatalogFilter::CatalogFilter(const QList<CatalogBook>& books) {
  books_.reserve(books.size());
  for (const CatalogBook& book : books) {
    QStringList localized;
    QStringList lowerLocalized;
    for (const auto& [language, title] : book.title_localized) {
      localized.append(title);
      lowerLocalized.append(title.toLower());
    }
    // The search field promises publishers too; a Latin publisher's name is
    // matched as the other-language titles are.
    QStringList publishers;
    for (const CatalogEdition& edition : book.editions) {
      publishers.append(edition.publisher);
      lowerLocalized.append(edition.publisher.toLower());
    }
    const QString searchable = book.title_ar + QLatin1Char(' ') + book.author.name_ar + QLatin1Char(' ') +
                               book.summary_ar + QLatin1Char(' ') + localized.join(QLatin1Char(' ')) +
                               QLatin1Char(' ') + publishers.join(QLatin1Char(' '));
    books_.append({book.category, normalizeArabic(searchable), lowerLocalized});
  }
}

QList<int> CatalogFilter::matching(const QString& query, const std::optional<QString>& category) const {
  const QString trimmed = query.trimmed();
  const QString normalized = trimmed.isEmpty() ? QString() : normalizeArabic(query);
  const QString lower = trimmed.toLower();
  QList<int> passing;
  for (int i = 0; i < books_.size(); ++i) {
    const Prepared& book = books_[i];
    if (category && book.category != *category) continue;
    // A blank query passes every book of the category. If normalisation of a non-blank query
    // yields an empty string, only the lower-cased titles and publishers can match.
    bool passes = trimmed.isEmpty() || (!normalized.isEmpty() && book.normalizedText.contains(normalized));
    // Uses the trimmed query, so "  Sahih " matches a title or publisher containing "sahih".
    for (int t = 0; !passes && t < book.lowerLocalizedTitles.size(); ++t) {
      passes = book.lowerLocalizedTitles[t].contains(lower);
    }
    if (passes) passing.append(i);
  }
  return passing;
}
