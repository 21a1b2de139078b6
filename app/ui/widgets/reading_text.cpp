/*
 * Lays out and paints one right-to-left paragraph on a fixed line pitch and lets the reader select
 * and copy it. Setters store the content and call invalidateLayout(), which builds a fresh
 * QTextLayout. layoutAt() then lays that layout out lazily, only for a width not yet laid out,
 * whether painting, hit testing or heightForWidth() asks. The selection is the span between
 * anchor_ and cursor_; both index text_ and displayText_ alike.
 */
#include "ui/widgets/reading_text.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBoundaryFinder>
#include <QTextOption>
#include <cmath>

namespace {

// QTextLayout breaks lines only at U+2028; keeping the length lets the
// format ranges and the selection index the original text.
QString withLineSeparators(QString text) {
  text.replace(QChar(u'\n'), QChar(QChar::LineSeparator));
  return text;
}

}  // namespace

ReadingText::ReadingText(QWidget* parent) : QWidget(parent) {
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  setLayoutDirection(Qt::RightToLeft);
  invalidateLayout();  // painting and clicks need a layout even before any text is set
}

ReadingText::~ReadingText() = default;

void ReadingText::setContent(const QString& text, const QFont& font, double lineHeight, const QColor& color,
                             const QList<QTextLayout::FormatRange>& formats) {
  text_ = text;
  displayText_ = withLineSeparators(text);
  font_ = font;
  lineHeight_ = lineHeight;
  color_ = color;
  formats_ = formats;
  // Indexes from the old text mean nothing in the new one, so the selection collapses to the
  // start.
  anchor_ = cursor_ = 0;
  invalidateLayout();
}

void ReadingText::setColor(const QColor& color) {
  color_ = color;
  // Colour changes neither shaping nor line breaks, so a repaint is enough.
  update();
}

void ReadingText::setAlignment(Qt::Alignment alignment) {
  alignment_ = alignment;
  invalidateLayout();
}

void ReadingText::setSelectable(bool selectable) {
  selectable_ = selectable;
  setCursor(selectable ? Qt::IBeamCursor : Qt::ArrowCursor);
  setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
  setContextMenuPolicy(selectable ? Qt::DefaultContextMenu : Qt::NoContextMenu);
  if (!selectable) clearSelection();
}

QString ReadingText::selectedText() const {
  const int from = qMin(anchor_, cursor_);
  // The anchor lies after the cursor after a backward drag: anchor 10 and cursor 4 give mid(4, 6).
  return text_.mid(from, qAbs(cursor_ - anchor_));
}

void ReadingText::selectAll() {
  if (!selectable_) return;
  anchor_ = 0;
  cursor_ = int(text_.size());
  update();
}

void ReadingText::clearSelection() {
  if (!hasSelection()) return;
  anchor_ = cursor_ = 0;
  update();
}

void ReadingText::copySelection() const {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void ReadingText::invalidateLayout() {
  layout_ = std::make_unique<QTextLayout>(displayText_, font_);
  QTextOption option(alignment_);
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout_->setTextOption(option);
  layout_->setFormats(formats_);
  layout_->setCacheEnabled(true);
  // -1 matches no width, so the next layoutAt() lays the new layout out; the cached heights belong
  // to the old content and go too.
  laidOutWidth_ = -1;
  heightByWidth_.clear();
  updateGeometry();
  update();
}

int ReadingText::linePitch() const {
  // E.g. a lineHeight of 1.8 at a 20 px font gives 36. At least 1, as lineCount() and cursorAt()
  // divide by it.
  return qMax(1, int(std::lround(lineHeight_ * QFontInfo(font_).pixelSize())));
}

int ReadingText::layoutAt(int width) const {
  // Only one width is laid out at a time; a call at another width lays the same QTextLayout out
  // again and replaces the old lines.
  if (width == laidOutWidth_) return laidOutHeight_;
  if (text_.isEmpty()) {
    laidOutWidth_ = width;
    laidOutHeight_ = 0;
    return 0;
  }
  const QFontMetricsF metrics(font_);
  const int pitch = linePitch();
  // The pitch is split in the ratio of ascent to descent: pitch 36 with ascent 15 and descent 5
  // puts the baseline 27 px below each line's top, and each line is placed so its own ascent ends
  // there.
  const qreal baseline = pitch * metrics.ascent() / (metrics.ascent() + metrics.descent());
  int lines = 0;
  layout_->beginLayout();
  for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
    line.setLineWidth(qMax(1, width));
    line.setPosition(QPointF(0, lines * pitch + baseline - line.ascent()));
    ++lines;
  }
  layout_->endLayout();
  laidOutWidth_ = width;
  // Three lines at pitch 36 give 108, remembered for heightForWidth() at this width.
  laidOutHeight_ = lines * pitch;
  heightByWidth_.insert(width, laidOutHeight_);
  return laidOutHeight_;
}

int ReadingText::lineCount() const { return layoutAt(width()) / linePitch(); }

int ReadingText::heightForWidth(int width) const {
  const auto known = heightByWidth_.constFind(width);
  // Widths already laid out are answered from the cache, so layouts that probe several widths
  // don't lay the text out again.
  if (known != heightByWidth_.constEnd()) return *known;
  return layoutAt(width);
}

QSize ReadingText::sizeHint() const {
  // Layouts take the height from heightForWidth; laying the text out here at
  // a width it will not have would shape it twice, and shaping is most of
  // what a paragraph costs. So: the last layout, or one line.
  constexpr int kHintWidth = 480;
  if (laidOutWidth_ >= 0) return {laidOutWidth_, laidOutHeight_};
  return {kHintWidth, text_.isEmpty() ? 0 : linePitch()};
}

QSize ReadingText::minimumSizeHint() const {
  return {48, text_.isEmpty() ? 0 : linePitch()};
}

void ReadingText::paintEvent(QPaintEvent*) {
  // Lays out at the current width first, since heightForWidth() queries at other widths may have
  // left another one laid out.
  layoutAt(width());
  QPainter painter(this);
  painter.setPen(color_);
  QList<QTextLayout::FormatRange> selections;
  if (hasSelection()) {
    QTextLayout::FormatRange selection;
    selection.start = qMin(anchor_, cursor_);
    selection.length = qAbs(cursor_ - anchor_);
    // The selection is an extra format range drawn over the text's own formats, in the palette's
    // highlight colours.
    selection.format.setBackground(palette().brush(QPalette::Highlight));
    selection.format.setForeground(palette().brush(QPalette::HighlightedText));
    selections.append(selection);
  }
  layout_->draw(&painter, QPointF(0, 0), selections);
}

void ReadingText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  update();
}

int ReadingText::cursorAt(const QPointF& point) const {
  layoutAt(width());
  if (layout_->lineCount() == 0) return 0;
  const int index = qBound(0, int(point.y() / linePitch()), layout_->lineCount() - 1);
  return layout_->lineAt(index).xToCursor(point.x(), QTextLine::CursorBetweenCharacters);
}

void ReadingText::selectWordAt(int position) {
  QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text_);
  finder.setPosition(position);
  // Starts at position if a word begins there, else at the previous boundary; the next boundary,
  // or the text's end, closes it. In "ab cd", position 4 steps back to 3 and ends at 5, selecting
  // "cd".
  const int start = finder.isAtBoundary() && finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem)
                        ? position
                        : qMax(0, int(finder.toPreviousBoundary()));
  finder.setPosition(start);
  const int end = finder.toNextBoundary();
  anchor_ = start;
  cursor_ = end < 0 ? int(text_.size()) : end;
  update();
}

void ReadingText::mousePressEvent(QMouseEvent* event) {
  // Ignored events go on to the parent, so a text that can't be selected leaves clicks to the
  // widget containing it.
  if (!selectable_ || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  // A press collapses the selection to the pressed point; moves then extend cursor_ while the
  // anchor stays.
  anchor_ = cursor_ = cursorAt(event->position());
  dragging_ = true;
  update();
}

void ReadingText::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) {
    event->ignore();
    return;
  }
  cursor_ = cursorAt(event->position());
  update();
}

void ReadingText::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_) {
    event->ignore();
    return;
  }
  dragging_ = false;
}

void ReadingText::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!selectable_ || event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  selectWordAt(cursorAt(event->position()));
}

void ReadingText::keyPressEvent(QKeyEvent* event) {
  if (selectable_ && event->matches(QKeySequence::Copy)) {
    copySelection();
  } else if (selectable_ && event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else {
    QWidget::keyPressEvent(event);
  }
}

void ReadingText::contextMenuEvent(QContextMenuEvent* event) {
  if (!selectable_) {
    event->ignore();
    return;
  }
  QMenu menu(this);
  menu.setLayoutDirection(Qt::RightToLeft);
  // Copy is disabled with nothing selected; exec() blocks until the menu closes.
  QAction* copy = menu.addAction(QStringLiteral("نسخ"), this, &ReadingText::copySelection);
  copy->setEnabled(hasSelection());
  menu.addAction(QStringLiteral("تحديد الكل"), this, &ReadingText::selectAll);
  menu.exec(event->globalPos());
}

void ReadingText::focusOutEvent(QFocusEvent* event) {
  // The context menu takes focus while it is open; the selection it acts on must survive.
  if (event->reason() != Qt::PopupFocusReason) clearSelection();
  QWidget::focusOutEvent(event);
}
