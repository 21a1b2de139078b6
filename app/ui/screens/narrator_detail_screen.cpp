/*
 * Builds a narrator's page: a header with a biography card, teacher and student chips and
 * collection filter chips, above a virtual list of the narrator's hadiths read in pages. The
 * constructor reads teachers, students and the first page separately, so one failing read leaves
 * the other lists in place. More hadiths load as the scroll bar nears its end, and a filter chip
 * reloads the first page for one collection. _collectionId is shared by both paths and by
 * redrawFilter, which checks the chip that matches it. Each hadith card opens its detail page and
 * may offer a tree.
 */
#include "ui/screens/narrator_detail_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTextDocument>
#include <cmath>
#include <QVBoxLayout>

#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/isnad_tree_screen.h"
#include "ui/screens/themed_label.h"
#include "ui/tree/tier_chip_colors.h"
#include "ui/ui_theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/info_pill.h"

namespace {

// Sizes passed to UiTheme::font for the name, the facts, the biography and the section titles;
// kPageWidth is the list's reading width.
constexpr qreal kNameSize = 21;
constexpr qreal kFactSize = 15.5;
constexpr qreal kBiographySize = 16;
constexpr qreal kSectionTitleSize = 18;
constexpr int kPageWidth = 820;

// Pairs a label with a pointer to one optional column of NarratorRecord. kBioFacts gives the order
// in which the facts appear, and buildBioCard skips any column without a value.
struct BioFact {
  const char16_t* label;
  std::optional<QString> NarratorRecord::*column;
};

const BioFact kBioFacts[] = {
    {u"الشهرة", &NarratorRecord::shuhra_ar}, {u"الكنية", &NarratorRecord::kunya_ar},
    {u"النسب", &NarratorRecord::nasab_ar},   {u"اللقب", &NarratorRecord::laqab_ar},
    {u"الطبقة", &NarratorRecord::tabaqa_ar}, {u"المولد", &NarratorRecord::birth_hijri},
    {u"الوفاة", &NarratorRecord::death_hijri}, {u"البلد", &NarratorRecord::city_ar},
};

// A fact asks for the width of its one line, so that facts flow side by
// side and one wraps only when it is wider than the card.
class BioField : public QLabel {
 public:
  using QLabel::QLabel;
  // The width is that of the text laid out on one line (idealWidth), plus the margins, so that
  // FlowLayout can place short facts side by side. Because word wrap stays on, a fact wider than
  // the card still wraps, and the height comes from heightForWidth at the same width.
  QSize sizeHint() const override {
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font());
    document.setHtml(text());
    const QMargins m = contentsMargins();
    // For example, an idealWidth of 120.3 with no margins gives ceil 121, plus the extra 1 for
    // rounding, so 122.
    const int width = int(std::ceil(document.idealWidth())) + 2 * margin() + m.left() + m.right() + 1;
    return {width, heightForWidth(width)};
  }
};

// One fact as one run of text: the label in bold primary, then the value.
QLabel* bioField(const QString& label, const QString& value, QWidget* parent) {
  auto* field = new BioField(parent);
  field->setTextFormat(Qt::RichText);
  field->setWordWrap(true);
  // Runs again on each theme change and sets the font, the text colour and the primary colour of
  // the label span. Label and value are HTML-escaped, so markup characters in database text show
  // up literally.
  const auto render = [field, label, value] {
    field->setFont(UiTheme::font(kFactSize));
    QPalette pal = field->palette();
    pal.setColor(QPalette::WindowText, UiTheme::colors().text);
    field->setPalette(pal);
    field->setText(QStringLiteral("<span style=\"color:%1; font-weight:700\">%2: </span>%3")
                       .arg(UiTheme::colors().primary.name(), label.toHtmlEscaped(), value.toHtmlEscaped()));
  };
  UiTheme::onChanged(field, render);
  render();
  // Gives screen readers the plain text without the rich-text markup.
  field->setAccessibleName(label + QStringLiteral(": ") + value);
  return field;
}

// A pill in the tier's colour on a pale tint of it, the same on every screen.
InfoPill* tierBadge(const QString& tier, QWidget* parent) {
  // The tier colour is an ARGB value from gradeTierColor. The fill and text colours are worked out
  // against the current surface and dark flag, and again on each theme change.
  auto* badge = new InfoPill(gradeTierLabelAr(tier), parent);
  const QColor color = UiTheme::argb(gradeTierColor(tier));
  const auto paint = [badge, color] {
    const TierChipColors colors = TierChipColors::of(color, UiTheme::colors().surface, UiTheme::colors().dark);
    badge->setColors(colors.fill, colors.text);
  };
  UiTheme::onChanged(badge, paint);
  paint();
  badge->setBold(true);
  return badge;
}

// A 1-pixel horizontal line in the theme's line colour that follows theme changes.
class Rule : public QWidget {
 public:
  explicit Rule(QWidget* parent) : QWidget(parent) {
    setFixedHeight(1);
    setAutoFillBackground(true);
    const auto paint = [this] {
      QPalette pal = palette();
      pal.setColor(QPalette::Window, UiTheme::colors().lines);
      setPalette(pal);
    };
    UiTheme::onChanged(this, paint);
    paint();
  }
};

}  // namespace

void openNarrator(QWidget* from, OrvaneDatabase& database, AppSettings& settings, const NarratorRecord& narrator) {
  if (Navigator* navigator = Navigator::of(from)) {
    navigator->push(new NarratorDetailScreen(database, settings, narrator));
  }
}

// A narrator that is not found leaves the page as it is without a message; only a read that throws
// shows the failure.
void openNarratorById(QWidget* from, OrvaneDatabase& database, AppSettings& settings, qint64 narratorId) {
  std::optional<NarratorRecord> narrator;
  try {
    narrator = database.getNarratorById(narratorId);
  } catch (const std::exception&) {
    showDatabaseReadFailure(from);  // the page stays as it was
    return;
  }
  if (narrator) openNarrator(from, database, settings, *narrator);
}

NarratorDetailScreen::NarratorDetailScreen(OrvaneDatabase& database, AppSettings& settings,
                                           const NarratorRecord& narrator, QWidget* parent)
    : PageScaffold(narrator.display_name_ar, parent), database_(database), settings_(settings), narrator_(narrator) {
  setLayoutDirection(Qt::RightToLeft);
  // Each list that cannot be read stays empty; the rest of the page still
  // shows, and says that the database could not be read.
  bool unreadable = false;
  try {
    // Each list is read in its own try, so a failure in one still lets the next read run.
    _teachers = database_.getNarratorTeachers(narrator_.id);
  } catch (const std::exception&) {
    unreadable = true;
  }
  try {
    _students = database_.getNarratorStudents(narrator_.id);
  } catch (const std::exception&) {
    unreadable = true;
  }
  try {
    _hadiths = database_.getNarratorHadiths(narrator_.id, _collectionId);
    // More pages are assumed only when a full page came back. A narrator with exactly one full
    // page therefore costs one further read, which returns empty and clears hasMore_.
    hasMore_ = _hadiths.size() == OrvaneDatabase::kNarratorHadithPageSize;
  } catch (const std::exception&) {
    unreadable = true;
  }

  // Called for each card the list builds. Taps open the hadith's detail page, and offerIsnadTree
  // makes one database check per card.
  list_ = new HadithCardList([this](const HadithRecord& hadith) {
    auto* card = new HadithCard(hadith, settings_);
    connect(card, &HadithCard::tapped, this, [this, hadith] { openHadithDetail(this, database_, settings_, hadith); });
    offerIsnadTree(card, database_, settings_);
    return card;
  });
  list_->setObjectName(QStringLiteral("narratorHadiths"));
  list_->setReadingWidth(kPageWidth);
  list_->setHeader(buildHeader());
  list_->setHadiths(_hadiths);
  setBody(list_);
  // Checks the chip that matches the current _collectionId once the chips exist.
  redrawFilter();
  // The next page is read as the reader nears the end of the list.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &NarratorDetailScreen::loadMoreNearTheEnd);
  // rangeChanged is connected too, so a first page that does not fill the view loads the next one
  // without any scrolling: with a maximum of 0 and a value of 0, the test below passes.
  connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this, &NarratorDetailScreen::loadMoreNearTheEnd);
  if (unreadable) showDatabaseReadFailure(this);
}

void NarratorDetailScreen::loadMoreNearTheEnd() {
  const QScrollBar* bar = list_->verticalScrollBar();
  // Loads once the bar is within one page step of the bottom. For example, with a maximum of 2000
  // and a page step of 600, it loads from value 1400.
  if (!hasMore_ || loadingMore_ || bar->value() < bar->maximum() - bar->pageStep()) return;
  loadingMore_ = true;  // appending relayouts the list, which reports a new range
  try {
    // The offset is the number already held, so the next page continues under the same collection
    // filter.
    const QList<HadithRecord> page = database_.getNarratorHadiths(narrator_.id, _collectionId, _hadiths.size());
    hasMore_ = page.size() == OrvaneDatabase::kNarratorHadithPageSize;
    _hadiths.append(page);
    list_->appendHadiths(page);
  } catch (const std::exception&) {
    hasMore_ = false;  // asking again on every scroll step would only repeat the failure
    showDatabaseReadFailure(this);
  }
  loadingMore_ = false;
}

QWidget* NarratorDetailScreen::buildHeader() {
  auto* header = new QWidget();
  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(12);
  column->addWidget(buildBioCard());
  // addRelations appends to the header's own layout, so the order is: bio card, teachers,
  // students, section title, filter row. A list that is empty adds nothing.
  addRelations(header, QStringLiteral("الشيوخ (روى عنهم في الصحيحين)"), _teachers, teacherChips_);
  addRelations(header, QStringLiteral("التلاميذ (رووا عنه في الصحيحين)"), _students, studentChips_);
  column->addWidget(makeThemedLabel(QStringLiteral("الأحاديث التي رواها"), kSectionTitleSize, true, TextRole::text,
                                    header));
  column->addWidget(buildFilterRow());
  return header;
}

QWidget* NarratorDetailScreen::buildBioCard() {
  auto* card = new Card();
  card->setObjectName(QStringLiteral("narratorBio"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(18, 16, 18, 16);
  column->setSpacing(10);

  auto* nameRow = new QHBoxLayout();
  nameRow->setSpacing(10);
  nameRow->addWidget(makeThemedLabel(narrator_.name_ar, kNameSize, true, TextRole::text, card), 1);
  nameRow->addWidget(tierBadge(narrator_.grade_tier, card), 0, Qt::AlignTop);
  column->addLayout(nameRow);

  auto* facts = new QWidget(card);
  auto* factFlow = new FlowLayout(facts, 18, 4);
  for (const BioFact& fact : kBioFacts) {
    const std::optional<QString>& value = narrator_.*fact.column;
    if (!value) continue;
    QLabel* field = bioField(QString::fromUtf16(fact.label), *value, facts);
    factFlow->addWidget(field);
    bioFields_.append(field);
  }
  facts->setVisible(!bioFields_.isEmpty());
  column->addWidget(facts);

  // The paragraph shows bio_ar and falls back to grade_ar; the rule is drawn only when one of them
  // is there.
  if (narrator_.bio_ar || narrator_.grade_ar) {
    column->addWidget(new Rule(card));
    biography_ = makeThemedLabel(narrator_.bio_ar ? *narrator_.bio_ar : *narrator_.grade_ar, kBiographySize, false,
                                 TextRole::text, card);
    biography_->setObjectName(QStringLiteral("narratorBiography"));
    column->addWidget(biography_);
  }

  auto* counts = new QWidget(card);
  auto* countFlow = new FlowLayout(counts, 8, 6);
  // All four count pills are shown, zero counts included, unlike the filter chips.
  const QList<QPair<QString, qint64>> countTexts = {
      {QStringLiteral("المجموع: "), narrator_.hadith_count_total},
      {QStringLiteral("البخاري: "), narrator_.hadith_count_bukhari},
      {QStringLiteral("مسلم: "), narrator_.hadith_count_muslim},
      {QStringLiteral("رياض الصالحين: "), narrator_.hadith_count_riyad},
  };
  for (const auto& [label, count] : countTexts) {
    auto* chip = new InfoPill(label + QString::number(count), counts);
    countFlow->addWidget(chip);
    countChips_.append(chip);
  }
  column->addWidget(counts);
  return card;
}

void NarratorDetailScreen::addRelations(QWidget* header, const QString& title,
                                        const QList<NarratorRelation>& relations, QList<ActionChip*>& chips) {
  if (relations.isEmpty()) return;
  // The static_cast relies on header carrying the QVBoxLayout that buildHeader gave it.
  auto* column = static_cast<QVBoxLayout*>(header->layout());
  column->addWidget(makeThemedLabel(title, kSectionTitleSize, true, TextRole::text, header));
  auto* row = new QWidget(header);
  auto* flow = new FlowLayout(row, 8, 8);
  // At most kRelationChips chips; a shorter list shows all its entries. Each label reads like
  // "name (12)" with the occurrence count.
  for (const NarratorRelation& relation : relations.mid(0, kRelationChips)) {
    auto* chip = new ActionChip(
        relation.display_name_ar + QStringLiteral(" (") + QString::number(relation.occurrence_count) + ')', row);
    const qint64 id = relation.id;
    connect(chip, &QAbstractButton::clicked, this, [this, id] { _openNarrator(id); });
    flow->addWidget(chip);
    chips.append(chip);
  }
  column->addWidget(row);
}

QWidget* NarratorDetailScreen::buildFilterRow() {
  auto* row = new QWidget();
  auto* flow = new FlowLayout(row, 8, 8);
  const struct {
    const char16_t* label;
    std::optional<qint64> id;
    qint64 count;
  } choices[] = {
      {u"الكل", std::nullopt, narrator_.hadith_count_total},
      {u"البخاري", 1, narrator_.hadith_count_bukhari},
      {u"مسلم", 2, narrator_.hadith_count_muslim},
      {u"رياض الصالحين", 3, narrator_.hadith_count_riyad},
  };
  for (const auto& choice : choices) {
    // The "all" chip is always kept; the chips for collections 1 to 3 appear only when the
    // narrator has hadiths there.
    if (choice.id && choice.count <= 0) continue;  // a collection without hadiths gets no chip
    auto* chip = new ChoiceChip(QString::fromUtf16(choice.label) + QStringLiteral(" (") +
                                    QString::number(choice.count) + ')',
                                row);
    // Clicking the chip that is already chosen leaves it checked; redrawFilter sets which chips
    // are checked.
    chip->setStaysSelectedOnClick(true);
    const std::optional<qint64> id = choice.id;
    connect(chip, &QAbstractButton::clicked, this, [this, id] { selectCollection(id); });
    flow->addWidget(chip);
    filterChips_.append(chip);
    filterChoices_.append({id, chip});
  }
  return row;
}

// On failure the previous filter is restored, and redrawFilter runs either way, so the checked
// chip always matches the list that is shown.
void NarratorDetailScreen::selectCollection(std::optional<qint64> collectionId) {
  const std::optional<qint64> previous = _collectionId;
  _collectionId = collectionId;
  try {
    _loadHadiths();
  } catch (const std::exception&) {
    _collectionId = previous;  // a failed load keeps the list and the chip it belongs to
    showDatabaseReadFailure(this);
  }
  redrawFilter();
}

// The read comes first, so a throw leaves _hadiths, hasMore_ and the list unchanged for
// selectCollection to recover from. setHadiths scrolls back to the top.
void NarratorDetailScreen::_loadHadiths() {
  QList<HadithRecord> page = database_.getNarratorHadiths(narrator_.id, _collectionId);
  hasMore_ = page.size() == OrvaneDatabase::kNarratorHadithPageSize;
  _hadiths = std::move(page);
  list_->setHadiths(_hadiths);
}

void NarratorDetailScreen::_openNarrator(qint64 narratorId) {
  openNarratorById(this, database_, settings_, narratorId);
}

void NarratorDetailScreen::redrawFilter() {
  // Comparing optionals makes nullopt match only the "all" chip, and each id match only its own
  // collection's chip.
  for (const FilterChoice& choice : filterChoices_) choice.chip->setChecked(choice.collectionId == _collectionId);
}
