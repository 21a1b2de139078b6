/*
 * Builds the books section and a collection's book index. BooksScreen reads the collections at
 * construction and on every show, replacing its cards ahead of a trailing stretch; a card click
 * pushes a BookIndexScreen through the enclosing navigator. BookIndexScreen reads the books once
 * and builds one card per book, kept parallel to _allBooks and normalizedTitles_. It hides cards
 * whose normalised title does not contain the normalised filter, and a book card pushes that
 * book's BookHadithsScreen. BookEmblem and NumberBadge paint from the current theme colours on
 * each repaint.
 */
#include "ui/screens/books_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include "core/app_settings.h"
#include "core/arabic_norm.h"
#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/navigator.h"
#include "ui/screens/themed_label.h"
#include "ui/screens/book_hadiths_screen.h"
#include "ui/ui_theme.h"
#include "ui/widgets/card.h"
#include "ui/widgets/centered_column.h"
#include "ui/widgets/flow_layout.h"
#include "ui/widgets/icons.h"
#include "ui/widgets/info_pill.h"
#include "ui/widgets/text_field.h"

namespace {

// A square on the primary tint holding a book icon: the collection's emblem.
class BookEmblem : public QWidget {
 public:
  explicit BookEmblem(QWidget* parent) : QWidget(parent) { setFixedSize(52, 52); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& c = UiTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    p.fillPath(path, c.primaryTint);
    p.setPen(c.primary);
    Icons::draw(p, rect(), IconGlyph::bookOpenOutline, 28);
  }
};

// The book's number in a circle on the primary tint.
class NumberBadge : public QWidget {
 public:
  NumberBadge(qint64 number, QWidget* parent) : QWidget(parent), text_(QString::number(number)) {
    setFixedSize(40, 40);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const auto& c = UiTheme::colors();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c.primaryTint);
    // The ellipse fills the fixed 40×40 rect, so it is drawn as a circle.
    p.drawEllipse(QRectF(rect()));
    p.setFont(UiTheme::font(15, true));
    p.setPen(c.primary);
    p.drawText(rect(), Qt::AlignCenter, text_);
  }

 private:
  QString text_;
};

QString authorLine(const CollectionInfo& collection) {
  // Without a death year only the name is shown. Otherwise the year follows in parentheses, as in
  // name (ت 256 هـ).
  if (!collection.author_death_hijri) return collection.author_ar;
  return collection.author_ar + QStringLiteral(" (ت ") + QString::number(*collection.author_death_hijri) +
         QStringLiteral(" هـ)");
}

QString bookSubtitle(const BookInfo& book) {
  QString text = QString::number(book.hadith_count) + QStringLiteral(" حديثاً");
  // The number range is added only when both ends are known. For 97 hadiths numbered 1 to 97, the
  // text is 97 حديثاً (1 – 97).
  if (book.first_hadith_number && book.last_hadith_number) {
    text += QStringLiteral(" (") + *book.first_hadith_number + QStringLiteral(" – ") + *book.last_hadith_number +
            QStringLiteral(")");
  }
  return text;
}

}  // namespace

BooksScreen::BooksScreen(OrvaneDatabase& database, AppSettings& settings, QWidget* parent)
    : QWidget(parent), database_(database), settings_(settings) {
  setLayoutDirection(Qt::RightToLeft);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  auto* column = new CenteredColumn();
  list_ = column->column();
  // The stretch stays the layout's last item. reload inserts cards before it by index, so the
  // stretch keeps them packed at the top.
  list_->addStretch(1);
  page->addWidget(makeScrollArea(column));
  reload();
}

QList<Card*> BooksScreen::collectionCards() const {
  QList<Card*> cards;
  for (int i = 0; i < list_->count(); ++i) {
    // Only Card widgets are collected, so the stretch item, which holds no widget, is skipped.
    if (auto* card = qobject_cast<Card*>(list_->itemAt(i)->widget())) cards.append(card);
  }
  return cards;
}

void BooksScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Reloading on each show picks up any change in the collections, at the cost of rebuilding every
  // card.
  reload();
}

void BooksScreen::reload() {
  QList<CollectionInfo> collections;
  try {
    collections = database_.getCollections();
  } catch (const std::exception&) {
    showDatabaseReadFailure(this);
    return;  // keep the cards already shown
  }
  // Old cards are removed only after a successful read, so a failing read leaves the previous
  // cards in place. Hiding them stops them from painting until the deferred deletion runs.
  for (Card* card : collectionCards()) {
    list_->removeWidget(card);
    card->hide();
    card->deleteLater();
  }
  collections_ = collections;
  // Collection i goes to layout position i, ahead of the stretch.
  for (int i = 0; i < collections_.size(); ++i) list_->insertWidget(i, buildCollectionCard(collections_[i]));
}

Card* BooksScreen::buildCollectionCard(const CollectionInfo& collection) {
  auto* card = new Card();
  card->setClickable(true);
  card->setAccessibleName(collection.title_ar);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(14);
  row->addWidget(new BookEmblem(card), 0, Qt::AlignTop);

  auto* middle = new QVBoxLayout();
  middle->setSpacing(4);
  middle->addWidget(makeThemedLabel(collection.title_ar, 22, true, TextRole::text, card));
  middle->addWidget(makeThemedLabel(authorLine(collection), 15, false, TextRole::muted, card));
  auto* pills = new QWidget(card);
  auto* flow = new FlowLayout(pills, 8, 4);
  flow->addWidget(new InfoPill(QString::number(collection.book_count) + QStringLiteral(" كتاباً"), pills));
  flow->addWidget(new InfoPill(QString::number(collection.hadith_count) + QStringLiteral(" حديثاً"), pills));
  if (collection.has_full_isnad) flow->addWidget(new InfoPill(QStringLiteral("بالسند والشكل الكامل"), pills));
  middle->addSpacing(4);
  middle->addWidget(pills);
  row->addLayout(middle, 1);
  row->addWidget(makeThemedIcon(IconGlyph::forwardChevron, 24, TextRole::muted, card), 0, Qt::AlignVCenter);

  // The collection is captured by value, so the click still opens the right index after a reload
  // has replaced collections_.
  connect(card, &Card::clicked, this, [this, collection] {
    // A screen that is not inside a navigator ignores the click.
    if (Navigator* navigator = Navigator::of(this)) {
      navigator->push(new BookIndexScreen(database_, settings_, collection));
    }
  });
  return card;
}

BookIndexScreen::BookIndexScreen(OrvaneDatabase& database, AppSettings& settings, const CollectionInfo& collection,
                                 QWidget* parent)
    : PageScaffold(QStringLiteral("فهرس ") + collection.title_ar, parent),
      database_(database),
      settings_(settings),
      collection_(collection) {
  setLayoutDirection(Qt::RightToLeft);
  try {
    _allBooks = database_.getBooks(collection_.id);
  } catch (const std::exception&) {
    _allBooks.clear();  // nothing to list; the page still opens and closes normally
    showDatabaseReadFailure(this);
  }
  // normalizedTitles_ is filled in the same order as _allBooks, and cards_ follows that order
  // below, so index i refers to the same book in all three.
  for (const BookInfo& book : _allBooks) normalizedTitles_.append(normalizeArabic(book.title_ar));

  auto* body = new QWidget();
  auto* page = new QVBoxLayout(body);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto* top = new CenteredColumn();
  top->column()->setContentsMargins(16, 16, 16, 4);
  field_ = new TextField();
  field_->setObjectName(QStringLiteral("bookFilter"));
  field_->setLeadingGlyph(IconGlyph::filterOutline);
  field_->setPlaceholderText(QStringLiteral("تصفية الكتب والأبواب..."));
  // Every text change refilters at once.
  connect(field_, &TextField::textChanged, this, [this](const QString& text) {
    _filter = text;
    applyFilter();
  });
  top->column()->addWidget(field_);
  page->addWidget(top);

  auto* column = new CenteredColumn();
  column->column()->setSpacing(8);
  for (const BookInfo& book : _allBooks) {
    auto* card = new Card();
    card->setClickable(true);
    card->setAccessibleName(book.title_ar);
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(14);
    row->addWidget(new NumberBadge(book.book_number, card), 0, Qt::AlignVCenter);
    auto* text = new QVBoxLayout();
    text->setSpacing(2);
    text->addWidget(makeThemedLabel(book.title_ar, 18.5, true, TextRole::text, card));
    text->addWidget(makeThemedLabel(bookSubtitle(book), 14, false, TextRole::muted, card));
    row->addLayout(text, 1);
    row->addWidget(makeThemedIcon(IconGlyph::forwardChevron, 24, TextRole::muted, card), 0, Qt::AlignVCenter);
    // The book is captured by value, so each card opens its own book's hadiths.
    connect(card, &Card::clicked, this, [this, book] {
      if (Navigator* navigator = Navigator::of(this)) {
        navigator->push(new BookHadithsScreen(database_, settings_, collection_, book));
      }
    });
    column->column()->addWidget(card);
    cards_.append(card);
  }
  column->column()->addStretch(1);
  page->addWidget(makeScrollArea(column), 1);
  setBody(body);
}

QList<BookInfo> BookIndexScreen::visibleBooks() const {
  QList<BookInfo> books;
  // cards_ and _allBooks share indexes, so a card's visibility selects the book at the same
  // position.
  for (int i = 0; i < cards_.size(); ++i) {
    if (!cards_[i]->isHidden()) books.append(_allBooks[i]);
  }
  return books;
}

QList<Card*> BookIndexScreen::visibleBookCards() const {
  QList<Card*> cards;
  for (Card* card : cards_) {
    if (!card->isHidden()) cards.append(card);
  }
  return cards;
}

void BookIndexScreen::applyFilter() {
  const QString wanted = normalizeArabic(_filter);
  for (int i = 0; i < cards_.size(); ++i) {
    // An empty filter shows every card. Otherwise both the filter and the titles are normalised,
    // so a card matches wherever the filter's normalised form appears inside its normalised title.
    cards_[i]->setVisible(wanted.isEmpty() || normalizedTitles_[i].contains(wanted));
  }
}
