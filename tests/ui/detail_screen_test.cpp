/*
 * Tests the hadith detail page, pushed onto a navigator over an empty root widget and backed by a
 * reading corpus database. It checks the title and the reading sizes as the font setting changes,
 * and the sanad box, citation and linked-hadith button, which appear only when their data is
 * present. It also covers copying and selection, the bookmark state, and moving to a linked hadith
 * and back.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/navigator.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/top_bar.h"

namespace {

class DetailScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    // The empty root gives every pushed page something to return to.
    navigator.setRoot(new QWidget());
    navigator.resize(1000, 700);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    // Activating the window lets keyboard shortcuts reach the focused text.
    QApplication::setActiveWindow(&navigator);
  }

  HadithDetailScreen* open(const HadithRecord& hadith) {
    auto* page = new HadithDetailScreen(corpus.database(), settings, hadith);
    navigator.push(page);
    return page;
  }

  // Dereferences the lookup without a check, so it is called only with ids already stored in the
  // corpus.
  HadithRecord stored(qint64 id) { return *corpus.database().getHadithById(id); }

  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
};

TEST_F(DetailScreenTest, ShowsReferenceSanadMatnAndCitationAtTheReadingSizes) {
  HadithRecord hadith = makeHadith(5, "إنما الأعمال بالنيات");
  hadith.source_citation_ar = "متفق عليه";
  HadithDetailScreen* page = open(hadith);
  // The title joins the collection title and the hadith number.
  EXPECT_EQ(page->topBar()->title(), "صحيح البخاري • 5");
  ASSERT_NE(page->sanadBox(), nullptr);
  EXPECT_TRUE(page->sanadBox()->findChild<QLabel*>()->text() == "السند:");
  EXPECT_EQ(page->citationLabel()->text(), "التخريج في رياض الصالحين: متفق عليه");

  struct Case { double fontSize; int matn; int sanad; };
  // The matn uses the font size as it is, while the sanad takes the sizes detailSanadPixelSize
  // gives: 22 gives 20, 16 gives 15 and 34 gives 30.
  for (const Case& c : {Case{22, 22, 20}, Case{16, 16, 15}, Case{34, 34, 30}}) {
    settings.setFontSize(c.fontSize);
    EXPECT_EQ(page->matnText()->textFont().pixelSize(), c.matn);
    EXPECT_EQ(page->sanadText()->textFont().pixelSize(), c.sanad);
  }
}

TEST_F(DetailScreenTest, LeavesOutTheSanadBoxAndCitationWhenAbsent) {
  HadithRecord hadith = makeHadith(5, "نص");
  // An empty sanad string counts as absent.
  hadith.sanad_ar.clear();
  HadithDetailScreen* page = open(hadith);
  EXPECT_EQ(page->sanadBox(), nullptr);
  EXPECT_EQ(page->citationLabel(), nullptr);
  // Only the glossary button, which every hadith has.
  const QList<OutlinedButton*> buttons = page->actionRow()->findChildren<OutlinedButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons[0]->text(), "البحث في المعجم");
}

TEST_F(DetailScreenTest, CopiesTheTwoLineTextAndConfirmsForFourSeconds) {
  HadithDetailScreen* page = open(makeHadith(5, "الحياء من الإيمان"));
  QGuiApplication::clipboard()->clear();
  QTest::mouseClick(page->copyButton(), Qt::LeftButton);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            QString("«الحياء من الإيمان»\n[صحيح البخاري — حديث رقم 5 (كتاب الإيمان)]"));
  ASSERT_NE(SnackBar::current(page), nullptr);
  // The detail page confirms for four seconds, twice as long as the card.
  EXPECT_EQ(SnackBar::current(page)->durationMs(), 4000);
}

TEST_F(DetailScreenTest, MatnAndSanadCanBeSelectedAndCopied) {
  HadithDetailScreen* page = open(makeHadith(5, "إنما الأعمال\nبالنيات"));
  ReadingText* matn = page->matnText();
  matn->setFocus(Qt::TabFocusReason);
  QTest::keyClick(matn, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(matn, Qt::Key_C, Qt::ControlModifier);
  // Select all followed by copy keeps the line break inside the matn.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "إنما الأعمال\nبالنيات");

  // A drag from one edge of the sanad to the other selects all of it.
  ReadingText* sanad = page->sanadText();
  // Half the line pitch keeps the drag on the first line.
  const int y = sanad->linePitch() / 2;
  QTest::mousePress(sanad, Qt::LeftButton, {}, QPoint(sanad->width() - 1, y));
  // The move event is built by hand so that it carries the held left button as it goes from the
  // right edge to x = 1.
  QMouseEvent move(QEvent::MouseMove, QPointF(1, y), sanad->mapToGlobal(QPointF(1, y)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(sanad, &move);
  QTest::mouseRelease(sanad, Qt::LeftButton, {}, QPoint(1, y));
  // The drag covers all of the text only if the sanad fits on one line.
  ASSERT_EQ(sanad->lineCount(), 1);
  EXPECT_EQ(sanad->selectedText(), sanad->text());
  QTest::keyClick(sanad, Qt::Key_C, Qt::ControlModifier);
  // This sanad text comes from the fixture's default record.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "حدثنا الحميدي قال حدثنا سفيان");
}

TEST_F(DetailScreenTest, BookmarkButtonTogglesTheSavedState) {
  HadithDetailScreen* page = open(makeHadith(5, "نص"));
  QTest::mouseClick(page->bookmarkButton(), Qt::LeftButton);
  EXPECT_TRUE(settings.isBookmarked(5));
  EXPECT_EQ(page->bookmarkButton()->toolTip(), "إزالة من المحفوظات");
  EXPECT_EQ(page->bookmarkButton()->glyph(), IconGlyph::bookmark);
  QTest::mouseClick(page->bookmarkButton(), Qt::LeftButton);
  EXPECT_FALSE(settings.isBookmarked(5));
  EXPECT_EQ(page->bookmarkButton()->toolTip(), "حفظ");
}

TEST_F(DetailScreenTest, LinkedHadithOpensItsOwnPageAndBackReturns) {
  corpus.addHadith(1, 1, "إنما الأعمال بالنيات");
  corpus.db.addHadith({.id = 30, .collection_id = 3, .book_id = 3, .hadith_number = "1", .matn_ar = "إنما الأعمال",
                       .linked_sahih_hadith_id = 1});
  // Hadith 31 links to id 999, which the corpus does not hold.
  corpus.db.addHadith({.id = 31, .collection_id = 3, .book_id = 3, .matn_ar = "نص", .linked_sahih_hadith_id = 999});

  HadithDetailScreen* first = open(stored(30));
  auto* button = first->actionRow()->findChild<OutlinedButton*>("detailOpenLinked");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "فتح الأصل في صحيح البخاري #1");
  QTest::mouseClick(button, Qt::LeftButton);
  // Depth 3 counts the empty root, hadith 30 and the linked hadith 1.
  ASSERT_EQ(navigator.depth(), 3);
  EXPECT_EQ(qobject_cast<HadithDetailScreen*>(navigator.top())->hadith().id, 1);
  // Alt+Left acts as back and pops to the first page.
  QTest::keyClick(navigator.top(), Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(navigator.top(), first);

  // A link to a hadith that is not in the database leaves the button out.
  HadithDetailScreen* dangling = open(stored(31));
  EXPECT_EQ(dangling->actionRow()->findChild<OutlinedButton*>("detailOpenLinked"), nullptr);
}

}  // namespace
