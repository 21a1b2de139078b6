/*
 * Builds the narrator section: a segment row switches a stacked widget between the narrator table
 * and a tree explorer that is created only when first needed. Each edit in the search field
 * restarts a debounce timer, while return or clear loads at once, and tier chips set a filter and
 * reload. _loadNarrators queries the database with the field text and tier, keeps the result in
 * narrators_, hands it to the model and redraws. redraw derives every segment and chip check
 * state, the visible page and the count label from mode_, tierFilter_ and narrators_, so it can
 * run after any change. Rows open a narrator page on click or Enter, and viewport resizes refit
 * the text columns.
 */
#include "ui/screens/sanad_screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/screens/narrator_detail_screen.h"
#include "ui/screens/narrator_table_model.h"
#include "ui/screens/sanad_tree_explorer.h"
#include "ui/screens/themed_label.h"
#include "ui/ui_theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/measured_header_view.h"
#include "ui/widgets/search_as_you_type.h"
#include "ui/widgets/text_field.h"

namespace {

constexpr int kTableWidth = 960;
constexpr qreal kCountTextSize = 13.5;

struct TierChoice {
  const char* code;  // null: every tier
  const char16_t* label;
};

// The first entry, with a null code, stands for no tier filter; this order is also the order of
// tierChips_, which redraw matches up by index.
const TierChoice kTierChoices[] = {
    {nullptr, u"الكل"}, {"sahabi", u"صحابي"}, {"thiqah", u"ثقة"}, {"saduq", u"صدوق"}, {"weak", u"ضعيف"},
};

// Column widths: the name at most 260 and the death year at most 140 wide;
// longer texts end in an ellipsis. In a narrow window the three text columns
// give up width (down to half) before the table scrolls sideways, so that
// the tier and the count stay in view.
const int kColumnWidths[] = {260, 170, 140, 120, 100};
// The first three columns, name, tabaqa and death, are the ones fitColumns may shrink.
constexpr int kTextColumns = 3;
constexpr double kNarrowestTextColumns = 0.5;

std::optional<QString> tierOf(const TierChoice& choice) {
  // The all-tiers entry maps to nullopt, so it compares equal to tierFilter_ when no filter is
  // set.
  return choice.code ? std::optional<QString>(QString::fromLatin1(choice.code)) : std::nullopt;
}

}  // namespace

SanadScreen::SanadScreen(OrvaneDatabase& database, AppSettings& settings, QWidget* parent)
    : QWidget(parent), database_(database), settings_(settings) {
  // Right-to-left applies to the whole section, which is what turns the delegate's trailing
  // alignment into the left side and places tier badges on the right.
  setLayoutDirection(Qt::RightToLeft);
  _debounce = makeDebounceTimer(kDebounceMs, this);
  connect(_debounce, &QTimer::timeout, this, &SanadScreen::_loadNarrators);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  page->addWidget(buildSegments());
  modes_ = new QStackedWidget();
  modes_->addWidget(_buildNarratorTable());
  page->addWidget(modes_, 1);

  UiTheme::onChanged(this, [this] { applyTheme(); });
  applyTheme();
  // The table is filled during construction; redraw with mode_ 0 leaves the explorer unbuilt.
  _loadNarrators();
  redraw();
}

// The explorer reads and lays out a whole tree: it waits until the section
// shows it, as the section waits until the shell shows it.
SanadTreeExplorer* SanadScreen::explorer() {
  if (!explorer_) {
    explorer_ = new SanadTreeExplorer(database_, settings_);
    connect(explorer_, &SanadTreeExplorer::narratorFound, this, &SanadScreen::_openNarrator);
    modes_->addWidget(explorer_);
    // The tree is loaded once, right after creation; later calls return the same explorer.
    explorer_->_loadTree();
  }
  return explorer_;
}

QWidget* SanadScreen::buildSegments() {
  auto* row = new QWidget();
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(16, 12, 16, 4);
  layout->setSpacing(6);
  layout->addStretch(1);
  const struct {
    const char16_t* label;
    IconGlyph glyph;
  } segments[] = {{u"جدول الرواة", IconGlyph::table}, {u"شجرة السند", IconGlyph::treeDiagram}};
  // The loop index is the mode number: 0 the table, 1 the tree, matching segments_ and setMode.
  for (int i = 0; i < 2; ++i) {
    auto* segment = new ChoiceChip(QString::fromUtf16(segments[i].label), row);
    segment->setGlyph(segments[i].glyph);
    segment->setStaysSelectedOnClick(true);
    connect(segment, &QAbstractButton::clicked, this, [this, i] { setMode(i); });
    layout->addWidget(segment);
    segments_[i] = segment;
  }
  layout->addStretch(1);
  return row;
}

QWidget* SanadScreen::_buildNarratorTable() {
  auto* centred = new CenteredColumn(kTableWidth);
  auto* column = centred->column();
  column->setContentsMargins(16, 8, 16, 16);
  column->setSpacing(10);

  field_ = new TextField();
  field_->setObjectName(QStringLiteral("narratorSearch"));
  field_->setLeadingGlyph(IconGlyph::personSearch);
  field_->setPlaceholderText(
      QStringLiteral("ابحث عن راوٍ بالاسم أو الشهرة أو الكنية (مثل: أبو هريرة، الزهري، شعبة)..."));
  field_->setClearable(true);
  connect(field_, &TextField::textEdited, this, [this] { _debounce->start(); });  // a restart drops the pending one
  // Return and clear load straight away without waiting for the debounce timer.
  connect(field_, &TextField::returnPressed, this, &SanadScreen::_loadNarrators);
  connect(field_, &TextField::cleared, this, &SanadScreen::_loadNarrators);
  column->addWidget(field_);
  column->addWidget(buildTierChips());

  count_ = makeThemedLabel(QString(), kCountTextSize, false, TextRole::muted);
  count_->setObjectName(QStringLiteral("narratorCount"));
  column->addWidget(count_);

  auto* card = new Card();
  auto* inCard = new QVBoxLayout(card);
  inCard->setContentsMargins(1, 1, 1, 1);
  // The model is owned by the screen, not by the table.
  model_ = new NarratorTableModel(this);
  table_ = new QTableView(card);
  table_->setObjectName(QStringLiteral("narratorTable"));
  table_->setHorizontalHeader(new MeasuredHeaderView(Qt::Horizontal, table_));
  table_->setModel(model_);
  table_->setItemDelegate(new NarratorTableDelegate(table_));
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->setShowGrid(false);
  table_->setWordWrap(false);
  table_->setTextElideMode(Qt::ElideRight);
  table_->setMouseTracking(true);
  table_->setFrameShape(QFrame::NoFrame);
  table_->setSortingEnabled(false);
  table_->setCornerButtonEnabled(false);
  table_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  table_->verticalHeader()->hide();
  // 44 matches the row height the delegate's sizeHint reports.
  table_->verticalHeader()->setDefaultSectionSize(44);
  table_->horizontalHeader()->setHighlightSections(false);
  table_->horizontalHeader()->setSectionsClickable(false);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->horizontalHeader()->setMinimumSectionSize(80);
  // These are the widths at full size; fitColumns later rescales the first three whenever the
  // viewport is resized.
  for (int i = 0; i < NarratorTableModel::columnCount_; ++i) table_->setColumnWidth(i, kColumnWidths[i]);
  // The viewport filter catches resizes for fitColumns; the filter installed on the table below
  // catches Enter.
  table_->viewport()->installEventFilter(this);
  table_->setCursor(Qt::PointingHandCursor);
  connect(table_, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { openRow(index.row()); });
  table_->installEventFilter(this);
  inCard->addWidget(table_);
  column->addWidget(card, 1);
  return centred;
}

QWidget* SanadScreen::buildTierChips() {
  auto* row = new QWidget();
  auto* chips = new QHBoxLayout(row);
  chips->setContentsMargins(0, 2, 0, 2);
  chips->setSpacing(8);
  for (const TierChoice& choice : kTierChoices) {
    auto* chip = new ChoiceChip(QString::fromUtf16(choice.label), row);
    chip->setStaysSelectedOnClick(true);
    const std::optional<QString> tier = tierOf(choice);
    // Each chip captures its own tier by value, so a click selects exactly that chip's filter.
    connect(chip, &QAbstractButton::clicked, this, [this, tier] { selectTier(tier); });
    chips->addWidget(chip);
    tierChips_.append(chip);
  }
  chips->addStretch(1);
  // Scrolls sideways when the window is too narrow for every chip.
  auto* scroller = new QScrollArea();
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(true);
  scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroller->setAutoFillBackground(false);
  scroller->viewport()->setAutoFillBackground(false);
  row->setAutoFillBackground(false);
  scroller->setWidget(row);
  // The height is fixed from the chip row, so the scroller never grows vertically inside the
  // column.
  scroller->setFixedHeight(row->sizeHint().height() + 12);
  return scroller;
}

bool SanadScreen::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_->viewport() && event->type() == QEvent::Resize) fitColumns();
  if (watched == table_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Enter opens the current row; returning true keeps the view from also handling the key.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && table_->currentIndex().isValid()) {
      openRow(table_->currentIndex().row());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void SanadScreen::fitColumns() {
  int textWidth = 0;
  int otherWidth = 0;
  for (int i = 0; i < NarratorTableModel::columnCount_; ++i) (i < kTextColumns ? textWidth : otherWidth) += kColumnWidths[i];
  // Example: the text columns sum to 570 and the others to 220; a viewport 620 wide gives (620 −
  // 220) / 570 ≈ 0.70, so name, tabaqa and death become 182, 119 and 98. A viewport 400 wide gives
  // 0.32, clamped to 0.5, and the table scrolls sideways.
  const double share = double(table_->viewport()->width() - otherWidth) / textWidth;
  const double scale = std::clamp(share, kNarrowestTextColumns, 1.0);
  for (int i = 0; i < kTextColumns; ++i) table_->setColumnWidth(i, int(kColumnWidths[i] * scale));
}

void SanadScreen::setMode(int mode) {
  mode_ = mode;
  redraw();
}

void SanadScreen::selectTier(const std::optional<QString>& tier) {
  tierFilter_ = tier;
  // redraw runs before the load, so the chips show the new choice even when the database cannot
  // answer.
  redraw();
  _loadNarrators();
}

void SanadScreen::_loadNarrators() {
  // A database that cannot answer leaves the table as it was.
  try {
    narrators_ = database_.searchNarrators(field_->text(), tierFilter_);
  } catch (const std::exception&) {
    showDatabaseReadFailure(this);
    return;
  }
  // The model gets its own copy, while narrators_ is kept for openRow and the count label.
  model_->setNarrators(narrators_);
  redraw();
}

void SanadScreen::openRow(int row) {
  // The row must be inside the loaded list; a stale or invalid index opens nothing.
  if (row >= 0 && row < narrators_.size()) _openNarrator(narrators_[row]);
}

void SanadScreen::_openNarrator(const NarratorRecord& narrator) { openNarrator(this, database_, settings_, narrator); }

void SanadScreen::redraw() {
  for (int i = 0; i < 2; ++i) segments_[i]->setChecked(mode_ == i);
  // Asking for mode 1 calls explorer(), which builds the tree on first use.
  modes_->setCurrentWidget(mode_ == 1 ? static_cast<QWidget*>(explorer()) : modes_->widget(0));
  // Comparing the optionals marks the all-tiers chip when both sides are nullopt.
  for (int i = 0; i < tierChips_.size(); ++i) tierChips_[i]->setChecked(tierOf(kTierChoices[i]) == tierFilter_);
  count_->setText(QStringLiteral("اضغط على أي صف لعرض بيانات الراوي الكاملة وأحاديثه (%1)").arg(narrators_.size()));
}

void SanadScreen::applyTheme() {
  const auto& c = UiTheme::colors();
  table_->setFont(UiTheme::font(15));
  table_->horizontalHeader()->setFont(UiTheme::font(14.5, true));
  // Runs at construction and on every theme change, so the table's colours are rebuilt from the
  // current palette each time.
  table_->setStyleSheet(QStringLiteral("QTableView { background: %1; color: %2; border: none; }"
                                       "QHeaderView::section { background: %3; color: %2; border: none;"
                                       " border-bottom: 1px solid %4; padding: 8px 10px; }")
                            .arg(c.surface.name(), c.text.name(), c.raisedSurface.name(), c.lines.name()));
}
