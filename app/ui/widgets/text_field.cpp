/*
 * Builds a rounded, outlined single-line input around a QLineEdit, with an optional leading icon
 * label and a trailing clear button in one row. The widget paints the fill and outline itself. An
 * event filter on the line edit repaints on focus changes, so the outline switches between its
 * rest and focus width and colour. updateMetrics reapplies font, colours, icon and fixed height;
 * it runs at construction, on theme changes and after the setters that affect them. Line edit
 * signals are forwarded, with a snack bar notice when an edit reaches the length cap.
 */
#include "ui/widgets/text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "ui/ui_theme.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/snack_bar.h"

namespace {
const QString kTooLongText = QStringLiteral("يقبل الحقل ١٠٠٠ حرف على الأكثر، وقد حُذف ما زاد عليها.");
constexpr int kInsetH = 16;
constexpr int kInsetV = 14;
constexpr int kGlyphSize = 22;
}  // namespace

TextField::TextField(QWidget* parent) : QWidget(parent) {
  // Vertically fixed; updateMetrics sets the height from the font.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setSpacing(8);

  leading_ = new QLabel(this);
  // Stays hidden until setLeadingGlyph, though updateMetrics still renders the default glyph's
  // pixmap into it.
  leading_->setVisible(false);
  row->addWidget(leading_);

  edit_ = new QLineEdit(this);
  edit_->setFrame(false);
  edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
  edit_->installEventFilter(this);
  // Cut before the line edit lays the text out: thousands of words stall it for seconds.
  edit_->setMaxLength(kMaxLength);
  row->addWidget(edit_, 1);

  clear_ = new IconButton(IconGlyph::close, QStringLiteral("مسح"), this);
  clear_->setObjectName(QStringLiteral("textFieldClear"));
  clear_->setGlyphSize(20);
  clear_->setVisible(false);
  row->addWidget(clear_);

  setFocusProxy(edit_);
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // textEdited comes only from user edits, so setText never shows the notice; a paste cut by
    // setMaxLength arrives with exactly kMaxLength characters, hence >=.
    if (text.size() >= kMaxLength) SnackBar::showMessage(this, kTooLongText);
    emit textEdited(text);
  });
  connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) {
    // Runs on every change, including setText and the clear button, so the button follows the text
    // however it changes.
    updateClearButton();
    emit textChanged(text);
  });
  connect(edit_, &QLineEdit::returnPressed, this, &TextField::returnPressed);
  connect(clear_, &QAbstractButton::clicked, this, [this] {
    edit_->clear();
    edit_->setFocus(Qt::OtherFocusReason);
    emit cleared();
  });
  UiTheme::onChanged(this, [this] { updateMetrics(); });
  updateMetrics();
}

QString TextField::text() const { return edit_->text(); }

void TextField::setText(const QString& text) { edit_->setText(text); }

void TextField::setPlaceholderText(const QString& text) { edit_->setPlaceholderText(text); }

void TextField::setLeadingGlyph(IconGlyph glyph) {
  leadingGlyph_ = glyph;
  leading_->setVisible(true);
  updateMetrics();
}

void TextField::setClearable(bool clearable) {
  clearable_ = clearable;
  updateClearButton();
}

void TextField::setTextPixelSize(int size) {
  textPixelSize_ = size;
  updateMetrics();
}

qreal TextField::outlineWidth() const { return edit_->hasFocus() ? kFocusOutline : kRestOutline; }

QColor TextField::outlineColor() const {
  const auto& c = UiTheme::colors();
  return edit_->hasFocus() ? c.primary : c.lines;
}

// Whitespace-only text counts as empty, so a field holding only spaces shows no clear button.
void TextField::updateClearButton() { clear_->setVisible(clearable_ && !edit_->text().trimmed().isEmpty()); }

void TextField::updateMetrics() {
  const auto& c = UiTheme::colors();
  const QFont font = UiTheme::font(textPixelSize_);
  edit_->setFont(font);
  // The field paints its own fill; the line edit only draws text and caret.
  QPalette pal = edit_->palette();
  pal.setColor(QPalette::Base, Qt::transparent);
  pal.setColor(QPalette::Text, c.text);
  pal.setColor(QPalette::PlaceholderText, c.mutedText);
  edit_->setPalette(pal);
  // No padding on the edit, so the row's margins alone set the horizontal inset.
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
  leading_->setPixmap(Icons::pixmap(leadingGlyph_, c.mutedText, kGlyphSize));
  layout()->setContentsMargins(kInsetH, 0, kInsetH, 0);
  // Example: a font whose metrics height is 22 px gives 22 + 2 × 14 = 50 px.
  setFixedHeight(QFontMetrics(font).height() + kInsetV * 2);
  update();
}

void TextField::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal w = outlineWidth();
  // Inset by half the pen width so the stroke, centred on the path, stays inside the widget: at
  // focus width 1.8 each side moves in 0.9 px.
  const QRectF r = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
  QPainterPath path;
  path.addRoundedRect(r, kRadius, kRadius);
  p.fillPath(path, c.surface);
  p.setPen(QPen(outlineColor(), w));
  p.drawPath(path);
}

bool TextField::eventFilter(QObject* watched, QEvent* event) {
  // outlineWidth and outlineColor read focus at paint time, so a repaint on focus in and out is
  // enough to switch the outline.
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) update();
  return QWidget::eventFilter(watched, event);
}
