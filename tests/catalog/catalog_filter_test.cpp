#include "data/catalog_filter.h"

#include <gtest/gtest.h>

#include "catalog/printers.h"
#include "data/catalog_price.h"

namespace {

CatalogBook book(const QString& title, const QString& category, QList<QPair<QString, QString>> localized,
                 const QString& author = QString(), const QString& summary = QString()) {
  CatalogBook b;
  b.title_ar = title;
  b.category = category;
  b.title_localized = std::move(localized);
  b.author.name_ar = author;
  b.summary_ar = summary;
  return b;
}

CatalogBook publishedBy(CatalogBook b, const QStringList& publishers) {
  for (const QString& publisher : publishers) {
    CatalogEdition edition;
    edition.publisher = publisher;
    b.editions.append(edition);
  }
  return b;
}

// Five books: a collection, its commentary (which names it in the summary),
// a book of narrators, one of terminology, and a collection whose title
// starts with a hamza on alef.
const QList<CatalogBook>& books() {
  static const QList<CatalogBook> list = {
      publishedBy(book("صحيح البخاري", "hadith_collection", {{"fr", "Sahih al-Bukhari"}}, "محمد بن إسماعيل"),
                  {"دار طوق النجاة", "المطبعة الكبرى الأميرية ببولاق"}),
      book("فتح الباري", "sharh", {{"en", "Fath al-Bari"}}, "ابن حجر", "شرح صحيح البخاري في مجلدات"),
      book("تهذيب الكمال", "rijal", {{"en", "Tahdhib al-Kamal"}}, "المزي"),
      publishedBy(book("مقدمة ابن الصلاح", "mustalah", {{"fr", "Introduction à la science du hadith"}}),
                  {"Garnet Publishing"}),
      book("الأربعون النووية", "hadith_collection", {{"fr", "Les Quarante Hadiths"}, {"en", "Forty Hadith"}}, "النووي"),
  };
  return list;
}

TEST(CatalogFilterTest, MatchesAsTheGuideSearchShould) {
  const CatalogFilter filter(books());
  struct Case {
    const char* query;
    std::optional<QString> category;
    QList<int> expected;
  };
  const Case cases[] = {
      {"", std::nullopt, {0, 1, 2, 3, 4}},
      {"   ", std::nullopt, {0, 1, 2, 3, 4}},
      {"   ", "rijal", {2}},
      {"البخاري", std::nullopt, {0, 1}},          // title, and a summary that mentions it
      {"البُخَارِيّ", std::nullopt, {0, 1}},       // diacritics make no difference
      {"خاري", std::nullopt, {0, 1}},             // anywhere, not only at word starts
      {"الاربعون", std::nullopt, {4}},            // bare alef finds the hamza form
      {"إبن", std::nullopt, {1, 3}},              // and the other way round
      {"البخاري", "hadith_collection", {0}},
      {"sahih", std::nullopt, {0}},               // Latin: other-language titles, any case
      {"SAHIH", std::nullopt, {0}},
      {"  hadith ", std::nullopt, {3, 4}},
      {"QUARANTE", std::nullopt, {4}},
      {"bukhari", "sharh", {}},
      {"xyz", std::nullopt, {}},
      {"", "rijal", {2}},                        // "mustalah" books only appear under all
      {"", "mustalah", {3}},
      {"!!!", std::nullopt, {}},
      {"بولاق", std::nullopt, {0}},               // a publisher of any edition
      {"طوق النجاه", std::nullopt, {0}},           // normalised like the rest
      {"garnet", std::nullopt, {3}},              // a Latin publisher, any case
      {"بولاق", "sharh", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filter.matching(QString::fromUtf8(c.query), c.category), c.expected) << c.query;
  }
}

TEST(CatalogPriceTest, RoundsHalvesAwayFromZeroAndFallsBackToTheEdition) {
  struct Case { double price; const char* text; };
  for (const Case& c : {Case{12.5, "13"}, Case{12.49, "12"}, Case{0.5, "1"}, Case{2, "2"}, Case{-2.5, "-3"}}) {
    EXPECT_EQ(roundedPriceText(c.price), QString::fromUtf8(c.text)) << c.price;
  }
  CatalogBook b;
  EXPECT_EQ(indicativePriceText(b), "حسب الطبعة");
  b.editions.append(CatalogEdition{});
  EXPECT_EQ(indicativePriceText(b), "حسب الطبعة");
  CatalogEdition priced;
  priced.indicative_price = 12.5;
  priced.currency = "EUR";
  b.editions.append(priced);
  CatalogEdition later;
  later.indicative_price = 40;
  b.editions.append(later);
  EXPECT_EQ(indicativePriceText(b), "≈ 13 EUR");  // the first edition with a price
}

}  // namespace
