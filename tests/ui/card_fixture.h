#pragma once

#include <QApplication>
#include <QTest>
#include <memory>

#include "core/app_settings.h"
#include "data/models.h"
#include "data/orvane_db.h"
#include "support/fixture_db.h"
#include "ui/ui_theme.h"

// Shared set-up for the reading screens' tests: hand-made records, and a
// fixture database with the three collections and one book in each.

inline HadithRecord makeHadith(qint64 id, const QString& matn, qint64 collectionId = 1) {
  HadithRecord h;
  h.id = id;
  h.collection_id = collectionId;
  h.collection_slug = collectionId == 1 ? "bukhari" : collectionId == 2 ? "muslim" : "riyad";
  h.collection_title_ar = collectionId == 1 ? "صحيح البخاري" : collectionId == 2 ? "صحيح مسلم" : "رياض الصالحين";
  h.book_title_ar = "كتاب الإيمان";
  h.hadith_number = QString::number(id);
  h.sanad_ar = "حدثنا الحميدي قال حدثنا سفيان";
  h.matn_ar = matn;
  return h;
}

// Types text key by key as a user would; QTest::keyClicks only handles Latin-1.
inline void typeText(QWidget* widget, const QString& text) {
  for (QChar ch : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Calls f with every card of a list in order, scrolling each into view (only
// the cards near the view are alive at a time).
template <typename List, typename F>
void forEachCard(List* list, F&& f) {
  for (int row = 0; row < list->count(); ++row) f(list->cardAt(row));
}

inline void useWarmPaperTheme() { UiTheme::apply(AppThemes::forMode(AppThemeMode::warmPaper)); }

// Runs posted events until check() holds or two seconds pass.
template <typename Check>
bool waitFor(Check check) {
  return QTest::qWaitFor([&] { return check(); }, 2000);
}

class ReadingCorpus {
 public:
  ReadingCorpus() {
    db.addCollection({.id = 1, .slug = "bukhari", .title_ar = "صحيح البخاري"});
    db.addCollection({.id = 2, .slug = "muslim", .title_ar = "صحيح مسلم", .author_ar = "مسلم"});
    db.addCollection({.id = 3, .slug = "riyad", .title_ar = "رياض الصالحين", .author_ar = "النووي",
                      .has_full_isnad = 0});
    db.addBook({.id = 1, .collection_id = 1, .title_ar = "كتاب بدء الوحي"});
    db.addBook({.id = 2, .collection_id = 2, .title_ar = "كتاب الإيمان"});
    db.addBook({.id = 3, .collection_id = 3, .title_ar = "باب الإخلاص"});
  }

  // Adds a hadith to the book of its collection (book id = collection id).
  void addHadith(qint64 id, qint64 collectionId, const QString& matn, const QString& sanad = "حدثنا الحميدي") {
    db.addHadith(
        {.id = id, .collection_id = collectionId, .book_id = collectionId, .sanad_ar = sanad, .matn_ar = matn});
  }

  OrvaneDatabase& database() {
    if (!database_) database_ = db.open();
    return *database_;
  }

  FixtureDb db;

 private:
  std::unique_ptr<OrvaneDatabase> database_;
};
