/*
 * Lets the reader search the glossaries and browse them letter by letter. Typing stores the text
 * and restarts a debounce timer whose timeout calls _runSearch; Return searches at once; clearing
 * stops the timer and searches for nothing. _loadLetter pages entries for one letter, and a
 * dictionary chip changes _selectedDictionaryId and reruns whatever was showing. Each path ends in
 * showEntries, which sends entry ids to the virtual list, manages the load-more footer and calls
 * redraw. redraw syncs the chips and the summary, and mode() picks the home, list or not-found
 * page. Database reads happen before any state is changed, so a failed read leaves the screen as
 * it was.
 */
#include "ui/screens/dictionary_screen.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/dictionary_entry_detail_screen.h"
#include "ui/screens/themed_label.h"
#include "ui/ui_theme.h"
#include "ui/widgets/wrapping_label.h"
#include "ui/widgets/button.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/dictionary_entry_card.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/search_as_you_type.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/virtual_card_list.h"

namespace {

constexpr int kFieldTextSize = 18;
constexpr qreal kSummaryTextSize = 13.5;
constexpr int kNotFoundTextSize = 17;
constexpr int kLetterChipTextSize = 16;

// A word-wrapping label in the theme's text colour at an opacity of its own.
QLabel* makeFadedLabel(const QString& text, qreal pixelSize, qreal opacity, QWidget* parent) {
  // The apply lambda runs now and again on each theme change, so the font and faded colour follow
  // the theme.
  auto* label = new WrappingLabel(text, parent);
  const auto apply = [label, pixelSize, opacity] {
    label->setFont(UiTheme::font(pixelSize));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, UiTheme::withAlpha(UiTheme::colors().text, opacity));
    label->setPalette(pal);
  };
  apply();
  UiTheme::onChanged(label, apply);
  return label;
}

// One glossary on the alphabet home: title with its entry count, author and
// year of death, description. Not clickable.
// "ابن الجوزي (ت 597 هـ)": the author, with the year of death when known.
QString authorLine(const DictionaryInfo& dictionary) {
  QString author = dictionary.author_ar;
  // The year suffix is added only when the death year is known; otherwise the author's name stands
  // alone.
  if (dictionary.author_death_hijri) {
    author += QStringLiteral(" (ت ") + QString::number(*dictionary.author_death_hijri) + QStringLiteral(" هـ)");
  }
  return author;
}

Card* buildDictionaryCard(const DictionaryInfo& dictionary) {
  auto* card = new Card();
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(18, 14, 18, 16);
  column->setSpacing(6);
  auto* header = new QHBoxLayout();
  header->setSpacing(10);
  // The title takes the spare width (stretch 1); the count pill keeps its own size and sits at the
  // top.
  header->addWidget(makeThemedLabel(dictionary.title_ar, 19, true, TextRole::text, card), 1);
  auto* count = new InfoPill(QString::number(dictionary.entry_count) + QStringLiteral(" مادة"), card);
  count->setTextSize(13);
  count->setBold(true);
  // The pill is drawn on the primary colour at 12% opacity with primary text, and tinted again on
  // theme changes.
  const auto tint = [count] {
    const QColor primary = UiTheme::colors().primary;
    count->setColors(UiTheme::withAlpha(primary, 0.12), primary);
  };
  tint();
  UiTheme::onChanged(count, tint);
  header->addWidget(count, 0, Qt::AlignTop);
  column->addLayout(header);
  column->addWidget(makeThemedLabel(authorLine(dictionary), 14.5, false, TextRole::primary, card));
  column->addWidget(makeFadedLabel(dictionary.description_ar, 14.5, 0.78, card));
  return card;
}

// Keeps the entries' order, so list row i has the id of _entries[i].
QList<qint64> entryIds(const QList<DictionaryEntry>& entries) {
  QList<qint64> ids;
  ids.reserve(entries.size());
  for (const DictionaryEntry& entry : entries) ids.append(entry.id);
  return ids;
}

}  // namespace

DictionaryScreen::DictionaryScreen(OrvaneDatabase& database, AppSettings& settings, const QString& initialQuery,
                                   QWidget* parent)
    : QWidget(parent), database_(database), settings_(settings) {
  setLayoutDirection(Qt::RightToLeft);
  _debounce = makeDebounceTimer(kDebounceMs, this);
  // The timeout searches debouncedText_, the text of the last edit, which _onQueryChanged stores.
  connect(_debounce, &QTimer::timeout, this, [this] { _runSearch(debouncedText_); });

  // Read before any widget exists: a damaged database fails the construction.
  _dictionaries = database_.getDictionaries();
  _letters = database_.getDictionaryLetters(_selectedDictionaryId);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* top = makeSearchHeader();
  field_ = new TextField();
  field_->setObjectName(QStringLiteral("dictionaryField"));
  field_->setLeadingGlyph(IconGlyph::search);
  field_->setPlaceholderText(QStringLiteral("ابحث عن كلمة أو جذر في المعجم (بدون تشكيل)..."));
  field_->setTextPixelSize(kFieldTextSize);
  field_->setClearable(true);
  connect(field_, &TextField::textEdited, this, &DictionaryScreen::_onQueryChanged);
  // Return searches the field's current text immediately, with no debounce.
  connect(field_, &TextField::returnPressed, this, [this] { _runSearch(field_->text()); });
  connect(field_, &TextField::cleared, this, [this] {
    _debounce->stop();  // the text typed before clearing must not be searched afterwards
    _runSearch(QString());
  });
  top->column()->addWidget(field_);
  setFocusProxy(field_);
  top->column()->addWidget(buildFilterRow());
  // Its text and visibility are set by redraw.
  summary_ = makeThemedLabel(QString(), kSummaryTextSize, false, TextRole::muted);
  summary_->setObjectName(QStringLiteral("dictionarySummary"));
  top->column()->addWidget(summary_);
  page->addWidget(top);

  // Three pages are stacked here: the alphabet home, the entry list and the not-found message;
  // showCurrentBody chooses one.
  body_ = new QStackedWidget();
  home_ = buildAlphabetHome();
  body_->addWidget(home_);
  list_ = new VirtualCardList([this](int index) {
    // The entry is copied, so the tap handler keeps its entry after _entries is replaced.
    const DictionaryEntry entry = _entries.at(index);
    auto* card = new DictionaryEntryCard(entry, settings_, field_->text());
    connect(card, &DictionaryEntryCard::tapped, this, [this, entry] { openEntry(entry); });
    return card;
  });
  // A card's preview is cut at a fixed length, so short definitions make short cards.
  list_->setRowWeight([this](int index) { return double(qMin(_entries.at(index).definition_ar.size(), 420)); });
  list_->setObjectName(QStringLiteral("dictionaryEntries"));
  body_->addWidget(list_);
  notFound_ = makeThemedLabel(
      QStringLiteral("لم يُعثر على مادة مطابقة في المعجم. جرّب الجذر الثلاثي للكلمة (مثل: خشع، يمم، نوي)."),
      kNotFoundTextSize, false, TextRole::muted);
  notFound_->setObjectName(QStringLiteral("dictionaryNotFound"));
  notFound_->setAlignment(Qt::AlignCenter);
  notFound_->setMargin(24);
  body_->addWidget(notFound_);
  page->addWidget(body_, 1);

  // redraw runs before any search so the chips, summary and home page start in a consistent state.
  redraw();
  // A query that is only whitespace leaves the screen on the home page.
  const QString initial = initialQuery.trimmed();
  if (!initial.isEmpty()) {
    field_->setText(initial);
    _runSearch(initial);
  }
}

QWidget* DictionaryScreen::buildFilterRow() {
  auto* row = new QWidget();
  auto* chips = new QHBoxLayout(row);
  chips->setContentsMargins(0, 2, 0, 2);
  chips->setSpacing(8);
  // Chips are appended with "all" first and then in _dictionaries order; redraw relies on this to
  // pair chip i (i > 0) with _dictionaries[i - 1].
  auto addChoice = [&](const QString& label, const QString& toolTip, std::optional<qint64> id) {
    auto* chip = new ChoiceChip(label, row);
    chip->setToolTip(toolTip);
    chip->setStaysSelectedOnClick(true);
    connect(chip, &QAbstractButton::clicked, this, [this, id] { _selectDictionaryFilter(id); });
    chips->addWidget(chip);
    dictionaryChips_.append(chip);
  };
  addChoice(QStringLiteral("الكل"), QString(), std::nullopt);
  // Each chip names its glossary by its own title: several glossaries of rare
  // words sit side by side, so no slug may lend a chip another book's name.
  for (const DictionaryInfo& dictionary : _dictionaries) {
    addChoice(dictionary.title_ar, authorLine(dictionary), dictionary.id);
  }
  // This chip stays hidden by redraw unless a letter is open; clicking it calls closeLetter.
  letterChip_ = new ActionChip(QString(), row);
  letterChip_->setObjectName(QStringLiteral("openLetterChip"));
  letterChip_->setGlyph(IconGlyph::close);
  letterChip_->setToolTip(QStringLiteral("إغلاق الحرف"));
  connect(letterChip_, &QAbstractButton::clicked, this, &DictionaryScreen::closeLetter);
  chips->addWidget(letterChip_);
  chips->addStretch(1);
  return makeSidewaysScroller(row);
}

QWidget* DictionaryScreen::buildAlphabetHome() {
  auto* column = new CenteredColumn();
  column->setObjectName(QStringLiteral("dictionaryHome"));
  auto* content = column->column();
  content->setSpacing(12);
  for (const DictionaryInfo& dictionary : _dictionaries) content->addWidget(buildDictionaryCard(dictionary));
  content->addSpacing(4);
  content->addWidget(makeThemedLabel(QStringLiteral("فهرس حروف الهجاء (اضغط لتصفح المواد):"), 17, true,
                                     TextRole::text, column->content()));
  letterBox_ = new QWidget(column->content());
  letterFlow_ = new FlowLayout(letterBox_, 8, 8);
  content->addWidget(letterBox_);
  content->addStretch(1);
  // The letter chips are built from the _letters already read in the constructor.
  rebuildLetterChips();
  return makeScrollArea(column);
}

void DictionaryScreen::rebuildLetterChips() {
  for (ActionChip* chip : letterChips_) {
    letterFlow_->removeWidget(chip);
    // Hiding and removing it from the layout makes it vanish at once, even though the deletion
    // itself waits.
    chip->hide();
    chip->deleteLater();  // its own click may be what changed the letters
  }
  letterChips_.clear();
  for (const DictionaryLetterCount& letter : _letters) {
    auto* chip =
        new ActionChip(letter.letter + QStringLiteral(" (") + QString::number(letter.count) + QStringLiteral(")"),
                       letterBox_);
    chip->setLabelStyle(kLetterChipTextSize, true);
    const QString text = letter.letter;
    // Each chip starts its letter afresh: reset is true, so earlier pages are dropped.
    connect(chip, &QAbstractButton::clicked, this, [this, text] { _loadLetter(text, true); });
    letterFlow_->addWidget(chip);
    letterChips_.append(chip);
  }
}

void DictionaryScreen::searchFor(const QString& text) {
  field_->setText(text);
  _runSearch(text);
}

void DictionaryScreen::openLetter(const QString& letter) { _loadLetter(letter, true); }

// Home needs both an empty field and no open letter; otherwise an empty _entries means nothing was
// found. For example, with a letter open and a newly typed query whose search hasn't run yet,
// showsSearchResults is false, so the mode is letter.
DictionaryScreen::Mode DictionaryScreen::mode() const {
  const bool hasQuery = !field_->text().trimmed().isEmpty();
  if (!hasQuery && !_selectedLetter) return Mode::home;
  if (_entries.isEmpty()) return Mode::nothingFound;
  return showsSearchResults() ? Mode::search : Mode::letter;
}

bool DictionaryScreen::showsSearchResults() const {
  // A search that ran closed the open letter; while one is still pending, the
  // open letter's entries are what the list holds.
  return !field_->text().trimmed().isEmpty() && !_selectedLetter;
}

// The footer holds the load-more button when more pages exist, and is null otherwise.
QWidget* DictionaryScreen::loadMoreButton() const { return list_->footer(); }

QList<DictionaryEntryCard*> DictionaryScreen::entryCards() const {
  QList<DictionaryEntryCard*> cards;
  for (QWidget* card : list_->liveCards()) cards.append(static_cast<DictionaryEntryCard*>(card));
  return cards;
}

// Can throw on a failed read; the caller catches the exception and restores the filter.
void DictionaryScreen::_refreshLetters() { _letters = database_.getDictionaryLetters(_selectedDictionaryId); }

void DictionaryScreen::_loadLetter(const QString& letter, bool reset) {
  // The page is read before anything changes, so a failed read leaves the
  // letter, its loaded pages and the list exactly as they were.
  QList<DictionaryEntry> page;
  try {
    // The offset is the number of entries already loaded when appending, or 0 on reset. For
    // example, after two full pages the next offset is 2 × kPageSize.
    page = database_.getDictionaryEntriesByLetter(letter, _selectedDictionaryId, reset ? 0 : _entries.size());
  } catch (const std::exception&) {
    showDatabaseReadFailure(this);
    return;
  }
  if (reset) _entries.clear();
  _selectedLetter = letter;
  _entries.append(page);
  // More pages are assumed only when this page came back full. If the last page is exactly full,
  // the button stays until the next load returns an empty page and hides it.
  _hasMore = page.size() == kPageSize;
  showEntries(reset);
}

void DictionaryScreen::_onQueryChanged(const QString& text) {
  debouncedText_ = text;
  _debounce->start();  // restarting drops the pending search
  redraw();            // the summary already speaks of a search
}

void DictionaryScreen::_runSearch(const QString& text) {
  const QString trimmed = text.trimmed();
  // An empty query drops the results and reloads the open letter if there is one; otherwise it
  // goes back to the home page.
  if (trimmed.isEmpty()) {
    _entries.clear();
    _hasMore = false;
    _searchMillis = 0;
    if (_selectedLetter) return _loadLetter(*_selectedLetter, true);
    return showEntries(true);
  }
  QList<DictionaryEntry> found;
  QElapsedTimer stopwatch;
  try {
    // The stopwatch measures only the database call, and the result is shown in the summary.
    stopwatch.start();
    found = database_.searchDictionary(trimmed, _selectedDictionaryId);
  } catch (const std::exception&) {
    showDatabaseReadFailure(this);
    return;
  }
  _searchMillis = stopwatch.elapsed();
  // A successful search closes any open letter, so mode() reports search.
  _selectedLetter.reset();
  _entries = std::move(found);
  // Search results arrive in one piece, so they never get a load-more button.
  _hasMore = false;
  showEntries(true);
}

void DictionaryScreen::_selectDictionaryFilter(std::optional<qint64> dictionaryId) {
  // Kept to restore the filter if reading the letters for the new glossary fails.
  const std::optional<qint64> previous = _selectedDictionaryId;
  _selectedDictionaryId = dictionaryId;
  try {
    _refreshLetters();
  } catch (const std::exception&) {
    _selectedDictionaryId = previous;
    showDatabaseReadFailure(this);
    return redraw();
  }
  // After the rebuild, a query in the field takes precedence over an open letter; running the
  // search also closes that letter.
  rebuildLetterChips();
  redraw();
  if (!field_->text().trimmed().isEmpty()) {
    _runSearch(field_->text());
  } else if (_selectedLetter) {
    _loadLetter(*_selectedLetter, true);
  }
}

void DictionaryScreen::closeLetter() {
  _selectedLetter.reset();
  _entries.clear();
  _hasMore = false;
  showEntries(true);
  field_->setFocus();  // the chip that had the focus is gone
}

void DictionaryScreen::openEntry(const DictionaryEntry& entry) {
  // The detail screen keeps its own copy of the entry, and settings_ is shared so font changes
  // apply there too.
  if (Navigator* navigator = Navigator::of(this)) navigator->push(new DictionaryEntryDetailScreen(entry, settings_));
}

void DictionaryScreen::showEntries(bool replaced) {
  // The list learns of the new entries before anything can make it lay out
  // (showing it, a new footer): its cards and row heights read _entries.
  if (replaced) {
    // reset replaces every row; grow adds only the entries past the list's current count. For
    // example, with 40 rows listed and 80 entries, it adds the last 40 ids.
    list_->reset(entryIds(_entries));
    list_->setFooter(nullptr);  // a new list starts without the old one's button
  } else {
    list_->grow(entryIds(_entries.mid(list_->count())));
  }
  showCurrentBody();
  // A footer is created only when missing, so loading more pages keeps the same button.
  if (_hasMore && !list_->footer()) {
    auto* footer = new QWidget();
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 4, 0, 8);
    auto* more = new OutlinedButton(QStringLiteral("تحميل المزيد"), footer);
    more->setObjectName(QStringLiteral("dictionaryLoadMore"));
    connect(more, &QAbstractButton::clicked, this, [this] {
      // The button loads more only while a letter is open, and always appends.
      if (_selectedLetter) _loadLetter(*_selectedLetter, false);
    });
    row->addStretch(1);
    row->addWidget(more);
    row->addStretch(1);
    list_->setFooter(footer);
  } else if (!_hasMore) {
    list_->setFooter(nullptr);
  }
  redraw();
}

void DictionaryScreen::showCurrentBody() {
  switch (mode()) {
    case Mode::home: body_->setCurrentWidget(home_); break;
    case Mode::nothingFound: body_->setCurrentWidget(notFound_); break;
    case Mode::letter:
    case Mode::search: body_->setCurrentWidget(list_); break;
  }
}

void DictionaryScreen::redraw() {
  for (int i = 0; i < dictionaryChips_.size(); ++i) {
    // Chip 0 is the "all" chip and matches no filter; chip i matches _dictionaries[i - 1].
    const std::optional<qint64> id = i == 0 ? std::nullopt : std::optional<qint64>(_dictionaries[i - 1].id);
    dictionaryChips_[i]->setChecked(id == _selectedDictionaryId);
  }
  letterChip_->setVisible(_selectedLetter.has_value());
  if (_selectedLetter) letterChip_->setText(QStringLiteral("حرف ") + *_selectedLetter);

  const bool searched = showsSearchResults();
  // Cards highlight the query only while search results are shown; in letter mode they get an
  // empty query.
  const QString query = searched ? field_->text() : QString();
  // Outside search and letter modes the summary is hidden, even if it still holds old text.
  summary_->setVisible(searched || _selectedLetter);
  if (searched) {
    // For example, 12 results found in 3 ms fill the two placeholders with 12 and 3.
    summary_->setText(QStringLiteral("نتائج المعجم: %1 (في %2 مللي ثانية)").arg(_entries.size()).arg(_searchMillis));
  } else if (_selectedLetter) {
    // The "+" marks that more pages exist, e.g. 50 loaded with more pending reads "50+".
    summary_->setText(QStringLiteral("مواد حرف «%1»: %2%3")
                          .arg(*_selectedLetter)
                          .arg(_entries.size())
                          .arg(_hasMore ? QStringLiteral("+") : QString()));
  }

  showCurrentBody();
  // Only the live cards are updated; cards built later get the field's text from the factory. The
  // cast holds because the factory creates only DictionaryEntryCard widgets.
  for (QWidget* card : list_->liveCards()) static_cast<DictionaryEntryCard*>(card)->setHighlightQuery(query);
}
