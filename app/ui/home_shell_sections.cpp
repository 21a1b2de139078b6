#include "ui/home_shell_sections.h"

#include "ui/screens/bookmarks_screen.h"
#include "ui/screens/books_screen.h"
#include "ui/screens/catalog_screen.h"
#include "ui/screens/dictionary_screen.h"
#include "ui/screens/sanad_screen.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/page_scaffold.h"

QList<QWidget*> createHomeSections(const ShellContext& context) {
  return {new SearchScreen(context.database, context.settings), new BooksScreen(context.database, context.settings),
          new SanadScreen(context.database, context.settings), new DictionaryScreen(context.database, context.settings),
          new CatalogScreen(context.catalog)};
}

PageScaffold* createBookmarksPage(const ShellContext& context) {
  return createBookmarksScreen(context.database, context.settings);
}
