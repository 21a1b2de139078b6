/*
 * Turns a shell context into the home shell's lazy section factories and its bookmarks page
 * builder. Each factory captures plain pointers to the context's database, settings and catalog,
 * so those objects must outlive every call that builds a section.
 */
#include "ui/home_shell_sections.h"

#include "ui/screens/bookmarks_screen.h"
#include "ui/screens/books_screen.h"
#include "ui/screens/catalog_screen.h"
#include "ui/screens/dictionary_screen.h"
#include "ui/screens/sanad_screen.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/page_scaffold.h"

QList<SectionFactory> homeSectionFactories(const ShellContext& context) {
  OrvaneDatabase* database = &context.database;
  AppSettings* settings = &context.settings;
  CatalogRepository* catalog = &context.catalog;
  return {
      [=]() -> QWidget* { return new SearchScreen(*database, *settings); },
      [=]() -> QWidget* { return new BooksScreen(*database, *settings); },
      [=]() -> QWidget* { return new SanadScreen(*database, *settings); },
      [=]() -> QWidget* { return new DictionaryScreen(*database, *settings); },
      [=]() -> QWidget* { return new CatalogScreen(*catalog); },
  };
}

PageScaffold* createBookmarksPage(const ShellContext& context) {
  return createBookmarksScreen(context.database, context.settings);
}
