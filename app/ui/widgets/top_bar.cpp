/*
 * Builds the page header row: a hidden back button that forwards its click as backRequested, an
 * elastic title label, and a nested row of actions filled by addAction. The bar paints its own
 * surface fill and a one-pixel bottom line. It fetches the title font again when the theme
 * changes.
 */
#include "ui/widgets/top_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "ui/ui_theme.h"
#include "ui/widgets/icon_button.h"

namespace {
constexpr int kTitleSize = 21;
}

TopBar::TopBar(const QString& title, QWidget* parent) : QWidget(parent) {
  setFixedHeight(kHeight);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  // The 1 px bottom margin keeps children off the divider that paintEvent draws in the last pixel
  // row.
  row->setContentsMargins(16, 0, 12, 1);
  row->setSpacing(4);

  back_ = new IconButton(IconGlyph::back, QStringLiteral("رجوع"), this);
  back_->setObjectName(QStringLiteral("topBarBack"));
  back_->setVisible(false);
  connect(back_, &QAbstractButton::clicked, this, &TopBar::backRequested);
  row->addWidget(back_);

  title_ = new QLabel(title, this);
  title_->setObjectName(QStringLiteral("topBarTitle"));
  title_->setFont(UiTheme::font(kTitleSize, true));
  title_->setTextFormat(Qt::PlainText);
  // A long title gives way to the actions instead of pushing them out.
  title_->setMinimumWidth(0);
  title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(title_, 1);

  actions_ = new QHBoxLayout();
  actions_->setSpacing(4);
  row->addLayout(actions_);

  UiTheme::onChanged(this, [this] {
    title_->setFont(UiTheme::font(kTitleSize, true));
    update();
  });
}

void TopBar::setTitle(const QString& title) { title_->setText(title); }

QString TopBar::title() const { return title_->text(); }

void TopBar::addAction(QWidget* action) {
  // Reparented before being added, so the action belongs to the bar whatever its previous parent.
  action->setParent(this);
  actions_->addWidget(action, 0, Qt::AlignVCenter);
}

void TopBar::setBackVisible(bool visible) { back_->setVisible(visible); }

// isHidden reflects the explicit setting, so this reads true after setBackVisible(true) even while
// the bar itself is not yet shown, unlike isVisible.
bool TopBar::isBackVisible() const { return !back_->isHidden(); }

void TopBar::paintEvent(QPaintEvent*) {
  const auto& c = UiTheme::colors();
  QPainter p(this);
  p.fillRect(rect(), c.surface);
  // The divider is the bottom pixel row, y = 63 at the fixed 64 px height.
  p.fillRect(QRect(0, height() - 1, width(), 1), c.lines);
}
