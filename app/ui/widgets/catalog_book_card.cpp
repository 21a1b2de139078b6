/*
 * Builds a clickable list card for one catalog book: a header row with the Arabic title and a
 * chevron icon, an optional left-to-right title in another language, the author in demi-bold, a
 * two-line clamped summary, and a wrapping row of info pills. catalogCardLocalizedTitle picks that
 * other-language title. Font-dependent styling runs once in the constructor and is also handed to
 * UiTheme::onChanged, so applyTheme and the author lambda must stay harmless to run repeatedly.
 */
#include "ui/widgets/catalog_book_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "data/catalog_price.h"
#include "ui/screens/themed_label.h"
#include "ui/ui_theme.h"
#include "ui/widgets/clamped_text.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/info_pill.h"

namespace {
constexpr int kSummaryLines = 2;
// Line pitch is this factor times the font's pixel size: at 15 px, 1.65 × 15 = 24.75 rounds to 25,
// so the two-line summary is 50 px tall.
constexpr double kSummaryLineHeight = 1.65;
}  // namespace

// Scans in stored order: the first "fr" entry returns at once, even if an "en" entry came earlier.
QString catalogCardLocalizedTitle(const CatalogBook& book) {
  QString english;
  for (const auto& [language, title] : book.title_localized) {
    if (language == QLatin1String("fr")) return title;
    // The isNull test keeps the first English title, so a later duplicate does not replace it.
    if (language == QLatin1String("en") && english.isNull()) english = title;
  }
  return english.isNull() ? QString() : english;
}

CatalogBookCard::CatalogBookCard(const CatalogBook& book, QWidget* parent) : Card(parent), book_(book) {
  setClickable(true);
  setAccessibleName(book.title_ar);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(18, 14, 18, 14);
  column->setSpacing(6);

  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  title_ = makeThemedLabel(book.title_ar, 20, true, TextRole::text, this);
  header->addWidget(title_, 1);
  header->addWidget(makeThemedIcon(IconGlyph::forwardChevron, 22, TextRole::muted, this), 0, Qt::AlignVCenter);
  column->addLayout(header);

  const QString localized = catalogCardLocalizedTitle(book);
  // isEmpty covers both null and empty, so no label is made and localized_ stays nullptr.
  if (!localized.isEmpty()) {
    localized_ = makeThemedLabel(localized, 13.5, false, TextRole::muted, this);
    localized_->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute keeps this Latin-script title on the left instead of being mirrored in a
    // right-to-left card.
    localized_->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    column->addWidget(localized_);
  }

  author_ = makeThemedLabel(book.author.name_ar, 15.5, false, TextRole::primary, this);
  // Captures the label pointer rather than this, and overrides the label's font with a 15.5 px
  // DemiBold one each time it runs.
  const auto semiBold = [author = author_] {
    QFont font = UiTheme::font(15.5);
    font.setWeight(QFont::DemiBold);
    author->setFont(font);
  };
  semiBold();
  UiTheme::onChanged(author_, semiBold);
  column->addWidget(author_);

  summary_ = new ClampedText(book.summary_ar, kSummaryLines, this);
  column->addWidget(summary_);

  auto* labelRow = new QWidget(this);
  auto* flow = new FlowLayout(labelRow, 8, 6);
  // Four pills in this fixed order, and labels_ keeps the same order; the edition count comes from
  // editions.size().
  for (const QString& text : {catalogCategoryLabelAr(book.category), catalogLanguageLabelAr(book.language),
                              QString::number(book.editions.size()) + QStringLiteral(" طبعة"),
                              QStringLiteral("السعر التقديري: ") + indicativePriceText(book)}) {
    auto* label = new InfoPill(text, labelRow);
    flow->addWidget(label);
    labels_.append(label);
  }
  column->addSpacing(2);
  column->addWidget(labelRow);

  UiTheme::onChanged(this, [this] { applyTheme(); });
  // Without this first call the summary keeps a default font and a line height of 1.0 until the
  // theme next changes.
  applyTheme();
}

void CatalogBookCard::applyTheme() {
  summary_->setStyle(UiTheme::font(15), kSummaryLineHeight, UiTheme::colors().mutedText);
}
