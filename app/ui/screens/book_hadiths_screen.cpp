/*
 * Shows one book's hadiths as cards and pages them in on demand. The constructor builds the list
 * and a footer button, then loads the first page. _loadMore appends each further page, and
 * updateFooter either refreshes the button's count or removes the footer once a short page marks
 * the end. The sanad toggle exists only for collections with full chains; it flips one flag that
 * new cards read and every live card is told about.
 */
#include "ui/screens/book_hadiths_screen.h"

#include <QHBoxLayout>

#include "core/app_settings.h"
#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/isnad_tree_screen.h"
#include "ui/widgets/button.h"
#include "ui/widgets/font_controls.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/icon_button.h"
#include "ui/widgets/top_bar.h"

BookHadithsScreen::BookHadithsScreen(OrvaneDatabase& database, AppSettings& settings,
                                     const CollectionInfo& collection, const BookInfo& book, QWidget* parent)
    : PageScaffold(book.title_ar, parent),
      database_(database),
      settings_(settings),
      collection_(collection),
      book_(book),
      _showSanad(collection.has_full_isnad) {
  setLayoutDirection(Qt::RightToLeft);
  // Without full chains no toggle is made and sanadToggle_ stays null, so applySanadToggle, which
  // dereferences it, may run only in this branch or from the toggle's own click.
  if (collection_.has_full_isnad) {
    sanadToggle_ = new IconButton(IconGlyph::eye);
    sanadToggle_->setObjectName(QStringLiteral("sanadToggle"));
    connect(sanadToggle_, &QAbstractButton::clicked, this, &BookHadithsScreen::toggleSanad);
    topBar()->addAction(sanadToggle_);
    applySanadToggle();
  }
  topBar()->addAction(new FontControlButtons(settings_));

  list_ = new HadithCardList([this](const HadithRecord& hadith) {
    // Each card reads _showSanad when it is built, so cards created after a toggle match the
    // current state.
    auto* card = new HadithCard(hadith, settings_, QString(), _showSanad);
    connect(card, &HadithCard::tapped, this, [this, hadith] { openHadithDetail(this, database_, settings_, hadith); });
    offerIsnadTree(card, database_, settings_);
    return card;
  });
  list_->setObjectName(QStringLiteral("bookHadithsList"));
  setBody(list_);

  footer_ = new QWidget();
  auto* row = new QHBoxLayout(footer_);
  row->setContentsMargins(0, 12, 0, 12);
  loadMore_ = new OutlinedButton(QString(), footer_);
  loadMore_->setObjectName(QStringLiteral("loadMore"));
  connect(loadMore_, &QAbstractButton::clicked, this, &BookHadithsScreen::_loadMore);
  row->addStretch(1);
  row->addWidget(loadMore_);
  row->addStretch(1);
  list_->setFooter(footer_);

  _loadMore();
}

OutlinedButton* BookHadithsScreen::loadMoreButton() const { return _hasMore ? loadMore_ : nullptr; }

void BookHadithsScreen::_loadMore() {
  if (!_hasMore) return;
  QList<HadithRecord> page;
  try {
    // The offset is the number already loaded, so each request continues where the last one ended.
    page = database_.getHadithsByBook(book_.id, _hadiths.size());
  } catch (const std::exception&) {
    updateFooter();  // nothing loaded; the button stays for another try
    showDatabaseReadFailure(this);
    return;
  }
  _hadiths.append(page);
  // A page shorter than the page size means the book is exhausted. A book whose count is an exact
  // multiple of the page size ends only after one more request that comes back empty.
  if (page.size() < OrvaneDatabase::kHadithPageSize) _hasMore = false;
  list_->appendHadiths(page);
  updateFooter();
}

void BookHadithsScreen::updateFooter() {
  if (!_hasMore) {
    list_->setFooter(nullptr);
    footer_ = nullptr;
    loadMore_ = nullptr;
    return;
  }
  // For example, after two full pages of 60 from a book of 150 hadiths, the counter reads
  // (120/150).
  loadMore_->setText(QStringLiteral("تحميل المزيد (%1/%2)").arg(_hadiths.size()).arg(book_.hadith_count));
  loadMore_->updateGeometry();
}

void BookHadithsScreen::toggleSanad() {
  _showSanad = !_showSanad;
  applySanadToggle();
  list_->forEachLiveCard([this](HadithCard* card) { card->setShowSanad(_showSanad); });
}

void BookHadithsScreen::applySanadToggle() {
  // The font has no outlined eye; the crossed-out eye marks the hidden state.
  sanadToggle_->setGlyph(_showSanad ? IconGlyph::eye : IconGlyph::eyeOff);
  const QString tip = _showSanad ? QStringLiteral("إخفاء السند") : QStringLiteral("إظهار السند");
  sanadToggle_->setToolTip(tip);
  sanadToggle_->setAccessibleName(tip);
}
