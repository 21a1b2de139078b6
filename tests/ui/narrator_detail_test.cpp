/*
 * Exercises NarratorDetailScreen as opened through openNarratorById on a Navigator. It covers
 * biography facts and counts, teacher and student chips, collection filters, tree buttons on
 * hadith cards, paged loading of the hadith list, read failures and the page's widths. The fixture
 * fills a ReadingCorpus with a small narrator graph and hadiths, then shows the navigator. open
 * pushes the screen for an id and returns the top page cast to NarratorDetailScreen, which is null
 * if anything else is on top.
 */
#include <QLabel>
#include <QScrollBar>
#include <algorithm>
#include <QTest>
#include <gtest/gtest.h>

#include "card_fixture.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/narrator_detail_screen.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/top_bar.h"

namespace {

// Collects each widget's text in order, for lists of labels or chips.
QStringList texts(const auto& widgets) {
  QStringList list;
  for (const auto* widget : widgets) list.append(widget->text());
  return list;
}

// Narrator 1 with 40 teachers (ids 100..139, occurrence 140 − id) and one
// student, hadiths in Bukhari and Riyad as-Salihin but none in Muslim.
class NarratorDetailTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useWarmPaperTheme();
    corpus.db.addNarrator({.id = 1, .display_name_ar = "نافع", .name_ar = "نافع مولى ابن عمر",
                           .grade_tier = "thiqah", .hadith_count_total = 3, .hadith_count_bukhari = 2,
                           .hadith_count_riyad = 1, .kunya_ar = "أبو عبد الله", .death_hijri = "117"});
    // City and grade verdict are set by plain SQL, outside the addNarrator fields.
    corpus.db.exec("UPDATE narrators SET city_ar = 'المدينة', grade_ar = 'ثقة ثبت' WHERE id = 1");
    for (qint64 id = 100; id < 140; ++id) {
      corpus.db.addNarrator({.id = id, .display_name_ar = "شيخ " + QString::number(id)});
      // This adds an edge from each teacher to narrator 1 with occurrence 140 − id, so id 100 gets
      // 40 and id 139 gets 1.
      corpus.db.addEdge(id, 1, 140 - id);
    }
    corpus.db.addNarrator({.id = 2, .display_name_ar = "مالك بن أنس", .hadith_count_bukhari = 1});
    corpus.db.addEdge(1, 2, 5);
    corpus.db.addNarrator({.id = 3, .display_name_ar = "راو بلا بيانات"});
    corpus.addHadith(11, 1, "حديث أول");
    corpus.addHadith(12, 1, "حديث ثان");
    corpus.addHadith(31, 3, "حديث من الرياض");
    corpus.db.addNarratorHadith(1, 11, 1);
    corpus.db.addNarratorHadith(1, 12, 1);
    corpus.db.addNarratorHadith(1, 31, 3);
    // Only hadith 11 gets a tree, which the tree-button test relies on.
    corpus.db.addTree(11, R"({"nodes":[]})");

    navigator.setRoot(new QWidget());
    navigator.resize(1000, 760);
    navigator.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navigator));
    QApplication::setActiveWindow(&navigator);
  }

  NarratorDetailScreen* open(qint64 id) {
    // Opens from the navigator's current widget, so each call stacks a new page on top of the
    // last.
    openNarratorById(navigator.currentWidget(), corpus.database(), settings, id);
    return qobject_cast<NarratorDetailScreen*>(navigator.top());
  }
  static QList<qint64> ids(const QList<HadithRecord>& hadiths) {
    QList<qint64> list;
    for (const HadithRecord& h : hadiths) list.append(h.id);
    return list;
  }

  ReadingCorpus corpus;
  AppSettings settings;
  Navigator navigator;
};

TEST_F(NarratorDetailTest, ShowsTheBiographyFactsAndCounts) {
  NarratorDetailScreen* page = open(1);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->topBar()->title(), "نافع");
  QStringList facts;
  for (QLabel* field : page->bioFields()) facts.append(field->accessibleName());
  EXPECT_EQ(facts, QStringList({"الكنية: أبو عبد الله", "الوفاة: 117", "البلد: المدينة"}));
  ASSERT_NE(page->biography(), nullptr);
  EXPECT_EQ(page->biography()->text(), "ثقة ثبت");  // the verdict stands in for a missing biography
  EXPECT_EQ(texts(page->countChips()),
            QStringList({"المجموع: 3", "البخاري: 2", "مسلم: 0", "رياض الصالحين: 1"}));

  // A biography written after the first open is read on the next open and replaces the verdict.
  corpus.db.exec("UPDATE narrators SET bio_ar = 'سيرة' WHERE id = 1");
  EXPECT_EQ(open(1)->biography()->text(), "سيرة");

  // Narrator 3 has no facts, biography or edges. It still gets four zero-count chips and no
  // teachers heading.
  NarratorDetailScreen* bare = open(3);
  EXPECT_TRUE(bare->bioFields().isEmpty());
  EXPECT_EQ(bare->biography(), nullptr);
  EXPECT_EQ(bare->countChips().size(), 4);
  EXPECT_TRUE(bare->teacherChips().isEmpty());
  const QList<QLabel*> labels = bare->findChildren<QLabel*>();
  EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [](QLabel* l) { return l->text().startsWith("الشيوخ"); }));
}

TEST_F(NarratorDetailTest, ShowsTheTwentyMostFrequentTeachersAndTheStudents) {
  NarratorDetailScreen* page = open(1);
  // Teachers are ranked by occurrence and cut at 20, which gives ids 100 to 119 with counts from
  // 40 down to 21. Id 120, with 20, is the first one left out.
  ASSERT_EQ(page->teacherChips().size(), 20);
  EXPECT_EQ(page->teacherChips().first()->text(), "شيخ 100 (40)");
  EXPECT_EQ(page->teacherChips().last()->text(), "شيخ 119 (21)");
  EXPECT_EQ(texts(page->studentChips()), QStringList({"مالك بن أنس (5)"}));
}

TEST_F(NarratorDetailTest, FilterChipsReplaceTheHadithsAndATeacherPageStacksOnTop) {
  NarratorDetailScreen* page = open(1);
  // A collection with no hadiths for the narrator gets no filter chip, so Muslim is absent and
  // three chips remain.
  EXPECT_EQ(texts(page->filterChips()), QStringList({"الكل (3)", "البخاري (2)", "رياض الصالحين (1)"}));
  EXPECT_EQ(ids(page->hadiths()), QList<qint64>({11, 12, 31}));
  EXPECT_TRUE(page->filterChips()[0]->isChecked());

  QTest::mouseClick(page->filterChips()[2], Qt::LeftButton);
  // The third chip selects collection 3, the one hadith 31 was added under, so only that hadith
  // remains.
  EXPECT_EQ(page->collectionFilter(), 3);
  EXPECT_EQ(ids(page->hadiths()), QList<qint64>({31}));
  EXPECT_TRUE(page->filterChips()[2]->isChecked());
  EXPECT_FALSE(page->filterChips()[0]->isChecked());

  QTest::mouseClick(page->teacherChips()[0], Qt::LeftButton);
  auto* teacher = qobject_cast<NarratorDetailScreen*>(navigator.top());
  ASSERT_NE(teacher, nullptr);
  EXPECT_EQ(teacher->narrator().id, 100);
  // Going back must find the same page with its filter and filtered list intact.
  navigator.back();
  EXPECT_EQ(navigator.top(), page);
  EXPECT_EQ(page->collectionFilter(), 3);
  EXPECT_EQ(ids(page->hadiths()), QList<qint64>({31}));
}

TEST_F(NarratorDetailTest, HadithCardsOfferTheTreeWhereThereIsOne) {
  NarratorDetailScreen* page = open(1);
  QList<bool> offered;
  forEachCard(page->hadithList(), [&](HadithCard* card) { offered.append(card->treeButton()->isVisibleTo(card)); });
  // Only hadith 11 has a tree row, so only the first card shows its tree button.
  EXPECT_EQ(offered, QList<bool>({true, false, false}));
}

TEST_F(NarratorDetailTest, TheHadithListReadsFurtherPagesAsTheReaderScrollsDown) {
  // Adds 200 hadiths for narrator 3, ids 1001 to 1200, and then updates its counts to match.
  for (qint64 id = 1001; id <= 1200; ++id) {
    corpus.addHadith(id, 1, "حديث " + QString::number(id));
    corpus.db.addNarratorHadith(3, id, 1);
  }
  corpus.db.exec("UPDATE narrators SET hadith_count_total = 200, hadith_count_bukhari = 200 WHERE id = 3");
  NarratorDetailScreen* page = open(3);
  // The first page holds 80 hadiths.
  EXPECT_EQ(page->hadiths().size(), 80);
  QScrollBar* bar = page->hadithList()->verticalScrollBar();
  // Each step scrolls to the bottom and lets the list fetch more. 12 steps is only an upper bound,
  // since the loop stops once all 200 are loaded.
  for (int step = 0; step < 12 && page->hadiths().size() < 200; ++step) {
    bar->setValue(bar->maximum());
    QApplication::processEvents();
  }
  EXPECT_EQ(page->hadiths().size(), 200);
  // The list holds one card for each loaded hadith.
  EXPECT_EQ(page->hadithList()->count(), 200);
  EXPECT_EQ(page->hadiths().last().id, 1200);
  // A filter starts again from its first page.
  QTest::mouseClick(page->filterChips()[1], Qt::LeftButton);
  // A filter click loads only the first 80 again and puts the scroll bar back at the top.
  EXPECT_EQ(page->hadiths().size(), 80);
  EXPECT_EQ(bar->value(), 0);
}

TEST_F(NarratorDetailTest, ListsThatCannotBeReadSaySoInsteadOfShowingNone) {
  struct Case {
    const char* what;
    const char* table;
    const char* damage;
  };
  const Case cases[] = {
      {"teachers", "isnad_edges", "UPDATE isnad_edges SET occurrence_count = 'x'"},
      {"hadiths", "hadiths", "UPDATE hadiths SET matn_ar = 5 WHERE id = 12"},
  };
  for (const Case& c : cases) {
    ReadingCorpus damaged;
    damaged.db.addNarrator({.id = 1, .display_name_ar = "نافع", .hadith_count_total = 1});
    damaged.db.addNarrator({.id = 100, .display_name_ar = "شيخ"});
    damaged.db.addEdge(100, 1, 3);
    damaged.addHadith(12, 1, "حديث");
    damaged.db.addNarratorHadith(1, 12, 1);
    // Dropping the table's column affinity lets the next update store a value of the wrong type,
    // so reading that list fails.
    damaged.db.removeColumnAffinity(c.table);
    damaged.db.exec(c.damage);
    openNarratorById(navigator.currentWidget(), damaged.database(), settings, 1);
    auto* page = qobject_cast<NarratorDetailScreen*>(navigator.top());
    ASSERT_NE(page, nullptr) << c.what;
    ASSERT_NE(SnackBar::current(page), nullptr) << c.what;
    // Each failure must show the shared database read failure text in a snack bar on the opened
    // page.
    EXPECT_EQ(SnackBar::current(page)->text(), kDatabaseReadFailureText) << c.what;
    // Popping the page lets the next case open from the root again.
    navigator.back();
  }
}

TEST_F(NarratorDetailTest, FactsFlowSideBySideAndThePageIsAtMost820Wide) {
  corpus.db.exec("UPDATE narrators SET tabaqa_ar = 'كبار الآخذين عن تبع الأتباع' WHERE id = 1");
  // The window is made wider than the page's 820 cap, so the width limit takes effect.
  navigator.resize(1200, 760);
  NarratorDetailScreen* page = open(1);
  QApplication::processEvents();
  const QList<QLabel*> facts = page->bioFields();
  // The added tabaqa makes a fourth fact.
  ASSERT_EQ(facts.size(), 4);
  // Each fact, the long one too, takes one line of the same height.
  for (QLabel* fact : facts) {
    EXPECT_EQ(fact->height(), facts.first()->height()) << fact->accessibleName().toStdString();
  }
  // A height under two lines less 4 px means that no fact, the long one included, wraps onto a
  // second line.
  EXPECT_LE(facts.first()->height(), 2 * QFontMetrics(facts.first()->font()).height() - 4);
  // The cards fill the page's column: 820 less the list's margins.
  HadithCard* card = page->hadithList()->cardAt(0);
  ASSERT_NE(card, nullptr);
  // Cards are 820 − 2 × 16 = 788 wide.
  EXPECT_EQ(card->width(), 820 - 2 * 16);
}

}  // namespace
