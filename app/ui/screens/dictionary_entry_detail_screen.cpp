/*
 * Builds a page for one glossary entry: the glossary title, a centred flow with the headword and
 * its root and letter pills, and the definition as selectable text in a card, with font controls
 * and a copy button in the top bar. Fonts depend on AppSettings::fontSize and the theme, so
 * applyFonts runs once at the end of construction and again on every settings change and theme
 * change. copyEntry puts dictionaryEntryFullCopyText on the clipboard and confirms with a
 * snackbar.
 */
#include "ui/screens/dictionary_entry_detail_screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "ui/screens/themed_label.h"
#include "ui/ui_theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/dictionary_entry_card.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/font_controls.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/top_bar.h"

namespace {
// Line-height multiplier for the definition text.
constexpr double kDefinitionLineHeight = 1.95;
}  // namespace

// For headword H, glossary title T and definition D the result is "H (T)" followed by a line feed
// and D.
QString dictionaryEntryFullCopyText(const DictionaryEntry& entry) {
  return entry.headword_ar + QStringLiteral(" (") + entry.dictionary_title_ar + QStringLiteral(")\n") +
         entry.definition_ar;
}

DictionaryEntryDetailScreen::DictionaryEntryDetailScreen(const DictionaryEntry& entry, AppSettings& settings,
                                                         QWidget* parent)
    : PageScaffold(entry.headword_ar, parent), entry_(entry), settings_(settings) {
  setLayoutDirection(Qt::RightToLeft);
  topBar()->addAction(new FontControlButtons(settings_));
  copy_ = new IconButton(IconGlyph::copy, QStringLiteral("نسخ المادة كاملة"));
  copy_->setObjectName(QStringLiteral("entryCopy"));
  connect(copy_, &QAbstractButton::clicked, this, &DictionaryEntryDetailScreen::copyEntry);
  topBar()->addAction(copy_);

  auto* column = new CenteredColumn();
  auto* content = column->column();
  content->setContentsMargins(20, 20, 20, 20);
  content->setSpacing(0);
  content->addWidget(makeThemedLabel(entry_.dictionary_title_ar, 16, true, TextRole::primary, column->content()));
  content->addSpacing(8);

  auto* facts = new QWidget(column->content());
  auto* flow = new FlowLayout(facts, 10, 6);
  flow->setCentredLines(true);  // the chips sit on the middle of the headword at every size
  // Its size is set before anything lays it out: the style sheet keeps the
  // font a label had when first polished and gives it back when the page is
  // put on the navigator, so a size set after that would be lost.
  headword_ = new QLabel(entry_.headword_ar, facts);
  headword_->setTextFormat(Qt::PlainText);
  applyHeadwordFont();
  flow->addWidget(headword_);
  // The root pill exists only when the entry has a root; otherwise root_ stays null.
  if (entry_.root_ar) {
    root_ = new InfoPill(QStringLiteral("الجذر: ") + *entry_.root_ar, facts);
    flow->addWidget(root_);
  }
  letter_ = new InfoPill(QStringLiteral("حرف: ") + entry_.letter_ar, facts);
  flow->addWidget(letter_);
  content->addWidget(facts);
  content->addSpacing(14);

  auto* card = new Card(column->content());
  auto* cardLayout = new QVBoxLayout(card);
  cardLayout->setContentsMargins(20, 18, 20, 18);
  // Its content is filled by applyFonts at the end of the constructor, not here.
  definition_ = new ReadingText(card);
  definition_->setObjectName(QStringLiteral("entryDefinition"));
  definition_->setSelectable(true);
  definition_->setFocusPolicy(Qt::StrongFocus);
  cardLayout->addWidget(definition_);
  content->addWidget(card);
  content->addStretch(1);
  setBody(makeScrollArea(column));

  // Both triggers call applyFonts, so a font-size change restyles the headword as well as the
  // definition.
  connect(&settings_, &AppSettings::changed, this, &DictionaryEntryDetailScreen::applyFonts);
  UiTheme::onChanged(this, [this] { applyFonts(); });
  applyFonts();
}

void DictionaryEntryDetailScreen::copyEntry() {
  QGuiApplication::clipboard()->setText(dictionaryEntryFullCopyText(entry_));
  showSnackBar(QStringLiteral("تم نسخ الشرح الكامل"), kCopyMessageMs);
}

void DictionaryEntryDetailScreen::applyHeadwordFont() {
  // The headword size is derived from the user's font size through detailHeadwordPixelSize and
  // drawn bold.
  headword_->setFont(UiTheme::font(detailHeadwordPixelSize(settings_.fontSize()), true));
  // The colour is set on the palette directly, and applyFonts repeats this on theme changes.
  QPalette pal = headword_->palette();
  pal.setColor(QPalette::WindowText, UiTheme::colors().text);
  headword_->setPalette(pal);
}

void DictionaryEntryDetailScreen::applyFonts() {
  applyHeadwordFont();
  definition_->setContent(entry_.definition_ar, UiTheme::font(settings_.fontSize()), kDefinitionLineHeight,
                          UiTheme::colors().text);
}
