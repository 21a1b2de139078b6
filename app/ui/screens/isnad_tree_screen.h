#pragma once

#include <optional>

#include "data/models.h"
#include "ui/widgets/page_scaffold.h"

class AppSettings;
class HadithCard;
class IconButton;
class IsnadTreeView;
class OrvaneDatabase;
class QFileDialog;
class QLabel;

// Pushes the tree page of `hadith` on the navigator that shows `from`.
void openIsnadTree(QWidget* from, OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith);

// Shows the card's tree button when the hadith leads to a stored tree (its
// own, or its linked Sahih hadith's) and makes it open the tree page. A
// database that cannot answer leaves the button hidden.
void offerIsnadTree(HadithCard* card, OrvaneDatabase& database, AppSettings& settings);

// Whether a hadith's tree page has a tree to show: one indexed lookup.
bool leadsToIsnadTree(OrvaneDatabase& database, const HadithRecord& hadith);

// The isnad tree of one hadith on a page of its own, or of the Sahih hadith
// it is linked to. A narrator's card opens the narrator's page. The tree can
// be saved as a picture (Ctrl+S).
class IsnadTreeScreen : public PageScaffold {
  Q_OBJECT

 public:
  IsnadTreeScreen(OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith,
                  QWidget* parent = nullptr);

  const std::optional<IsnadTree>& tree() const { return tree_; }
  IsnadTreeView* treeView() const { return view_; }  // null without a tree
  QLabel* captionLabel() const { return caption_; }  // null without a tree
  QLabel* messageLabel() const { return message_; }  // null with a tree
  IconButton* saveButton() const { return save_; }

  // Writes the tree as it is drawn now (theme included, whole canvas) to an
  // .svg or .png file; says on the page whether it worked.
  bool saveImage(const QString& path);
  // The dialog the save action asks for a file name with (not yet shown).
  QFileDialog* createSaveDialog();

 private:
  void _openNarrator(qint64 narratorId);
  void chooseImageFile();

  OrvaneDatabase& database_;
  AppSettings& settings_;
  std::optional<IsnadTree> tree_;
  IsnadTreeView* view_ = nullptr;
  QLabel* caption_ = nullptr;
  QLabel* message_ = nullptr;
  IconButton* save_;
};
