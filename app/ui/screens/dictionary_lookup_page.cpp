/*
 * Wraps a DictionaryScreen in its own page, with font controls in the top bar and focus forwarded
 * to the screen. DictionaryScreen reads the database in its constructor, so building a page can
 * throw. openDictionaryLookup catches that, shows a read-failure message and pushes nothing.
 */
#include "ui/screens/dictionary_lookup_page.h"

#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/dictionary_screen.h"
#include "ui/widgets/font_controls.h"
#include "ui/widgets/top_bar.h"

DictionaryLookupPage::DictionaryLookupPage(OrvaneDatabase& database, AppSettings& settings,
                                           const QString& initialQuery, QWidget* parent)
    : PageScaffold(QStringLiteral("البحث في المعجم وغريب الحديث"), parent) {
  setLayoutDirection(Qt::RightToLeft);
  topBar()->addAction(new FontControlButtons(settings));
  screen_ = new DictionaryScreen(database, settings, initialQuery);
  setBody(screen_);
  setFocusProxy(screen_);
}

void openDictionaryLookup(QWidget* from, OrvaneDatabase& database, AppSettings& settings) {
  Navigator* navigator = Navigator::of(from);
  // Nothing happens when `from` has no Navigator above it.
  if (!navigator) return;
  DictionaryLookupPage* page = nullptr;
  try {
    page = new DictionaryLookupPage(database, settings);
  } catch (const std::exception&) {
    showDatabaseReadFailure(from);
    return;
  }
  navigator->push(page);
}
