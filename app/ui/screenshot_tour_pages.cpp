/*
 * Registers the tour's general pages and three states of the search section at kSearchSection.
 * pickHadith walks a collection's books and returns the first hadith that passes a predicate, or
 * else the first one seen. showSearch writes the sanad-in-results setting into the shared
 * context.settings and then searches. Because that setting persists for every later picture, the
 * order in which the search states are registered matters. The bookmarks-empty page gets its own
 * AppSettings, so its empty state does not touch the shared settings.
 */
#include "ui/screenshot_tour.h"

#include <QLineEdit>

#include "core/app_settings.h"
#include "data/orvane_db.h"
#include "ui/screens/book_hadiths_screen.h"
#include "ui/screens/bookmarks_screen.h"
#include "ui/screens/books_screen.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/text_field.h"

namespace {

constexpr int kSearchSection = 0;

// The first hadith of a collection that satisfies wanted, or the first at all.
template <typename Wanted>
HadithRecord pickHadith(OrvaneDatabase& database, qint64 collectionId, Wanted wanted) {
  // Holds the first hadith seen, so the fallback needs no second pass over the books.
  std::optional<HadithRecord> first;
  for (const BookInfo& book : database.getBooks(collectionId)) {
    // Only page 0 of each book is examined; hadiths on later pages are never tested.
    for (const HadithRecord& hadith : database.getHadithsByBook(book.id, 0)) {
      if (wanted(hadith)) return hadith;
      if (!first) first = hadith;
    }
  }
  // Reached only when the collection has no books or every book's first page is empty.
  if (!first) throw std::runtime_error("the database has no hadith in collection " + std::to_string(collectionId));
  return *first;
}

void showSearch(QWidget* section, const ShellContext& context, const QString& query, bool withSanad) {
  auto* search = qobject_cast<SearchScreen*>(section);
  if (!search) throw std::runtime_error("the search section is not a SearchScreen");
  // Set before searchFor, so the results are built with the chosen display; the change stays in
  // the shared settings afterwards.
  context.settings.setShowSanadInResults(withSanad);
  search->searchFor(query);
}

}  // namespace

void addTourPages(ScreenshotTour& tour) {
  tour.addPage(QStringLiteral("bookmarks"), [](const ShellContext& context) { return createBookmarksPage(context); });
  tour.addPage(QStringLiteral("bookmarks-empty"), [](const ShellContext& context) {
    // Its own settings without bookmarks, owned by the page.
    auto* empty = new AppSettings(nullptr, context.settings.fontSize(), context.settings.themeMode());
    PageScaffold* page = createBookmarksScreen(context.database, *empty);
    // Reparenting hands the settings to the page, so Qt deletes them with it.
    empty->setParent(page);
    return page;
  });
  tour.addPage(QStringLiteral("hadith-detail"), [](const ShellContext& context) -> PageScaffold* {
    const HadithRecord hadith =
        pickHadith(context.database, 1, [](const HadithRecord& h) { return h.primary_companion_name_ar.has_value(); });
    return new HadithDetailScreen(context.database, context.settings, hadith);
  });
  tour.addPage(QStringLiteral("hadith-detail-linked"), [](const ShellContext& context) -> PageScaffold* {
    // Collection 3, preferring a hadith with both a linked sahih hadith and a source citation.
    const HadithRecord hadith = pickHadith(context.database, 3, [](const HadithRecord& h) {
      return h.linked_sahih_hadith_id.has_value() && h.source_citation_ar.has_value();
    });
    return new HadithDetailScreen(context.database, context.settings, hadith);
  });
  tour.addPage(QStringLiteral("book-index-filtered"), [](const ShellContext& context) -> PageScaffold* {
    // value(0) gives a default CollectionInfo when the database has no collections, rather than
    // throwing.
    const CollectionInfo collection = context.database.getCollections().value(0);
    auto* index = new BookIndexScreen(context.database, context.settings, collection);
    // The filter text is set before the page is returned, so the index opens already filtered.
    index->filterField()->setText(QStringLiteral("صلاه"));
    return index;
  });
  tour.addPage(QStringLiteral("book-hadiths"), [](const ShellContext& context) -> PageScaffold* {
    const CollectionInfo collection = context.database.getCollections().value(0);
    // The first book of the first collection.
    const BookInfo book = context.database.getBooks(collection.id).value(0);
    return new BookHadithsScreen(context.database, context.settings, collection, book);
  });

  tour.addSectionState(QStringLiteral("search-sanad"), kSearchSection,
                       [](QWidget* section, const ShellContext& context) {
                         // The only state that turns the sanad display on.
                         showSearch(section, context, QStringLiteral("إنما الأعمال بالنيات"), true);
                       });
  tour.addSectionState(QStringLiteral("search-no-results"), kSearchSection,
                       [](QWidget* section, const ShellContext& context) {
                         // The query is meant to match no hadith, which gives the empty-results
                         // state.
                         showSearch(section, context, QStringLiteral("كلمات لا توجد في أي حديث"), false);
                       });
  // Last, so the pictures after it see the sanad hidden again.
  tour.addSectionState(QStringLiteral("search-results"), kSearchSection,
                       [](QWidget* section, const ShellContext& context) {
                         showSearch(section, context, QStringLiteral("إنما الأعمال بالنيات"), false);
                       });
}
