#pragma once

#include <optional>

#include "data/models.h"
#include "ui/widgets/page_scaffold.h"

class AppSettings;
class Card;
class FlowLayout;
class IconButton;
class OrvaneDatabase;
class QLabel;
class ReadingText;

// Pushes the detail page of `hadith` on the navigator that shows `from`.
void openHadithDetail(QWidget* from, OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith);

// One hadith on a page of its own: book title, sanad, the matn in large
// selectable type, copy and bookmark in the top bar, the buttons that lead on
// from it and the citation line. Redraws on every change of the settings,
// looking its links up afresh each time.
class HadithDetailScreen : public PageScaffold {
  Q_OBJECT

 public:
  static constexpr int kCopyMessageMs = 4000;

  HadithDetailScreen(OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith,
                     QWidget* parent = nullptr);

  const HadithRecord& hadith() const { return hadith_; }
  void copyHadith();

  IconButton* copyButton() const { return copy_; }
  IconButton* bookmarkButton() const { return bookmark_; }
  Card* sanadBox() const { return sanadBox_; }
  ReadingText* sanadText() const { return sanad_; }
  ReadingText* matnText() const { return matn_; }
  QWidget* actionRow() const { return actionRow_; }
  QLabel* citationLabel() const { return citation_; }

 private:
  void redraw();
  void refreshActions();
  void applyFonts();
  void applyTheme();
  void applyBookmark();

  OrvaneDatabase& database_;
  AppSettings& settings_;
  const HadithRecord hadith_;
  double appliedFontSize_ = -1;

  IconButton* copy_;
  IconButton* bookmark_;
  QLabel* bookTitle_;
  Card* sanadBox_ = nullptr;
  QLabel* sanadLabel_ = nullptr;
  ReadingText* sanad_ = nullptr;
  Card* matnCard_;
  ReadingText* matn_;
  QWidget* actionRow_;
  FlowLayout* actions_;
  QLabel* citation_ = nullptr;
};
