/*
 * Builds the saved-hadiths page. A stack switches between an empty-state label and a card list.
 * rebuild takes the bookmarked ids from the settings, reads those hadiths from the database, and
 * shows either the list or the label. Every settings change runs rebuild again, and a theme change
 * restyles the label.
 */
#include "ui/screens/bookmarks_screen.h"

#include <QLabel>
#include <QStackedWidget>

#include "core/app_settings.h"
#include "data/orvane_db.h"
#include "ui/failure_messages.h"
#include "ui/screens/hadith_card_list.h"
#include "ui/screens/hadith_detail_screen.h"
#include "ui/screens/isnad_tree_screen.h"
#include "ui/ui_theme.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/page_scaffold.h"

namespace {

class BookmarksScreen : public PageScaffold {
 public:
  BookmarksScreen(OrvaneDatabase& database, AppSettings& settings)
      : PageScaffold(QStringLiteral("الأحاديث المحفوظة")), database_(database), settings_(settings) {
    setLayoutDirection(Qt::RightToLeft);
    stack_ = new QStackedWidget();
    empty_ = new QLabel(QStringLiteral("لا توجد أحاديث محفوظة بعد. اضغط على أيقونة الحفظ في أي حديث."));
    empty_->setObjectName(QStringLiteral("bookmarksEmpty"));
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setMargin(24);
    stack_->addWidget(empty_);
    list_ = new HadithCardList([this](const HadithRecord& hadith) {
      auto* card = new HadithCard(hadith, settings_);
      connect(card, &HadithCard::tapped, this,
              [this, hadith] { openHadithDetail(this, database_, settings_, hadith); });
      offerIsnadTree(card, database_, settings_);
      return card;
    });
    list_->setObjectName(QStringLiteral("bookmarksList"));
    stack_->addWidget(list_);
    // Until a lookup succeeds the page is blank: it must not claim that nothing was saved.
    stack_->setCurrentWidget(list_);
    setBody(stack_);

    // Any change of the settings reruns the database lookup, not only a change of the bookmarks.
    connect(&settings_, &AppSettings::changed, this, [this] { rebuild(); });
    UiTheme::onChanged(this, [this] { applyTheme(); });
    applyTheme();
    rebuild();
  }

 private:
  void rebuild() {
    QList<HadithRecord> saved;
    try {
      saved = database_.getHadithsByIds(settings_.bookmarkedHadithIds());
    } catch (const std::exception&) {
      showDatabaseReadFailure(this);
      return;  // the page keeps what it showed
    }
    // The cast gives both branches of the conditional one type, since the label and the list are
    // different widget classes.
    stack_->setCurrentWidget(saved.isEmpty() ? static_cast<QWidget*>(empty_) : list_);
    // The list is updated even when the result is empty, so cards of removed bookmarks go away
    // while the empty label is shown.
    list_->updateHadiths(saved);
  }

  // Runs at construction and on every theme change, so the label's font and muted colour follow
  // the current theme.
  void applyTheme() {
    empty_->setFont(UiTheme::font(16));
    QPalette pal = empty_->palette();
    pal.setColor(QPalette::WindowText, UiTheme::colors().mutedText);
    empty_->setPalette(pal);
  }

  OrvaneDatabase& database_;
  AppSettings& settings_;
  QStackedWidget* stack_;
  QLabel* empty_;
  HadithCardList* list_;
};

}  // namespace

PageScaffold* createBookmarksScreen(OrvaneDatabase& database, AppSettings& settings) {
  return new BookmarksScreen(database, settings);
}
