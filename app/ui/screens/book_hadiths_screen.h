#pragma once

#include <QList>

#include "data/models.h"
#include "ui/widgets/page_scaffold.h"

class AppSettings;
class HadithCardList;
class IconButton;
class OrvaneDatabase;
class OutlinedButton;

// The hadiths of one book as cards, loaded 60 at a time on request. For
// collections with full chains a top-bar toggle shows or hides the sanad in
// every card (starting shown); elsewhere the sanad is never shown.
class BookHadithsScreen : public PageScaffold {
  Q_OBJECT

 public:
  BookHadithsScreen(OrvaneDatabase& database, AppSettings& settings, const CollectionInfo& collection,
                    const BookInfo& book, QWidget* parent = nullptr);

  const QList<HadithRecord>& hadiths() const { return _hadiths; }
  bool hasMore() const { return _hasMore; }
  bool showsSanad() const { return _showSanad; }
  HadithCardList* list() const { return list_; }
  // Null once the last page has been loaded.
  OutlinedButton* loadMoreButton() const;
  // Null when the collection has no full chains.
  IconButton* sanadToggle() const { return sanadToggle_; }

 private:
  void _loadMore();
  void toggleSanad();
  void applySanadToggle();
  void updateFooter();

  OrvaneDatabase& database_;
  AppSettings& settings_;
  const CollectionInfo collection_;
  const BookInfo book_;
  QList<HadithRecord> _hadiths;
  bool _hasMore = true;
  bool _showSanad;

  IconButton* sanadToggle_ = nullptr;
  HadithCardList* list_;
  QWidget* footer_ = nullptr;
  OutlinedButton* loadMore_ = nullptr;
};
