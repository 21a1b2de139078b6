/*
 * Declares the records of the printed-book guide, one struct per JSON object level: the catalog
 * holds books, and a book holds its author and editions, each edition holding its distributors.
 * Member defaults equal those fromJson applies to absent keys, so a default-constructed record
 * equals one read from an empty object. CatalogJson is ordered_json, so object keys keep their
 * file order, which title_localized relies on.
 */
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

// The guide to printed books: records built from the catalog JSON.
// fromJson throws CatalogFormatError for a value of the wrong JSON type.

class CatalogFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using CatalogJson = nlohmann::ordered_json;

struct CatalogDistributor {
  QString name;
  QString region;
  QString url;
  static CatalogDistributor fromJson(const CatalogJson& object);
};

struct CatalogEdition {
  QString publisher;
  QString muhaqqiq_or_translator;
  qint64 volumes = 1;
  std::optional<qint64> year;
  std::optional<QString> isbn;
  std::optional<double> indicative_price;
  QString currency = QStringLiteral("USD");
  QList<CatalogDistributor> distributors;
  static CatalogEdition fromJson(const CatalogJson& object);
};

struct CatalogAuthor {
  QString name_ar;
  std::optional<qint64> death_hijri;
  std::optional<qint64> death_gregorian;
  QString bio_ar;
  static CatalogAuthor fromJson(const CatalogJson& object);
};

struct CatalogBook {
  QString title_ar;
  QList<QPair<QString, QString>> title_localized;  // language code → title, in file order
  QString language = QStringLiteral("ar");
  QString category = QStringLiteral("hadith_collection");
  CatalogAuthor author;
  QString summary_ar;
  QList<CatalogEdition> editions;
  static CatalogBook fromJson(const CatalogJson& object);
};

struct CatalogData {
  QList<CatalogBook> books;
  static CatalogData fromJson(const CatalogJson& object);
};

// Arabic display label for a code; an unknown code comes back unchanged.
QString catalogLanguageLabelAr(const QString& code);
QString catalogCategoryLabelAr(const QString& code);
