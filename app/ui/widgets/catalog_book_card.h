#pragma once

#include <QList>

#include "data/catalog.h"
#include "ui/widgets/card.h"

class ClampedText;
class InfoPill;
class QLabel;

// The other-language title a list card shows: French, else English, else empty.
QString catalogCardLocalizedTitle(const CatalogBook& book);

// One book of the guide in its list: title, other-language title, author,
// a two-line summary, and labels for category, language, number of editions
// and indicative price. Clicking (or Enter while focused) emits clicked().
class CatalogBookCard : public Card {
  Q_OBJECT

 public:
  explicit CatalogBookCard(const CatalogBook& book, QWidget* parent = nullptr);

  const CatalogBook& book() const { return book_; }
  QLabel* titleLabel() const { return title_; }
  QLabel* localizedTitleLabel() const { return localized_; }  // null when there is none
  QLabel* authorLabel() const { return author_; }
  ClampedText* summaryText() const { return summary_; }
  const QList<InfoPill*>& labels() const { return labels_; }

 private:
  void applyTheme();

  const CatalogBook book_;
  QLabel* title_;
  QLabel* localized_ = nullptr;
  QLabel* author_;
  ClampedText* summary_;
  QList<InfoPill*> labels_;
};
