#pragma once

#include <QWidget>
#include <optional>

#include "data/models.h"

class ActionChip;
class AppSettings;
class ElidedLabel;
class IsnadTreeView;
class KitButton;
class OrvaneDatabase;
class QComboBox;
class QLabel;
class QStackedWidget;
class TextField;

// The tree half of the sanad section: pick Bukhari or Muslim, type a hadith
// number and see its tree, with a shortcut for each collection to its first
// hadith that has a tree. It looks up exactly the hadith asked for (never a
// linked one).
class SanadTreeExplorer : public QWidget {
  Q_OBJECT

 public:
  SanadTreeExplorer(OrvaneDatabase& database, AppSettings& settings, QWidget* parent = nullptr);

  // Looks the hadith up and shows its tree; a failed lookup keeps what is shown.
  void _loadTree();

  qint64 selectedCollection() const { return selectedCollection_; }
  void selectCollection(qint64 collectionId);  // as choosing it in the drop-down does
  const std::optional<HadithRecord>& currentHadith() const { return currentHadith_; }
  const std::optional<IsnadTree>& currentTree() const { return currentTree_; }

  QComboBox* collectionBox() const { return collection_; }
  TextField* numberField() const { return number_; }
  QLabel* numberLabel() const { return numberLabel_; }
  KitButton* showButton() const { return show_; }
  KitButton* textButton() const { return text_; }
  ActionChip* bukhariChip() const { return bukhari_; }
  ActionChip* muslimChip() const { return muslim_; }
  ElidedLabel* hadithStrip() const { return strip_; }
  QLabel* promptLabel() const { return prompt_; }
  IsnadTreeView* treeView() const { return view_; }

 signals:
  void narratorFound(const NarratorRecord& narrator);

 private:
  QWidget* buildControls();
  void jumpTo(qint64 collectionId);
  void showHadith(const std::optional<HadithRecord>& hadith);  // with its tree, if it has one
  void redraw();
  void openNarrator(qint64 narratorId);

  OrvaneDatabase& database_;
  AppSettings& settings_;
  const std::optional<HadithRecord> bukhariFirst_;  // what the shortcuts open
  const std::optional<HadithRecord> muslimFirst_;
  qint64 selectedCollection_ = 1;
  std::optional<HadithRecord> currentHadith_;
  std::optional<IsnadTree> currentTree_;
  bool treeUnreadable_ = false;

  QComboBox* collection_;
  QLabel* numberLabel_;
  TextField* number_;
  KitButton* show_;
  KitButton* text_;
  ActionChip* bukhari_;
  ActionChip* muslim_;
  ElidedLabel* strip_;
  QStackedWidget* stage_;
  QLabel* prompt_;
  IsnadTreeView* view_;
};
