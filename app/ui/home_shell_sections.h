#pragma once

#include <QList>
#include <QWidget>
#include <functional>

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

// Builds one section screen when it is first shown; may throw when the
// database cannot be read.
using SectionFactory = std::function<QWidget*()>;

// The five section screens in navigation order: search, books, sanad,
// dictionary, catalog. The search section's focus proxy is its query field,
// so focusing the section puts the caret there.
QList<SectionFactory> homeSectionFactories(const ShellContext& context);

// The bookmarks page the shell's bookmarks button pushes.
PageScaffold* createBookmarksPage(const ShellContext& context);
