/*
 * Builds a scrolling page for one catalog book from a copy of it: a card with the Arabic title,
 * one left-to-right line per localized title and the summary, an author card with optional death
 * years and biography, then a heading and one card per edition. Each edition card stores its fact
 * strings in editionFacts_ and its shop buttons in distributorButtons_, both in build order, so
 * the accessors can read them back. A shop button passes its URL to _openUrl. _openUrl hands only
 * web links to the injected opener and shows a snackbar when nothing was opened.
 */
#include "ui/screens/catalog_book_detail_screen.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/catalog_price.h"
#include "ui/screens/themed_label.h"
#include "ui/ui_theme.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/plain_tool_tip.h"
#include "ui/widgets/reading_text.h"

namespace {

// Line-height multiplier passed to ReadingText::setContent for every prose paragraph on this page.
constexpr double kProseLineHeight = 1.8;

// A paragraph of Amiri prose in the theme's text colour, selectable so that
// a title or a name can be copied.
ReadingText* makeProse(const QString& text, int pixelSize, QWidget* parent) {
  auto* prose = new ReadingText(parent);
  prose->setSelectable(true);
  // Captures the text and size by value so it can run again after makeProse returns, each time
  // with the current theme font and text colour.
  const auto apply = [prose, text, pixelSize] {
    prose->setContent(text, UiTheme::font(pixelSize), kProseLineHeight, UiTheme::colors().text);
  };
  apply();
  // Registered against prose, so each theme change calls apply again and restyles this paragraph.
  UiTheme::onChanged(prose, apply);
  return prose;
}

// The page is RightToLeft, where a plain AlignLeft is mirrored; AlignAbsolute together with a
// LeftToRight direction keeps Latin-script titles on the real left edge.
QLabel* makeLeftToRightLine(const QString& text, QWidget* parent) {
  QLabel* line = makeThemedLabel(text, 14, false, TextRole::muted, parent);
  line->setLayoutDirection(Qt::LeftToRight);
  line->setAlignment(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
  return line;
}

}  // namespace

// book_ is filled before the builders run, because each of them reads book_ rather than the
// argument.
CatalogBookDetailScreen::CatalogBookDetailScreen(const CatalogBook& book, UrlOpener opener, QWidget* parent)
    : PageScaffold(book.title_ar, parent), book_(book), opener_(std::move(opener)) {
  setLayoutDirection(Qt::RightToLeft);
  auto* column = new CenteredColumn();
  auto* content = column->column();
  content->setContentsMargins(20, 20, 20, 20);
  content->setSpacing(14);
  content->addWidget(buildBookCard());
  content->addWidget(buildAuthorCard());
  content->addWidget(makeThemedLabel(QStringLiteral("الطبعات والناشرون والموزعون"), 18, true, TextRole::text,
                                     column->content()));
  // Editions are built in catalog order, so editionFacts_ index i belongs to edition i, which
  // editionFacts(int) relies on.
  for (const CatalogEdition& edition : book_.editions) content->addWidget(buildEditionCard(edition));
  content->addStretch(1);
  setBody(makeScrollArea(column));
}

QWidget* CatalogBookDetailScreen::buildBookCard() {
  auto* card = new Card();
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 16, 20, 18);
  column->setSpacing(8);
  column->addWidget(makeThemedLabel(book_.title_ar, 23, true, TextRole::text, card));
  // Each pair becomes one line with an upper-cased language code, e.g. "en" and a title T give
  // "EN: T", kept in localizedLines_ in the map's iteration order.
  for (const auto& [language, title] : book_.title_localized) {
    localizedLines_.append(makeLeftToRightLine(language.toUpper() + QStringLiteral(": ") + title, card));
    column->addWidget(localizedLines_.last());
  }
  column->addWidget(makeProse(book_.summary_ar, 18, card));
  return card;
}

QWidget* CatalogBookDetailScreen::buildAuthorCard() {
  const CatalogAuthor& author = book_.author;
  auto* card = new Card();
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 16, 20, 18);
  column->setSpacing(8);
  column->addWidget(
      makeThemedLabel(QStringLiteral("ترجمة المؤلف: ") + author.name_ar, 18, true, TextRole::primary, card));
  // The death line appears only when a Hijri year exists; a Gregorian year alone is not shown. For
  // example, Hijri 256 with Gregorian 870 gives "…256 هـ / 870 م". Without a Hijri year, death_
  // stays null.
  if (author.death_hijri) {
    QString death = QStringLiteral("الوفاة: ") + QString::number(*author.death_hijri) + QStringLiteral(" هـ");
    if (author.death_gregorian) {
      death += QStringLiteral(" / ") + QString::number(*author.death_gregorian) + QStringLiteral(" م");
    }
    death_ = makeThemedLabel(death, 15, false, TextRole::muted, card);
    column->addWidget(death_);
  }
  column->addWidget(makeProse(author.bio_ar, 17, card));
  return card;
}

QWidget* CatalogBookDetailScreen::buildEditionCard(const CatalogEdition& edition) {
  auto* card = new Card();
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 14, 20, 16);
  column->setSpacing(8);
  column->addWidget(makeThemedLabel(edition.publisher, 18, true, TextRole::text, card));
  // The translator or editor line is left out when empty.
  if (!edition.muhaqqiq_or_translator.isEmpty()) {
    column->addWidget(makeThemedLabel(edition.muhaqqiq_or_translator, 15, false, TextRole::text, card));
  }

  // Volumes come first; year, ISBN and price follow only when present, so a list holds one to four
  // facts. The price is rounded by roundedPriceText, followed by a space and the currency.
  QStringList facts{QStringLiteral("المجلدات: ") + QString::number(edition.volumes)};
  if (edition.year) facts.append(QStringLiteral("السنة: ") + QString::number(*edition.year));
  if (edition.isbn) facts.append(QStringLiteral("ISBN: ") + *edition.isbn);
  if (edition.indicative_price) {
    facts.append(QStringLiteral("السعر التقديري: ") + roundedPriceText(*edition.indicative_price) +
                 QLatin1Char(' ') + edition.currency);
  }
  // The texts are stored in the same order as the pills built from them.
  editionFacts_.append(facts);
  auto* factRow = new QWidget(card);
  auto* factFlow = new FlowLayout(factRow, 8, 6);
  for (const QString& fact : facts) factFlow->addWidget(new InfoPill(fact, factRow));
  column->addWidget(factRow);

  // An edition without distributors gets no shop row at all.
  if (!edition.distributors.isEmpty()) {
    auto* shopRow = new QWidget(card);
    auto* shopFlow = new FlowLayout(shopRow, 8, 8);
    for (const CatalogDistributor& distributor : edition.distributors) {
      auto* button = new OutlinedButton(distributor.name + QStringLiteral(" (") + distributor.region +
                                            QStringLiteral(")"),
                                        shopRow);
      button->setGlyph(IconGlyph::openInNew);
      button->setToolTip(plainToolTip(distributor.url));
      // Copied so the lambda holds its own URL rather than referring into the book's distributor
      // list.
      const QString url = distributor.url;
      // With this as the context object, Qt drops the connection when the screen is destroyed.
      connect(button, &QAbstractButton::clicked, this, [this, url] { _openUrl(url); });
      shopFlow->addWidget(button);
      distributorButtons_.append(button);
    }
    column->addWidget(shopRow);
  }
  return card;
}

// QList::value returns an empty list for an out-of-range edition index instead of failing.
QStringList CatalogBookDetailScreen::editionFacts(int edition) const { return editionFacts_.value(edition); }

void CatalogBookDetailScreen::_openUrl(const QString& url) {
  const QUrl parsed(url, QUrl::TolerantMode);
  // Only a non-empty string that fails to parse returns silently; an empty string goes on to the
  // web-link check and the failure path.
  if (!url.isEmpty() && !parsed.isValid()) return;  // too malformed to be a link at all
  // Only web pages go to the system; a catalog is outside input, and any
  // other scheme could run a local program or open a local file.
  const QPointer<CatalogBookDetailScreen> self(this);
  // Short-circuit: opener_ is not called at all for a link that isn't a web link.
  const bool opened = isWebLink(parsed) && opener_(parsed);
  if (!opened && self) showSnackBar(QStringLiteral("تعذر فتح الرابط: ") + url, kLinkMessageMs);
}
