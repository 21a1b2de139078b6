#include "ui/startup_page.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/ui_theme.h"
#include "ui/widgets/button.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/spinner.h"
#include "ui/widgets/wrapping_label.h"

namespace {

// A view whose column sits in the middle of the page, as wide as its widest
// text allows up to the maximum, so long texts wrap at the same width.
QWidget* centredColumn(QWidget* parent, QVBoxLayout** column) {
  auto* view = new QWidget(parent);
  auto* rows = new QVBoxLayout(view);
  rows->setContentsMargins(0, 0, 0, 0);
  auto* box = new CenteredColumn(StartupPage::kMaxWidth, view);
  *column = box->column();
  (*column)->setContentsMargins(24, 24, 24, 24);
  (*column)->setSpacing(0);
  rows->addStretch(1);
  rows->addWidget(box);
  rows->addStretch(1);
  return view;
}

// Remembers the heights it has measured: the layouts above it ask again on
// every pass, and every answer would shape the text afresh.
QLabel* centredLabel(QWidget* parent, const QString& name) {
  auto* label = new WrappingLabel(QString(), parent);
  label->setObjectName(name);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

StartupPage::StartupPage(QWidget* parent) : QWidget(parent) {
  views_ = new QStackedLayout(this);
  firstPaintWait_ = new QTimer(this);
  firstPaintWait_->setSingleShot(true);
  connect(firstPaintWait_, &QTimer::timeout, this, [this] { runAfterFirstPaint(); });

  QVBoxLayout* loading = nullptr;
  loadingView_ = centredColumn(this, &loading);
  loading->addWidget(new Spinner(40, loadingView_), 0, Qt::AlignHCenter);
  loading->addSpacing(18);
  // Without a text of its own: the root gives the page its first status
  // before the window is shown, and a text measured only to be replaced
  // would be shaped for nothing.
  status_ = centredLabel(loadingView_, QStringLiteral("startupStatus"));
  loading->addWidget(status_);
  // In its own font before the layout first measures it.
  applyTheme();
  views_->addWidget(loadingView_);
  UiTheme::onChanged(this, [this] { applyTheme(); });
}

// Only a failed start shows it: it is not built on the way to the shell.
void StartupPage::buildErrorView() {
  QVBoxLayout* failed = nullptr;
  errorView_ = centredColumn(this, &failed);
  errorIcon_ = new QLabel(errorView_);
  errorIcon_->setAlignment(Qt::AlignCenter);
  failed->addWidget(errorIcon_, 0, Qt::AlignHCenter);
  failed->addSpacing(12);
  heading_ = centredLabel(errorView_, QStringLiteral("startupErrorHeading"));
  heading_->setText(QStringLiteral("حدث خطأ أثناء فتح قاعدة البيانات"));
  failed->addWidget(heading_);
  failed->addSpacing(8);
  error_ = centredLabel(errorView_, QStringLiteral("startupErrorText"));
  // A failure text is usually a path or a library message: read it left to right.
  error_->setLayoutDirection(Qt::LeftToRight);
  error_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  failed->addWidget(error_);
  failed->addSpacing(16);
  retry_ = new FilledButton(QStringLiteral("إعادة المحاولة"), errorView_);
  retry_->setObjectName(QStringLiteral("startupRetry"));
  connect(retry_, &QAbstractButton::clicked, this, &StartupPage::retryRequested);
  failed->addWidget(retry_, 0, Qt::AlignHCenter);
  views_->addWidget(errorView_);
  applyTheme();
}

void StartupPage::applyTheme() {
  status_->setFont(UiTheme::font(18));
  if (errorView_) {
    heading_->setFont(UiTheme::font(19, true));
    error_->setFont(UiTheme::font(15));
    errorIcon_->setPixmap(Icons::pixmap(IconGlyph::errorOutline, UiTheme::colors().error, 48));
  }
  update();
}

void StartupPage::showStatus(const QString& text) {
  status_->setText(text);
  views_->setCurrentWidget(loadingView_);
}

namespace {

QString headingFor(StartupPage::FailedStep step) {
  switch (step) {
    case StartupPage::FailedStep::settings:
      return QStringLiteral("حدث خطأ أثناء قراءة ملف الإعدادات preferences.json");
    case StartupPage::FailedStep::catalog:
      return QStringLiteral("حدث خطأ أثناء تحميل دليل الكتب");
    case StartupPage::FailedStep::database:
      break;
  }
  return QStringLiteral("حدث خطأ أثناء فتح قاعدة البيانات");
}

}  // namespace

void StartupPage::showError(const QString& failure, FailedStep step) {
  if (!errorView_) buildErrorView();
  heading_->setText(headingFor(step));
  // A label takes its paragraph direction from the text's first strong letter,
  // not from its layout direction: a leading left-to-right mark keeps a failure
  // that starts with Arabic (a path, a quoted value) reading left to right.
  error_->setText(QChar(0x200E) + failure);
  views_->setCurrentWidget(errorView_);
}

bool StartupPage::isShowingError() const { return errorView_ && views_->currentWidget() == errorView_; }

void StartupPage::paintNow() {
  if (!isVisible()) return;
  // The text may now wrap differently: redo the layouts from it up to the page,
  // innermost first, so each one sees the new size of what it holds.
  QWidget* text = isShowingError() ? static_cast<QWidget*>(error_) : status_;
  for (QWidget* w = text->parentWidget(); w && w != parentWidget(); w = w->parentWidget()) {
    if (w->layout()) w->layout()->activate();
  }
  // Paints and hands the picture to the window system at once; nothing waits
  // for the window system to draw it.
  repaint();
}

void StartupPage::afterFirstPaint(std::function<void()> next) {
  afterFirstPaint_ = std::move(next);
  // Decided from the event loop: the window is usually shown only after this call.
  QTimer::singleShot(0, this, [this] {
    if (painted_ || !isVisible()) return runAfterFirstPaint();
    firstPaintWait_->start(kFirstPaintWaitMs);
  });
}

void StartupPage::runAfterFirstPaint() {
  firstPaintWait_->stop();
  if (auto next = std::exchange(afterFirstPaint_, nullptr)) next();
}

void StartupPage::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), UiTheme::colors().background);
  if (!painted_) {
    painted_ = true;
    // From the event loop: the picture goes to the window system first.
    if (afterFirstPaint_) QTimer::singleShot(0, this, [this] { runAfterFirstPaint(); });
  }
}
