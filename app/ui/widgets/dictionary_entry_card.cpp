/*
 * Builds a clickable card for one glossary entry, plus helpers for its marker colour, copy text,
 * preview and headword size. The constructor lays out a header (glossary badge, optional root
 * badge, copy button), the headword and a ReadingText definition, then applyTheme styles them.
 * Restyling runs as a chain: applyTheme sets colours and calls applyFonts, which sizes the
 * headword from the settings and calls applyDefinition, which rebuilds the highlighted preview. A
 * settings change enters the chain at applyFonts, a theme change at applyTheme, and
 * setHighlightQuery at applyDefinition.
 */
#include "ui/widgets/dictionary_entry_card.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "core/arabic_norm.h"
#include "ui/ui_theme.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/snack_bar.h"

namespace {

constexpr double kDefinitionLineHeight = 1.9;
constexpr qreal kBadgeTextSize = 13.5;
constexpr qreal kRootTextSize = 13;

}  // namespace

QColor dictionaryMarkerColor(const QString& slug) {
  // Only the exact slug "nihaya" gets the green; every other slug gets the brown.
  return slug == QLatin1String("nihaya") ? QColor(0x1B, 0x5E, 0x4A) : QColor(0x6B, 0x4C, 0x1E);
}

QString dictionaryEntryCopyText(const DictionaryEntry& entry) {
  return entry.headword_ar + QStringLiteral(" — ") + entry.dictionary_title_ar + QLatin1Char('\n') +
         entry.definition_ar;
}

QString dictionaryDefinitionPreview(const QString& definition) {
  // A 500-unit definition becomes its first 420 units plus "...", 423 in all; exactly 420 stays
  // whole.
  if (definition.size() <= DictionaryEntryCard::kPreviewLimit) return definition;
  return definition.left(DictionaryEntryCard::kPreviewLimit) + QStringLiteral("...");
}

// Font size 16 gives 18, raised to 20; 30 gives 32; 40 gives 42, capped at 36.
int cardHeadwordPixelSize(double fontSize) { return qBound(20, qRound(fontSize + 2), 36); }

// Font size 16 gives 20, raised to 22; 36 gives 40, capped at 38.
int detailHeadwordPixelSize(double fontSize) { return qBound(22, qRound(fontSize + 4), 38); }

DictionaryEntryCard::DictionaryEntryCard(const DictionaryEntry& entry, AppSettings& settings,
                                         const QString& highlightQuery, QWidget* parent)
    : Card(parent), entry_(entry), settings_(settings), highlightQuery_(highlightQuery) {
  setClickable(true);
  // The copy button is a separate child button with its own clicked connection, apart from the
  // card's tapped.
  connect(this, &Card::clicked, this, &DictionaryEntryCard::tapped);
  setAccessibleName(entry.headword_ar + QStringLiteral(" — ") + entry.dictionary_title_ar);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(16, 12, 16, 14);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setSpacing(8);
  dictionaryBadge_ = new InfoPill(entry.dictionary_title_ar, this);
  dictionaryBadge_->setTextSize(kBadgeTextSize);
  dictionaryBadge_->setBold(true);
  dictionaryBadge_->setElidable(true);
  header->addWidget(dictionaryBadge_, 0, Qt::AlignVCenter);
  header->addStretch(1);
  // root_ar is optional; without it rootBadge_ stays nullptr and the header holds only the
  // glossary badge and the copy button.
  if (entry.root_ar) {
    rootBadge_ = new InfoPill(QStringLiteral("الجذر: ") + *entry.root_ar, this);
    rootBadge_->setTextSize(kRootTextSize);
    header->addWidget(rootBadge_, 0, Qt::AlignVCenter);
  }
  copy_ = new IconButton(IconGlyph::copy, QStringLiteral("نسخ الشرح"), this);
  copy_->setGlyphSize(19);
  connect(copy_, &QAbstractButton::clicked, this, &DictionaryEntryCard::copyEntry);
  header->addWidget(copy_, 0, Qt::AlignVCenter);
  column->addLayout(header);
  column->addSpacing(8);

  headword_ = new QLabel(entry.headword_ar, this);
  // Plain text so a headword that looks like markup is shown literally.
  headword_->setTextFormat(Qt::PlainText);
  headword_->setWordWrap(true);
  column->addWidget(headword_);
  column->addSpacing(6);

  definition_ = new ReadingText(this);
  column->addWidget(definition_);

  // The card is the receiver, so this connection ends when the card is destroyed.
  connect(&settings_, &AppSettings::changed, this, &DictionaryEntryCard::applyFonts);
  UiTheme::onChanged(this, [this] { applyTheme(); });
  // This first run also sets the headword font and fills the definition through the chain; until
  // then the definition widget is empty.
  applyTheme();
}

void DictionaryEntryCard::setHighlightQuery(const QString& query) {
  // An unchanged query skips rebuilding the definition.
  if (query == highlightQuery_) return;
  highlightQuery_ = query;
  applyDefinition();
}

void DictionaryEntryCard::copyEntry() {
  QGuiApplication::clipboard()->setText(dictionaryEntryCopyText(entry_));
  SnackBar::showMessage(this, QStringLiteral("تم نسخ مادة المعجم"), kCopyMessageMs);
}

void DictionaryEntryCard::applyFonts() {
  headword_->setFont(UiTheme::font(cardHeadwordPixelSize(settings_.fontSize()), true));
  applyDefinition();
}

void DictionaryEntryCard::applyDefinition() {
  const auto& c = UiTheme::colors();
  // Spans are found in the preview, not the full definition, so their offsets match the shown
  // text; matches only in the cut-off part are not marked.
  const QString preview = dictionaryDefinitionPreview(entry_.definition_ar);
  QTextCharFormat highlight;
  highlight.setFontWeight(QFont::Bold);
  highlight.setBackground(UiTheme::withAlpha(c.accent, 0.28));
  definition_->setContent(preview, UiTheme::font(settings_.fontSize()), kDefinitionLineHeight, c.text,
                          highlightFormats(buildHighlightedSpans(preview, highlightQuery_), highlight));
}

void DictionaryEntryCard::applyTheme() {
  const auto& c = UiTheme::colors();
  const QColor marker = dictionaryMarkerColor(entry_.dictionary_slug);
  // On the dark theme the marker colours are too dark to read; the text takes
  // the primary colour while the badge keeps its marker tint.
  dictionaryBadge_->setColors(UiTheme::withAlpha(marker, 0.12), c.dark ? c.primary : marker,
                              UiTheme::withAlpha(marker, 0.35));
  QPalette pal = headword_->palette();
  pal.setColor(QPalette::WindowText, c.primary);
  headword_->setPalette(pal);
  // Running applyFonts last also rebuilds the definition, whose text and highlight colours come
  // from the theme.
  applyFonts();
}
