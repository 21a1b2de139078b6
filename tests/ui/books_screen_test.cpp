/*
 * Tests the collection list (BooksScreen), a collection's book index (BookIndexScreen) and a
 * book's pages of hadiths (BookHadithsScreen), each over a FixtureDb that the test fills. Rows go
 * into the fixture before open(), and the screens read the OrvaneDatabase it returns. Clicking a
 * card and casting navigator.top() checks which screen the click led to. Card texts are read
 * through their QLabel and InfoPill children, so any change of wording or order in the screens
 * shows up here. BookHadithsScreenTest rebuilds its fixture on every open(), so one test can try
 * several book sizes.
 */
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/navigator.h"
#include "ui/screens/book_hadiths_screen.h"
#include "ui/screens/books_screen.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/top_bar.h"

namespace {

class BooksScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    navigator.resize(1000, 700);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
  }

  // Every non-empty label text under the widget, in findChildren order; tests only ask whether a
  // text is contained in it.
  static QStringList labelsOf(QWidget* widget) {
    QStringList texts;
    for (auto* label : widget->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) texts.append(label->text());
    }
    return texts;
  }
  // Pill texts in findChildren order; tests compare them as a whole list, so the order of the
  // pills matters.
  static QStringList pillsOf(QWidget* widget) {
    QStringList texts;
    for (auto* pill : widget->findChildren<InfoPill*>()) texts.append(pill->text());
    return texts;
  }

  FixtureDb db;
  AppSettings settings;
  Navigator navigator;
};

TEST_F(BooksScreenTest, CollectionCardsShowAuthorCountsAndChainPill) {
  // Collection 1 has full chains and a death year set; collection 3 has neither. So the first card
  // shows the author with the year and a third pill for full chains, while the second shows only
  // the author's name and two pills.
  db.addCollection({.id = 1, .title_ar = "صحيح البخاري", .author_ar = "البخاري", .author_death_hijri = 256,
                    .has_full_isnad = 1, .hadith_count = 7563, .book_count = 97});
  db.addCollection({.id = 3, .slug = "riyad", .title_ar = "رياض الصالحين", .author_ar = "النووي",
                    .has_full_isnad = 0, .hadith_count = 1896, .book_count = 19});
  auto database = db.open();
  auto* screen = new BooksScreen(*database, settings);
  navigator.setRoot(screen);

  const QList<Card*> cards = screen->collectionCards();
  ASSERT_EQ(cards.size(), 2);
  EXPECT_TRUE(labelsOf(cards[0]).contains("البخاري (ت 256 هـ)"));
  EXPECT_EQ(pillsOf(cards[0]), QStringList({"97 كتاباً", "7563 حديثاً", "بالسند والشكل الكامل"}));
  EXPECT_TRUE(labelsOf(cards[1]).contains("النووي"));
  EXPECT_EQ(pillsOf(cards[1]), QStringList({"19 كتاباً", "1896 حديثاً"}));

  // Clicking the second card opens the index of that collection, titled after it.
  QTest::mouseClick(cards[1], Qt::LeftButton);
  auto* index = qobject_cast<BookIndexScreen*>(navigator.top());
  ASSERT_NE(index, nullptr);
  EXPECT_EQ(index->topBar()->title(), "فهرس رياض الصالحين");
}

TEST_F(BooksScreenTest, BookFilterMatchesNormalisedTitlesAnywhere) {
  db.addCollection({});
  // Book 1 has both ends of its range, book 2 only the first and book 3 neither; only book 1's
  // label shows a range.
  db.addBook({.id = 1, .book_number = 1, .title_ar = "كتاب الإيمان", .hadith_count = 50,
              .first_hadith_number = "8", .last_hadith_number = "58"});
  db.addBook({.id = 2, .book_number = 2, .title_ar = "كتاب الصَّلَاة", .hadith_count = 12,
              .first_hadith_number = "59"});
  db.addBook({.id = 3, .book_number = 3, .title_ar = "كتاب مواقيت الصلاة", .hadith_count = 3});
  auto database = db.open();
  // The index gets a hand-made CollectionInfo with id 1 rather than one read from the database.
  CollectionInfo collection;
  collection.id = 1;
  collection.title_ar = "صحيح البخاري";
  navigator.setRoot(new QWidget());
  auto* index = new BookIndexScreen(*database, settings, collection);
  navigator.push(index);
  EXPECT_EQ(index->filterField()->lineEdit()->placeholderText(), "تصفية الكتب والأبواب...");

  // A range needs both numbers.
  const QList<Card*> all = index->visibleBookCards();
  ASSERT_EQ(all.size(), 3);
  EXPECT_TRUE(labelsOf(all[0]).contains("50 حديثاً (8 – 58)"));
  EXPECT_TRUE(labelsOf(all[1]).contains("12 حديثاً"));

  struct Case { QString filter; QList<qint64> books; };
  // With or without diacritics, and with the final letter written either way, the word matches
  // books 2 and 3. A fragment from inside book 1's title finds it. Latin letters with punctuation
  // and the empty filter leave all three, and a word that is in no title leaves none.
  const Case cases[] = {
      {"صلاه", {2, 3}}, {"صلاة", {2, 3}}, {"الصَّلاة", {2, 3}}, {"يمان", {1}},
      {"abc !!", {1, 2, 3}}, {"زكاة", {}}, {"", {1, 2, 3}},
  };
  for (const Case& c : cases) {
    // Clears the field so each case starts empty; typeText then sends one key event per character,
    // since the text is Arabic.
    index->filterField()->lineEdit()->clear();
    typeText(index->filterField()->lineEdit(), c.filter);
    QList<qint64> shown;
    for (const BookInfo& book : index->visibleBooks()) shown.append(book.id);
    EXPECT_EQ(shown, c.books) << c.filter.toStdString();
  }

  // After the loop the filter is empty, so the first visible card is book 1.
  QTest::mouseClick(index->visibleBookCards()[0], Qt::LeftButton);
  auto* hadiths = qobject_cast<BookHadithsScreen*>(navigator.top());
  ASSERT_NE(hadiths, nullptr);
  EXPECT_EQ(hadiths->topBar()->title(), "كتاب الإيمان");
}

class BookHadithsScreenTest : public BooksScreenTest {
 protected:
  // A collection (with or without full chains) and one book of `count` hadiths.
  BookHadithsScreen* open(int count, bool fullIsnad = true) {
    // A new fixture per call, so each case gets its own collection, its own book and its own
    // hadiths.
    fixture = std::make_unique<FixtureDb>();
    fixture->addCollection({.has_full_isnad = fullIsnad ? 1 : 0});
    fixture->addBook({.id = 1, .title_ar = "كتاب العلم", .hadith_count = count});
    // Hadith ids run from 1 to count, and each text ends in its own number.
    for (int id = 1; id <= count; ++id) fixture->addHadith({.id = id, .matn_ar = "نص الحديث " + QString::number(id)});
    database = fixture->open();
    // value(0) yields a default CollectionInfo if no collection was read.
    collection = database->getCollections().value(0);
    navigator.setRoot(new QWidget());
    auto* screen = new BookHadithsScreen(*database, settings, collection, database->getBooks(1).value(0));
    navigator.push(screen);
    return screen;
  }

  std::unique_ptr<FixtureDb> fixture;
  std::unique_ptr<OrvaneDatabase> database;
  CollectionInfo collection;
};

// Pages hold sixty hadiths. For 130 the button reads 60/130, then 120/130, and the third load
// brings all 130 and removes the button. A book of exactly sixty still shows one button reading
// 60/60, which one click removes; an empty book shows none.
TEST_F(BookHadithsScreenTest, LoadsPagesOfSixtyUntilTheBookIsExhausted) {
  struct Case { int count; QStringList buttons; };
  const Case cases[] = {
      {0, {}},
      {60, {"تحميل المزيد (60/60)"}},
      {130, {"تحميل المزيد (60/130)", "تحميل المزيد (120/130)"}},
  };
  for (const Case& c : cases) {
    BookHadithsScreen* screen = open(c.count);
    QStringList buttons;
    // Clicks until the button is gone; the size check stops a button that never goes away from
    // looping forever.
    while (OutlinedButton* more = screen->loadMoreButton()) {
      ASSERT_LE(buttons.size(), 3);
      buttons.append(more->text());
      QTest::mouseClick(more, Qt::LeftButton);
    }
    EXPECT_EQ(buttons, c.buttons) << c.count;
    EXPECT_EQ(screen->hadiths().size(), c.count);
    // The last hadith shown must carry the book's last id, so the final page ended on the book's
    // last hadith.
    EXPECT_EQ(screen->hadiths().value(c.count - 1).id, c.count);
    // Deferred deletions are flushed first, since a removed button may linger until they run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(screen->findChild<OutlinedButton*>("loadMore"), nullptr);
  }
}

TEST_F(BookHadithsScreenTest, SanadToggleHidesTheSanadInEveryCard) {
  settings.setShowSanadInResults(false);  // plays no part here
  BookHadithsScreen* screen = open(3);
  IconButton* toggle = screen->sanadToggle();
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->toolTip(), "إخفاء السند");
  // Cards start with the sanad shown even though the results setting is off.
  forEachCard(screen->list(), [](HadithCard* card) { EXPECT_TRUE(card->isSanadShown()); });

  // One click flips the toggle's tooltip and every card together, including cards that come alive
  // later.
  QTest::mouseClick(toggle, Qt::LeftButton);
  EXPECT_EQ(toggle->toolTip(), "إظهار السند");
  forEachCard(screen->list(), [](HadithCard* card) { EXPECT_FALSE(card->isSanadShown()); });
}

TEST_F(BookHadithsScreenTest, CollectionsWithoutChainsHaveNoToggleAndNoSanad) {
  settings.setShowSanadInResults(true);
  BookHadithsScreen* screen = open(2, false);
  // Even with the results setting on, a collection with has_full_isnad 0 gets no toggle and no
  // sanad in any card.
  EXPECT_EQ(screen->sanadToggle(), nullptr);
  forEachCard(screen->list(), [](HadithCard* card) { EXPECT_FALSE(card->isSanadShown()); });
}

}  // namespace
