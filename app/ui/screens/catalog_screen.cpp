/*
 * Shows the catalog as a search field, a row of category chips and a virtual list of book cards.
 * Each edit or chip click updates _query or _category and calls refilter. refilter syncs the
 * chips' checked state, asks CatalogFilter for the passing catalog positions and replaces the
 * list's rows only when that result changed. The list builds cards on demand through a factory
 * that maps a row to a catalog position through shown_. Clicking a card pushes a
 * CatalogBookDetailScreen on the nearest Navigator.
 */
#include "ui/screens/catalog_screen.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include "data/catalog_repository.h"
#include "ui/navigator.h"
#include "ui/screens/catalog_book_detail_screen.h"
#include "ui/widgets/catalog_book_card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/chip.h"
#include "ui/widgets/search_as_you_type.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/virtual_card_list.h"

namespace {

struct CategoryChoice {
  const char16_t* label;
  // The code is compared against _category, so a null code stands for no category filter.
  const char* code;  // null: every category
};

// Order matters: buildCategoryRow appends chips in this order, and refilter pairs chip i with
// entry i.
const CategoryChoice kCategoryChoices[] = {
    {u"الكل", nullptr},          {u"متون الحديث", "hadith_collection"}, {u"الشروح", "sharh"},
    {u"السيرة والشمائل", "sira"}, {u"التراجم", "translation"},           {u"علم الرجال", "rijal"},
};

// Yields nullopt for the "all" choice, so its chip is checked exactly when _category is empty.
std::optional<QString> codeOf(const CategoryChoice& choice) {
  if (!choice.code) return std::nullopt;
  return QString::fromLatin1(choice.code);
}

}  // namespace

CatalogScreen::CatalogScreen(const CatalogRepository& repository, UrlOpener opener, QWidget* parent)
    : QWidget(parent), repository_(repository), opener_(std::move(opener)), filter_(repository.data().books) {
  setLayoutDirection(Qt::RightToLeft);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);

  auto* top = makeSearchHeader();
  field_ = new TextField();
  field_->setObjectName(QStringLiteral("catalogField"));
  field_->setLeadingGlyph(IconGlyph::bookStack);
  field_->setPlaceholderText(QStringLiteral("ابحث في دليل كتب السنة والتراجم (العنوان، المؤلف، الناشر)..."));
  // There is no debounce here: each edit filters at once.
  connect(field_, &TextField::textEdited, this, [this](const QString& text) {
    _query = text;
    refilter();
  });
  top->column()->addWidget(field_);
  setFocusProxy(field_);
  top->column()->addWidget(buildCategoryRow());
  page->addWidget(top);

  list_ = new VirtualCardList([this](int index) {
    // index is a row of the list; shown_ turns it into a position in the repository's book list.
    // position is captured by value, so the card opens its own book even after shown_ changes.
    const int position = shown_.at(index);
    auto* card = new CatalogBookCard(repository_.data().books.at(position));
    connect(card, &Card::clicked, this, [this, position] { openBook(position); });
    return card;
  });
  list_->setObjectName(QStringLiteral("catalogList"));
  page->addWidget(list_, 1);
  // The first refilter fills shown_ and checks the "all" chip, since nullopt equals the empty
  // _category.
  refilter();
}

QWidget* CatalogScreen::buildCategoryRow() {
  auto* row = new QWidget();
  auto* chips = new QHBoxLayout(row);
  chips->setContentsMargins(0, 2, 0, 2);
  chips->setSpacing(8);
  for (const CategoryChoice& choice : kCategoryChoices) {
    auto* chip = new ChoiceChip(QString::fromUtf16(choice.label), row);
    chip->setStaysSelectedOnClick(true);
    const std::optional<QString> code = codeOf(choice);
    connect(chip, &QAbstractButton::clicked, this, [this, code] { _selectCategory(code); });
    chips->addWidget(chip);
    categoryChips_.append(chip);
  }
  chips->addStretch(1);
  return makeSidewaysScroller(row);
}

QList<CatalogBookCard*> CatalogScreen::bookCards() const {
  QList<CatalogBookCard*> cards;
  // The cast holds because the list's factory creates only CatalogBookCard widgets.
  for (QWidget* card : list_->liveCards()) cards.append(static_cast<CatalogBookCard*>(card));
  return cards;
}

void CatalogScreen::setQuery(const QString& query) {
  field_->setText(query);
  // _query is set and refilter called directly here, rather than through the field's signal.
  _query = query;
  refilter();
}

void CatalogScreen::_selectCategory(std::optional<QString> category) {
  _category = std::move(category);
  refilter();
}

void CatalogScreen::refilter() {
  // The chips are synced before the early return below, so a category click that changes no books
  // still moves the check mark.
  for (int i = 0; i < categoryChips_.size(); ++i) categoryChips_[i]->setChecked(codeOf(kCategoryChoices[i]) == _category);
  QList<int> passing = filter_.matching(_query, _category);
  // Skips only when the ids match and the list still holds that many rows; a count mismatch forces
  // a replace.
  if (passing == shown_ && list_->count() == shown_.size()) return;  // same books: keep the cards and the scroll
  shown_ = std::move(passing);
  // Books that stay keep their cards, so narrowing a search as it is typed
  // builds only the cards that come into view.
  list_->replace(QList<qint64>(shown_.begin(), shown_.end()));
}

void CatalogScreen::openBook(int position) {
  // Without a Navigator above this widget, the click does nothing.
  if (Navigator* navigator = Navigator::of(this)) {
    navigator->push(new CatalogBookDetailScreen(repository_.data().books.at(position), opener_));
  }
}
