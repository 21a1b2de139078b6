#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <functional>

class CenteredColumn;
class QTimer;

// A scrolling column of cards at the reading width that builds each card only
// when it comes near the visible area. With idle building on, the rest are
// then built a few at a time while the app is idle (short lists, so Tab
// reaches every card); without it, only what the user scrolls to is ever
// built, so a long list costs the same as a short one.
class LazyCardList : public QScrollArea {
  Q_OBJECT

 public:
  using CardFactory = std::function<QWidget*(int index)>;

  LazyCardList(CardFactory factory, bool buildWhileIdle, QWidget* parent = nullptr);

  // A new list of count cards, scrolled back to the top.
  void reset(int count);
  // More cards after the current ones, keeping the built cards and the scroll position.
  void grow(int count);
  // A widget after the last card (a "load more" button); null removes it.
  void setFooter(QWidget* footer);
  QWidget* footer() const { return footer_; }

  int count() const { return count_; }
  int builtCount() const { return int(cards_.size()); }
  const QList<QWidget*>& builtCards() const { return cards_; }
  // The card at index, building it and those before it when needed.
  QWidget* cardAt(int index);
  void buildAll();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildNext();
  void buildVisible();
  void buildIdleBatch();
  int columnWidth() const;
  void moveFooterLast();

  CardFactory factory_;
  bool buildWhileIdle_;
  CenteredColumn* column_;
  int count_ = 0;
  QList<QWidget*> cards_;
  QPointer<QWidget> footer_;
  int builtHeight_ = 0;
  QTimer* idle_;
};
