/*
 * Registers the screenshot tour's glossary and catalog pictures: five pages built fresh from the
 * ShellContext, and six states of the existing dictionary and catalog sections. The helpers pick
 * sample data from the database or catalog each time a lambda runs: the fullest letter, an entry
 * with a root, the largest glossary, its longest definition, and a book with distributors. They
 * throw std::runtime_error when the data lacks what a picture needs. Section-state lambdas receive
 * the section widget at kDictionarySection or kCatalogSection, cast it with sectionAs, then drive
 * it by searching, opening a letter or clicking a chip.
 */
#include <QAbstractButton>
#include <algorithm>
#include <optional>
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
// Index into CatalogScreen::categoryChips() clicked for the catalog-category state, so it must
// follow that screen's chip order.
const int kRijalChip = 5;

template <typename Screen>
Screen* sectionAs(QWidget* section) {
  // qobject_cast yields null when the widget is not a Screen, so a section index that points at
  // another screen fails here with a message.
  auto* screen = qobject_cast<Screen*>(section);
  if (!screen) throw std::runtime_error("the section is not the expected screen");
  return screen;
}

// The letter with the most entries (in one glossary, or in all), so its page
// is as full as the data allows.
QString fullestLetter(OrvaneDatabase& database, std::optional<qint64> dictionaryId = std::nullopt) {
  const QList<DictionaryLetterCount> letters = database.getDictionaryLetters(dictionaryId);
  if (letters.isEmpty()) throw std::runtime_error("the database has no glossary entries");
  // max_element keeps the first of equal maxima, so ties go to the letter listed first: with
  // counts {A:3, B:5, C:5}, B is chosen.
  return std::max_element(letters.begin(), letters.end(), [](const auto& a, const auto& b) {
           return a.count < b.count;
         })->letter;
}

// The first entry with a root under the fullest letter.
DictionaryEntry sampleEntry(OrvaneDatabase& database) {
  // Page 0 of that letter across all glossaries, since no glossary id is given.
  const QList<DictionaryEntry> entries = database.getDictionaryEntriesByLetter(fullestLetter(database), std::nullopt, 0);
  for (const DictionaryEntry& entry : entries) {
    if (entry.root_ar) return entry;
  }
  // QList::value returns a default-constructed entry when the page is empty, so no exception is
  // thrown here.
  return entries.value(0);
}

// The glossary with the most entries: a classical book whose long definitions
// the pages must carry.
qint64 largestGlossaryId(OrvaneDatabase& database) {
  const QList<DictionaryInfo> dictionaries = database.getDictionaries();
  if (dictionaries.isEmpty()) throw std::runtime_error("the database has no glossaries");
  // Ties go to the glossary that getDictionaries lists first.
  return std::max_element(dictionaries.begin(), dictionaries.end(), [](const auto& a, const auto& b) {
           return a.entry_count < b.entry_count;
         })->id;
}

// The longest definition on the first page of the largest glossary's fullest letter.
DictionaryEntry longEntry(OrvaneDatabase& database) {
  const qint64 id = largestGlossaryId(database);
  // The letter is taken within the same glossary, so the page comes from that glossary's own
  // fullest letter.
  const QList<DictionaryEntry> entries = database.getDictionaryEntriesByLetter(fullestLetter(database, id), id, 0);
  if (entries.isEmpty()) throw std::runtime_error("the largest glossary has no entries");
  // Length is the QString size in UTF-16 code units; among equal lengths the earliest entry on the
  // page wins.
  return *std::max_element(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.definition_ar.size() < b.definition_ar.size();
  });
}

// The first book that has an edition with distributors, or the first at all.
const CatalogBook& sampleBook(const CatalogRepository& catalog) {
  const QList<CatalogBook>& books = catalog.data().books;
  if (books.isEmpty()) throw std::runtime_error("the catalog has no books");
  // Scans books and editions in list order and stops at the first edition with any distributor.
  for (const CatalogBook& book : books) {
    for (const CatalogEdition& edition : book.editions) {
      if (!edition.distributors.isEmpty()) return book;
    }
  }
  return books.first();
}

}  // namespace

// The string names are the keys of the pictures; page lambdas return a new screen each time they
// run, while section lambdas act on a section that already exists.
void addGlossaryAndCatalogTourPages(ScreenshotTour& tour) {
  tour.addPage(QStringLiteral("dictionary-entry"), [](const ShellContext& context) -> PageScaffold* {
    // sampleEntry runs each time the page is built, so the entry follows the current database.
    return new DictionaryEntryDetailScreen(sampleEntry(context.database), context.settings);
  });
  tour.addPage(QStringLiteral("dictionary-entry-long"), [](const ShellContext& context) -> PageScaffold* {
    return new DictionaryEntryDetailScreen(longEntry(context.database), context.settings);
  });
  tour.addPage(QStringLiteral("dictionary-lookup"), [](const ShellContext& context) -> PageScaffold* {
    auto* page = new DictionaryLookupPage(context.database, context.settings);
    // Searching before the page is returned means the picture shows results rather than an empty
    // lookup.
    page->dictionaryScreen()->searchFor(QStringLiteral("الإسناد"));
    return page;
  });
  // A rare word of a hadith, looked up as from its detail page.
  tour.addPage(QStringLiteral("dictionary-lookup-rare-word"), [](const ShellContext& context) -> PageScaffold* {
    auto* page = new DictionaryLookupPage(context.database, context.settings);
    page->dictionaryScreen()->searchFor(QStringLiteral("أزيز"));
    return page;
  });
  tour.addPage(QStringLiteral("catalog-book"), [](const ShellContext& context) -> PageScaffold* {
    // The second argument is a QUrl callback; here it returns false for every URL.
    return new CatalogBookDetailScreen(sampleBook(context.catalog), [](const QUrl&) { return false; });
  });

  tour.addSectionState(QStringLiteral("dictionary-letter"), kDictionarySection,
                       [](QWidget* section, const ShellContext& context) {
                         // The letter is the fullest across all glossaries, since no id is passed.
                         sectionAs<DictionaryScreen>(section)->openLetter(fullestLetter(context.database));
                       });
  tour.addSectionState(QStringLiteral("dictionary-glossary-letter"), kDictionarySection,
                       [](QWidget* section, const ShellContext& context) {
                         auto* screen = sectionAs<DictionaryScreen>(section);
                         // The glossary's chip is found by its position in getDictionaries: the
                         // chip for dictionaries[i] sits at i + 1, after one leading chip. If the
                         // largest glossary is third (i = 2), chip 3 is clicked.
                         const qint64 id = largestGlossaryId(context.database);
                         const QList<DictionaryInfo> dictionaries = context.database.getDictionaries();
                         for (int i = 0; i < dictionaries.size(); ++i) {
                           if (dictionaries[i].id == id) screen->dictionaryChips().value(i + 1)->click();
                         }
                         // Opened after the click, so the letter is shown within the selected
                         // glossary.
                         screen->openLetter(fullestLetter(context.database, id));
                       });
  tour.addSectionState(QStringLiteral("dictionary-search"), kDictionarySection,
                       [](QWidget* section, const ShellContext&) {
                         sectionAs<DictionaryScreen>(section)->searchFor(QStringLiteral("الحديث"));
                       });
  tour.addSectionState(QStringLiteral("dictionary-not-found"), kDictionarySection,
                       [](QWidget* section, const ShellContext&) {
                         // The query is meant to match nothing, which gives the not-found state.
                         sectionAs<DictionaryScreen>(section)->searchFor(QStringLiteral("كلمة لا توجد في المعجم"));
                       });
  tour.addSectionState(QStringLiteral("catalog-category"), kCatalogSection, [](QWidget* section, const ShellContext&) {
    // The click goes through the chip's own signal, so the screen filters as it would for a user's
    // click.
    sectionAs<CatalogScreen>(section)->categoryChips().value(kRijalChip)->click();
  });
  tour.addSectionState(QStringLiteral("catalog-query"), kCatalogSection, [](QWidget* section, const ShellContext&) {
    // setQuery fills the catalog's query, so the picture shows the catalog filtered by it.
    sectionAs<CatalogScreen>(section)->setQuery(QStringLiteral("البخاري"));
  });
}
