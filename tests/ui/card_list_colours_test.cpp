// Text inside the virtualised card lists paints in the colour its card gives
// it, on the page's colour, as it does on an ordinary page.
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

#include "card_fixture.h"
#include "data/catalog_repository.h"
#include "ui/navigator.h"
#include "ui/screens/catalog_screen.h"
#include "ui/screens/dictionary_screen.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/widgets/catalog_book_card.h"
#include "ui/widgets/dictionary_entry_card.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/virtual_card_list.h"

namespace {

// The colour the label paints its text in: its palette's entry for its own foreground role, so
// whatever role or palette the card gives it is what gets read.
QColor paintedColour(const QLabel* label) { return label->palette().color(label->foregroundRole()); }
// The background the viewport paints behind the cards.
QColor viewportColour(const VirtualCardList* list) {
  return list->viewport()->palette().color(list->viewport()->backgroundRole());
}

TEST(CardListColours, LabelsInListsPaintInTheirOwnColoursOnThePageColour) {
  // Runs in both themes, so a colour that does not follow the applied theme fails in at least one
  // of them.
  for (AppThemeMode mode : {AppThemeMode::warmPaper, AppThemeMode::dark}) {
    UiTheme::apply(AppThemes::forMode(mode));
    const auto& c = UiTheme::colors();
    AppSettings settings;

    // The list gets a factory and builds each HadithCard only when needed; cardAt(0) brings the
    // first card alive.
    HadithCardList hadiths([&](const HadithRecord& hadith) { return new HadithCard(hadith, settings); });
    hadiths.resize(800, 600);
    hadiths.show();
    hadiths.setHadiths({makeHadith(1, "إنما الأعمال بالنيات")});
    HadithCard* hadithCard = hadiths.cardAt(0);
    ASSERT_NE(hadithCard, nullptr);

    FixtureDb glossary;
    glossary.addDictionary({.id = 1, .slug = "nihaya", .title_ar = "معجم", .entry_count = 1});
    glossary.addEntry({.id = 1, .dictionary_id = 1, .letter_ar = "ن", .headword_ar = "النية", .definition_ar = "القصد"});
    std::unique_ptr<OrvaneDatabase> database = glossary.open();
    Navigator navigator;
    auto* dictionary = new DictionaryScreen(*database, settings, QString());
    navigator.setRoot(dictionary);
    navigator.resize(900, 700);
    navigator.show();
    // The fixture holds a single entry under this letter, so opening it yields exactly one card.
    dictionary->openLetter("ن");
    ASSERT_EQ(dictionary->entryCards().size(), 1);
    DictionaryEntryCard* entryCard = dictionary->entryCards().first();

    // A one-book catalogue parsed from inline JSON; the French title gives the card an
    // other-language title label.
    CatalogRepository repository(CatalogData::fromJson(CatalogJson::parse(
        R"({"books": [{"title_ar": "صحيح البخاري", "title_localized": {"fr": "Sahih al-Bukhari"},
                       "author": {"name_ar": "البخاري"}}]})")));
    CatalogScreen catalog(repository, [](const QUrl&) { return true; });
    catalog.resize(900, 700);
    catalog.show();
    ASSERT_EQ(catalog.bookCards().size(), 1);
    CatalogBookCard* bookCard = catalog.bookCards().first();

    struct Case {
      const char* what;
      const QLabel* label;
      QColor expected;
    };
    // Each case names a label inside a list card and the theme colour it must paint in.
    const Case cases[] = {
        {"hadith card's book title", hadithCard->bookTitleLabel(), c.mutedText},
        {"glossary card's headword", entryCard->headwordLabel(), c.primary},
        {"catalog card's author", bookCard->authorLabel(), c.primary},
        {"catalog card's other-language title", bookCard->localizedTitleLabel(), c.mutedText},
    };
    for (const Case& k : cases) {
      ASSERT_NE(k.label, nullptr) << k.what;
      EXPECT_EQ(paintedColour(k.label), k.expected) << k.what << " in theme " << int(mode);
    }
    // Only the hadith list and the catalogue's book list are checked for the page background.
    for (const VirtualCardList* list : {static_cast<VirtualCardList*>(&hadiths), catalog.bookList()}) {
      EXPECT_EQ(viewportColour(list), c.background) << "theme " << int(mode);
    }
  }
  // Restores warm paper, since the loop leaves the dark theme applied for later tests in the same
  // QApplication.
  useWarmPaperTheme();
}

}  // namespace
