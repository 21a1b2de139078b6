#include "ui/widgets/page_scaffold.h"

#include <QPainter>
#include <QVBoxLayout>

#include "ui/ui_theme.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/top_bar.h"

PageScaffold::PageScaffold(const QString& title, QWidget* parent) : QWidget(parent) {
  layout_ = new QVBoxLayout(this);
  layout_->setContentsMargins(0, 0, 0, 0);
  layout_->setSpacing(0);
  topBar_ = new TopBar(title, this);
  layout_->addWidget(topBar_);
  body_ = new QWidget(this);
  layout_->addWidget(body_, 1);
  SnackBar::makeHost(this);
  UiTheme::onChanged(this, [this] { update(); });
}

void PageScaffold::setBody(QWidget* body) {
  layout_->removeWidget(body_);
  if (placeholderBody_) {
    // Never seen by anyone: gone at once, not drawn over the top bar until
    // the event loop deletes it, which would paint the window a second time.
    delete body_;
    placeholderBody_ = false;
  } else {
    body_->deleteLater();
  }
  body_ = body;
  body_->setParent(this);
  layout_->addWidget(body_, 1);
}

void PageScaffold::showSnackBar(const QString& text, int durationMs) { SnackBar::showMessage(this, text, durationMs); }

void PageScaffold::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), UiTheme::colors().background);
}
