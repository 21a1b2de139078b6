#pragma once

#include "ui/widgets/page_scaffold.h"

class AppSettings;
class DictionaryScreen;
class OrvaneDatabase;

// Pushes a fresh lookup page on the navigator that shows `from`. A database
// that cannot list its glossaries leaves the current page as it is.
void openDictionaryLookup(QWidget* from, OrvaneDatabase& database, AppSettings& settings);

// The whole glossary section on a page of its own, so a reader can look a
// word up over the hadith being read. Each page starts a fresh search.
class DictionaryLookupPage : public PageScaffold {
  Q_OBJECT

 public:
  DictionaryLookupPage(OrvaneDatabase& database, AppSettings& settings, const QString& initialQuery = QString(),
                       QWidget* parent = nullptr);

  DictionaryScreen* dictionaryScreen() const { return screen_; }

 private:
  DictionaryScreen* screen_;
};
