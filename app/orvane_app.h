#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "core/app_paths.h"
#include "data/early_startup_reads.h"
#include "ui/startup_page.h"

class AppSettings;
class CatalogRepository;
class HomeShell;
class Navigator;
class OrvaneDatabase;
class PreferencesStore;
class QStackedLayout;

// The root view. Loads the settings, prepares and opens the database and
// loads the book catalog, showing a progress text painted before each step
// runs; then shows the home shell, or the error view with a retry button.
// Applies the settings' theme to the whole app whenever they change.
class OrvaneApp : public QWidget {
  Q_OBJECT

 public:
  explicit OrvaneApp(const AppPaths& paths, QWidget* parent = nullptr);
  ~OrvaneApp() override;  // closes the database

  AppSettings& settings() const { return *_settings; }
  OrvaneDatabase* database() const { return _database.get(); }
  CatalogRepository* catalogRepository() const { return _catalogRepository.get(); }
  QString statusMessage() const { return _statusMessage; }
  std::optional<QString> errorMessage() const { return _errorMessage; }
  StartupPage* startupPage() const { return startupPage_; }
  Navigator* navigator() const { return navigator_; }
  HomeShell* homeShell() const { return shell_; }

 signals:
  void ready();                          // the home shell is shown
  void failed(const QString& failure);   // the error view is shown

 private:
  void _bootstrap();
  void loadSettingsStep();
  void openDatabaseStep();
  void loadCatalogStep();
  void closeOpenedDatabase();
  void fail(const QString& failure, StartupPage::FailedStep step);
  void setStatus(const QString& text);
  void paintPendingStatus();
  void useSettings(std::unique_ptr<AppSettings> settings);
  void applyTheme();
  void showShell();

  AppPaths paths_;
  std::unique_ptr<AppSettings> _settings;
  std::shared_ptr<PreferencesStore> prefs_;
  std::unique_ptr<EarlyStartupReads> early_;  // this attempt's reads on the worker thread, until taken
  std::unique_ptr<OrvaneDatabase> openedDatabase_;  // opened, waiting for the catalog
  std::unique_ptr<OrvaneDatabase> _database;
  std::unique_ptr<CatalogRepository> _catalogRepository;
  QString _statusMessage;
  bool statusPaintPending_ = false;  // shown, to be painted before the page that follows
  std::optional<QString> _errorMessage;

  QStackedLayout* pages_;
  StartupPage* startupPage_;
  Navigator* navigator_ = nullptr;
  HomeShell* shell_ = nullptr;
};
