#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

#include "data/catalog_filter.h"
#include "ui/url_opener.h"

class CatalogBookCard;
class CatalogRepository;
class ChoiceChip;
class VirtualCardList;
class TextField;

// The book guide section: a field that filters the catalog on every
// keystroke, six category chips, and one card per passing book in catalog
// order. A card opens the book's page. Only the cards near the visible area
// are built, so a keystroke costs the same for a catalog of thousands.
class CatalogScreen : public QWidget {
  Q_OBJECT

 public:
  explicit CatalogScreen(const CatalogRepository& repository, UrlOpener opener = systemUrlOpener(),
                         QWidget* parent = nullptr);

  TextField* searchField() const { return field_; }
  const QList<ChoiceChip*>& categoryChips() const { return categoryChips_; }  // "الكل" first
  VirtualCardList* bookList() const { return list_; }
  // The books the filter lets through, as catalog positions, in catalog order.
  const QList<int>& shownBooks() const { return shown_; }
  QList<CatalogBookCard*> bookCards() const;  // those in and near the view
  // Sets the field's text as a keystroke would.
  void setQuery(const QString& query);

 private:
  void _selectCategory(std::optional<QString> category);
  void refilter();
  QWidget* buildCategoryRow();
  void openBook(int position);

  const CatalogRepository& repository_;
  UrlOpener opener_;
  CatalogFilter filter_;
  QString _query;
  std::optional<QString> _category;
  QList<int> shown_;

  TextField* field_;
  QList<ChoiceChip*> categoryChips_;
  VirtualCardList* list_;
};
