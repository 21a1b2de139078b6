/*
 * Builds the page for one hadith and keeps it in step with the settings and the theme. The
 * constructor lays out the top-bar actions, an optional sanad card, the matn card, a flow row for
 * the buttons that lead on from the hadith and an optional citation. It then calls applyTheme and
 * redraw once. redraw runs again on every AppSettings::changed: it re-renders the texts only when
 * the font size moved, refreshes the bookmark icon, and rebuilds the action buttons from fresh
 * database lookups.
 */
#include "ui/screens/hadith_detail_screen.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/dictionary_lookup_page.h"
#include "ui/screens/isnad_tree_screen.h"
#include "ui/screens/narrator_detail_screen.h"
#include "ui/screens/themed_label.h"
#include "ui/ui_theme.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/font_controls.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/top_bar.h"

namespace {

// Line-height factors passed to ReadingText::setContent; the matn is set a little looser than the
// sanad.
constexpr double kMatnLineHeight = 1.95;
constexpr double kSanadLineHeight = 1.85;

}  // namespace

// Nothing happens when `from` is not shown by any navigator.
void openHadithDetail(QWidget* from, OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith) {
  if (Navigator* navigator = Navigator::of(from)) {
    navigator->push(new HadithDetailScreen(database, settings, hadith));
  }
}

HadithDetailScreen::HadithDetailScreen(OrvaneDatabase& database, AppSettings& settings, const HadithRecord& hadith,
                                       QWidget* parent)
    : PageScaffold(hadith.collection_title_ar + QStringLiteral(" • ") + hadith.hadith_number, parent),
      database_(database),
      settings_(settings),
      hadith_(hadith) {
  setLayoutDirection(Qt::RightToLeft);
  topBar()->addAction(new FontControlButtons(settings_));
  copy_ = new IconButton(IconGlyph::copy, QStringLiteral("نسخ الحديث مع التخريج"));
  copy_->setObjectName(QStringLiteral("detailCopy"));
  connect(copy_, &QAbstractButton::clicked, this, &HadithDetailScreen::copyHadith);
  topBar()->addAction(copy_);
  bookmark_ = new IconButton(IconGlyph::bookmarkOutline);
  bookmark_->setObjectName(QStringLiteral("detailBookmark"));
  // The click only changes the settings; the icon follows through AppSettings::changed, redraw and
  // applyBookmark.
  connect(bookmark_, &QAbstractButton::clicked, this, [this] { settings_.toggleBookmark(hadith_.id); });
  topBar()->addAction(bookmark_);

  auto* column = new CenteredColumn();
  auto* content = column->column();
  content->setContentsMargins(20, 20, 20, 20);
  content->setSpacing(14);

  bookTitle_ = makeThemedLabel(hadith_.book_title_ar, 17, true, TextRole::primary, column->content());
  content->addWidget(bookTitle_);

  // The sanad widgets exist only for a hadith that has a sanad. Otherwise sanadBox_, sanadLabel_
  // and sanad_ stay null, and applyFonts and applyTheme check for that.
  if (!hadith_.sanad_ar.isEmpty()) {
    sanadBox_ = new Card(column->content());
    auto* box = new QVBoxLayout(sanadBox_);
    box->setContentsMargins(16, 12, 16, 12);
    box->setSpacing(4);
    sanadLabel_ = makeThemedLabel(QStringLiteral("السند:"), 14, true, TextRole::primary, sanadBox_);
    box->addWidget(sanadLabel_);
    sanad_ = new ReadingText(sanadBox_);
    sanad_->setSelectable(true);
    sanad_->setFocusPolicy(Qt::StrongFocus);
    box->addWidget(sanad_);
    content->addWidget(sanadBox_);
  }

  matnCard_ = new Card(column->content());
  auto* matnLayout = new QVBoxLayout(matnCard_);
  matnLayout->setContentsMargins(20, 20, 20, 20);
  matn_ = new ReadingText(matnCard_);
  matn_->setObjectName(QStringLiteral("detailMatn"));
  matn_->setSelectable(true);
  matn_->setFocusPolicy(Qt::StrongFocus);
  matnLayout->addWidget(matn_);
  content->addWidget(matnCard_);

  actionRow_ = new QWidget(column->content());
  actions_ = new FlowLayout(actionRow_, 10, 10);
  content->addWidget(actionRow_);

  if (hadith_.source_citation_ar) {
    citation_ = makeThemedLabel(QStringLiteral("التخريج في رياض الصالحين: ") + *hadith_.source_citation_ar, 15,
                                false, TextRole::muted, column->content());
    content->addWidget(citation_);
  }
  content->addStretch(1);
  setBody(makeScrollArea(column));

  // Connected before the first redraw, so every later change of the settings reaches the page.
  connect(&settings_, &AppSettings::changed, this, &HadithDetailScreen::redraw);
  UiTheme::onChanged(this, [this] { applyTheme(); });
  applyTheme();
  redraw();
}

// hadithCopyText builds the copied text from the record, and the confirmation stays for
// kCopyMessageMs (4000 ms).
void HadithDetailScreen::copyHadith() {
  QGuiApplication::clipboard()->setText(hadithCopyText(hadith_));
  showSnackBar(QStringLiteral("تم نسخ الحديث مع مصدره"), kCopyMessageMs);
}

void HadithDetailScreen::redraw() {
  // appliedFontSize_ starts at -1, so the first call always sets both texts. After that, a change
  // that leaves the size alone, such as a bookmark toggle, skips the costly relayout of the text.
  if (settings_.fontSize() != appliedFontSize_) applyFonts();
  applyBookmark();
  refreshActions();
}

void HadithDetailScreen::refreshActions() {
  // Looked up on every redraw; a failed lookup keeps the buttons already shown.
  std::optional<NarratorRecord> companion;
  std::optional<HadithRecord> linked;
  bool ownTree = false;
  try {
    // All three lookups run before any old button is removed, so a throw from any of them returns
    // with the row untouched.
    if (hadith_.primary_companion_id) companion = database_.getNarratorById(*hadith_.primary_companion_id);
    if (hadith_.linked_sahih_hadith_id) linked = database_.getHadithById(*hadith_.linked_sahih_hadith_id);
    // Riyad as-Salihin's own trees are never shown; only its links lead to one.
    if (hadith_.collection_id != 3) ownTree = database_.hasIsnadTree(hadith_.id);
  } catch (const std::exception&) {
    showDatabaseReadFailure(this);
    return;
  }

  while (QLayoutItem* item = actions_->takeAt(0)) {
    // Hidden at once because deleteLater only destroys the widget later, and until then it would
    // still be drawn in the row.
    item->widget()->hide();
    item->widget()->deleteLater();  // a button's own click may be running this
    delete item;
  }
  // One tree button serves both cases. With a linked hadith its label names the linked collection,
  // and openIsnadTree still gets this hadith, because the tree page itself resolves which tree to
  // load.
  if (ownTree || linked) {
    auto* tree = new FilledButton(linked ? QStringLiteral("عرض السند الكامل في ") + linked->collection_title_ar
                                         : QStringLiteral("عرض شجرة السند"),
                                  actionRow_);
    tree->setObjectName(QStringLiteral("detailTree"));
    tree->setGlyph(IconGlyph::treeDiagram);
    connect(tree, &QAbstractButton::clicked, this, [this] { openIsnadTree(this, database_, settings_, hadith_); });
    actions_->addWidget(tree);
  }
  if (companion) {
    auto* open = new OutlinedButton(QStringLiteral("الصحابي: ") + companion->display_name_ar, actionRow_);
    open->setObjectName(QStringLiteral("detailCompanion"));
    open->setGlyph(IconGlyph::person);
    // The record is copied into the lambda, so the button keeps its target even though `companion`
    // goes out of scope.
    const NarratorRecord target = *companion;
    connect(open, &QAbstractButton::clicked, this, [this, target] { openNarrator(this, database_, settings_, target); });
    actions_->addWidget(open);
  }
  if (linked) {
    auto* open = new OutlinedButton(QStringLiteral("فتح الأصل في ") + linked->collection_title_ar +
                                        QStringLiteral(" #") + linked->hadith_number,
                                    actionRow_);
    open->setObjectName(QStringLiteral("detailOpenLinked"));
    open->setGlyph(IconGlyph::bookOpenOutline);
    const HadithRecord target = *linked;
    connect(open, &QAbstractButton::clicked, this,
            [this, target] { openHadithDetail(this, database_, settings_, target); });
    actions_->addWidget(open);
  }
  // The dictionary button is added on every successful refresh, whatever the lookups found.
  auto* dictionary = new OutlinedButton(QStringLiteral("البحث في المعجم"), actionRow_);
  dictionary->setObjectName(QStringLiteral("detailDictionary"));
  dictionary->setGlyph(IconGlyph::dictionary);
  connect(dictionary, &QAbstractButton::clicked, this,
          [this] { openDictionaryLookup(this, database_, settings_); });
  actions_->addWidget(dictionary);
  actionRow_->setVisible(actions_->count() > 0);
}

// The sanad uses the smaller pixel size that detailSanadPixelSize derives from the setting, in the
// muted colour; the matn uses the setting itself in the text colour.
void HadithDetailScreen::applyFonts() {
  appliedFontSize_ = settings_.fontSize();
  const auto& c = UiTheme::colors();
  if (sanad_) {
    sanad_->setContent(hadith_.sanad_ar, UiTheme::font(detailSanadPixelSize(appliedFontSize_)), kSanadLineHeight,
                       c.mutedText);
  }
  matn_->setContent(hadith_.matn_ar, UiTheme::font(appliedFontSize_), kMatnLineHeight, c.text);
}

void HadithDetailScreen::applyBookmark() { showBookmarkState(bookmark_, settings_.isBookmarked(hadith_.id)); }

// Only the colours are swapped here; the text content is not laid out again. The bookmark state is
// shown again as well, so its icon is redrawn for the new theme.
void HadithDetailScreen::applyTheme() {
  const auto& c = UiTheme::colors();
  if (sanadBox_) {
    sanadBox_->setFillColor(c.raisedSurface);
    sanad_->setColor(c.mutedText);
  }
  matn_->setColor(c.text);
  applyBookmark();
}
