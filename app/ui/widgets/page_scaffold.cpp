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
  setBody(new QWidget(this));
  SnackBar::makeHost(this);
  UiTheme::onChanged(this, [this] { update(); });
}

void PageScaffold::setBody(QWidget* body) {
  if (body_) {
    layout_->removeWidget(body_);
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
