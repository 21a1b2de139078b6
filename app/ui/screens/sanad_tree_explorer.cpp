/*
 * Lets the user pick a hadith collection and a number, then shows that hadith's isnad tree or a
 * message explaining why no tree is shown. The constructor looks up each collection's first hadith
 * with a tree once, for the field's starting text and the shortcut chips. Every path (drop-down,
 * Enter, show button, chip) ends in showHadith. showHadith replaces currentHadith_, currentTree_
 * and treeUnreadable_ together, and redraw then derives the drop-down, the strip, the text button
 * and the stage page from them. Tapping a narrator in the tree looks the narrator up and emits
 * narratorFound.
 */
#include "ui/screens/sanad_tree_explorer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/themed_label.h"
#include "ui/tree/isnad_tree_view.h"
#include "ui/ui_theme.h"
#include "ui/widgets/button.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/elided_label.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/text_field.h"

namespace {

constexpr int kControlsWidth = 960;
constexpr int kNumberFieldWidth = 150;

const char16_t kPrompt[] = u"أدخل رقم حديث صحيح من البخاري أو مسلم لعرض شجرته.";
const char16_t kNoTree[] = u"لا تتوفر شجرة إسناد مهيكلة لهذا الحديث.";
const char16_t kUnreadable[] = u"تعذّر عرض شجرة الإسناد لهذا الحديث: بيانات الشجرة في قاعدة البيانات تالفة.";

// id is stored as the drop-down item's data and compared with selectedCollection_ in redraw; title
// fills the drop-down, and shortName plus the first number labels the chip.
struct CollectionChoice {
  qint64 id;
  const char16_t* title;
  const char16_t* shortName;  // on its shortcut chip
};
// The order fixes the drop-down's item order and the chip order. Code elsewhere chooses between
// the two cached records with `id == 1 ? bukhariFirst_ : muslimFirst_`, so each id here must match
// the id the constructor passes to firstWithTree for that member.
const CollectionChoice kCollections[] = {{1, u"صحيح البخاري", u"البخاري"}, {2, u"صحيح مسلم", u"مسلم"}};

// The first hadith of a collection that has a tree, which its shortcut opens.
std::optional<HadithRecord> firstWithTree(OrvaneDatabase& database, qint64 collectionId) {
  // Any std::exception from the lookup becomes "no record", so a damaged database still lets the
  // explorer be built.
  try {
    return database.getFirstHadithWithTree(collectionId);
  } catch (const std::exception&) {
    return std::nullopt;  // the shortcut then looks up number 1 like the field would
  }
}

}  // namespace

// Both lookups run once, in the member initializers, into const members, so the chip labels and
// the field's first text stay fixed for the explorer's life.
SanadTreeExplorer::SanadTreeExplorer(OrvaneDatabase& database, AppSettings& settings, QWidget* parent)
    : QWidget(parent),
      database_(database),
      settings_(settings),
      bukhariFirst_(firstWithTree(database, 1)),
      muslimFirst_(firstWithTree(database, 2)) {
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // buildControls must run before redraw, because redraw reads collection_ and text_, which
  // buildControls creates.
  column->addWidget(buildControls());

  strip_ = new ElidedLabel();
  strip_->setObjectName(QStringLiteral("explorerHadithStrip"));
  strip_->setContentsMargins(14, 8, 14, 8);
  strip_->setAutoFillBackground(true);
  column->addWidget(strip_);

  stage_ = new QStackedWidget();
  prompt_ = makeThemedLabel(QString::fromUtf16(kPrompt), 17, false, TextRole::muted);
  prompt_->setObjectName(QStringLiteral("explorerPrompt"));
  prompt_->setAlignment(Qt::AlignCenter);
  prompt_->setMargin(24);
  stage_->addWidget(prompt_);
  view_ = new IsnadTreeView();
  connect(view_, &IsnadTreeView::narratorTapped, this, &SanadTreeExplorer::openNarrator);
  stage_->addWidget(view_);
  column->addWidget(stage_, 1);

  // Themes only the strip; the prompt and the number label re-theme themselves through
  // makeThemedLabel.
  const auto applyTheme = [this] {
    QPalette pal = strip_->palette();
    pal.setColor(QPalette::Window, UiTheme::colors().primaryTint);
    pal.setColor(QPalette::WindowText, UiTheme::colors().text);
    strip_->setPalette(pal);
    strip_->setFont(UiTheme::font(15));
  };
  UiTheme::onChanged(this, applyTheme);
  applyTheme();
  // Nothing is looked up yet: with no hadith and no tree, redraw shows the prompt page and hides
  // the strip and the text button, although the field already holds a number.
  redraw();
}

QWidget* SanadTreeExplorer::buildControls() {
  auto* centred = new CenteredColumn(kControlsWidth);
  centred->column()->setContentsMargins(16, 12, 16, 12);
  auto* row = new QWidget();
  auto* flow = new FlowLayout(row, 10, 8);

  collection_ = new QComboBox(row);
  collection_->setObjectName(QStringLiteral("explorerCollection"));
  for (const CollectionChoice& choice : kCollections) collection_->addItem(QString::fromUtf16(choice.title), choice.id);
  collection_->setMinimumHeight(40);
  // activated is emitted only for a choice made by the user, not by redraw's setCurrentIndex, so
  // syncing the box never re-enters selectCollection.
  connect(collection_, &QComboBox::activated, this,
          [this](int index) { selectCollection(collection_->itemData(index).toLongLong()); });
  flow->addWidget(collection_);

  // The field keeps its name in view: a placeholder vanishes behind the number.
  auto* numberBox = new QWidget(row);
  auto* numberRow = new QHBoxLayout(numberBox);
  numberRow->setContentsMargins(0, 0, 0, 0);
  numberRow->setSpacing(8);
  numberLabel_ = makeThemedLabel(QStringLiteral("رقم الحديث"), 15, false, TextRole::text, numberBox);
  numberLabel_->setObjectName(QStringLiteral("explorerNumberLabel"));
  numberLabel_->setWordWrap(false);
  numberRow->addWidget(numberLabel_, 0, Qt::AlignVCenter);
  number_ = new TextField(numberBox);
  number_->setObjectName(QStringLiteral("explorerNumber"));
  number_->setLeadingGlyph(IconGlyph::tag);
  number_->setPlaceholderText(QStringLiteral("رقم الحديث"));
  number_->setAccessibleName(QStringLiteral("رقم الحديث"));
  number_->setToolTip(QStringLiteral("رقم الحديث"));
  // Matches the default selectedCollection_ of 1, whose cached first record is bukhariFirst_.
  number_->setText(bukhariFirst_ ? bukhariFirst_->hadith_number : QStringLiteral("1"));
  number_->setFixedWidth(kNumberFieldWidth);
  connect(number_, &TextField::returnPressed, this, &SanadTreeExplorer::_loadTree);
  numberRow->addWidget(number_);
  numberLabel_->setBuddy(number_->lineEdit());
  flow->addWidget(numberBox);

  show_ = new FilledButton(QStringLiteral("عرض الشجرة"), row);
  show_->setObjectName(QStringLiteral("explorerShow"));
  show_->setGlyph(IconGlyph::treeDiagram);
  connect(show_, &QAbstractButton::clicked, this, &SanadTreeExplorer::_loadTree);
  flow->addWidget(show_);

  text_ = new OutlinedButton(QStringLiteral("نص الحديث"), row);
  text_->setObjectName(QStringLiteral("explorerText"));
  text_->setGlyph(IconGlyph::article);
  connect(text_, &QAbstractButton::clicked, this, [this] {
    if (currentHadith_) openHadithDetail(this, database_, settings_, *currentHadith_);
  });
  flow->addWidget(text_);

  for (const CollectionChoice& choice : kCollections) {
    // For example, if muslimFirst_ holds number "8", the chip reads its short name followed by "
    // #8". With no cached record it reads " #1", which matches what jumpTo then looks up.
    const std::optional<HadithRecord>& first = choice.id == 1 ? bukhariFirst_ : muslimFirst_;
    auto* chip = new ActionChip(QString::fromUtf16(choice.shortName) + QStringLiteral(" #") +
                                    (first ? first->hadith_number : QStringLiteral("1")),
                                row);
    const qint64 id = choice.id;
    connect(chip, &QAbstractButton::clicked, this, [this, id] { jumpTo(id); });
    flow->addWidget(chip);
    (choice.id == 1 ? bukhari_ : muslim_) = chip;
  }

  centred->column()->addWidget(row);
  return centred;
}

void SanadTreeExplorer::selectCollection(qint64 collectionId) {
  selectedCollection_ = collectionId;
  redraw();
  // A failed lookup here keeps the old hadith, but redraw has already moved the drop-down to the
  // new collection.
  _loadTree();  // the number already typed, in the newly chosen collection
}

void SanadTreeExplorer::jumpTo(qint64 collectionId) {
  selectedCollection_ = collectionId;
  const std::optional<HadithRecord>& first = collectionId == 1 ? bukhariFirst_ : muslimFirst_;
  // With no cached record, this behaves like typing 1 and pressing the show button.
  if (!first) {
    number_->setText(QStringLiteral("1"));
    return _loadTree();
  }
  // Shown as found, not looked up again by its label, which another record may share.
  number_->setText(first->hadith_number);
  showHadith(first);
}

void SanadTreeExplorer::_loadTree() {
  std::optional<HadithRecord> hadith;
  try {
    // The field's raw text is passed as typed; std::nullopt means no hadith has that number in the
    // collection.
    hadith = database_.getHadithByCollectionAndNumber(selectedCollection_, number_->text());
  } catch (const std::exception&) {
    showDatabaseReadFailure(this);  // nothing could be looked up: what is shown stays
    return;
  }
  // A std::nullopt result still goes through showHadith: it clears the previous hadith and tree,
  // so the prompt returns.
  showHadith(hadith);
}

void SanadTreeExplorer::showHadith(const std::optional<HadithRecord>& hadith) {
  std::optional<IsnadTree> tree;
  bool unreadable = false;
  if (hadith) {
    try {
      tree = database_.getIsnadTree(hadith->id);
    } catch (const std::exception&) {
      unreadable = true;  // the hadith is found; only its tree cannot be shown
    }
  }
  // The three fields change together just before redraw, so the strip, the text button and the
  // prompt text always describe the same lookup.
  currentHadith_ = hadith;
  currentTree_ = std::move(tree);
  treeUnreadable_ = unreadable;
  redraw();
}

void SanadTreeExplorer::redraw() {
  // Keeps the drop-down in step with selections made by the chips or by selectCollection; an id
  // with no item leaves the box as it is.
  for (int i = 0; i < collection_->count(); ++i) {
    if (collection_->itemData(i).toLongLong() == selectedCollection_) collection_->setCurrentIndex(i);
  }
  text_->setVisible(currentHadith_.has_value());
  strip_->setVisible(currentHadith_.has_value());
  if (currentHadith_) {
    strip_->setText(currentHadith_->collection_title_ar + QStringLiteral(" #") + currentHadith_->hadith_number +
                    QStringLiteral(" — ") + currentHadith_->book_title_ar);
  }
  if (currentTree_) {
    view_->setTree(*currentTree_);
    stage_->setCurrentWidget(view_);
  } else {
    // A hadith that was found is not a wrong number: it only has no tree.
    prompt_->setText(QString::fromUtf16(treeUnreadable_ ? kUnreadable : currentHadith_ ? kNoTree : kPrompt));
    stage_->setCurrentWidget(prompt_);
  }
}

void SanadTreeExplorer::openNarrator(qint64 narratorId) {
  std::optional<NarratorRecord> narrator;
  try {
    narrator = database_.getNarratorById(narratorId);
  } catch (const std::exception&) {
    showDatabaseReadFailure(this);
    return;
  }
  // A narrator id that finds no record emits nothing and shows no message.
  if (narrator) emit narratorFound(*narrator);
}
