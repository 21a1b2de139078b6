/*
 * Shows one transient message per host page. hostOf walks up from a widget to the nearest ancestor
 * marked by makeHost, or falls back to its top-level window. showMessage reuses that host's
 * direct-child SnackBar or creates one. present() restyles the label from the theme, sets the
 * text, positions the bar along the host's bottom edge, raises it and restarts a single-shot timer
 * whose timeout hides it. The bar filters the host's events so that a resize while it is visible
 * runs place() again, and current() reports only a bar that is not hidden.
 */
#include "ui/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "ui/ui_theme.h"

namespace {
constexpr char kHostProperty[] = "velmoraSnackBarHost";
constexpr int kMaxWidth = 560;
constexpr int kMargin = 16;

// Returns null only when from is null; a widget with no marked ancestor uses its window, which may
// be from itself.
QWidget* hostOf(QWidget* from) {
  for (QWidget* w = from; w; w = w->parentWidget()) {
    if (w->property(kHostProperty).toBool()) return w;
  }
  return from ? from->window() : nullptr;
}
}  // namespace

void SnackBar::makeHost(QWidget* page) { page->setProperty(kHostProperty, true); }

SnackBar* SnackBar::current(QWidget* from) {
  QWidget* host = hostOf(from);
  if (!host) return nullptr;
  // Only direct children of the host count, so a bar belonging to a nested host page is not taken
  // for this host's bar.
  auto* bar = host->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly);
  return bar && !bar->isHidden() ? bar : nullptr;
}

SnackBar* SnackBar::showMessage(QWidget* from, const QString& text, int durationMs) {
  QWidget* host = hostOf(from);
  if (!host) return nullptr;
  auto* bar = host->findChild<SnackBar*>(QString(), Qt::FindDirectChildrenOnly);
  // A new bar starts hidden and stays a child of the host, so later messages reuse it and replace
  // its text.
  if (!bar) bar = new SnackBar(host);
  bar->present(text, durationMs);
  return bar;
}

SnackBar::SnackBar(QWidget* host) : QWidget(host) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 10, 16, 10);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("snackBarText"));
  label_->setWordWrap(true);
  label_->setTextFormat(Qt::PlainText);
  row->addWidget(label_);
  timer_ = new QTimer(this);
  timer_->setSingleShot(true);
  // Timeout hides rather than deletes, keeping the bar for the next message.
  connect(timer_, &QTimer::timeout, this, &QWidget::hide);
  host->installEventFilter(this);
  UiTheme::onChanged(this, [this] {
    label_->setFont(UiTheme::font(15));
    QPalette pal = label_->palette();
    pal.setColor(QPalette::WindowText, UiTheme::colors().background);
    label_->setPalette(pal);
    update();
  });
  hide();
}

QString SnackBar::text() const { return label_->text(); }

void SnackBar::present(const QString& text, int durationMs) {
  durationMs_ = durationMs;
  // The label text takes the theme's background colour because paintEvent fills the bar with the
  // text colour.
  label_->setFont(UiTheme::font(15));
  QPalette pal = label_->palette();
  pal.setColor(QPalette::WindowText, UiTheme::colors().background);
  label_->setPalette(pal);
  label_->setText(text);
  place();
  QWidget::show();
  raise();
  // start() on a running timer restarts it, so a replacing message gets its full duration.
  timer_->start(durationMs);
}

void SnackBar::place() {
  QWidget* host = parentWidget();
  // Example: a 400 px host gives min(560, 368) = 368 and x = (400 - 368) / 2 = 16; a 1000 px host
  // gives 560 wide at x = 220.
  const int width = qMin(kMaxWidth, host->width() - kMargin * 2);
  // A non-positive heightForWidth, the value for a width-independent layout, falls back to the
  // size hint's height.
  const int height = layout()->heightForWidth(width) > 0 ? layout()->heightForWidth(width) : sizeHint().height();
  setGeometry((host->width() - width) / 2, host->height() - height - kMargin, width, height);
}

void SnackBar::paintEvent(QPaintEvent*) {
  // Inverse colours, as a message floating over the page.
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath path;
  path.addRoundedRect(QRectF(rect()), 6, 6);
  p.fillPath(path, UiTheme::colors().text);
}

bool SnackBar::eventFilter(QObject* watched, QEvent* event) {
  // Only while visible; present() places the bar itself before showing it.
  if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) place();
  return QWidget::eventFilter(watched, event);
}
