/*
 * Registers the narrator-detail and isnad-tree pages and two states of the sanad section at
 * kSanadSection. The helpers choose sample data. One compares three fixed candidate hadiths by
 * route count, one finds a collection-3 hadith with no linked sahih hadith, and one takes the
 * first narrator the database returns for the grade "thiqah". Each helper throws
 * std::runtime_error when the data cannot supply its picture.
 */
#include <QTableView>

#include "core/app_settings.h"
#include "data/orvane_db.h"
#include "ui/screens/isnad_tree_screen.h"
#include "ui/screens/narrator_detail_screen.h"
#include "ui/screens/sanad_screen.h"
#include "ui/screenshot_tour.h"
#include "ui/widgets/chip.h"

namespace {

constexpr int kSanadSection = 2;

// Throws rather than returning null when kSanadSection points at another screen.
SanadScreen* sanadScreen(QWidget* section) {
  auto* sanad = qobject_cast<SanadScreen*>(section);
  if (!sanad) throw std::runtime_error("the sanad section is not a SanadScreen");
  return sanad;
}

// The hadith whose tree has the most routes among a few well-known ones
// (Muslim 1907 gathers six), so the picture shows branching chains.
HadithRecord richTreeHadith(OrvaneDatabase& database) {
  std::optional<HadithRecord> best;
  // Starting at -1 lets any found tree win, even one with chain_count 0.
  qint64 bestRoutes = -1;
  // Pairs of collection id and hadith number, the number given as text.
  const QList<QPair<qint64, QString>> candidates = {{2, "1907"}, {2, "38"}, {1, "1"}};
  for (const auto& [collection, number] : candidates) {
    const std::optional<HadithRecord> hadith = database.getHadithByCollectionAndNumber(collection, number);
    if (!hadith) continue;
    const std::optional<IsnadTree> tree = database.getIsnadTree(hadith->id);
    // The strict comparison keeps the earlier candidate on ties: two trees with 6 routes each
    // leave the first one chosen.
    if (tree && tree->chain_count > bestRoutes) {
      best = hadith;
      bestRoutes = tree->chain_count;
    }
  }
  if (!best) throw std::runtime_error("none of the tour's hadiths has a tree");
  return *best;
}

// A Riyad as-Salihin hadith without a link: its page has no tree to show.
HadithRecord hadithWithoutTree(OrvaneDatabase& database) {
  // Collection 3, page 0 of each book only.
  for (const BookInfo& book : database.getBooks(3)) {
    for (const HadithRecord& hadith : database.getHadithsByBook(book.id, 0)) {
      if (!hadith.linked_sahih_hadith_id) return hadith;
    }
  }
  throw std::runtime_error("every Riyad as-Salihin hadith of the database has a link");
}

// The most prolific trustworthy narrator: teachers, students and hadiths on one page.
NarratorRecord richNarrator(OrvaneDatabase& database) {
  // An empty query filtered by grade; "most prolific" holds only as far as the database returns
  // its narrators in that order.
  const QList<NarratorRecord> narrators = database.searchNarrators(QString(), QStringLiteral("thiqah"));
  if (narrators.isEmpty()) throw std::runtime_error("the database has no trustworthy narrator");
  return narrators.first();
}

}  // namespace

void addSanadTourPages(ScreenshotTour& tour) {
  tour.addPage(QStringLiteral("narrator-detail"), [](const ShellContext& context) -> PageScaffold* {
    return new NarratorDetailScreen(context.database, context.settings, richNarrator(context.database));
  });
  tour.addPage(QStringLiteral("isnad-tree"), [](const ShellContext& context) -> PageScaffold* {
    return new IsnadTreeScreen(context.database, context.settings, richTreeHadith(context.database));
  });
  tour.addPage(QStringLiteral("isnad-tree-none"), [](const ShellContext& context) -> PageScaffold* {
    return new IsnadTreeScreen(context.database, context.settings, hadithWithoutTree(context.database));
  });
  tour.addSectionState(QStringLiteral("sanad-companions"), kSanadSection, [](QWidget* section, const ShellContext&) {
    // Index 1 of the tier chips.
    sanadScreen(section)->tierChips().value(1)->click();  // صحابي
  });
  tour.addSectionState(QStringLiteral("sanad-explorer"), kSanadSection, [](QWidget* section, const ShellContext&) {
    // Switches the sanad screen to mode 1 for the explorer picture.
    sanadScreen(section)->setMode(1);
  });
}
