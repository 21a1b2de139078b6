/*
 * Supplies the narrator table's cells and paints them. The model holds a copy of the narrator
 * list, replaced whole through a model reset, and answers display, accessible, alignment, tooltip
 * and tier-colour roles per column. The delegate reads those roles back through the index: tier
 * cells become a rounded badge, and other cells are drawn from a cached shaped line when the text
 * fits, or handed to the style's own item painting, which elides, when it does not. Shaped lines
 * are cached per font and text inside the delegate, and the whole cache is emptied once it reaches
 * its limit.
 */
#include "ui/screens/narrator_table_model.h"

#include <QApplication>
#include <QPainter>
#include <cmath>

#include "ui/tree/tier_chip_colors.h"
#include "ui/ui_theme.h"
#include "ui/widgets/plain_tool_tip.h"

namespace {

constexpr int kRowHeight = 44;
constexpr qreal kCellTextSize = 15;
constexpr qreal kBadgeTextSize = 13;
constexpr int kBadgeHeight = 24;
constexpr int kBadgePadding = 10;
// When the cache reaches this size, shaped() empties it completely instead of evicting single
// entries, which keeps memory bounded at the cost of reshaping the rows on screen once.
constexpr qsizetype kShapedLinesKept = 4096;  // a few screens of rows, in every font

// An absent value shows as a dash, so no cell in those columns is ever blank.
QString orDash(const std::optional<QString>& value) { return value ? *value : QStringLiteral("—"); }

}  // namespace

NarratorTableModel::NarratorTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void NarratorTableModel::setNarrators(const QList<NarratorRecord>& narrators) {
  // The reset brackets the swap so attached views drop every index and ask for the row count
  // again; without it a view could read rows past the new end.
  beginResetModel();
  narrators_ = narrators;
  endResetModel();
}

int NarratorTableModel::rowCount(const QModelIndex& parent) const {
  // A flat table: only the invisible root has rows, so a view never treats a cell as the parent of
  // further rows.
  return parent.isValid() ? 0 : int(narrators_.size());
}

int NarratorTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columnCount_; }

QVariant NarratorTableModel::data(const QModelIndex& index, int role) const {
  // The row check turns an index left over from the previous list into an empty answer instead of
  // an out-of-range read.
  if (!index.isValid() || index.row() >= narrators_.size()) return {};
  const NarratorRecord& n = narrators_[index.row()];
  // The tier colour is answered for every column, not only the tier column, so the delegate's
  // badge can read it from the cell it paints.
  if (role == kTierColorRole) return UiTheme::argb(gradeTierColor(n.grade_tier));
  if (role == Qt::TextAlignmentRole) {
    // Counts line up as numbers do, at the end side; the rest reads from the start.
    return index.column() == countColumn ? int(Qt::AlignTrailing | Qt::AlignVCenter)
                                         : int(Qt::AlignLeading | Qt::AlignVCenter);
  }
  // The tooltip is the same cell's display text passed through plainToolTip; a count cell, for
  // example, shows its number.
  if (role == Qt::ToolTipRole) return plainToolTip(data(index, Qt::DisplayRole).toString());
  // Accessible text falls through to the same switch as the display text, so screen readers hear
  // exactly what is painted.
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (index.column()) {
    case nameColumn: return n.display_name_ar;
    case tabaqaColumn: return orDash(n.tabaqa_ar);
    case deathColumn: return orDash(n.death_hijri);
    case tierColumn: return gradeTierLabelAr(n.grade_tier);
    case countColumn: return QString::number(n.hadith_count_total);
    default: return {};
  }
}

QVariant NarratorTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole) {
    return section == countColumn ? int(Qt::AlignTrailing | Qt::AlignVCenter) : int(Qt::AlignLeading | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  static const char16_t* const kTitles[] = {u"الراوي", u"الطبقة", u"الوفاة", u"الرتبة", u"الأحاديث"};
  // The titles are indexed in Column order; the bounds check keeps an out-of-range section from
  // reading past the array.
  return section >= 0 && section < columnCount_ ? QString::fromUtf16(kTitles[section]) : QVariant();
}

void NarratorTableDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  // Only the name column is bold; this font is also the one shaped() keys on in paint().
  option->font = UiTheme::font(kCellTextSize, index.column() == NarratorTableModel::nameColumn);
  option->palette.setColor(QPalette::Text, UiTheme::colors().text);
  // Selected text keeps the ordinary text colour because a selected row gets only the pale
  // primaryTint drawn in paint().
  option->palette.setColor(QPalette::HighlightedText, UiTheme::colors().text);
  option->textElideMode = Qt::ElideRight;
}

void NarratorTableDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const auto& c = UiTheme::colors();
  // The background goes down before any text or badge; hover shows only on rows that are not
  // selected.
  if (option.state & QStyle::State_Selected) painter->fillRect(option.rect, c.primaryTint);
  else if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, c.hoverOverlay);
  if (index.column() == NarratorTableModel::tierColumn) return paintBadge(painter, option, index);

  QStyleOptionViewItem cell = option;
  initStyleOption(&cell, index);
  // Where the item view puts a cell's text: inside the focus frame's margin.
  const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
  const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
  // The returned reference must be used before the next shaped() call, since that call may empty
  // the cache.
  const ShapedLine& line = shaped(cell.text, cell.font);
  if (line.width() > area.width()) {
    // Too long for its column: the item view elides it.
    cell.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    return;
  }
  const Qt::Alignment align = QStyle::visualAlignment(option.direction, cell.displayAlignment);
  const qreal x = align & Qt::AlignRight ? area.x() + area.width() - line.width() : area.x();
  painter->save();
  painter->setPen(c.text);
  // Centred, the odd pixel below, as the item view places its text.
  line.draw(*painter, QPointF(x, area.y() + std::ceil((area.height() - line.height()) / 2)));
  painter->restore();
}

void NarratorTableDelegate::paintBadge(QPainter* painter, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
  const QColor color = index.data(NarratorTableModel::kTierColorRole).value<QColor>();
  const ShapedLine& label = shaped(index.data(Qt::DisplayRole).toString(), UiTheme::font(kBadgeTextSize, true));
  // A label 40.3 wide gives ceil 41 plus 2 × 10 padding, a badge 61 wide.
  const int width = int(std::ceil(label.width())) + 2 * kBadgePadding;
  const QRect cell = option.rect.adjusted(8, 0, -8, 0);
  const bool rtl = option.direction == Qt::RightToLeft;
  // QRect::right() is left + width − 1, hence the +1 so a right-to-left badge ends exactly at the
  // cell's right edge; the top is the centre minus half the badge height, plus one.
  const QRect badge(rtl ? cell.right() - width + 1 : cell.left(), cell.center().y() - kBadgeHeight / 2 + 1, width,
                    kBadgeHeight);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const TierChipColors colors = TierChipColors::of(color, UiTheme::colors().surface, UiTheme::colors().dark);
  painter->setPen(Qt::NoPen);
  painter->setBrush(colors.fill);
  // A radius of half the height gives fully round ends.
  painter->drawRoundedRect(badge, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
  painter->setPen(colors.text);
  label.draw(*painter, QPointF(badge.x() + (badge.width() - label.width()) / 2,
                               badge.y() + (badge.height() - label.height()) / 2));
  painter->restore();
}

const ShapedLine& NarratorTableDelegate::shaped(const QString& text, const QFont& font) const {
  // The NUL separator keeps font key and text apart, so the same text in the bold name font and
  // the badge font gets separate entries.
  const QString key = font.key() + QChar(0) + text;
  auto found = lines_.constFind(key);
  if (found != lines_.constEnd()) return *found;
  if (lines_.size() >= kShapedLinesKept) lines_.clear();
  return *lines_.insert(key, ShapedLine(text, font));
}

QSize NarratorTableDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Every row is 44 high whatever the font asks for; the screen sets the same value as the
  // vertical header's default section size.
  size.setHeight(kRowHeight);
  return size;
}
