#pragma once

#include <QString>

#include "data/catalog.h"

// A price rounded to a whole number, halves away from zero, with no decimal point.
QString roundedPriceText(double price);

// A book's indicative price: "≈ " with the first priced edition's rounded
// price and its currency, or "حسب الطبعة" when no edition has a price.
QString indicativePriceText(const CatalogBook& book);
