#include <QAbstractButton>
#include <algorithm>
#include <stdexcept>

#include "data/catalog_repository.h"
#include "data/orvane_db.h"
#include "ui/screens/catalog_book_detail_screen.h"
#include "ui/screens/catalog_screen.h"
#include "ui/screens/dictionary_entry_detail_screen.h"
#include "ui/screens/dictionary_lookup_page.h"
#include "ui/screens/dictionary_screen.h"
#include "ui/screenshot_tour.h"
#include "ui/widgets/chip.h"

namespace {

constexpr int kDictionarySection = 3;
constexpr int kCatalogSection = 4;
const int kRijalChip = 5;

template <typename Screen>
Screen* sectionAs(QWidget* section) {
  auto* screen = qobject_cast<Screen*>(section);
  if (!screen) throw std::runtime_error("the section is not the expected screen");
  return screen;
}

// The letter with the most entries, so its page is as full as the data allows.
QString fullestLetter(OrvaneDatabase& database) {
  const QList<DictionaryLetterCount> letters = database.getDictionaryLetters(std::nullopt);
  if (letters.isEmpty()) throw std::runtime_error("the database has no glossary entries");
  return std::max_element(letters.begin(), letters.end(), [](const auto& a, const auto& b) {
           return a.count < b.count;
         })->letter;
}

// The first entry with a root under the fullest letter.
DictionaryEntry sampleEntry(OrvaneDatabase& database) {
  const QList<DictionaryEntry> entries = database.getDictionaryEntriesByLetter(fullestLetter(database), std::nullopt, 0);
  for (const DictionaryEntry& entry : entries) {
    if (entry.root_ar) return entry;
  }
  return entries.value(0);
}

// The first book that has an edition with distributors, or the first at all.
const CatalogBook& sampleBook(const CatalogRepository& catalog) {
  const QList<CatalogBook>& books = catalog.data().books;
  if (books.isEmpty()) throw std::runtime_error("the catalog has no books");
  for (const CatalogBook& book : books) {
    for (const CatalogEdition& edition : book.editions) {
      if (!edition.distributors.isEmpty()) return book;
    }
  }
  return books.first();
}

}  // namespace

void addGlossaryAndCatalogTourPages(ScreenshotTour& tour) {
  tour.addPage(QStringLiteral("dictionary-entry"), [](const ShellContext& context) -> PageScaffold* {
    return new DictionaryEntryDetailScreen(sampleEntry(context.database), context.settings);
  });
  tour.addPage(QStringLiteral("dictionary-lookup"), [](const ShellContext& context) -> PageScaffold* {
    auto* page = new DictionaryLookupPage(context.database, context.settings);
    page->dictionaryScreen()->searchFor(QStringLiteral("الإسناد"));
    return page;
  });
  tour.addPage(QStringLiteral("catalog-book"), [](const ShellContext& context) -> PageScaffold* {
    return new CatalogBookDetailScreen(sampleBook(context.catalog), [](const QUrl&) { return false; });
  });

  tour.addSectionState(QStringLiteral("dictionary-letter"), kDictionarySection,
                       [](QWidget* section, const ShellContext& context) {
                         sectionAs<DictionaryScreen>(section)->openLetter(fullestLetter(context.database));
                       });
  tour.addSectionState(QStringLiteral("dictionary-search"), kDictionarySection,
                       [](QWidget* section, const ShellContext&) {
                         sectionAs<DictionaryScreen>(section)->searchFor(QStringLiteral("الحديث"));
                       });
  tour.addSectionState(QStringLiteral("dictionary-not-found"), kDictionarySection,
                       [](QWidget* section, const ShellContext&) {
                         sectionAs<DictionaryScreen>(section)->searchFor(QStringLiteral("كلمة لا توجد في المعجم"));
                       });
  tour.addSectionState(QStringLiteral("catalog-category"), kCatalogSection, [](QWidget* section, const ShellContext&) {
    sectionAs<CatalogScreen>(section)->categoryChips().value(kRijalChip)->click();
  });
  tour.addSectionState(QStringLiteral("catalog-query"), kCatalogSection, [](QWidget* section, const ShellContext&) {
    sectionAs<CatalogScreen>(section)->setQuery(QStringLiteral("البخاري"));
  });
}
