#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "data/models.h"
#include "ui/widgets/page_scaffold.h"

class AppSettings;
class Card;
class OrvaneDatabase;
class QVBoxLayout;
class TextField;

// The books section: one card per collection, read afresh whenever the
// section is shown. A card opens that collection's book index.
class BooksScreen : public QWidget {
  Q_OBJECT

 public:
  BooksScreen(OrvaneDatabase& database, AppSettings& settings, QWidget* parent = nullptr);

  const QList<CollectionInfo>& collections() const { return collections_; }
  QList<Card*> collectionCards() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void reload();
  Card* buildCollectionCard(const CollectionInfo& collection);

  OrvaneDatabase& database_;
  AppSettings& settings_;
  QList<CollectionInfo> collections_;
  QVBoxLayout* list_;
};

// The index of one collection's books with a filter that matches the
// normalised title anywhere. A book opens its list of hadiths.
class BookIndexScreen : public PageScaffold {
  Q_OBJECT

 public:
  BookIndexScreen(OrvaneDatabase& database, AppSettings& settings, const CollectionInfo& collection,
                  QWidget* parent = nullptr);

  TextField* filterField() const { return field_; }
  // The books the filter lets through, in their stored order.
  QList<BookInfo> visibleBooks() const;
  QList<Card*> visibleBookCards() const;

 private:
  void applyFilter();

  OrvaneDatabase& database_;
  AppSettings& settings_;
  const CollectionInfo collection_;
  QList<BookInfo> _allBooks;
  QList<QString> normalizedTitles_;
  QString _filter;
  QList<Card*> cards_;
  TextField* field_;
};
