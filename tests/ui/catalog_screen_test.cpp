/*
 * Builds the catalog screen from a fixed JSON catalog inside a navigator and checks what its list
 * cards and detail pages show. The repository is parsed once per test. The link opener handed to
 * the screen records each URL it receives and reports failure for one host, which lets the tests
 * tell apart links that never reached it, links it accepted and links it refused. Detail pages are
 * reached by clicking a list card or pressing Return on it, which pushes them onto the navigator,
 * and Escape pops them again.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextDocument>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "data/catalog_repository.h"
#include "ui/navigator.h"
#include "ui/screens/catalog_book_detail_screen.h"
#include "ui/screens/catalog_screen.h"
#include "ui/widgets/button.h"
#include "ui/widgets/catalog_book_card.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/clamped_text.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/top_bar.h"

namespace {

// Three books: a collection with a French and an English title, three
// editions (the second priced 12.5 EUR, one ISBN empty) and distributors
// with every kind of link; a book of narrators without prices; a book of
// terminology, which has no chip of its own.
const char* const kCatalog = R"json({"books": [
  {"title_ar": "صحيح البخاري", "title_localized": {"fr": "Sahih al-Bukhari (trad.)", "en": "Sahih al-Bukhari"},
   "category": "hadith_collection", "language": "ar-fr",
   "author": {"name_ar": "محمد بن إسماعيل البخاري", "death_hijri": 256, "death_gregorian": 870, "bio_ar": "إمام"},
   "summary_ar": "أصح كتاب بعد كتاب الله عند جمهور العلماء، انتقى فيه البخاري الأحاديث المسندة الصحيحة ورتبها على الكتب والأبواب الفقهية، وضمن تراجم أبوابه فقهه واستنباطه، وهو كتاب طويل جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا جدا.",
   "editions": [
     {"publisher": "دار طوق النجاة", "volumes": 9, "isbn": ""},
     {"publisher": "دار السلام", "muhaqqiq_or_translator": "لجنة", "year": 1999, "indicative_price": 12.5,
      "currency": "EUR", "distributors": [
        {"name": "نيل وفرات", "region": "لبنان", "url": "https://www.neelwafurat.com/book?id=1"},
        {"name": "ملف", "region": "محلي", "url": "file:///etc/passwd"},
        {"name": "نص", "region": "محلي", "url": "javascript:alert(1)"},
        {"name": "فارغ", "region": "", "url": ""},
        {"name": "مرفوض", "region": "عام", "url": "http://refused.example/"}]},
     {"publisher": "المكتبة العصرية"}]},
  {"title_ar": "تهذيب الكمال", "category": "rijal", "author": {"name_ar": "المزي", "death_gregorian": 1341},
   "editions": [{"publisher": "الرسالة"}]},
  {"title_ar": "مقدمة ابن الصلاح", "category": "mustalah", "title_localized": {"en": "An Introduction"}}
]})json";

class CatalogScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    // The screen is built on this repository, so the repository must outlive the screen.
    repository = std::make_unique<CatalogRepository>(CatalogData::fromJson(CatalogJson::parse(kCatalog)));
    // Every URL that reaches the opener is appended to opened. Returning false for the
    // refused.example host makes that link fail after it was handed over.
    screen = new CatalogScreen(*repository, [this](const QUrl& url) {
      opened.append(url.toString());
      return url.host() != "refused.example";
    });
    navigator.setRoot(screen);
    navigator.resize(1000, 700);
    navigator.show();
    // The window must be exposed and active so that mouse clicks, focus and keystrokes reach its
    // widgets.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QApplication::setActiveWindow(&navigator);
  }

  // Reads the titles from the cards the screen currently holds, so the result reflects the active
  // query and chip.
  QStringList shownTitles() const {
    QStringList titles;
    for (CatalogBookCard* card : screen->bookCards()) titles.append(card->book().title_ar);
    return titles;
  }
  CatalogBookDetailScreen* openFirstBook() {
    CatalogBookCard* card = screen->bookCards().value(0);
    EXPECT_NE(card, nullptr);
    if (!card) return nullptr;
    // Clicks at the card's horizontal middle, 10 pixels below its top, which is a point inside the
    // card itself.
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(card->width() / 2, 10));
    // Returns nullptr when the click did not push a detail page.
    return qobject_cast<CatalogBookDetailScreen*>(navigator.top());
  }

  // Members are destroyed in reverse order, so the navigator goes before opened and repository,
  // which the screen's opener and data refer to.
  std::unique_ptr<CatalogRepository> repository;
  QStringList opened;
  Navigator navigator;
  CatalogScreen* screen = nullptr;
};

TEST_F(CatalogScreenTest, ListCardShowsTitlesAuthorTwoSummaryLinesAndItsFourLabels) {
  EXPECT_EQ(screen->searchField()->lineEdit()->placeholderText(),
            "ابحث في دليل كتب السنة والتراجم (العنوان، المؤلف، الناشر)...");
  typeText(screen->searchField()->lineEdit(), "x");
  EXPECT_FALSE(screen->searchField()->clearButton()->isVisible());
  // The query is reset before the chips and cards are read, so all three books are listed.
  screen->setQuery("");
  QStringList chips;
  for (ChoiceChip* chip : screen->categoryChips()) chips.append(chip->text());
  // There are six chips, the first for all books. The terminology category has no chip of its own.
  EXPECT_EQ(chips, QStringList({"الكل", "متون الحديث", "الشروح", "السيرة والشمائل", "التراجم", "علم الرجال"}));

  const QList<CatalogBookCard*> cards = screen->bookCards();
  ASSERT_EQ(cards.size(), 3);
  CatalogBookCard* first = cards[0];
  ASSERT_NE(first->localizedTitleLabel(), nullptr);
  EXPECT_EQ(first->localizedTitleLabel()->text(), "Sahih al-Bukhari (trad.)");  // French before English
  // The long summary is cut to two shown lines and marked as elided.
  EXPECT_EQ(first->summaryText()->shownLines().size(), 2);
  EXPECT_TRUE(first->summaryText()->isElided());
  QStringList labels;
  for (InfoPill* label : first->labels()) labels.append(label->text());
  // The three editions give the count label. The single priced edition, 12.5 EUR, is rounded to 13
  // and marked as approximate.
  EXPECT_EQ(labels, QStringList({"متون الحديث", "عربي / فرنسي", "3 طبعة", "السعر التقديري: ≈ 13 EUR"}));

  EXPECT_EQ(cards[1]->localizedTitleLabel(), nullptr);
  // A book with no priced edition shows a price that depends on the edition instead.
  EXPECT_EQ(cards[1]->labels().last()->text(), "السعر التقديري: حسب الطبعة");
  // With only an English title, the English title is shown.
  EXPECT_EQ(cards[2]->localizedTitleLabel()->text(), "An Introduction");
}

TEST_F(CatalogScreenTest, EachKeystrokeAndChipFiltersAtOnce) {
  QLineEdit* edit = screen->searchField()->lineEdit();
  typeText(edit, "البخ");
  EXPECT_EQ(shownTitles(), QStringList({"صحيح البخاري"}));  // no delay
  edit->clear();
  // The uppercase query still finds the English title, so matching ignores case on localized
  // titles.
  typeText(edit, "INTRO");
  EXPECT_EQ(shownTitles(), QStringList({"مقدمة ابن الصلاح"}));
  edit->clear();
  // A query of spaces only counts as empty and lists all three books.
  typeText(edit, "   ");
  EXPECT_EQ(shownTitles().size(), 3);

  // The narrators chip lists only "rijal"; terminology appears under all only.
  QTest::mouseClick(screen->categoryChips()[5], Qt::LeftButton);
  EXPECT_EQ(shownTitles(), QStringList({"تهذيب الكمال"}));
  // A second click on the checked chip leaves it checked rather than returning to all books.
  QTest::mouseClick(screen->categoryChips()[5], Qt::LeftButton);
  EXPECT_TRUE(screen->categoryChips()[5]->isChecked());
  // None of the five category chips lists the terminology book; only the all chip does.
  for (int chip = 1; chip < 6; ++chip) {
    QTest::mouseClick(screen->categoryChips()[chip], Qt::LeftButton);
    EXPECT_FALSE(shownTitles().contains("مقدمة ابن الصلاح")) << chip;
  }
  QTest::mouseClick(screen->categoryChips()[0], Qt::LeftButton);
  EXPECT_TRUE(shownTitles().contains("مقدمة ابن الصلاح"));
  // The field still holds the spaces typed above, so the query becomes spaces followed by zzz,
  // which matches no book.
  typeText(edit, "zzz");
  EXPECT_TRUE(shownTitles().isEmpty());
}

TEST_F(CatalogScreenTest, DetailPageShowsTitlesAuthorAndEveryEdition) {
  CatalogBookDetailScreen* detail = openFirstBook();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->topBar()->title(), "صحيح البخاري");
  QStringList lines;
  for (QLabel* line : detail->localizedTitleLines()) lines.append(line->text());
  // Each localized title gets its own line, prefixed with its language code, with French first.
  EXPECT_EQ(lines, QStringList({"FR: Sahih al-Bukhari (trad.)", "EN: Sahih al-Bukhari"}));
  ASSERT_NE(detail->deathLine(), nullptr);
  EXPECT_EQ(detail->deathLine()->text(), "الوفاة: 256 هـ / 870 م");
  // An empty ISBN still gets its line, with nothing after the colon.
  EXPECT_EQ(detail->editionFacts(0), QStringList({"المجلدات: 9", "ISBN: "}));
  // Volumes missing from the JSON read as 1. Here the price has no approximate sign, unlike the
  // list label, and 12.5 is still rounded to 13.
  EXPECT_EQ(detail->editionFacts(1), QStringList({"المجلدات: 1", "السنة: 1999", "السعر التقديري: 13 EUR"}));
  EXPECT_EQ(detail->editionFacts(2), QStringList({"المجلدات: 1"}));
  // All five distributors get a button, including the one with an empty URL. The button text is
  // the name followed by the region in parentheses.
  ASSERT_EQ(detail->distributorButtons().size(), 5);
  EXPECT_EQ(detail->distributorButtons()[0]->text(), "نيل وفرات (لبنان)");

  // Escape returns to the list; a Gregorian year alone gives no death line.
  QTest::keyClick(detail, Qt::Key_Escape);
  EXPECT_EQ(navigator.top(), screen);
  CatalogBookCard* rijal = screen->bookCards().value(1);
  rijal->setFocus(Qt::TabFocusReason);
  // Return on a focused card opens it the same way a click does.
  QTest::keyClick(rijal, Qt::Key_Return);
  auto* second = qobject_cast<CatalogBookDetailScreen*>(navigator.top());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->deathLine(), nullptr);
}

// Qt shows a tooltip as rich text when it looks like HTML: a catalog's URL
// must show as the text it is, never as a picture from the disk.
TEST(CatalogDetailToolTips, ShowALinkFromTheCatalogAsPlainText) {
  const char* const markup = R"(<img src="/usr/share/pixmaps/debian-logo.png"> & <b>bold</b>)";
  // nlohmann::json(markup).dump() turns the markup into a quoted JSON string with its quotes
  // escaped, so it can be spliced into the document as the URL.
  const std::string json = std::string(R"({"books": [{"title_ar": "كتاب", "editions": [{"publisher": "دار",
      "distributors": [{"name": "متجر", "region": "عام", "url": )") + nlohmann::json(markup).dump() + "}]}]}]}";
  const CatalogData data = CatalogData::fromJson(CatalogJson::parse(json));
  // The detail screen is built straight from the parsed book, without a navigator or repository.
  CatalogBookDetailScreen detail(data.books.at(0));
  ASSERT_EQ(detail.distributorButtons().size(), 1);
  QTextDocument shown;
  // The tooltip is rendered as HTML, so it gives back exactly the original characters as plain
  // text only if the markup was escaped.
  shown.setHtml(detail.distributorButtons()[0]->toolTip());
  EXPECT_EQ(shown.toPlainText().trimmed(), QString::fromUtf8(markup));
  // The raw tag must not appear in the tooltip at all.
  EXPECT_FALSE(detail.distributorButtons()[0]->toolTip().contains("<img"));
}

TEST_F(CatalogScreenTest, OnlyWebLinksReachTheSystemAndEveryFailureIsReported) {
  CatalogBookDetailScreen* detail = openFirstBook();
  ASSERT_NE(detail, nullptr);
  const QList<KitButton*> buttons = detail->distributorButtons();
  struct Case { int button; bool handedOver; QString message; };
  const Case cases[] = {
      {0, true, ""},
      {1, false, "تعذر فتح الرابط: file:///etc/passwd"},
      {2, false, "تعذر فتح الرابط: javascript:alert(1)"},
      {3, false, "تعذر فتح الرابط: "},
      {4, true, "تعذر فتح الرابط: http://refused.example/"},  // the system said no
  };
  for (const Case& c : cases) {
    opened.clear();
    // The previous case's message is hidden, so only a message raised by this click can pass the
    // visibility checks.
    if (SnackBar* previous = SnackBar::current(detail)) previous->hide();
    QTest::mouseClick(buttons[c.button], Qt::LeftButton);
    EXPECT_EQ(opened.size(), c.handedOver ? 1 : 0) << c.button;
    SnackBar* message = SnackBar::current(detail);
    if (c.message.isEmpty()) {
      // Success either raises no message or leaves none visible.
      EXPECT_TRUE(!message || !message->isVisible()) << c.button;
    } else {
      ASSERT_TRUE(message && message->isVisible()) << c.button;
      EXPECT_EQ(message->text(), c.message);
      EXPECT_EQ(message->durationMs(), 4000);
    }
  }
  EXPECT_EQ(navigator.top(), detail);  // opening a link never leaves the page
}

}  // namespace
