#pragma once

#include <QList>
#include <QWidget>
#include <optional>

#include "data/models.h"

class AppSettings;
class ChoiceChip;
class NarratorTableModel;
class OrvaneDatabase;
class QLabel;
class QStackedWidget;
class QTableView;
class QTimer;
class SanadTreeExplorer;
class TextField;

// The chains-and-narrators section: a two-segment switch between the
// narrator table (searched by name 180 ms after the last edit, filtered by
// tier; a row opens the narrator) and the tree explorer.
class SanadScreen : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kDebounceMs = 180;

  SanadScreen(OrvaneDatabase& database, AppSettings& settings, QWidget* parent = nullptr);

  void setMode(int mode);  // 0 the narrator table, 1 the tree explorer
  int mode() const { return mode_; }
  std::optional<QString> tierFilter() const { return tierFilter_; }
  const QList<NarratorRecord>& narrators() const { return narrators_; }

  ChoiceChip* tableSegment() const { return segments_[0]; }
  ChoiceChip* treeSegment() const { return segments_[1]; }
  TextField* searchField() const { return field_; }
  const QList<ChoiceChip*>& tierChips() const { return tierChips_; }
  QLabel* countLabel() const { return count_; }
  QTableView* table() const { return table_; }
  NarratorTableModel* tableModel() const { return model_; }
  // Built, on Bukhari's first hadith, when first asked for or shown.
  SanadTreeExplorer* explorer();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildSegments();
  QWidget* _buildNarratorTable();
  QWidget* buildTierChips();
  void selectTier(const std::optional<QString>& tier);
  void _loadNarrators();
  void _openNarrator(const NarratorRecord& narrator);
  void openRow(int row);
  void redraw();
  void fitColumns();
  void applyTheme();

  OrvaneDatabase& database_;
  AppSettings& settings_;
  int mode_ = 0;
  QTimer* _debounce;
  std::optional<QString> tierFilter_;
  QList<NarratorRecord> narrators_;

  ChoiceChip* segments_[2];
  QStackedWidget* modes_;
  TextField* field_;
  QList<ChoiceChip*> tierChips_;
  QLabel* count_;
  QTableView* table_;
  NarratorTableModel* model_;
  SanadTreeExplorer* explorer_ = nullptr;
};
