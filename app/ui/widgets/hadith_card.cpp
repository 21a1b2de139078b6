/*
 * Builds one hadith card from a HadithRecord and keeps it in step with AppSettings and the theme.
 * The constructor lays out the header pill and action buttons, the book title, the boxed sanad,
 * the matn and any badges. It then calls applyTheme() before applySettings(), and the latter sets
 * the texts at the current font size. Only a change of font size rebuilds those texts, while sanad
 * visibility and the bookmark state are refreshed on every settings change. Free helpers compute
 * the copy text, collection colours, sanad sizes and highlight ranges.
 */
#include "ui/widgets/hadith_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "ui/ui_theme.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/snack_bar.h"
#include "ui/widgets/split_row_layout.h"

namespace {

constexpr double kMatnLineHeight = 1.9;
constexpr double kSanadLineHeight = 1.75;
constexpr int kBookTitleSize = 14;
constexpr int kCopyMessageMs = 2000;

// Rounds first, then clamps. For example, cardSanadPixelSize(20) gives 17, cardSanadPixelSize(15)
// gives 12 and then 14, and detailSanadPixelSize(40) gives 38 and then 30.
int clampedSize(double size, int low, int high) { return qBound(low, qRound(size), high); }

}  // namespace

QString hadithCopyText(const HadithRecord& hadith) {
  // Many matns are stored as a quotation already; a second pair would read «« … »».
  const QString& matn = hadith.matn_ar;
  // Both ends must hold the marks, so a matn that only starts with « still gets wrapped. An empty
  // matn becomes «».
  const bool quoted = matn.startsWith(QChar(u'«')) && matn.endsWith(QChar(u'»'));
  const QString body = quoted ? matn : QStringLiteral("«") + matn + QStringLiteral("»");
  // For a matn abc this yields «abc», a line feed, then the formatted reference in square
  // brackets.
  return body + QStringLiteral("\n[") + hadith.formattedReference() + QStringLiteral("]");
}

QColor collectionAccentColor(const QString& slug) {
  if (slug == QLatin1String("bukhari")) return QColor(0x1B, 0x5E, 0x4A);
  if (slug == QLatin1String("muslim")) return QColor(0x1D, 0x4E, 0x89);
  return QColor(0x8C, 0x5A, 0x1B);
}

int cardSanadPixelSize(double fontSize) { return clampedSize(fontSize - 3, 14, 28); }

int detailSanadPixelSize(double fontSize) { return clampedSize(fontSize - 2, 15, 30); }

QList<QTextLayout::FormatRange> highlightFormats(const QList<HighlightRun>& runs, const QTextCharFormat& highlight) {
  QList<QTextLayout::FormatRange> formats;
  // Offsets add up over all runs, so the runs must together spell the text given to setContent.
  // Runs ab (plain), cd and e (both highlighted) give ranges at 2 with length 2 and at 4 with
  // length 1; neighbouring highlighted runs stay separate ranges.
  int offset = 0;
  for (const HighlightRun& run : runs) {
    if (run.highlighted) formats.append({offset, int(run.text.size()), highlight});
    offset += int(run.text.size());
  }
  return formats;
}

HadithCard::HadithCard(const HadithRecord& hadith, AppSettings& settings, const QString& highlightQuery,
                       std::optional<bool> showSanad, QWidget* parent)
    : Card(parent), hadith_(hadith), settings_(settings), highlightQuery_(highlightQuery), showSanad_(showSanad) {
  setClickable(true);
  connect(this, &Card::clicked, this, &HadithCard::tapped);
  setAccessibleName(hadith.collection_title_ar + QStringLiteral(" • ") + hadith.hadith_number);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 14);
  column->setSpacing(8);

  // A narrow card puts its buttons on a line of their own rather than cut the badge.
  auto* header = new SplitRowLayout(2);
  reference_ = new InfoPill(hadith.collection_title_ar + QStringLiteral(" • ") + hadith.hadith_number, this);
  reference_->setBold(true);
  header->addWidget(reference_);
  auto* actionBox = new QWidget(this);
  actions_ = new QHBoxLayout(actionBox);
  actions_->setContentsMargins(0, 0, 0, 0);
  actions_->setSpacing(0);
  header->addWidget(actionBox);
  column->addLayout(header);

  tree_ = addAction(new IconButton(IconGlyph::treeDiagram, QStringLiteral("شجرة السند")));
  tree_->setObjectName(QStringLiteral("cardTree"));
  tree_->setGlyphSize(20);
  tree_->hide();  // shown by the list that knows the hadith has a tree
  connect(tree_, &QAbstractButton::clicked, this, &HadithCard::openIsnad);
  copy_ = addAction(new IconButton(IconGlyph::copy, QStringLiteral("نسخ الحديث مع التخريج")));
  copy_->setGlyphSize(20);
  connect(copy_, &QAbstractButton::clicked, this, &HadithCard::copyHadith);
  bookmark_ = addAction(new IconButton(IconGlyph::bookmarkOutline));
  bookmark_->setGlyphSize(21);
  // The click only toggles the bookmark in the settings; the icon itself changes only through
  // applyBookmark().
  connect(bookmark_, &QAbstractButton::clicked, this, [this] { settings_.toggleBookmark(hadith_.id); });

  bookTitle_ = new QLabel(hadith.book_title_ar, this);
  bookTitle_->setTextFormat(Qt::PlainText);
  bookTitle_->setWordWrap(true);
  column->addWidget(bookTitle_);

  sanadBox_ = new Card(this);
  auto* sanadLayout = new QVBoxLayout(sanadBox_);
  sanadLayout->setContentsMargins(12, 12, 12, 10);
  sanad_ = new ReadingText(sanadBox_);
  sanad_->setSelectable(true);
  sanadLayout->addWidget(sanad_);
  column->addWidget(sanadBox_);

  matn_ = new ReadingText(this);
  column->addWidget(matn_);

  buildBadges();
  // badges_ stays null when the record has neither a companion nor a citation, so the row is only
  // added when it was built.
  if (badges_) column->addWidget(badges_);

  connect(&settings_, &AppSettings::changed, this, &HadithCard::applySettings);
  UiTheme::onChanged(this, [this] { applyTheme(); });
  // Order matters here. applyTheme() runs while appliedFontSize_ is still -1 and so skips the
  // matn, and applySettings() then builds both texts once at the real size.
  applyTheme();
  applySettings();
}

IconButton* HadithCard::addAction(IconButton* button) {
  actions_->addWidget(button);
  return button;
}

void HadithCard::buildBadges() {
  if (!hadith_.primary_companion_name_ar && !hadith_.source_citation_ar) return;
  badges_ = new QWidget(this);
  auto* flow = new FlowLayout(badges_, 8, 6);
  if (hadith_.primary_companion_name_ar) {
    auto* companion = new InfoPill(*hadith_.primary_companion_name_ar, badges_);
    companion->setGlyph(IconGlyph::person);
    flow->addWidget(companion);
  }
  if (hadith_.source_citation_ar) {
    auto* citation = new InfoPill(*hadith_.source_citation_ar, badges_);
    citation->setGlyph(IconGlyph::verified);
    flow->addWidget(citation);
  }
}

void HadithCard::setHighlightQuery(const QString& query) {
  // An unchanged query returns early, sparing a re-layout of the matn.
  if (query == highlightQuery_) return;
  highlightQuery_ = query;
  applyMatn();
}

void HadithCard::setShowSanad(std::optional<bool> showSanad) {
  showSanad_ = showSanad;
  // Reuses applySettings(); with an unchanged font size it only updates the sanad box visibility
  // and the bookmark.
  applySettings();
}

void HadithCard::setTreeButtonVisible(bool visible) { tree_->setVisible(visible); }

bool HadithCard::isSanadShown() const {
  // An explicit choice overrides the setting, but an empty sanad is never shown either way.
  return showSanad_.value_or(settings_.showSanadInResults()) && !hadith_.sanad_ar.isEmpty();
}

void HadithCard::copyHadith() {
  QGuiApplication::clipboard()->setText(hadithCopyText(hadith_));
  SnackBar::showMessage(this, QStringLiteral("تم نسخ الحديث مع مصدره"), kCopyMessageMs);
}

void HadithCard::applySettings() {
  // Compares exactly against the last applied size. The -1 start value makes the first call build
  // the texts, and later settings changes that leave the size alone skip both setContent calls.
  if (settings_.fontSize() != appliedFontSize_) {
    appliedFontSize_ = settings_.fontSize();
    const auto& c = UiTheme::colors();
    sanad_->setContent(hadith_.sanad_ar, UiTheme::font(cardSanadPixelSize(appliedFontSize_)), kSanadLineHeight,
                       c.mutedText);
    applyMatn();
  }
  sanadBox_->setVisible(isSanadShown());
  applyBookmark();
}

void HadithCard::applyMatn() {
  const auto& c = UiTheme::colors();
  // The highlight format is rebuilt on every call, so its accent tint follows the current theme.
  QTextCharFormat highlight;
  highlight.setFontWeight(QFont::Bold);
  highlight.setBackground(UiTheme::withAlpha(c.accent, 0.28));
  matn_->setContent(hadith_.matn_ar, UiTheme::font(settings_.fontSize()), kMatnLineHeight, c.text,
                    highlightFormats(buildHighlightedSpans(hadith_.matn_ar, highlightQuery_), highlight));
}

void showBookmarkState(IconButton* button, bool saved) {
  button->setGlyph(saved ? IconGlyph::bookmark : IconGlyph::bookmarkOutline);
  // An invalid colour leaves the outlined icon in the theme's text colour.
  button->setIconColor(saved ? UiTheme::colors().accent : QColor());
  const QString tip = saved ? QStringLiteral("إزالة من المحفوظات") : QStringLiteral("حفظ");
  button->setToolTip(tip);
  button->setAccessibleName(tip);
}

void HadithCard::applyBookmark() { showBookmarkState(bookmark_, settings_.isBookmarked(hadith_.id)); }

void HadithCard::applyTheme() {
  const auto& c = UiTheme::colors();
  // The tint and border keep the collection's accent in every theme, so the
  // collections stay apart; on a dark card only the text takes the primary.
  const QColor accent = collectionAccentColor(hadith_.collection_slug);
  reference_->setColors(UiTheme::withAlpha(accent, 0.10), c.dark ? c.primary : accent,
                        UiTheme::withAlpha(accent, 0.55));
  bookTitle_->setFont(UiTheme::font(kBookTitleSize));
  QPalette pal = bookTitle_->palette();
  pal.setColor(QPalette::WindowText, c.mutedText);
  bookTitle_->setPalette(pal);
  sanadBox_->setFillColor(c.raisedSurface);
  sanad_->setColor(c.mutedText);
  // Theme changes re-apply the matn for its text colour and highlight tint, but only once
  // applySettings() has built it.
  if (appliedFontSize_ >= 0) applyMatn();
  applyBookmark();
}
