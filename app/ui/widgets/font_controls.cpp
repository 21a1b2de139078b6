/*
 * Builds a row of two round letter buttons around a label showing the rounded font size. Clicks go
 * only to AppSettings. The row's state is redrawn by refresh(), which runs once at construction,
 * again on every AppSettings::changed, and on every theme change, so the buttons and label follow
 * the stored size rather than any local state.
 */
#include "ui/widgets/font_controls.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "core/app_settings.h"
#include "ui/ui_theme.h"

namespace {

// A round text button ("أ-", "أ+"), greyed when disabled.
class LetterButton : public QAbstractButton {
 public:
  LetterButton(const QString& text, int pixelSize, const QString& toolTip, QWidget* parent)
      : QAbstractButton(parent), pixelSize_(pixelSize) {
    setText(text);
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setFixedSize(36, 36);
    setAttribute(Qt::WA_Hover);
  }

 protected:
  // Colours are read from the theme at each paint, so a repaint alone picks up a theme change.
  void paintEvent(QPaintEvent*) override {
    const auto& c = UiTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A disabled button shows no circle at all. Pressing picks the stronger overlay, and only
    // keyboard focus adds the primary-coloured ring.
    if (isEnabled() && (isDown() || underMouse() || hasFocus())) {
      p.setPen(hasFocus() ? QPen(c.primary, 1.5) : Qt::NoPen);
      p.setBrush(isDown() ? c.pressOverlay : c.hoverOverlay);
      p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    p.setFont(UiTheme::font(pixelSize_, true));
    p.setPen(isEnabled() ? c.text : UiTheme::withAlpha(c.text, 0.38));
    p.drawText(rect(), Qt::AlignCenter, text());
  }

 private:
  int pixelSize_;
};

// Halves round away from zero, as the size readout expects.
QString roundedSize(double size) { return QString::number(static_cast<qint64>(std::round(size))); }

}  // namespace

FontControlButtons::FontControlButtons(AppSettings& settings, QWidget* parent)
    : QWidget(parent), settings_(settings) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  decrease_ = new LetterButton(QStringLiteral("أ-"), 16, QStringLiteral("تصغير الخط"), this);
  decrease_->setObjectName(QStringLiteral("fontDecrease"));
  size_ = new QLabel(this);
  size_->setObjectName(QStringLiteral("fontSize"));
  size_->setAlignment(Qt::AlignCenter);
  size_->setMinimumWidth(22);
  increase_ = new LetterButton(QStringLiteral("أ+"), 18, QStringLiteral("تكبير الخط"), this);
  increase_->setObjectName(QStringLiteral("fontIncrease"));
  row->addWidget(decrease_);
  row->addWidget(size_);
  row->addWidget(increase_);

  // Clicks only change the settings; the label and the enabled states are updated by refresh(),
  // not here.
  connect(decrease_, &QAbstractButton::clicked, this, [this] { settings_.decreaseFont(); });
  connect(increase_, &QAbstractButton::clicked, this, [this] { settings_.increaseFont(); });
  connect(&settings_, &AppSettings::changed, this, &FontControlButtons::refresh);
  UiTheme::onChanged(this, [this] { refresh(); });
  refresh();
}

QAbstractButton* FontControlButtons::decreaseButton() const { return decrease_; }

QAbstractButton* FontControlButtons::increaseButton() const { return increase_; }

void FontControlButtons::refresh() {
  const double size = settings_.fontSize();
  // A button is disabled once the size reaches its bound: at exactly kMinFontSize, decrease is
  // off.
  decrease_->setEnabled(size > AppSettings::kMinFontSize);
  increase_->setEnabled(size < AppSettings::kMaxFontSize);
  size_->setText(roundedSize(size));
  size_->setFont(UiTheme::font(13, true));
  // Explicit repaints cover a theme change, which may leave the enabled state as it was and so
  // trigger no repaint by itself.
  decrease_->update();
  increase_->update();
}
