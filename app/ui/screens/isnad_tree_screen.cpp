/*
 * Decides whether a hadith card offers a tree, pushes the tree page, and shows it.
 * leadsToIsnadTree asks mayHaveTree and then whether a tree is stored under treeHadithId. The
 * screen loads the tree once, in its constructor. With no tree, or a lookup that throws, it shows
 * a centred message and hides the save button; otherwise it shows a caption strip above an
 * IsnadTreeView. Saving runs from chooseImageFile through createSaveDialog to saveImage, which
 * reports the outcome in a snack bar.
 */
#include "ui/screens/isnad_tree_screen.h"

#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QShortcut>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "data/orvane_db.h"
#include "ui/navigator.h"
#include "ui/screens/narrator_detail_screen.h"
#include "ui/screens/themed_label.h"
#include "ui/tree/isnad_tree_canvas.h"
#include "ui/tree/isnad_tree_image.h"
#include "ui/tree/isnad_tree_view.h"
#include "ui/ui_theme.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/top_bar.h"

namespace {

// How long the save messages stay shown, and the smallest size the save dialog is given.
constexpr int kMessageMs = 4000;
constexpr QSize kSaveDialogSize(760, 520);

// kNoTree is shown when the lookup finds nothing, kBrokenTree when the lookup throws.
const char16_t kNoTree[] = u"لا تتوفر شجرة إسناد مهيكلة لهذا الحديث.";
const char16_t kBrokenTree[] = u"تعذّر عرض شجرة الإسناد لهذا الحديث: بيانات الشجرة في قاعدة البيانات تالفة.";

QLabel* centredMessage(const QString& text) {
  QLabel* label = makeThemedLabel(text, 17, false, TextRole::muted);
  label->setObjectName(QStringLiteral("treeMessage"));
  label->setAlignment(Qt::AlignCenter);
  label->setMargin(24);
  return label;
}

// A full-width strip on a pale primary tint, for one line about the tree.
QLabel* tintedStrip(const QString& text) {
  QLabel* strip = makeThemedLabel(text, 14, false, TextRole::text);
  strip->setObjectName(QStringLiteral("treeCaption"));
  strip->setWordWrap(false);
  strip->setMargin(10);
  strip->setAutoFillBackground(true);
  // Registered against the strip and run once at once, so the tint follows each later theme
  // change.
  const auto tint = [strip] {
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, UiTheme::colors().primaryTint);
    strip->setPalette(pal);
  };
  UiTheme::onChanged(strip, tint);
  tint();
  return strip;
}

}  // namespace

void openIsnadTree(QWidget* from, OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith) {
  if (Navigator* navigator = Navigator::of(from)) navigator->push(new IsnadTreeScreen(database, settings, hadith));
}

bool leadsToIsnadTree(OrvaneDatabase& database, const HadithRecord& hadith) {
  // The database is asked only when mayHaveTree allows it, so hadiths that cannot have a tree cost
  // no query.
  return hadith.mayHaveTree() && database.hasIsnadTree(hadith.treeHadithId());
}

void offerIsnadTree(HadithCard* card, OrvaneDatabase& database, AppSettings& settings) {
  bool hasTree = false;
  try {
    hasTree = leadsToIsnadTree(database, card->hadith());
  } catch (const std::exception&) {
    // Without an answer the card simply offers no tree.
  }
  card->setTreeButtonVisible(hasTree);
  if (!hasTree) return;
  // The card is the connection's context, so the connection ends with the card. database and
  // settings are captured by reference and must outlive every card.
  QObject::connect(card, &HadithCard::openIsnad, card, [card, &database, &settings] {
    openIsnadTree(card, database, settings, card->hadith());
  });
}

IsnadTreeScreen::IsnadTreeScreen(OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith,
                                 QWidget* parent)
    : PageScaffold(QString(), parent), database_(database), settings_(settings) {
  setLayoutDirection(Qt::RightToLeft);
  // This id can differ from hadith.id, because a hadith can lead to the tree of the one it is
  // linked to.
  const qint64 treeHadithId = hadith.treeHadithId();

  // The title names the hadith whose tree is shown; the page's own hadith
  // stands in when the linked one cannot be found.
  HadithRecord titled = hadith;
  if (hadith.linked_sahih_hadith_id) {
    // A failed or empty lookup only costs the title its precision; the page still opens.
    try {
      if (auto linked = database_.getHadithById(*hadith.linked_sahih_hadith_id)) titled = *linked;
    } catch (const std::exception&) {
    }
  }
  topBar()->setTitle(QStringLiteral("شجرة السند — ") + titled.collection_title_ar + QStringLiteral(" #") +
                     titled.hadith_number);

  save_ = new IconButton(IconGlyph::save, QStringLiteral("حفظ الشجرة صورةً (SVG أو PNG) — Ctrl+S"));
  save_->setObjectName(QStringLiteral("treeSave"));
  connect(save_, &QAbstractButton::clicked, this, &IsnadTreeScreen::chooseImageFile);
  topBar()->addAction(save_);

  // Tells a lookup that threw apart from one that found no tree, so the right message is chosen.
  bool broken = false;
  try {
    tree_ = database_.getIsnadTree(treeHadithId);
  } catch (const std::exception&) {
    broken = true;
  }
  // Without a tree there is nothing to save; chooseImageFile also returns early while view_ is
  // null.
  save_->setVisible(tree_.has_value());
  if (!tree_) {
    message_ = centredMessage(QString::fromUtf16(broken ? kBrokenTree : kNoTree));
    setBody(message_);
    return;
  }

  auto* body = new QWidget();
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  caption_ = tintedStrip(QStringLiteral("اضغط على أي راوٍ لعرض ترجمته وأحاديثه • عدد الطرق: %1 • عدد الرواة والعقد: %2")
                             .arg(tree_->chain_count)
                             .arg(tree_->node_count));
  column->addWidget(caption_);
  view_ = new IsnadTreeView();
  view_->setTree(*tree_);
  connect(view_, &IsnadTreeView::narratorTapped, this, &IsnadTreeScreen::_openNarrator);
  column->addWidget(view_, 1);
  setBody(body);

  // Created only when a tree is shown. WidgetWithChildrenShortcut limits Ctrl+S to the time focus
  // is inside this page, so other pages on the navigator keep their own binding.
  auto* shortcut = new QShortcut(QKeySequence::Save, this);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(shortcut, &QShortcut::activated, this, &IsnadTreeScreen::chooseImageFile);
}

void IsnadTreeScreen::_openNarrator(qint64 narratorId) { openNarratorById(this, database_, settings_, narratorId); }

QFileDialog* IsnadTreeScreen::createSaveDialog() {
  // The pictures folder where there is one, else home (the dialog would
  // otherwise open in whatever folder the program was started from).
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (!QDir(folder).exists()) folder = QDir::homePath();
  // For example, a tree whose hadith id is 42 is suggested as isnad-42.svg in the pictures folder,
  // or in home when that folder is missing; without a tree the number is 0.
  const QString suggested = QDir(folder).filePath(QStringLiteral("isnad-%1.svg").arg(tree_ ? tree_->hadith_id : 0));
  auto* dialog = new QFileDialog(this, QStringLiteral("حفظ شجرة السند"), suggested,
                                 QStringLiteral("SVG (*.svg);;PNG (*.png)"));
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->selectFile(suggested);
  // Where the desktop offers no dialog of its own, Qt's opens at a fixed size
  // that the app's larger fonts overflow, cutting its buttons off.
  dialog->resize(dialog->sizeHint().expandedTo(dialog->minimumSizeHint()).expandedTo(kSaveDialogSize));
  return dialog;
}

void IsnadTreeScreen::chooseImageFile() {
  if (!view_) return;
  QFileDialog* dialog = createSaveDialog();
  // The path stays empty when the dialog is cancelled or returns no file, and the method then
  // stops below.
  const bool chosen = dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty();
  QString path = chosen ? dialog->selectedFiles().constFirst() : QString();
  const QString selectedFilter = dialog->selectedNameFilter();
  // The filter and the path are read first, because the dialog is deleted once control returns to
  // the event loop.
  dialog->deleteLater();
  if (path.isEmpty()) return;
  // A name without an extension that isIsnadTreeImagePath accepts gets one from the chosen filter.
  // For example, "tree" with the PNG filter becomes "tree.png"; with any other filter it becomes
  // "tree.svg".
  if (!isIsnadTreeImagePath(path)) path += selectedFilter.startsWith(QLatin1String("PNG")) ? ".png" : ".svg";
  saveImage(path);
}

bool IsnadTreeScreen::saveImage(const QString& path) {
  // Returns false without a message when there is no view or no drawing yet.
  if (!view_ || !view_->canvas()->drawing()) return false;
  try {
    // The palette comes from the current theme's colours, so the file matches what is on screen.
    saveIsnadTreeImage(*view_->canvas()->drawing(), IsnadTreePalette::fromColors(UiTheme::colors()), path);
  } catch (const IsnadTreeImageError& error) {
    showSnackBar(isnadTreeImageFailureText(error.reason()), kMessageMs);
    return false;
  } catch (const std::exception&) {
    showSnackBar(isnadTreeImageFailureText(IsnadTreeImageError::Reason::other), kMessageMs);
    return false;
  }
  showSnackBar(QStringLiteral("تم حفظ صورة الشجرة"), kMessageMs);
  return true;
}
