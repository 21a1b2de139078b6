#pragma once

#include <QList>
#include <functional>

#include "ui/home_shell_sections.h"
#include "ui/widgets/page_scaffold.h"

class IconButton;
class NavigationBar;
class QHBoxLayout;
class QStackedWidget;
class QVBoxLayout;

// The main screen: five sections switched by a navigation rail (window width
// 900 and more; with labels from 1120) or a bottom bar (narrower), and a top
// bar with the section title, the font controls, the theme button and the
// bookmarks button. Ctrl+K / Meta+K jump to the search section's field.
class HomeShell : public PageScaffold {
  Q_OBJECT

 public:
  static constexpr int kRailMinWidth = 900;
  static constexpr int kExtendedRailMinWidth = 1120;

  // Builds the first section now and each other one when it is first shown.
  HomeShell(const ShellContext& context, QWidget* parent = nullptr);
  // With section factories and a bookmarks page factory (tests).
  HomeShell(AppSettings& settings, Navigator& navigator, QList<SectionFactory> sections,
            std::function<PageScaffold*()> bookmarksPage, QWidget* parent = nullptr);
  // With prebuilt sections (tests).
  HomeShell(AppSettings& settings, Navigator& navigator, const QList<QWidget*>& sections,
            std::function<PageScaffold*()> bookmarksPage, QWidget* parent = nullptr);

  int selectedIndex() const { return _selectedIndex; }
  // Shows the section, building it first if it has never been shown. A
  // section that cannot be built leaves the shell on the one it showed.
  void setSelectedIndex(int index);
  // The section's screen, or null while it has not been shown yet.
  QWidget* section(int index) const;
  NavigationBar* navigation() const { return navigation_; }
  IconButton* themeButton() const { return themeButton_; }
  IconButton* bookmarksButton() const { return bookmarksButton_; }

  static QString sectionTitle(int index);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build();
  QWidget* ensureSection(int index);
  void updateNavigationForm();
  void refreshActions();
  void _focusSearch();
  void _openBookmarks();

  AppSettings& settings_;
  Navigator& navigator_;
  std::function<PageScaffold*()> bookmarksPage_;
  QList<SectionFactory> factories_;
  QList<QWidget*> built_;  // by section index; null until first shown
  int _selectedIndex = 0;
  bool focusedOnce_ = false;
  QStackedWidget* sections_ = nullptr;
  QHBoxLayout* row_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QWidget* railDivider_ = nullptr;
  NavigationBar* navigation_ = nullptr;
  IconButton* themeButton_ = nullptr;
  IconButton* bookmarksButton_ = nullptr;
};
