#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <functional>

#include "core/theme.h"
#include "ui/home_shell_sections.h"

class AppSettings;
class CatalogRepository;
class OrvaneDatabase;
class PageScaffold;

// Renders every section of the home shell and every registered page, in the
// three themes and at two window sizes, to PNG files named
// "<page>-<theme>-<width>x<height>.png", without showing a window. The tour
// works on its own in-memory copy of the settings, so nothing is saved.
class ScreenshotTour {
 public:
  using PageFactory = std::function<PageScaffold*(const ShellContext& context)>;

  static const QList<QSize>& sizes();  // 1280×720 (rail) and 800×600 (bottom bar)
  static QString themeName(AppThemeMode mode);

  ScreenshotTour(OrvaneDatabase& database, const AppSettings& userSettings, CatalogRepository& catalog);

  // A page pushed over the shell for its pictures.
  void addPage(const QString& name, PageFactory factory);

  // A state of a home section (a search with results...): prepare gets the
  // section's screen on a fresh shell, after the section has been selected.
  using SectionSetup = std::function<void(QWidget* section, const ShellContext& context)>;
  void addSectionState(const QString& name, int sectionIndex, SectionSetup prepare);

  // Writes every picture into dir (created when missing). False with a
  // reason when a picture could not be written.
  bool run(const QString& dir, QString* error);

 private:
  OrvaneDatabase& database_;
  const AppSettings& userSettings_;
  CatalogRepository& catalog_;
  QList<QPair<QString, PageFactory>> pages_;
  struct SectionState {
    QString name;
    int sectionIndex;
    SectionSetup prepare;
  };
  QList<SectionState> sectionStates_;
};

// Registers the pages screens add to the tour (bookmarks, detail pages...).
void addTourPages(ScreenshotTour& tour);
// The narrator table, the tree explorer, a narrator's page and tree pages.
void addSanadTourPages(ScreenshotTour& tour);
// The glossary and book guide pages and section states.
void addGlossaryAndCatalogTourPages(ScreenshotTour& tour);
