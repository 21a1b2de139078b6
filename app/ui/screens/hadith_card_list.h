#pragma once

#include <QList>
#include <functional>

#include "data/models.h"
#include "ui/widgets/hadith_card.h"
#include "ui/widgets/virtual_card_list.h"

// A scrolling column of hadith cards at the reading width, with only the
// cards in and near the view alive (see VirtualCardList).
class HadithCardList : public VirtualCardList {
  Q_OBJECT

 public:
  using CardFactory = std::function<HadithCard*(const HadithRecord&)>;

  explicit HadithCardList(CardFactory factory, QWidget* parent = nullptr);

  // Replaces the list and scrolls back to the top.
  void setHadiths(const QList<HadithRecord>& hadiths);
  // Replaces the list but keeps the cards of the hadiths it keeps and the
  // scroll position (a removed bookmark).
  void updateHadiths(const QList<HadithRecord>& hadiths);
  void appendHadiths(const QList<HadithRecord>& hadiths);

  const QList<HadithRecord>& hadiths() const { return hadiths_; }
  // The card at index, scrolled into view.
  HadithCard* cardAt(int index);
  template <typename F>
  void forEachLiveCard(F&& f) const {
    for (QWidget* card : liveCards()) f(static_cast<HadithCard*>(card));
  }

 private:
  static QList<qint64> idsOf(const QList<HadithRecord>& hadiths);

  QList<HadithRecord> hadiths_;
};
