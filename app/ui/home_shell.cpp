/*
 * The main screen after start-up. It has a top bar with font, theme and bookmark buttons, a stack
 * of sections, and a navigation bar. Sections are made by factories, lazily: only the first is
 * built up front, and the rest on first selection. A failed build shows a snack bar and leaves the
 * selection as it was. The navigation bar's form follows the width, and the bar is rebuilt when a
 * threshold is crossed. An application-wide filter turns Ctrl/Cmd+K into focusing the search
 * section. All three constructors set the factories before build(), which sizes the built-section
 * table from them.
 */
#include "ui/home_shell.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>

#include "core/app_settings.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/shown_repaints.h"
#include "ui/ui_theme.h"
#include "ui/widgets/font_controls.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/navigation_bar.h"
#include "ui/widgets/top_bar.h"

namespace {

// The list order fixes each section's index. Index 0 is the search section that the shortcut and
// _focusSearch rely on.
struct SectionInfo {
  const char* title;
  NavDestination destination;
};

const QList<SectionInfo>& sectionInfos() {
  // A function-local static, built on first use.
  static const QList<SectionInfo> infos = {
      {"البحث السريع في السنة", {QStringLiteral("البحث"), IconGlyph::search, IconGlyph::search}},
      {"الكتب والفهارس", {QStringLiteral("الكتب"), IconGlyph::bookOpenOutline, IconGlyph::bookOpen}},
      {"السند والرواة", {QStringLiteral("السند"), IconGlyph::fileTree, IconGlyph::treeDiagram}},
      {"المعجم وغريب الحديث", {QStringLiteral("المعجم"), IconGlyph::bookSingle, IconGlyph::dictionary}},
      {"دليل كتب السنة", {QStringLiteral("الدليل"), IconGlyph::bookMultiple, IconGlyph::bookStack}},
  };
  return infos;
}

QList<NavDestination> destinations() {
  QList<NavDestination> list;
  // The navigation bar gets the destinations in the same order, so its indices match built_ and
  // factories_.
  for (const SectionInfo& info : sectionInfos()) list.append(info.destination);
  return list;
}

IconGlyph themeGlyph(AppThemeMode mode) {
  switch (mode) {
    case AppThemeMode::light: return IconGlyph::sun;
    case AppThemeMode::dark: return IconGlyph::moon;
    // Warm paper, and any value outside the enum, fall through to the book icon.
    case AppThemeMode::warmPaper: break;
  }
  return IconGlyph::bookOpenOutline;
}

NavigationBar::Form formForWidth(int width) {
  // At or above the extended width the rail shows labels; between the two thresholds it is
  // compact; below both it becomes a bottom bar.
  if (width >= HomeShell::kExtendedRailMinWidth) return NavigationBar::Form::extendedRail;
  if (width >= HomeShell::kRailMinWidth) return NavigationBar::Form::compactRail;
  return NavigationBar::Form::bottomBar;
}

bool isSearchShortcut(const QKeyEvent* key) {
  // Masking out Shift means Ctrl+Shift+K still counts. Ctrl+Alt+K and Ctrl+Meta+K match neither
  // mask, so they do not count.
  const auto mods = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
  return key->key() == Qt::Key_K && (mods == Qt::ControlModifier || mods == Qt::MetaModifier);
}

// A 1-px line in the lines colour between the rail and the section.
class VerticalDivider : public QWidget {
 public:
  explicit VerticalDivider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), UiTheme::colors().lines); }
};

}  // namespace

// An out-of-range index yields a value-initialized entry, whose null title becomes an empty
// string.
QString HomeShell::sectionTitle(int index) { return QString::fromUtf8(sectionInfos().value(index).title); }

HomeShell::HomeShell(const ShellContext& context, QWidget* parent)
    : PageScaffold(QString(), parent), settings_(context.settings), navigator_(context.navigator) {
  // The bookmarks factory captures its own copy of the context, because it runs long after this
  // constructor's argument is gone.
  const ShellContext copy = context;
  bookmarksPage_ = [copy] { return createBookmarksPage(copy); };
  // Must come before build(), which sizes built_ by the number of factories and calls the first
  // one.
  factories_ = homeSectionFactories(context);
  build();
}

HomeShell::HomeShell(AppSettings& settings, Navigator& navigator, QList<SectionFactory> sections,
                     std::function<PageScaffold*()> bookmarksPage, QWidget* parent)
    : PageScaffold(QString(), parent), settings_(settings), navigator_(navigator),
      bookmarksPage_(std::move(bookmarksPage)), factories_(std::move(sections)) {
  build();
}

HomeShell::HomeShell(AppSettings& settings, Navigator& navigator, const QList<QWidget*>& sections,
                     std::function<PageScaffold*()> bookmarksPage, QWidget* parent)
    : PageScaffold(QString(), parent), settings_(settings), navigator_(navigator),
      bookmarksPage_(std::move(bookmarksPage)) {
  // Each ready-made widget is wrapped in a factory that just returns it.
  for (QWidget* section : sections) factories_.append([section] { return section; });
  build();
  // Already built: the shell owns them all from now on.
  for (int index = 0; index < factories_.size(); ++index) ensureSection(index);
  sections_->setCurrentWidget(built_.value(0));
}

void HomeShell::build() {
  setObjectName(QStringLiteral("homeShell"));
  setFocusPolicy(Qt::ClickFocus);

  topBar()->addAction(new FontControlButtons(settings_, this));
  themeButton_ = new IconButton(IconGlyph::bookOpenOutline, QString(), this);
  themeButton_->setObjectName(QStringLiteral("themeButton"));
  // Cycling the theme emits changed, which reaches refreshActions and updates this button's glyph.
  connect(themeButton_, &QAbstractButton::clicked, this, [this] { settings_.cycleThemeMode(); });
  topBar()->addAction(themeButton_);
  bookmarksButton_ = new IconButton(IconGlyph::bookmarkOutline, QString(), this);
  bookmarksButton_->setObjectName(QStringLiteral("bookmarksButton"));
  connect(bookmarksButton_, &QAbstractButton::clicked, this, [this] { _openBookmarks(); });
  topBar()->addAction(bookmarksButton_);

  auto* body = new QWidget(this);
  column_ = new QVBoxLayout(body);
  column_->setContentsMargins(0, 0, 0, 0);
  column_->setSpacing(0);
  row_ = new QHBoxLayout();
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(0);
  column_->addLayout(row_, 1);
  railDivider_ = new VerticalDivider(body);
  sections_ = new QStackedWidget(body);
  // One slot per factory; a slot stays null until its section is built.
  built_.fill(nullptr, factories_.size());
  // In a right-to-left row the first item sits at the right: rail, divider, section.
  row_->addWidget(railDivider_);
  row_->addWidget(sections_, 1);
  setBody(body);

  // The first section is part of the first screen: if it cannot be built,
  // neither can the shell (start-up then shows the failure).
  if (!factories_.isEmpty()) sections_->addWidget(built_[0] = factories_[0]());

  // The theme glyph and the bookmark count follow every settings change.
  connect(&settings_, &AppSettings::changed, this, &HomeShell::refreshActions);
  qApp->installEventFilter(this);
  refreshActions();
  // The navigation bar does not exist yet, so this only selects and titles the first section.
  // updateNavigationForm then creates the bar with _selectedIndex. With no factories, the call
  // returns at once.
  setSelectedIndex(0);
  updateNavigationForm();
}

QWidget* HomeShell::ensureSection(int index) {
  // value() returns null both for an unbuilt slot and for an out-of-range index.
  if (QWidget* section = built_.value(index)) return section;
  QWidget* section = nullptr;
  try {
    // The index must be in range; setSelectedIndex checks it before getting here.
    section = factories_[index]();
  } catch (const std::exception&) {
    // A screen reads the database as it is built; the shell stays where it was.
    showDatabaseReadFailure(this);
    return nullptr;
  }
  // A null result or an exception is not cached, so the next selection tries the factory again.
  if (!section) return nullptr;
  built_[index] = section;
  sections_->addWidget(section);
  return section;
}

void HomeShell::setSelectedIndex(int index) {
  if (index < 0 || index >= factories_.size()) return;
  QWidget* section = ensureSection(index);
  if (!section) {
    // The bar may already highlight the destination that was clicked. Resetting it to
    // _selectedIndex keeps it in step with the section still shown.
    if (navigation_) navigation_->setSelectedIndex(_selectedIndex);
    return;
  }
  _selectedIndex = index;
  sections_->setCurrentWidget(section);
  joinShownRepaints();
  topBar()->setTitle(sectionTitle(index));
  if (navigation_) navigation_->setSelectedIndex(index);
}

QWidget* HomeShell::section(int index) const { return built_.value(index); }

void HomeShell::updateNavigationForm() {
  const NavigationBar::Form form = formForWidth(width());
  // A resize within the same threshold band keeps the current bar.
  if (navigation_ && navigation_->form() == form) return;
  delete navigation_;
  navigation_ = new NavigationBar(form, destinations(), body());
  navigation_->setObjectName(QStringLiteral("navigation"));
  // The new bar starts on the current selection, not on its first item.
  navigation_->setSelectedIndex(_selectedIndex);
  connect(navigation_, &NavigationBar::destinationSelected, this, &HomeShell::setSelectedIndex);
  // A bottom bar goes below the row and hides the divider. A rail goes first in the row, which in
  // right-to-left order puts it at the right edge, beside its divider.
  if (form == NavigationBar::Form::bottomBar) {
    column_->addWidget(navigation_);
    railDivider_->hide();
  } else {
    row_->insertWidget(0, navigation_);
    railDivider_->show();
  }
  navigation_->show();
}

void HomeShell::refreshActions() {
  const AppThemeMode mode = settings_.themeMode();
  themeButton_->setGlyph(themeGlyph(mode));
  themeButton_->setToolTip(QStringLiteral("المظهر: ") + themeModeNameAr(mode));
  const int count = int(settings_.bookmarkedHadithIds().size());
  bookmarksButton_->setBadgeCount(count);
  bookmarksButton_->setToolTip(QStringLiteral("المحفوظات (%1)").arg(count));
}

void HomeShell::resizeEvent(QResizeEvent* event) {
  PageScaffold::resizeEvent(event);
  // Every resize may cross a width threshold, so the navigation form is checked again.
  updateNavigationForm();
}

void HomeShell::showEvent(QShowEvent* event) {
  PageScaffold::showEvent(event);
  // Take the keyboard once so the search shortcut works without a click.
  if (!focusedOnce_) {
    focusedOnce_ = true;
    setFocus(Qt::OtherFocusReason);
  }
}

bool HomeShell::eventFilter(QObject* watched, QEvent* event) {
  // Filtered at application level so that a text field's own Ctrl+K binding
  // (delete to end of line) cannot swallow the shortcut.
  if (event->type() == QEvent::KeyPress && isVisible()) {
    auto* target = qobject_cast<QWidget*>(watched);
    // Only keys aimed at the shell or its descendants count; returning true consumes the event.
    if (target && (target == this || isAncestorOf(target)) && isSearchShortcut(static_cast<QKeyEvent*>(event))) {
      _focusSearch();
      return true;
    }
  }
  return PageScaffold::eventFilter(watched, event);
}

void HomeShell::_focusSearch() {
  setSelectedIndex(0);
  // Wait until the search section has been painted; the timer dies with the shell.
  QTimer::singleShot(0, this, [this] {
    // The section is checked again when the timer fires, since it may have been hidden by then.
    if (QWidget* search = section(0); search && search->isVisible()) search->setFocus(Qt::ShortcutFocusReason);
  });
}

void HomeShell::_openBookmarks() {
  // With no bookmarks factory, the button does nothing.
  if (!bookmarksPage_) return;
  PageScaffold* page = nullptr;
  try {
    page = bookmarksPage_();
  } catch (const std::exception&) {
    return;  // the page reads the database as it is built; on failure the shell stays as it was
  }
  // A null page is ignored; otherwise the navigator receives the page and shows it.
  if (page) navigator_.push(page);
}
