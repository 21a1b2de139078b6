#pragma once

#include <QList>

#include "data/catalog.h"
#include "ui/url_opener.h"
#include "ui/widgets/page_scaffold.h"

class KitButton;
class QLabel;

// One book of the guide on a page of its own: its titles in every language
// and summary, the author's biography, and every edition with its facts and
// one button per shop that opens the shop's page in the browser.
class CatalogBookDetailScreen : public PageScaffold {
  Q_OBJECT

 public:
  static constexpr int kLinkMessageMs = 4000;

  explicit CatalogBookDetailScreen(const CatalogBook& book, UrlOpener opener = systemUrlOpener(),
                                   QWidget* parent = nullptr);

  const CatalogBook& book() const { return book_; }
  // Every distributor button, edition by edition, in order.
  const QList<KitButton*>& distributorButtons() const { return distributorButtons_; }
  // The texts of the fact labels of one edition.
  QStringList editionFacts(int edition) const;
  QLabel* deathLine() const { return death_; }  // null when not shown
  const QList<QLabel*>& localizedTitleLines() const { return localizedLines_; }

  void _openUrl(const QString& url);

 private:
  QWidget* buildBookCard();
  QWidget* buildAuthorCard();
  QWidget* buildEditionCard(const CatalogEdition& edition);

  const CatalogBook book_;
  UrlOpener opener_;
  QList<KitButton*> distributorButtons_;
  QList<QStringList> editionFacts_;
  QLabel* death_ = nullptr;
  QList<QLabel*> localizedLines_;
};
