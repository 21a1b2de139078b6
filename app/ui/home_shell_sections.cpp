#include "ui/home_shell_sections.h"

#include "ui/screens/bookmarks_screen.h"
#include "ui/screens/books_screen.h"
#include "ui/screens/catalog_screen.h"
#include "ui/screens/dictionary_screen.h"
#include "ui/screens/search_screen.h"
#include "ui/widgets/page_scaffold.h"

namespace {

// Stands in for a section whose screen is not built yet: the shell's top
// bar already names it.
QWidget* emptySection() {
  auto* section = new QWidget();
  section->setAutoFillBackground(false);
  return section;
}

}  // namespace

QList<QWidget*> createHomeSections(const ShellContext& context) {
  return {new SearchScreen(context.database, context.settings), new BooksScreen(context.database, context.settings),
          emptySection(), new DictionaryScreen(context.database, context.settings),
          new CatalogScreen(context.catalog)};
}

PageScaffold* createBookmarksPage(const ShellContext& context) {
  return createBookmarksScreen(context.database, context.settings);
}
