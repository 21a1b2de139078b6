/*
 * Tests SanadScreen, which lists narrators in a table with search and tier filters. In a second
 * mode it shows a SanadTreeExplorer that looks hadiths up by collection and number and draws their
 * isnad tree. The fixture seeds six narrators and a few Bukhari and Muslim hadiths, some with a
 * one-node tree and one with a tree that cannot be parsed. Each test calls show first, which
 * builds the screen as the navigator's root and shows it. shownIds and cell read the table model,
 * and statements counts database statements so that the search debounce can be measured.
 */
#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "tree_fixture.h"
#include "ui/navigator.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/narrator_detail_screen.h"
#include "ui/screens/narrator_table_model.h"
#include "ui/screens/sanad_screen.h"
#include "ui/screens/sanad_tree_explorer.h"
#include "ui/tree/isnad_tree_canvas.h"
#include "ui/tree/isnad_tree_view.h"
#include "ui/widgets/button.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/text_field.h"

namespace {

// A tree of one node for narrator 1, used for hadiths 1, 7 and 201 and later for 203.
const QString kOneNode = treeJson({R"({"id":"a","nid":1,"l":0,"x":0.5,"y":0.5})"}, {});

// Six narrators of four tiers; Bukhari 1 and 7 and Muslim 1 with trees.
class SanadScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    corpus.db.addNarrator({.id = 1, .display_name_ar = "أبو هريرة", .grade_tier = "sahabi", .hadith_count_total = 50,
                           .tabaqa_ar = "الأولى", .death_hijri = "57"});
    corpus.db.addNarrator({.id = 2, .display_name_ar = "الزهري", .grade_tier = "thiqah", .hadith_count_total = 40});
    corpus.db.addNarrator({.id = 3, .display_name_ar = "شعبة بن الحجاج", .grade_tier = "thiqah",
                           .hadith_count_total = 30});
    corpus.db.addNarrator({.id = 4, .display_name_ar = "ابن لهيعة", .grade_tier = "weak", .hadith_count_total = 5});
    corpus.db.addNarrator({.id = 5, .display_name_ar = "أبو هارون العبدي", .grade_tier = "weak",
                           .hadith_count_total = 5});
    // The tier is spelt with a capital W, which none of the tier codes match.
    corpus.db.addNarrator({.id = 6, .display_name_ar = "راو مجهول", .grade_tier = "Weak", .hadith_count_total = 1});
    corpus.addHadith(1, 1, "إنما الأعمال بالنيات");
    corpus.db.addHadith({.id = 7, .collection_id = 1, .book_id = 1, .matn_ar = "بني الإسلام على خمس"});
    corpus.db.addHadith({.id = 8, .collection_id = 1, .book_id = 1, .matn_ar = "بلا شجرة"});
    corpus.db.addHadith({.id = 201, .collection_id = 2, .book_id = 2, .hadith_number = "1", .matn_ar = "الإيمان"});
    corpus.db.addHadith({.id = 202, .collection_id = 2, .book_id = 2, .hadith_number = "7", .matn_ar = "تالفة"});
    // Hadiths 1, 7 and 201 get the one-node tree and 202 gets text that is not valid JSON. Hadith
    // 8 gets no tree at all.
    for (qint64 id : {1, 7, 201}) corpus.db.addTree(id, kOneNode, 1, 1, 0);
    corpus.db.addTree(202, "{not json", 1, 1, 0);
  }

  SanadScreen* show() {
    screen = new SanadScreen(corpus.database(), settings);
    navigator.setRoot(screen);
    navigator.resize(1100, 760);
    navigator.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QApplication::setActiveWindow(&navigator);
    return screen;
  }

  QList<qint64> shownIds() const {
    QList<qint64> ids;
    for (const NarratorRecord& n : screen->tableModel()->narrators()) ids.append(n.id);
    return ids;
  }
  QString cell(int row, int column) const {
    return screen->tableModel()->index(row, column).data().toString();
  }
  // The statement count shows how many queries the screen has issued so far.
  qint64 statements() { return corpus.database().statementCount(); }

  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
  SanadScreen* screen = nullptr;
};

TEST_F(SanadScreenTest, StartsWithTheMostProlificNarratorsInTheTable) {
  show();
  EXPECT_TRUE(screen->tableSegment()->isChecked());
  EXPECT_FALSE(screen->treeSegment()->isChecked());
  // Rows are ordered by hadith count: 50, 40, 30, 5, 5, 1. The two fives are expected as id 4 then
  // id 5.
  EXPECT_EQ(shownIds(), QList<qint64>({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(screen->countLabel()->text(), "اضغط على أي صف لعرض بيانات الراوي الكاملة وأحاديثه (6)");
  QStringList headings;
  for (int c = 0; c < NarratorTableModel::columnCount_; ++c) {
    headings.append(screen->tableModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString());
  }
  EXPECT_EQ(headings, QStringList({"الراوي", "الطبقة", "الوفاة", "الرتبة", "الأحاديث"}));
  // Row 0 is narrator 1, with its tabaqa, death year, tier label and count filled in.
  EXPECT_EQ(QStringList({cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 4)}), QStringList({"الأولى", "57", "صحابي", "50"}));
  // Narrator 2 has no tabaqa or death year, so both cells show a dash.
  EXPECT_EQ(QStringList({cell(1, 1), cell(1, 2)}), QStringList({"—", "—"}));
  // An unknown tier code (codes are case-sensitive) shows the grey unclassified badge.
  EXPECT_EQ(cell(5, 3), "غير محدد");
  // The unclassified badge's colour is read through the model's custom tier colour role.
  EXPECT_EQ(screen->tableModel()->index(5, 3).data(NarratorTableModel::kTierColorRole).value<QColor>(),
            QColor(0xFF6B7280));
  EXPECT_EQ(screen->table()->layoutDirection(), Qt::RightToLeft);
}

TEST_F(SanadScreenTest, EveryColumnStaysInViewInANarrowWindow) {
  show();
  QTableView* table = screen->table();
  // At 1100 wide the name column gets the full 260 it asks for.
  EXPECT_EQ(table->columnWidth(0), 260);  // room enough: the widths asked for
  for (int width : {800, 700}) {
    navigator.resize(width, 600);
    QApplication::processEvents();
    // At 800 and 700 wide the header must fit the viewport without a horizontal scroll bar. The
    // name column shrinks to make room, while the count column keeps at least 80.
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << width;
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible()) << width;
    EXPECT_LT(table->columnWidth(0), 260) << width;
    EXPECT_GE(table->columnWidth(4), 80) << width;  // the count keeps its room
  }
}

TEST_F(SanadScreenTest, TypingSearchesOnceAfterThePause) {
  show();
  QLineEdit* edit = screen->searchField()->lineEdit();
  edit->setFocus();
  const qint64 before = statements();
  typeText(edit, "شعبة");
  // Half the debounce time in, no query has run yet.
  QTest::qWait(SanadScreen::kDebounceMs / 2);
  EXPECT_EQ(statements(), before);  // still typing
  ASSERT_TRUE(waitFor([&] { return shownIds() == QList<qint64>({3}); }));
  // After the pause exactly one statement runs for the whole word, and waiting twice the debounce
  // time afterwards adds none.
  EXPECT_EQ(statements(), before + 1);
  QTest::qWait(SanadScreen::kDebounceMs * 2);
  EXPECT_EQ(statements(), before + 1);

  // Enter searches at once.
  edit->clear();
  typeText(edit, "الزهري");
  // Return bypasses the debounce, so the result is checked without waiting.
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(shownIds(), QList<qint64>({2}));
  EXPECT_EQ(screen->countLabel()->text(), "اضغط على أي صف لعرض بيانات الراوي الكاملة وأحاديثه (1)");
}

TEST_F(SanadScreenTest, TierChipsFilterAndAllRestoresAndClearingKeepsTheTier) {
  show();
  // Index 4 is the weak tier chip. Narrator 6's capital-W tier does not match it, so only 4 and 5
  // show.
  QTest::mouseClick(screen->tierChips()[4], Qt::LeftButton);  // ضعيف
  EXPECT_EQ(screen->tierFilter(), QString("weak"));
  EXPECT_EQ(shownIds(), QList<qint64>({4, 5}));
  EXPECT_TRUE(screen->tierChips()[4]->isChecked());
  EXPECT_FALSE(screen->tierChips()[0]->isChecked());

  screen->searchField()->lineEdit()->setFocus();
  typeText(screen->searchField()->lineEdit(), "أبو");
  QTest::keyClick(screen->searchField()->lineEdit(), Qt::Key_Return);
  // The search combines with the tier filter: of the weak narrators, only 5's name contains the
  // typed word.
  EXPECT_EQ(shownIds(), QList<qint64>({5}));
  QTest::mouseClick(screen->searchField()->clearButton(), Qt::LeftButton);
  // Clearing the search keeps the tier filter, which brings back both weak narrators.
  EXPECT_EQ(shownIds(), QList<qint64>({4, 5}));

  QTest::mouseClick(screen->tierChips()[0], Qt::LeftButton);  // الكل
  // The all chip resets the tier filter to no value and brings back all six rows.
  EXPECT_FALSE(screen->tierFilter().has_value());
  EXPECT_EQ(shownIds().size(), 6);
}

TEST_F(SanadScreenTest, ARowOpensItsNarratorByClickOrEnter) {
  show();
  QTableView* table = screen->table();
  const QRect second = table->visualRect(screen->tableModel()->index(1, 0));
  // Clicking the centre of the second row's first cell opens narrator 2, who is second by count.
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
  auto* page = qobject_cast<NarratorDetailScreen*>(navigator.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->narrator().id, 2);
  navigator.back();

  table->setFocus();
  // Two Down presses move the current row, and Return opens the narrator of whichever row is
  // current.
  QTest::keyClick(table, Qt::Key_Down);
  QTest::keyClick(table, Qt::Key_Down);
  QTest::keyClick(table, Qt::Key_Return);
  page = qobject_cast<NarratorDetailScreen*>(navigator.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->narrator().id, screen->narrators()[table->currentIndex().row()].id);
}

TEST_F(SanadScreenTest, TheExplorerIsBuiltWhenFirstShownAndKeptAcrossModes) {
  show();
  // No explorer exists until tree mode is first shown.
  EXPECT_EQ(screen->findChild<SanadTreeExplorer*>(), nullptr);
  screen->setMode(1);
  SanadTreeExplorer* explorer = screen->findChild<SanadTreeExplorer*>();
  ASSERT_NE(explorer, nullptr);
  EXPECT_TRUE(explorer->isVisible());
  explorer->numberField()->setText("7");
  QTest::keyClick(explorer->numberField()->lineEdit(), Qt::Key_Return);
  // Leaving tree mode hides the explorer without destroying it, so returning finds the same
  // object, still on hadith 7.
  screen->setMode(0);
  EXPECT_FALSE(explorer->isVisible());
  screen->setMode(1);
  EXPECT_EQ(screen->explorer(), explorer);
  EXPECT_EQ(explorer->currentHadith()->id, 7);
}

TEST_F(SanadScreenTest, TheExplorerStartsOnBukhariOneAndLooksNumbersUp) {
  show();
  SanadTreeExplorer* explorer = screen->explorer();
  QTest::mouseClick(screen->treeSegment(), Qt::LeftButton);
  EXPECT_EQ(screen->mode(), 1);
  ASSERT_TRUE(explorer->currentTree().has_value());
  EXPECT_EQ(explorer->currentHadith()->id, 1);
  // The explorer opens on Bukhari hadith 1 with its tree and a strip naming the collection, the
  // number and the book.
  EXPECT_EQ(explorer->hadithStrip()->text(), "صحيح البخاري #1 — كتاب بدء الوحي");
  // The field is named beside it, not only by a placeholder its number hides.
  EXPECT_EQ(explorer->numberField()->text(), "1");
  EXPECT_TRUE(explorer->numberLabel()->isVisible());
  EXPECT_EQ(explorer->numberLabel()->text(), "رقم الحديث");
  EXPECT_EQ(explorer->numberLabel()->buddy(), explorer->numberField()->lineEdit());

  // Spaces around the number are trimmed before the lookup.
  explorer->numberField()->setText(" 7 ");
  QTest::keyClick(explorer->numberField()->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(explorer->currentHadith()->id, 7);

  // Choosing Muslim looks up the number already typed there: Muslim 7's tree cannot be read.
  explorer->selectCollection(2);
  EXPECT_EQ(explorer->collectionBox()->currentText(), "صحيح مسلم");
  EXPECT_EQ(explorer->currentHadith()->id, 202);
  EXPECT_FALSE(explorer->currentTree().has_value());
  EXPECT_TRUE(explorer->promptLabel()->isVisible());
  EXPECT_EQ(explorer->promptLabel()->text(),
            "تعذّر عرض شجرة الإسناد لهذا الحديث: بيانات الشجرة في قاعدة البيانات تالفة.");

  // A number without a hadith clears both and prompts.
  explorer->numberField()->setText("99999");
  // The show button runs the same lookup as Return. 99999 matches nothing, so the hadith, the
  // strip and the text button all go.
  QTest::mouseClick(explorer->showButton(), Qt::LeftButton);
  EXPECT_FALSE(explorer->currentHadith().has_value());
  EXPECT_FALSE(explorer->textButton()->isVisible());
  EXPECT_FALSE(explorer->hadithStrip()->isVisible());
  EXPECT_EQ(explorer->promptLabel()->text(), "أدخل رقم حديث صحيح من البخاري أو مسلم لعرض شجرته.");

  // A hadith without a tree keeps its strip and its text button, and is
  // not called a wrong number.
  explorer->selectCollection(1);
  explorer->numberField()->setText("8");
  // _loadTree runs the lookup directly after the collection and number are set.
  explorer->_loadTree();
  EXPECT_TRUE(explorer->textButton()->isVisible());
  EXPECT_TRUE(explorer->promptLabel()->isVisible());
  EXPECT_EQ(explorer->promptLabel()->text(), "لا تتوفر شجرة إسناد مهيكلة لهذا الحديث.");
  // The text button opens that hadith's detail page.
  QTest::mouseClick(explorer->textButton(), Qt::LeftButton);
  auto* detail = qobject_cast<HadithDetailScreen*>(navigator.top());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->hadith().id, 8);
}

TEST_F(SanadScreenTest, AShortcutOpensTheFirstHadithOfItsCollectionThatHasATree) {
  // Muslim as the data labels it: the introduction first, without a tree,
  // then "8 a" with one.
  corpus.db.exec("UPDATE hadiths SET hadith_number = 'مقدمة 1', hadith_order = 1 WHERE id = 201");
  corpus.db.exec("DELETE FROM hadith_isnad_trees WHERE hadith_id = 201");
  corpus.db.addHadith({.id = 203, .collection_id = 2, .book_id = 2, .hadith_number = "8 a", .hadith_order = 3,
                       .matn_ar = "حديث جبريل"});
  corpus.db.addTree(203, kOneNode, 1, 1, 0);
  show();
  screen->setMode(1);
  SanadTreeExplorer* explorer = screen->explorer();
  // Each chip names its collection's first hadith that has a tree, by number label. Hadith 201
  // lost its tree, so Muslim's chip shows 203's label.
  EXPECT_EQ(explorer->bukhariChip()->text(), "البخاري #1");
  EXPECT_EQ(explorer->muslimChip()->text(), "مسلم #8 a");
  // Clicking the chip selects the collection, writes the number into the field, and loads that
  // hadith and its tree.
  QTest::mouseClick(explorer->muslimChip(), Qt::LeftButton);
  EXPECT_EQ(explorer->collectionBox()->currentText(), "صحيح مسلم");
  EXPECT_EQ(explorer->numberField()->text(), "8 a");
  ASSERT_TRUE(explorer->currentHadith().has_value());
  EXPECT_EQ(explorer->currentHadith()->id, 203);
  EXPECT_TRUE(explorer->currentTree().has_value());
  EXPECT_TRUE(explorer->treeView()->isVisible());
}

TEST_F(SanadScreenTest, TheShortcutChipsKeepTheViewForTheSameHadithAndResetItForAnother) {
  show();
  screen->setMode(1);
  SanadTreeExplorer* explorer = screen->explorer();
  IsnadTreeCanvas* canvas = explorer->treeView()->canvas();
  // The view is zoomed to 1.5 on Bukhari 1. The Bukhari chip reloads that same hadith, so the zoom
  // is kept.
  explorer->treeView()->_zoomBy(1.5);
  QTest::mouseClick(explorer->bukhariChip(), Qt::LeftButton);
  EXPECT_DOUBLE_EQ(canvas->scale(), 1.5);
  // Muslim's chip loads a different hadith, 201, so the view goes back to scale 1.
  QTest::mouseClick(explorer->muslimChip(), Qt::LeftButton);
  EXPECT_EQ(explorer->currentHadith()->id, 201);
  EXPECT_EQ(explorer->numberField()->text(), "1");
  EXPECT_DOUBLE_EQ(canvas->scale(), 1);

  // A narrator card opens the narrator's page.
  QTest::mouseClick(canvas, Qt::LeftButton, {},
                    canvas->mapFromCanvas(canvas->drawing()->cards()[0].rect.center()).toPoint());
  // The click lands on the only card, its centre mapped from canvas to widget coordinates. That
  // card is the node for narrator 1, so narrator 1's page is pushed.
  auto* page = qobject_cast<NarratorDetailScreen*>(navigator.top());
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->narrator().id, 1);
}

}  // namespace
