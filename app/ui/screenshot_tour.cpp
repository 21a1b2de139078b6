/*
 * Renders screenshots of the app to PNG files without putting a window on screen. For each theme
 * mode and window size, it grabs two startup-page states, then each home section, each registered
 * page pushed over a shell, and each registered section state on a fresh shell. A failed picture
 * or page sets the result to false and records a message, and the tour continues. The global theme
 * is switched for each mode and restored at the end. Bookmarks come from the user's settings, or
 * from sample hadiths when the user has none.
 */
#include "ui/screenshot_tour.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

#include "core/app_settings.h"
#include "core/durable_file.h"
#include "data/orvane_db.h"
#include "ui/home_shell.h"
#include "ui/navigator.h"
#include "ui/startup_page.h"
#include "ui/ui_theme.h"

namespace {

// The outer loop of run follows this order; each mode is applied to the tour's settings and to
// UiTheme.
const QList<AppThemeMode> kModes = {AppThemeMode::warmPaper, AppThemeMode::light, AppThemeMode::dark};
const QStringList kSectionNames = {QStringLiteral("search"), QStringLiteral("books"), QStringLiteral("sanad"),
                                   QStringLiteral("dictionary"), QStringLiteral("catalog")};

// A top-level frame that lays out and paints like a window but never appears.
class HiddenWindow {
 public:
  explicit HiddenWindow(QSize size) {
    // Lets the frame be shown, and so laid out and painted for grab, while never reaching the
    // screen.
    frame_.setAttribute(Qt::WA_DontShowOnScreen);
    auto* layout = new QVBoxLayout(&frame_);
    layout->setContentsMargins(0, 0, 0, 0);
    frame_.resize(size);
    frame_.show();
  }
  void setContent(QWidget* content) {
    content->setParent(&frame_);
    frame_.layout()->addWidget(content);
    content->show();
  }
  bool save(const QString& path) {
    // A layout pass can post another (a scroll area's after its content's),
    // so settle them all before the picture.
    for (int pass = 0; pass < 12; ++pass) {
      QCoreApplication::sendPostedEvents();
      QApplication::processEvents();
    }
    // A FIFO or a device where a picture goes would block the tour or be written into.
    if (nonRegularTargetReason(path)) return false;
    return frame_.grab().save(path, "PNG");
  }

 private:
  QWidget frame_;
};

// A few hadiths to bookmark, so the badge and the bookmarks page have content.
QList<qint64> sampleHadithIds(OrvaneDatabase& database) {
  try {
    for (const CollectionInfo& collection : database.getCollections()) {
      for (const BookInfo& book : database.getBooks(collection.id)) {
        QList<qint64> ids;
        // Takes at most three ids from the first book that has any hadith; later books and
        // collections are not read.
        for (const HadithRecord& hadith : database.getHadithsByBook(book.id, 0)) {
          if (ids.size() < 3) ids.append(hadith.id);
        }
        if (!ids.isEmpty()) return ids;
      }
    }
  } catch (const std::exception&) {
    // A tour of a damaged database still shows the pages, without bookmarks.
  }
  return {};
}

}  // namespace

const QList<QSize>& ScreenshotTour::sizes() {
  static const QList<QSize> list = {QSize(1280, 720), QSize(800, 600)};
  return list;
}

QString ScreenshotTour::themeName(AppThemeMode mode) {
  switch (mode) {
    case AppThemeMode::light: return QStringLiteral("light");
    case AppThemeMode::dark: return QStringLiteral("dark");
    case AppThemeMode::warmPaper: break;
  }
  return QStringLiteral("warmPaper");
}

ScreenshotTour::ScreenshotTour(OrvaneDatabase& database, const AppSettings& userSettings, CatalogRepository& catalog)
    : database_(database), userSettings_(userSettings), catalog_(catalog) {
  addTourPages(*this);
  addSanadTourPages(*this);
  addGlossaryAndCatalogTourPages(*this);
}

void ScreenshotTour::addPage(const QString& name, PageFactory factory) { pages_.append({name, std::move(factory)}); }

void ScreenshotTour::addSectionState(const QString& name, int sectionIndex, SectionSetup prepare) {
  sectionStates_.append({name, sectionIndex, std::move(prepare)});
}

bool ScreenshotTour::run(const QString& dir, QString* error) {
  if (!QDir().mkpath(dir)) {
    if (error) *error = QStringLiteral("cannot create %1").arg(dir);
    return false;
  }
  QList<qint64> bookmarks = userSettings_.bookmarkedHadithIds();
  // The user's own bookmarks are preferred; sample ids fill in only when there are none.
  if (bookmarks.isEmpty()) bookmarks = sampleHadithIds(database_);
  AppSettings settings(nullptr, userSettings_.fontSize(), AppThemeMode::warmPaper,
                       userSettings_.showSanadInResults(), bookmarks);
  // Saved so that the user's theme can be restored once every mode has been rendered.
  const AppTheme userTheme = UiTheme::current();
  bool ok = true;
  auto save = [&](HiddenWindow& window, const QString& page, AppThemeMode mode, QSize size) {
    const QString file = QDir(dir).filePath(
        QStringLiteral("%1-%2-%3x%4.png").arg(page, themeName(mode)).arg(size.width()).arg(size.height()));
    if (!window.save(file)) {
      ok = false;
      if (error) *error = QStringLiteral("cannot write %1").arg(file);
    }
  };

  for (AppThemeMode mode : kModes) {
    settings.setThemeMode(mode);
    UiTheme::apply(AppThemes::forMode(mode));
    for (QSize size : sizes()) {
      {
        HiddenWindow window(size);
        auto* startup = new StartupPage();
        window.setContent(startup);
        startup->showStatus(QStringLiteral("جاري تجهيز قاعدة بيانات الحديث الشريف لأول مرة..."));
        save(window, QStringLiteral("startup-loading"), mode, size);
        startup->showError(QStringLiteral("Cannot open the packaged database asset: data/assets/db/orvane.sqlite"));
        save(window, QStringLiteral("startup-error"), mode, size);
      }
      HiddenWindow window(size);
      auto* navigator = new Navigator();
      window.setContent(navigator);
      const ShellContext context{database_, settings, catalog_, *navigator};
      auto* shell = new HomeShell(context);
      navigator->setRoot(shell);
      // All five sections are selected in turn on the same shell.
      for (int index = 0; index < kSectionNames.size(); ++index) {
        shell->setSelectedIndex(index);
        save(window, kSectionNames[index], mode, size);
      }
      for (const auto& [name, factory] : pages_) {
        PageScaffold* page = nullptr;
        try {
          page = factory(context);
        } catch (const std::exception& e) {
          ok = false;
          // Each failure overwrites error, so only the last message is kept.
          if (error) *error = QStringLiteral("%1: %2").arg(name, QString::fromUtf8(e.what()));
        }
        if (!page) continue;
        navigator->push(page);
        save(window, name, mode, size);
        // Going back after each picture means each page is pushed onto the bare shell.
        navigator->back();
      }
      for (const SectionState& state : sectionStates_) {
        // A new shell for each state, so one state's setup does not carry into the next.
        auto* fresh = new HomeShell(context);
        navigator->setRoot(fresh);
        fresh->setSelectedIndex(state.sectionIndex);
        try {
          QWidget* section = fresh->section(state.sectionIndex);
          if (!section) throw std::runtime_error("the section could not be built");
          state.prepare(section, context);
        } catch (const std::exception& e) {
          ok = false;
          if (error) *error = QStringLiteral("%1: %2").arg(state.name, QString::fromUtf8(e.what()));
          continue;
        }
        save(window, state.name, mode, size);
      }
    }
  }
  // Reached even after failures, since those only set ok to false.
  UiTheme::apply(userTheme);
  return ok;
}
