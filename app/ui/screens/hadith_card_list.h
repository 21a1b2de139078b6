#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

#include "data/models.h"

class CenteredColumn;
class HadithCard;
class QTimer;

// A scrolling column of hadith cards at the reading width. Cards are built
// only as they come near the visible area, then the rest a few at a time
// while the app is idle, so a new list shows after building just the first
// screenful and hundreds of cards never block input.
class HadithCardList : public QScrollArea {
  Q_OBJECT

 public:
  using CardFactory = std::function<HadithCard*(const HadithRecord&)>;

  explicit HadithCardList(CardFactory factory, QWidget* parent = nullptr);

  // Replaces the list and scrolls back to the top.
  void setHadiths(const QList<HadithRecord>& hadiths);
  // Replaces the list but keeps the cards and the scroll position when the
  // new list only leaves out hadiths of the current one (a removed bookmark).
  void updateHadiths(const QList<HadithRecord>& hadiths);
  void appendHadiths(const QList<HadithRecord>& hadiths);
  // A widget after the last card (a "load more" button); null removes it.
  void setFooter(QWidget* footer);
  // A widget before the first card that scrolls with the list (a page's
  // introduction); null removes it.
  void setHeader(QWidget* header);

  const QList<HadithRecord>& hadiths() const { return hadiths_; }
  int builtCount() const { return int(cards_.size()); }
  // The card at index, building it and those before it when needed.
  HadithCard* cardAt(int index);
  void buildAll();
  template <typename F>
  void forEachBuiltCard(F&& f) const {
    for (HadithCard* card : cards_) f(card);
  }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void clearCards();
  void discard(HadithCard* card);
  void buildNext();
  void buildVisible();
  void buildWhileIdle();
  int columnWidth() const;
  int headerHeight() const;
  void finishBatch(int builtBefore);
  void moveFooterLast();

  CardFactory factory_;
  CenteredColumn* column_;
  QList<HadithRecord> hadiths_;
  QList<HadithCard*> cards_;
  QPointer<QWidget> footer_;
  QPointer<QWidget> header_;
  int builtHeight_ = 0;
  QTimer* idle_;
};
