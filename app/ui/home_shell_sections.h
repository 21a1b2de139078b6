#pragma once

#include <QList>
#include <QWidget>

class AppSettings;
class CatalogRepository;
class Navigator;
class OrvaneDatabase;
class PageScaffold;

// What every section screen and pushed page is built from. None of it is
// owned by the screens.
struct ShellContext {
  OrvaneDatabase& database;
  AppSettings& settings;
  CatalogRepository& catalog;
  Navigator& navigator;
};

// The five section screens in navigation order: search, books, sanad,
// dictionary, catalog. The search section's focus proxy is its query field,
// so focusing the section puts the caret there.
QList<QWidget*> createHomeSections(const ShellContext& context);

// The bookmarks page the shell's bookmarks button pushes.
PageScaffold* createBookmarksPage(const ShellContext& context);
