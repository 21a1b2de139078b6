#pragma once

#include <QColor>
#include <QList>
#include <QTextLayout>
#include <optional>

#include "core/arabic_norm.h"
#include "data/models.h"
#include "ui/widgets/card.h"

class AppSettings;
class IconButton;
class InfoPill;
class QLabel;
class QHBoxLayout;
class ReadingText;
class QWidget;

// The two-line text a copied hadith becomes: «matn», a line feed, [reference].
// A matn that is already enclosed in « » keeps its own pair.
QString hadithCopyText(const HadithRecord& hadith);

// Shows a bookmark button's state: filled in the accent colour with
// "إزالة من المحفوظات" when saved, outlined with "حفظ" otherwise.
void showBookmarkState(IconButton* button, bool saved);

// Accent of a collection by its slug: bukhari green, muslim blue, others brown.
QColor collectionAccentColor(const QString& slug);

// Reading sizes derived from the settings' font size.
int cardSanadPixelSize(double fontSize);    // fontSize − 3, within 14 to 28
int detailSanadPixelSize(double fontSize);  // fontSize − 2, within 15 to 30

// Format ranges that draw the highlighted runs in `highlight`; the rest keeps
// the paragraph's base style.
QList<QTextLayout::FormatRange> highlightFormats(const QList<HighlightRun>& runs, const QTextCharFormat& highlight);

// One hadith inside a list: reference badge and quick actions, book title,
// optional sanad, the matn with the search's words marked, companion and
// citation badges. The tree action emits openIsnad(); clicking anywhere else
// (or Enter while focused) emits tapped(). Follows the settings and the theme
// by itself.
class HadithCard : public Card {
  Q_OBJECT

 public:
  // showSanad absent: the settings' "show sanad in results" decides.
  HadithCard(const HadithRecord& hadith, AppSettings& settings, const QString& highlightQuery = QString(),
             std::optional<bool> showSanad = std::nullopt, QWidget* parent = nullptr);

  const HadithRecord& hadith() const { return hadith_; }
  void setHighlightQuery(const QString& query);
  QString highlightQuery() const { return highlightQuery_; }
  void setShowSanad(std::optional<bool> showSanad);
  bool isSanadShown() const;

  // Puts the copy text on the clipboard and confirms with a message.
  void copyHadith();
  // The isnad-tree action; hidden until the owner knows there is a tree to open.
  void setTreeButtonVisible(bool visible);

  InfoPill* referenceBadge() const { return reference_; }
  QLabel* bookTitleLabel() const { return bookTitle_; }
  IconButton* treeButton() const { return tree_; }
  IconButton* copyButton() const { return copy_; }
  IconButton* bookmarkButton() const { return bookmark_; }
  ReadingText* matnText() const { return matn_; }
  ReadingText* sanadText() const { return sanad_; }
  QWidget* badgeRow() const { return badges_; }

 signals:
  void tapped();
  void openIsnad();  // the tree button was pressed

 private:
  // Appends a quick action to the header row (copy, bookmark, ...), in reading order.
  IconButton* addAction(IconButton* button);
  void buildBadges();
  void applySettings();
  void applyTheme();
  void applyMatn();
  void applyBookmark();

  HadithRecord hadith_;
  AppSettings& settings_;
  QString highlightQuery_;
  std::optional<bool> showSanad_;
  double appliedFontSize_ = -1;

  QHBoxLayout* actions_;
  InfoPill* reference_;
  QLabel* bookTitle_;
  Card* sanadBox_;
  ReadingText* sanad_;
  ReadingText* matn_;
  QWidget* badges_ = nullptr;
  IconButton* tree_;
  IconButton* copy_;
  IconButton* bookmark_;
};
