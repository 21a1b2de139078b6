/*
 * Formats catalog prices for display. std::round takes halves away from zero, so 12.5 shows as 13
 * and -2.5 as -3.
 */
#include "data/catalog_price.h"

#include <cmath>

QString roundedPriceText(double price) { return QString::number(std::round(price), 'f', 0); }

QString indicativePriceText(const CatalogBook& book) {
  for (const CatalogEdition& edition : book.editions) {
    if (edition.indicative_price) {
      return QStringLiteral("≈ ") + roundedPriceText(*edition.indicative_price) + QLatin1Char(' ') + edition.currency;
    }
  }
  return QStringLiteral("حسب الطبعة");
}
