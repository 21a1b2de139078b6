#include "orvane_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QTranslator>
#include <chrono>
#include <exception>
#include <utility>

#include "core/app_settings.h"
#include "core/preferences_store.h"
#include "core/theme.h"
#include "data/catalog_repository.h"
#include "data/early_startup_reads.h"
#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/home_shell.h"
#include "ui/navigator.h"
#include "ui/shown_repaints.h"
#include "ui/startup_page.h"
#include "ui/ui_theme.h"

namespace {

const QString kInitialStatus = QStringLiteral("جاري تهيئة التطبيق...");
const QString kLoadingSettings = QStringLiteral("جاري تحميل الإعدادات...");
constexpr std::chrono::milliseconds kStatusPatience(10);

QString failureText(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

// Arabic texts for the toolkit's own controls (a text field's context menu...).
// Once per process; without the translation files they stay as they are.
void installArabicControlTexts() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (translator->load(QLocale(QLocale::Arabic), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  } else {
    delete translator;
  }
}

}  // namespace

OrvaneApp::OrvaneApp(const AppPaths& paths, QWidget* parent)
    : QWidget(parent), paths_(paths), _statusMessage(kInitialStatus) {
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QLocale::setDefault(QLocale(QLocale::Arabic));
  installArabicControlTexts();
  setWindowTitle(QStringLiteral("Velmora"));
  // The theme first: the start-up page is then built once in its fonts and
  // colours, not built in the toolkit's and restyled.
  useSettings(std::make_unique<AppSettings>());

  pages_ = new QStackedLayout(this);
  startupPage_ = new StartupPage(this);
  pages_->addWidget(startupPage_);
  connect(startupPage_, &StartupPage::retryRequested, this, [this] { _bootstrap(); });
  _bootstrap();
}

OrvaneApp::~OrvaneApp() {
  // The screens hold references to the database: they go first.
  delete navigator_;
  navigator_ = nullptr;
  if (openedDatabase_) openedDatabase_->dispose();
  if (_database) _database->dispose();
}

void OrvaneApp::_bootstrap() {
  _errorMessage.reset();
  setStatus(kLoadingSettings);
  // The database opens on a worker thread while this one shows the page and
  // loads the settings; the database step takes the result or its failure.
  early_ = EarlyStartupReads::start(paths_);
  // The window may appear only after step 1: its text goes on screen first.
  startupPage_->afterFirstPaint([this] { loadSettingsStep(); });
}

void OrvaneApp::loadSettingsStep() {
  std::unique_ptr<AppSettings> loaded;
  try {
    prefs_ = PreferencesStore::open(paths_.appDataDir);
    loaded = AppSettings::load(prefs_);
  } catch (...) {
    return fail(failureText(std::current_exception()), StartupPage::FailedStep::settings);
  }
  useSettings(std::move(loaded));
  QTimer::singleShot(0, this, [this] { openDatabaseStep(); });
}

void OrvaneApp::openDatabaseStep() {
  QPointer<OrvaneApp> self(this);
  std::unique_ptr<OrvaneDatabase> database;
  try {
    database = OrvaneDatabase::openFromAssets(
        paths_,
        [self](const QString& text) {
          if (self) self->setStatus(text);  // a text for a root that is gone is dropped
        },
        early_.get());
  } catch (...) {
    early_.reset();
    if (self) fail(failureText(std::current_exception()), StartupPage::FailedStep::database);
    return;
  }
  if (!self) {
    database->dispose();
    return;
  }
  openedDatabase_ = std::move(database);
  // At once, not from the event loop: a status waiting to be painted would be
  // painted first, and wait for the window system (see setStatus).
  loadCatalogStep();
}

void OrvaneApp::loadCatalogStep() {
  std::unique_ptr<CatalogRepository> catalog;
  try {
    catalog = CatalogRepository::load(*prefs_, paths_, early_.get());
    early_.reset();
  } catch (...) {
    early_.reset();
    // Nothing will use the database opened for this attempt; a retry opens a new one.
    closeOpenedDatabase();
    return fail(failureText(std::current_exception()), StartupPage::FailedStep::catalog);
  }
  _database = std::move(openedDatabase_);
  _catalogRepository = std::move(catalog);
  try {
    showShell();
  } catch (...) {
    // The sections read the database as they are built: a damaged one fails here.
    delete navigator_;
    navigator_ = nullptr;
    shell_ = nullptr;
    openedDatabase_ = std::move(_database);
    _catalogRepository.reset();
    closeOpenedDatabase();
    fail(failureText(std::current_exception()), StartupPage::FailedStep::database);
  }
}

void OrvaneApp::closeOpenedDatabase() {
  if (openedDatabase_) openedDatabase_->dispose();
  openedDatabase_.reset();
}

void OrvaneApp::fail(const QString& failure, StartupPage::FailedStep step) {
  paintPendingStatus();
  early_.reset();  // a database opened ahead for this attempt is closed
  _errorMessage = failure;
  startupPage_->showError(failure, step);
  startupPage_->paintNow();
  emit failed(failure);
}

void OrvaneApp::setStatus(const QString& text) {
  paintPendingStatus();  // every text is seen, in order
  _statusMessage = text;
  startupPage_->showStatus(text);
  // Painting now waits for the window system to finish the frame before, up
  // to ~10 ms after the first one. When nothing slow follows (the database is
  // open on the worker, or will be within that time), the text is painted once
  // the next page is built, just before it is shown: the building takes the
  // place of that wait.
  if (early_ && early_->resultWaiting(kStatusPatience)) {
    statusPaintPending_ = true;
    return;
  }
  startupPage_->paintNow();
}

void OrvaneApp::paintPendingStatus() {
  if (std::exchange(statusPaintPending_, false)) startupPage_->paintNow();
}

void OrvaneApp::useSettings(std::unique_ptr<AppSettings> settings) {
  _settings = std::move(settings);
  connect(_settings.get(), &AppSettings::changed, this, &OrvaneApp::applyTheme);
  connect(_settings.get(), &AppSettings::saveFailed, this, [this](const QString& reason) {
    showSettingsSaveFailure(navigator_ ? navigator_->top() : static_cast<QWidget*>(this), reason);
  });
  applyTheme();
}

void OrvaneApp::applyTheme() { UiTheme::apply(AppThemes::forMode(_settings->themeMode())); }

void OrvaneApp::showShell() {
  navigator_ = new Navigator(this);
  shell_ = new HomeShell(ShellContext{*_database, *_settings, *_catalogRepository, *navigator_}, navigator_);
  navigator_->setRoot(shell_);
  paintPendingStatus();
  pages_->addWidget(navigator_);
  pages_->setCurrentWidget(navigator_);
  joinShownRepaints();
  emit ready();
}
