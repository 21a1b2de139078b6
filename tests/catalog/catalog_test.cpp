/*
 * Tests the conversion of parsed JSON into CatalogData, CatalogBook and CatalogEdition. Missing or
 * null keys take defaults, and numbers are cut toward zero into integer fields. Text fields take
 * any value in its text form, and a value of the wrong type throws CatalogFormatError whose
 * message is the dotted, indexed key path. The last test checks the Arabic labels given to
 * language and category codes. parse only wraps CatalogJson::parse so each case can be written as
 * literal JSON text.
 */
#include "data/catalog.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "catalog/printers.h"

namespace {

CatalogJson parse(const char* text) { return CatalogJson::parse(text); }

TEST(CatalogFromJsonTest, MissingKeysTakeTheirDefaults) {
  EXPECT_TRUE(CatalogData::fromJson(parse("{}")).books.isEmpty());

  // The top-level version is a number and updated_at is an array, yet no error is expected; only
  // books is read here.
  const CatalogData data = CatalogData::fromJson(parse(R"({"books": [{}], "version": 3, "updated_at": []})"));
  ASSERT_EQ(data.books.size(), 1);
  const CatalogBook& book = data.books[0];
  EXPECT_EQ(book.title_ar, QString());
  EXPECT_TRUE(book.title_localized.isEmpty());
  // A book with no keys defaults to language "ar" and category "hadith_collection"; every other
  // text field is empty and both death years are absent.
  EXPECT_EQ(book.language, QStringLiteral("ar"));
  EXPECT_EQ(book.category, QStringLiteral("hadith_collection"));
  EXPECT_EQ(book.author.name_ar, QString());
  EXPECT_EQ(book.author.death_hijri, std::nullopt);
  EXPECT_EQ(book.author.death_gregorian, std::nullopt);
  EXPECT_EQ(book.summary_ar, QString());
  EXPECT_TRUE(book.editions.isEmpty());

  // Null is the same as missing.
  const CatalogBook nulls = CatalogBook::fromJson(
      parse(R"({"language": null, "author": null, "editions": null, "title_localized": null})"));
  EXPECT_EQ(nulls.language, QStringLiteral("ar"));
  EXPECT_TRUE(nulls.editions.isEmpty());
}

TEST(CatalogFromJsonTest, EditionValues) {
  const struct {
    const char* json;
    qint64 volumes;
    std::optional<qint64> year;
    std::optional<QString> isbn;
    std::optional<double> price;
    const char* currency;
  } cases[] = {
      {"{}", 1, std::nullopt, std::nullopt, std::nullopt, "USD"},
      {R"({"volumes": 2.0, "isbn": ""})", 2, std::nullopt, QString(), std::nullopt, "USD"},
      {R"({"volumes": 3.99, "year": -1.5, "currency": "EUR"})", 3, -1, std::nullopt, std::nullopt, "EUR"},
      {R"({"year": 1422, "isbn": 9789953, "indicative_price": 40})", 1, 1422, QStringLiteral("9789953"), 40.0, "USD"},
      {R"({"indicative_price": 12.5, "volumes": null, "currency": null})", 1, std::nullopt, std::nullopt, 12.5, "USD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const CatalogEdition edition = CatalogEdition::fromJson(parse(c.json));
    EXPECT_EQ(edition.volumes, c.volumes);
    EXPECT_EQ(edition.year, c.year);
    EXPECT_EQ(edition.isbn, c.isbn);
    EXPECT_EQ(edition.indicative_price, c.price);
    EXPECT_EQ(edition.currency, QString::fromUtf8(c.currency));
  }
}

TEST(CatalogFromJsonTest, NestedRecordsKeepFileOrder) {
  // The localized titles are listed out of alphabetical order to show the object's key order is
  // kept.
  const CatalogBook book = CatalogBook::fromJson(parse(R"({
    "title_ar": "الموطأ",
    "title_localized": {"fr": "Al-Muwatta", "en": "The Muwatta", "de": 7, "es": null},
    "author": {"name_ar": "مالك", "death_hijri": 179.9, "death_gregorian": 795},
    "editions": [
      {"publisher": "B", "distributors": [{"name": "x", "region": "MA", "url": "https://x"}, {"name": "y"}]},
      {"publisher": "A"}
    ]})"));
  // The number 7 becomes "7" and null becomes an empty string rather than dropping the entry.
  const QList<QPair<QString, QString>> titles = {
      {"fr", "Al-Muwatta"}, {"en", "The Muwatta"}, {"de", "7"}, {"es", ""}};
  EXPECT_EQ(book.title_localized, titles);
  // 179.9 is cut to 179.
  EXPECT_EQ(book.author.death_hijri, 179);
  EXPECT_EQ(book.author.death_gregorian, 795);
  ASSERT_EQ(book.editions.size(), 2);
  EXPECT_EQ(book.editions[0].publisher, QStringLiteral("B"));
  EXPECT_EQ(book.editions[1].publisher, QStringLiteral("A"));
  ASSERT_EQ(book.editions[0].distributors.size(), 2);
  EXPECT_EQ(book.editions[0].distributors[0].url, QStringLiteral("https://x"));
  EXPECT_EQ(book.editions[0].distributors[0].region, QStringLiteral("MA"));
  EXPECT_EQ(book.editions[0].distributors[1].name, QStringLiteral("y"));
}

TEST(CatalogFromJsonTest, TextKeysTakeTheTextFormOfAnyValue) {
  const struct {
    const char* json;
    const char* text;
  } cases[] = {
      {R"({"title_ar": "نص"})", "نص"},
      {R"({"title_ar": 12})", "12"},
      {R"({"title_ar": 2.5})", "2.5"},
      {R"({"title_ar": true})", "true"},
      {R"({"title_ar": ["a", 1]})", R"(["a",1])"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(CatalogBook::fromJson(parse(c.json)).title_ar, QString::fromUtf8(c.text));
  }
}

// Messages are compared whole with EXPECT_STREQ, so the exact wording is part of the format.
TEST(CatalogFromJsonTest, WrongTypesFailNamingTheKeyPath) {
  const struct {
    const char* json;
    const char* message;
  } cases[] = {
      {R"({"books": {}})", "books: expected an array, got object"},
      {R"({"books": [{}, 5]})", "books[1]: expected an object, got number"},
      {R"({"books": [{"author": "x"}]})", "books[0].author: expected an object, got string"},
      {R"({"books": [{"title_localized": ["fr"]}]})", "books[0].title_localized: expected an object, got array"},
      {R"({"books": [{"author": {"death_hijri": "256"}}]})", "books[0].author.death_hijri: expected a number, got string"},
      {R"({"books": [{}, {}, {}, {"editions": [{"volumes": "2"}]}]})",
       "books[3].editions[0].volumes: expected a number, got string"},
      {R"({"books": [{"editions": [{"year": true}]}]})", "books[0].editions[0].year: expected a number, got boolean"},
      {R"({"books": [{"editions": [{"indicative_price": "12"}]}]})",
       "books[0].editions[0].indicative_price: expected a number, got string"},
      {R"({"books": [{"editions": "none"}]})", "books[0].editions: expected an array, got string"},
      {R"({"books": [{"editions": [{"distributors": [[]]}]}]})",
       "books[0].editions[0].distributors[0]: expected an object, got array"},
      {R"({"books": [{"editions": [{"volumes": 1e300}]}]})", "books[0].editions[0].volumes: number out of the integer range"},
      {R"({"books": [{"editions": [{"year": 9223372036854775808}]}]})",
       "books[0].editions[0].year: number out of the integer range"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      CatalogData::fromJson(parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const CatalogFormatError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// JSON text cannot spell infinity, so the edition is built in code to reach the finite-number
// check.
TEST(CatalogFromJsonTest, NonFiniteNumberFails) {
  CatalogJson edition = CatalogJson::object();
  edition["volumes"] = std::numeric_limits<double>::infinity();
  EXPECT_THROW(CatalogEdition::fromJson(edition), CatalogFormatError);
}

TEST(CatalogLabelsTest, KnownCodesGetArabicLabelsOthersStayAsTheyAre) {
  const struct {
    QString (*label)(const QString&);
    const char* code;
    const char* expected;
  } cases[] = {
      {catalogLanguageLabelAr, "ar", "العربية"},
      {catalogLanguageLabelAr, "fr", "الفرنسية"},
      {catalogLanguageLabelAr, "en", "الإنجليزية"},
      {catalogLanguageLabelAr, "ar-fr", "عربي / فرنسي"},
      {catalogLanguageLabelAr, "ar-en", "عربي / إنجليزي"},
      {catalogLanguageLabelAr, "multilingual", "متعدد اللغات"},
      {catalogLanguageLabelAr, "AR", "AR"},
      {catalogLanguageLabelAr, "de", "de"},
      {catalogCategoryLabelAr, "hadith_collection", "متون الحديث"},
      {catalogCategoryLabelAr, "sharh", "الشروح"},
      {catalogCategoryLabelAr, "sira", "السيرة والشمائل"},
      {catalogCategoryLabelAr, "translation", "التراجم"},
      {catalogCategoryLabelAr, "rijal", "علم الرجال"},
      {catalogCategoryLabelAr, "mustalah", "مصطلح الحديث"},
      {catalogCategoryLabelAr, "Sharh", "Sharh"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.label(QString::fromUtf8(c.code)), QString::fromUtf8(c.expected)) << c.code;
  }
}

}  // namespace
