/*
 * Tests the isnad tree page and the ways into it. A page pushed onto a Navigator for a stored
 * hadith shows that hadith's tree, or the tree of the hadith it links to, with a title and a
 * caption of counts. When there is no tree, or its document cannot be read, it shows a message
 * instead. Other tests click narrator cards, save the tree as SVG or PNG into temporary folders,
 * open the save dialog, and check which cards and detail pages offer the tree.
 */
#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "card_fixture.h"
#include "tree_fixture.h"
#include "ui/navigator.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/isnad_tree_screen.h"
#include "ui/screens/narrator_detail_screen.h"
#include "ui/tree/isnad_tree_canvas.h"
#include "ui/tree/isnad_tree_drawing.h"
#include "ui/tree/isnad_tree_view.h"
#include "ui/widgets/button.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/top_bar.h"

namespace {

// Three nodes carry narrator ids 7, 8 and 999, the last with a label of its own. A single edge
// runs from a to b, so c has no edge.
const QString kTwoNarrators = treeJson({R"({"id":"a","nid":7,"l":0,"x":0.5,"y":0})",
                                        R"({"id":"b","nid":8,"l":1,"x":0.5,"y":1})",
                                        R"({"id":"c","nid":999,"lbl":"مجهول","l":1,"x":0,"y":1})"},
                                       {R"({"f":"a","t":"b","r":"عن"})"});

// Bukhari 1 and Muslim 2 with trees, Bukhari 3 without; Riyad 30 linked to
// Bukhari 1, Riyad 31 with a tree row of its own but no link, Muslim 4 with a
// document that cannot be read.
// The page's tree saved as tree.svg in dir, read back; empty when it could not be saved.
QString savedSvgText(IsnadTreeScreen* page, const QTemporaryDir& dir) {
  // Returns an empty string both when the save fails and when the written file cannot be opened,
  // so callers test isEmpty() alone.
  const QString svg = dir.filePath("tree.svg");
  QFile file(svg);
  if (!page->saveImage(svg) || !file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

class IsnadTreeScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    corpus.db.addNarrator({.id = 7, .display_name_ar = "عمر بن الخطاب", .grade_tier = "sahabi"});
    corpus.db.addNarrator({.id = 8, .display_name_ar = "علقمة بن وقاص", .grade_tier = "thiqah"});
    corpus.addHadith(1, 1, "إنما الأعمال بالنيات");
    corpus.addHadith(2, 2, "الدين النصيحة");
    corpus.addHadith(3, 1, "بلا شجرة");
    corpus.addHadith(4, 2, "شجرة تالفة");
    corpus.db.addHadith({.id = 30, .collection_id = 3, .book_id = 3, .hadith_number = "1", .matn_ar = "إنما الأعمال",
                         .linked_sahih_hadith_id = 1});
    corpus.db.addHadith({.id = 31, .collection_id = 3, .book_id = 3, .matn_ar = "نص"});
    // Hadith 1's caption shows 3 nodes and 2 paths, matching the numbers passed here with its
    // tree.
    corpus.db.addTree(1, kTwoNarrators, 3, 2, 1);
    corpus.db.addTree(2, kTwoNarrators, 3, 1, 1);
    corpus.db.addTree(31, kTwoNarrators, 3, 1, 1);
    // The only node lacks its "x", and the page is expected to call this document damaged rather
    // than draw it.
    corpus.db.addTree(4, R"({"nodes":[{"id":"a","l":0,"y":0}]})", 1, 1, 0);  // no "x"

    // A plain root widget sits under every pushed page, so navigator.top() is the page a test last
    // opened.
    navigator.setRoot(new QWidget());
    navigator.resize(1000, 700);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QApplication::setActiveWindow(&navigator);
  }

  // Every id passed here is added in SetUp, so the lookup always has a record to dereference.
  HadithRecord stored(qint64 id) { return *corpus.database().getHadithById(id); }
  IsnadTreeScreen* open(qint64 id) {
    auto* page = new IsnadTreeScreen(corpus.database(), settings, stored(id));
    navigator.push(page);
    return page;
  }

  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
};

TEST_F(IsnadTreeScreenTest, ShowsTheTreeWithItsTitleAndCounts) {
  IsnadTreeScreen* page = open(1);
  EXPECT_EQ(page->topBar()->title(), "شجرة السند — صحيح البخاري #1");
  ASSERT_NE(page->captionLabel(), nullptr);
  EXPECT_EQ(page->captionLabel()->text(),
            "اضغط على أي راوٍ لعرض ترجمته وأحاديثه • عدد الطرق: 2 • عدد الرواة والعقد: 3");
  ASSERT_NE(page->treeView(), nullptr);
  EXPECT_EQ(page->treeView()->tree()->hadith_id, 1);
  EXPECT_TRUE(page->saveButton()->isVisible());
}

TEST_F(IsnadTreeScreenTest, ALinkedRiyadHadithShowsTheLinkedTreeUnderTheLinkedTitle) {
  // Hadith 30 has no tree row but links to hadith 1, so the page takes its title and its tree from
  // hadith 1.
  IsnadTreeScreen* page = open(30);
  EXPECT_EQ(page->topBar()->title(), "شجرة السند — صحيح البخاري #1");
  ASSERT_TRUE(page->tree().has_value());
  EXPECT_EQ(page->tree()->hadith_id, 1);
}

TEST_F(IsnadTreeScreenTest, WithoutATreeOnlyTheTextShowsAndABrokenTreeSaysSo) {
  IsnadTreeScreen* plain = open(3);
  // Hadith 3 has no tree row, so there is no view, only a message, and the save button is hidden.
  EXPECT_EQ(plain->treeView(), nullptr);
  ASSERT_NE(plain->messageLabel(), nullptr);
  EXPECT_EQ(plain->messageLabel()->text(), "لا تتوفر شجرة إسناد مهيكلة لهذا الحديث.");
  EXPECT_FALSE(plain->saveButton()->isVisible());

  // Hadith 4's tree row cannot be read, yet the title still names the hadith itself.
  IsnadTreeScreen* broken = open(4);
  EXPECT_EQ(broken->topBar()->title(), "شجرة السند — صحيح مسلم #4");
  EXPECT_EQ(broken->treeView(), nullptr);
  EXPECT_EQ(broken->messageLabel()->text(),
            "تعذّر عرض شجرة الإسناد لهذا الحديث: بيانات الشجرة في قاعدة البيانات تالفة.");
}

TEST_F(IsnadTreeScreenTest, ANarratorCardOpensItsPageAndAnUnknownNarratorDoesNothing) {
  IsnadTreeScreen* page = open(1);
  // Card rectangles are in canvas coordinates; mapFromCanvas turns a card's centre into the widget
  // point the click needs.
  IsnadTreeCanvas* canvas = page->treeView()->canvas();
  const auto& cards = canvas->drawing()->cards();
  // cards[2] is node c, whose narrator id 999 is not in the narrator table, so the click must
  // leave the navigator as it was.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->mapFromCanvas(cards[2].rect.center()).toPoint());
  EXPECT_EQ(navigator.top(), page);  // narrator 999 is not in the table
  // cards[1] is node b, narrator 8, whose detail page is pushed.
  QTest::mouseClick(canvas, Qt::LeftButton, {}, canvas->mapFromCanvas(cards[1].rect.center()).toPoint());
  auto* narrator = qobject_cast<NarratorDetailScreen*>(navigator.top());
  ASSERT_NE(narrator, nullptr);
  EXPECT_EQ(narrator->narrator().id, 8);
}

TEST_F(IsnadTreeScreenTest, SavesTheTreeAsSvgOrPngAndNeverLeavesAHalfWrittenFile) {
  IsnadTreeScreen* page = open(1);
  QTemporaryDir dir;
  const QString text = savedSvgText(page, dir);
  ASSERT_FALSE(text.isEmpty());
  EXPECT_TRUE(text.contains("<svg"));
  EXPECT_TRUE(text.contains("عمر بن الخطاب"));

  // The format follows the extension whatever its case, and the PNG comes out at the drawing's
  // picture size.
  const QString png = dir.filePath("tree.PNG");
  ASSERT_TRUE(page->saveImage(png));
  EXPECT_EQ(QImage(png).size(), page->treeView()->canvas()->drawing()->pictureSize().toSize());

  // A path into a missing folder fails without creating the folder, and an unsupported extension
  // fails too.
  EXPECT_FALSE(page->saveImage(dir.filePath("missing/folder/tree.svg")));
  EXPECT_FALSE(QDir(dir.filePath("missing")).exists());
  EXPECT_FALSE(page->saveImage(dir.filePath("tree.gif")));
  // Only the two successful saves are left in the folder, so the failed attempts leave no file
  // behind.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"tree.PNG", "tree.svg"}));
}

// A failed save says why, so that the user knows what to change.
TEST_F(IsnadTreeScreenTest, AFailedSaveNamesItsReason) {
  IsnadTreeScreen* page = open(1);
  QTemporaryDir dir;
  // mkfifo makes a named pipe at fifo.svg: a path that exists but is not a regular file.
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("fifo.svg")).constData(), 0600), 0);
  const struct {
    const char* file;
    const char* says;
  } cases[] = {
      {"fifo.svg", "تعذّر حفظ الصورة: الاسم المختار ليس ملفاً عادياً. اختر اسماً آخر."},
      {"missing/tree.svg", "تعذّر حفظ الصورة في هذا الموضع. اختر مجلداً يمكن الكتابة فيه."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each failed save leaves a snack bar on the page, whose text tells the user what to change.
    EXPECT_FALSE(page->saveImage(dir.filePath(c.file)));
    SnackBar* message = SnackBar::current(page);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), QString::fromUtf8(c.says));
  }
  // The pipe is still there and still not a regular file, so the failed save did not replace it.
  EXPECT_TRUE(QFileInfo(dir.filePath("fifo.svg")).exists() && !QFileInfo(dir.filePath("fifo.svg")).isFile());
}

TEST_F(IsnadTreeScreenTest, ASavedPictureCarriesTheLegendAndNoOpenMarks) {
  IsnadTreeScreen* page = open(1);
  const IsnadTreeDrawing& drawing = *page->treeView()->canvas()->drawing();
  // The legend stands in a band above the whole canvas.
  EXPECT_EQ(drawing.pictureSize().width(), 680);
  EXPECT_GT(drawing.pictureSize().height(), 540 + 20);
  EXPECT_LT(drawing.pictureSize().height(), 540 + 80);

  QTemporaryDir dir;
  const QString text = savedSvgText(page, dir);
  ASSERT_FALSE(text.isEmpty());
  // The tree has a companion and a trustworthy narrator: every other tier
  // name comes from the legend.
  for (const QString tier : {"النبي ﷺ", "صدوق", "ضعيف", "المصنف"}) {
    EXPECT_TRUE(text.contains(tier)) << tier.toStdString();
  }
  // Paper opens nothing: the cards of narrators carry no open mark.
  EXPECT_FALSE(text.contains(Icons::text(IconGlyph::openInNew)));
}

TEST_F(IsnadTreeScreenTest, TheSaveDialogOpensLargeEnoughToShowItsButtons) {
  IsnadTreeScreen* page = open(1);
  // The test owns the returned dialog and deletes it at the end.
  QFileDialog* dialog = page->createSaveDialog();
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // At least the size it asks for, whatever the platform opens it at.
  EXPECT_GE(dialog->width(), dialog->sizeHint().width());
  EXPECT_GE(dialog->height(), dialog->sizeHint().height());
  const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
  ASSERT_FALSE(buttons.isEmpty());
  for (QPushButton* button : buttons) {
    if (!button->isVisible()) continue;
    const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
    // Every visible button must lie wholly inside the dialog and be at least as wide as its
    // minimum size hint.
    EXPECT_TRUE(dialog->rect().contains(inDialog)) << button->text().toStdString();
    EXPECT_GE(button->width(), button->minimumSizeHint().width()) << button->text().toStdString();
  }
  // The suggested file name is built from hadith id 1 with the svg extension.
  EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith("isnad-1.svg"));
  dialog->close();
  delete dialog;
}

TEST_F(IsnadTreeScreenTest, CardsOfferTheTreeOnlyWhereOneCanBeShown) {
  // A card offers the tree only where there is one: a button that leads to
  // "no tree" helps nobody.
  struct Case {
    qint64 id;
    bool offered;
  };
  // Hadith 31 has a tree row of its own yet is not offered, while 30 is offered through its link
  // to 1.
  for (const Case& c : {Case{1, true}, Case{3, false}, Case{30, true}, Case{31, false}}) {
    HadithCard card(stored(c.id), settings);
    offerIsnadTree(&card, corpus.database(), settings);
    EXPECT_EQ(card.treeButton()->isVisibleTo(&card), c.offered) << c.id;
  }
  auto* card = new HadithCard(stored(30), settings);
  offerIsnadTree(card, corpus.database(), settings);
  // The card is shown inside a pushed PageScaffold before the click. The tree it opens belongs to
  // hadith 1, the link's target.
  auto* host = new PageScaffold();
  host->setBody(card);
  navigator.push(host);
  QTest::mouseClick(card->treeButton(), Qt::LeftButton);
  auto* page = qobject_cast<IsnadTreeScreen*>(navigator.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->tree()->hadith_id, 1);
}

TEST_F(IsnadTreeScreenTest, TheDetailPageLeadsToTheTreeAndTheCompanion) {
  // Setting hadith 1's primary companion to narrator 7 gives its detail page a companion button.
  corpus.db.exec("UPDATE hadiths SET primary_companion_id = 7 WHERE id = 1");
  struct Case {
    qint64 id;
    QString treeLabel;  // empty: no tree button
  };
  // A linked hadith's tree button names the collection it leads to; ids 3 and 31 get no tree
  // button.
  for (const Case& c : {Case{1, "عرض شجرة السند"}, Case{3, ""}, Case{30, "عرض السند الكامل في صحيح البخاري"},
                        Case{31, ""}}) {
    HadithDetailScreen detail(corpus.database(), settings, stored(c.id));
    auto* tree = detail.actionRow()->findChild<FilledButton*>("detailTree");
    EXPECT_EQ(tree ? tree->text() : QString(), c.treeLabel) << c.id;
  }

  auto* detail = new HadithDetailScreen(corpus.database(), settings, stored(1));
  navigator.push(detail);
  auto* companion = detail->actionRow()->findChild<OutlinedButton*>("detailCompanion");
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->text(), "الصحابي: عمر بن الخطاب");
  QTest::mouseClick(companion, Qt::LeftButton);
  auto* narrator = qobject_cast<NarratorDetailScreen*>(navigator.top());
  ASSERT_NE(narrator, nullptr);
  EXPECT_EQ(narrator->narrator().id, 7);
  // back() pops the narrator page, so the detail page's tree button can be clicked next.
  navigator.back();
  QTest::mouseClick(detail->actionRow()->findChild<FilledButton*>("detailTree"), Qt::LeftButton);
  ASSERT_NE(qobject_cast<IsnadTreeScreen*>(navigator.top()), nullptr);
}

}  // namespace
