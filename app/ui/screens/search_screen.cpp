/*
 * Searches hadith text as the user types, with a collection filter, a switch for showing the sanad
 * and a summary of count and timing. Edits restart a debounce timer. Enter, the clear button,
 * example chips, filter chips and searchFor call _runSearch directly. _runSearch replaces _results
 * and _elapsedMs only on success and then calls redraw. redraw picks the intro, the no-results
 * label or the card list, and either rebuilds the list or only re-highlights the live cards,
 * depending on resultsReplaced_.
 */
#include "ui/screens/search_screen.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/isnad_tree_screen.h"
#include "ui/screens/themed_label.h"
#include "ui/ui_theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/reading_text.h"
#include "ui/widgets/search_as_you_type.h"
#include "ui/widgets/text_field.h"

namespace {

struct CollectionChoice {
  const char16_t* label;
  std::optional<qint64> id;
};

// Index i here is chip i in collectionChips_, which redraw relies on. The std::nullopt entry is
// checked when no filter is set.
const CollectionChoice kCollectionChoices[] = {
    {u"الكل", std::nullopt},
    {u"صحيح البخاري", 1},
    {u"صحيح مسلم", 2},
    {u"رياض الصالحين", 3},
};

const char16_t* const kExamples[] = {
    u"إنما الأعمال بالنيات", u"لا يؤمن أحدكم", u"المسلم من سلم", u"الحياء من الإيمان", u"من حسن إسلام المرء",
};

const char16_t kIntroText[] =
    u"اكتب بضع كلمات من الحديث كما تنطقها بدون تشكيل، وسيبحث التطبيق في صحيح البخاري وصحيح مسلم "
    u"ورياض الصالحين معاً في أجزاء من الثانية.";

constexpr int kFieldTextSize = 18;
constexpr qreal kSummaryTextSize = 13.5;
constexpr int kNoResultsTextSize = 17;

}  // namespace

SearchScreen::SearchScreen(OrvaneDatabase& database, AppSettings& settings, QWidget* parent)
    : QWidget(parent), database_(database), settings_(settings) {
  setLayoutDirection(Qt::RightToLeft);
  // Each edit restarts the timer, so only the text of the last edit, once kDebounceMs has passed
  // without another, is searched.
  _debounce = makeDebounceTimer(kDebounceMs, this);
  connect(_debounce, &QTimer::timeout, this, [this] { _runSearch(debouncedText_); });

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* top = makeSearchHeader();
  field_ = new TextField();
  field_->setObjectName(QStringLiteral("searchField"));
  field_->setLeadingGlyph(IconGlyph::search);
  field_->setPlaceholderText(QStringLiteral("ابحث في البخاري ومسلم ورياض الصالحين (بدون تشكيل)..."));
  field_->setTextPixelSize(kFieldTextSize);
  field_->setClearable(true);
  // textEdited fires only for user edits, so setText in searchFor and _selectExample never starts
  // a delayed search.
  connect(field_, &TextField::textEdited, this, &SearchScreen::_onQueryChanged);
  connect(field_, &TextField::returnPressed, this, [this] { _runSearch(field_->text()); });
  // Searching an empty string clears the results and brings back the intro.
  connect(field_, &TextField::cleared, this, [this] { _runSearch(QString()); });
  top->column()->addWidget(field_);
  setFocusProxy(field_);  // focusing the section puts the caret in the field
  top->column()->addWidget(buildFilterRow());
  summary_ = makeThemedLabel(QString(), kSummaryTextSize, false, TextRole::muted);
  summary_->setObjectName(QStringLiteral("searchSummary"));
  top->column()->addWidget(summary_);
  page->addWidget(top);

  body_ = new QStackedWidget();
  intro_ = buildIntroduction();
  body_->addWidget(intro_);
  // Cards receive highlight_ when they are built, so redraw sets highlight_ before setHadiths.
  results_ = new HadithCardList([this](const HadithRecord& hadith) {
    auto* card = new HadithCard(hadith, settings_, highlight_);
    connect(card, &HadithCard::tapped, this, [this, hadith] { openHadithDetail(this, database_, settings_, hadith); });
    offerIsnadTree(card, database_, settings_);
    return card;
  });
  results_->setObjectName(QStringLiteral("searchResults"));
  body_->addWidget(results_);
  page->addWidget(body_, 1);

  // A settings change (such as the sanad switch) redraws without searching: resultsReplaced_ is
  // false, so the cards stay and are only re-highlighted.
  connect(&settings_, &AppSettings::changed, this, &SearchScreen::redraw);
  UiTheme::onChanged(this, [this] { applyTheme(); });
  applyTheme();
  redraw();
}

QWidget* SearchScreen::buildFilterRow() {
  auto* row = new QWidget();
  auto* chips = new QHBoxLayout(row);
  chips->setContentsMargins(0, 2, 0, 2);
  chips->setSpacing(8);
  for (const CollectionChoice& choice : kCollectionChoices) {
    auto* chip = new ChoiceChip(QString::fromUtf16(choice.label), row);
    chip->setStaysSelectedOnClick(true);
    const std::optional<qint64> id = choice.id;
    connect(chip, &QAbstractButton::clicked, this, [this, id] { selectCollection(id); });
    chips->addWidget(chip);
    collectionChips_.append(chip);
  }
  sanadChip_ = new ChoiceChip(QStringLiteral("إظهار السند"), row);
  sanadChip_->setObjectName(QStringLiteral("sanadChip"));
  connect(sanadChip_, &QAbstractButton::clicked, this,
          [this](bool checked) { settings_.setShowSanadInResults(checked); });
  chips->addWidget(sanadChip_);
  chips->addStretch(1);
  return makeSidewaysScroller(row);
}

QWidget* SearchScreen::buildIntroduction() {
  auto* column = new CenteredColumn();
  auto* card = new Card();
  card->setObjectName(QStringLiteral("searchIntroduction"));
  auto* content = new QVBoxLayout(card);
  content->setContentsMargins(20, 18, 20, 20);
  content->setSpacing(12);
  content->addWidget(makeThemedLabel(QStringLiteral("بحث فوري في دواوين السنة"), 22, true, TextRole::text, card));
  introText_ = new ReadingText(card);
  content->addWidget(introText_);
  content->addWidget(makeThemedLabel(QStringLiteral("أمثلة سريعة للتجربة:"), 15, true, TextRole::text, card));
  auto* examples = new QWidget(card);
  auto* flow = new FlowLayout(examples, 8, 8);
  for (const char16_t* example : kExamples) {
    const QString query = QString::fromUtf16(example);
    auto* chip = new ActionChip(query, examples);
    chip->setGlyph(IconGlyph::search);
    connect(chip, &QAbstractButton::clicked, this, [this, query] { _selectExample(query); });
    flow->addWidget(chip);
    exampleChips_.append(chip);
  }
  content->addWidget(examples);
  column->column()->addWidget(card);
  column->column()->addStretch(1);
  return makeScrollArea(column);
}

void SearchScreen::applyTheme() {
  introText_->setContent(QString::fromUtf16(kIntroText), UiTheme::font(16), 1.7,
                         UiTheme::withAlpha(UiTheme::colors().text, 0.78));
}

void SearchScreen::searchFor(const QString& text) {
  field_->setText(text);
  _runSearch(text);
}

void SearchScreen::_onQueryChanged(const QString& text) {
  debouncedText_ = text;
  _debounce->start();  // restarting drops the pending search
}

void SearchScreen::_runSearch(const QString& text) {
  // Text of only spaces counts as empty, and the trimmed text is what the database receives.
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    _results.clear();
    _elapsedMs = 0;
  } else {
    // A failing database leaves the previous results and timing as they were.
    try {
      QElapsedTimer stopwatch;
      stopwatch.start();
      QList<HadithRecord> found = database_.searchHadiths(trimmed, _collectionId);
      // Only the database call is timed.
      _elapsedMs = stopwatch.elapsed();
      _results = std::move(found);
    } catch (const std::exception&) {
      showDatabaseReadFailure(this);
      return;
    }
  }
  // Tells redraw to rebuild the card list; redraws for any other cause only update the highlight.
  resultsReplaced_ = true;
  redraw();
}

void SearchScreen::_selectExample(const QString& text) {
  field_->setText(text);  // not an edit: no delayed search starts
  field_->lineEdit()->setCursorPosition(int(text.size()));
  _runSearch(text);
}

void SearchScreen::selectCollection(std::optional<qint64> collectionId) {
  // The filter and its chips change even if the search that follows fails.
  _collectionId = collectionId;
  redraw();
  _runSearch(field_->text());
}

// Built on the first search that finds nothing: a stacked page is measured
// even while hidden, and this one would shape its text at every start.
QLabel* SearchScreen::noResultsLabel_() {
  // Built once; later calls return the same label, already in body_.
  if (!noResults_) {
    noResults_ = makeThemedLabel(QStringLiteral("لم يُعثر على أحاديث مطابقة. جرّب كلمات أقل أو أزل التصفية."),
                                 kNoResultsTextSize, false, TextRole::muted);
    noResults_->setObjectName(QStringLiteral("searchNoResults"));
    noResults_->setAlignment(Qt::AlignCenter);
    noResults_->setMargin(24);
    body_->addWidget(noResults_);
  }
  return noResults_;
}

void SearchScreen::redraw() {
  for (int i = 0; i < collectionChips_.size(); ++i) {
    // Comparing the std::optional values means the all-collections chip is checked only when
    // _collectionId is empty.
    collectionChips_[i]->setChecked(kCollectionChoices[i].id == _collectionId);
  }
  sanadChip_->setChecked(settings_.showSanadInResults());

  const QString query = field_->text();
  const bool hasQuery = !query.trimmed().isEmpty();
  summary_->setVisible(hasQuery);
  // The count is followed by "+" only when it equals kResultLimit: 60 results read "60+", 12 read
  // "12". The text is set even while the label is hidden.
  summary_->setText(QStringLiteral("النتائج: %1%2 (في %3 مللي ثانية)")
                        .arg(_results.size())
                        .arg(_results.size() == kResultLimit ? QStringLiteral("+") : QString())
                        .arg(_elapsedMs));

  if (!hasQuery) {
    body_->setCurrentWidget(intro_);
  } else if (_results.isEmpty()) {
    body_->setCurrentWidget(noResultsLabel_());
  } else {
    body_->setCurrentWidget(results_);  // first, so the list builds for its real height
  }
  // The highlight follows the field's current text, even when the shown results came from an
  // earlier search.
  highlight_ = query;
  if (resultsReplaced_) {
    resultsReplaced_ = false;
    results_->setHadiths(_results);
  } else {
    results_->forEachLiveCard([&](HadithCard* card) { card->setHighlightQuery(query); });
  }
}
