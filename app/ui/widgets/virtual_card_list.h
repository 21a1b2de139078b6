#pragma once

#include <QAbstractScrollArea>
#include <QList>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QTimer;

// A scrolling column of cards at the reading width in which only the cards in
// and near the view are alive: the cards in view are built at once, those
// within a screen of it one at a time while the app is idle (so a wheel step
// seldom waits for one), and cards are deleted once well out of reach. A
// list of hundreds of cards costs what a screenful costs, to show and to
// scroll.
//
// Rows are identified by a key (a hadith's id, a book's place in the
// catalog), so that a new list can keep the cards of the rows it keeps. A row
// never seen has an estimated height, fitted from the cards measured so far
// against a weight per row (its text's length); when a card is measured the
// rows below it move, never the card at the top of the view.
//
// Keyboard: Tab from the list itself goes to the first card in view; Tab
// walks the cards and their buttons in row order (the tab chain is kept in
// row order as cards come and go), and a card taking focus is scrolled into
// view, which brings its neighbours to life.
class VirtualCardList : public QAbstractScrollArea {
  Q_OBJECT

 public:
  using CardFactory = std::function<QWidget*(int row)>;
  using RowWeight = std::function<double(int row)>;

  explicit VirtualCardList(CardFactory factory, QWidget* parent = nullptr);
  ~VirtualCardList() override;

  // What row height estimates are fitted against; without it, every row is
  // estimated at the average measured height.
  void setRowWeight(RowWeight weight) { weight_ = std::move(weight); }
  // The widest the column of cards grows (the reading width by default).
  void setReadingWidth(int width);

  // A new list, scrolled back to the top; every card is rebuilt.
  void reset(const QList<qint64>& keys);
  // A new list that keeps the cards (and measured heights) of the rows it
  // keeps by key, and the scroll position.
  void update(const QList<qint64>& keys);
  // The same, scrolled back to the top (a narrowed search).
  void replace(const QList<qint64>& keys);
  // More rows after the current ones.
  void grow(const QList<qint64>& keys);

  // A widget after the last card (a "load more" button); null removes it.
  void setFooter(QWidget* footer);
  QWidget* footer() const { return footer_; }
  // A widget before the first card that scrolls with the list; null removes it.
  void setHeader(QWidget* header);

  int count() const { return int(rows_.size()); }
  int liveCount() const { return int(live_.size()); }
  // The live cards in row order.
  QList<QWidget*> liveCards() const;
  // The card of a row, scrolled into view (and so built); null when out of range.
  QWidget* cardAt(int row);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  bool viewportEvent(QEvent* event) override;
  bool focusNextPrevChild(bool next) override;

 private:
  struct Row {
    qint64 key = 0;
    int height = 0;
    bool measured = false;
  };

  void adopt(const QList<qint64>& keys);
  int rowOf(const QWidget* card) const;  // of a live card, or -1
  void scrollToRow(int row);
  void discardAll();
  void discard(QWidget* card);
  void relayout();
  std::pair<int, int> topCardInView() const;  // its row and its top in the view, or -1
  std::pair<int, int> rowsWithin(int margin) const;
  int screen() const;
  bool fillRange();
  void build(int row);
  int nextRowAhead() const;
  void buildAhead();
  void dropOutOfRange();
  bool measureLive();
  int measure(QWidget* card) const;
  void computeOffsets();
  int rowAt(int y) const;
  int rowTop(int row) const { return offsets_[size_t(row)]; }
  int rowBottom(int row) const { return offsets_[size_t(row)] + rows_[size_t(row)].height; }
  int columnWidth() const;
  int columnLeft() const;
  int headerHeight() const;
  int footerHeight() const;
  void place();
  void orderTabChain();
  int rowContaining(QWidget* widget) const;
  void bringFocusIntoView(QWidget* now);
  void setScrollValue(int value);
  void updateScrollRange();

  CardFactory factory_;
  RowWeight weight_;
  std::vector<Row> rows_;
  std::vector<int> offsets_;
  int contentHeight_ = 0;
  std::map<int, QWidget*> live_;
  QPointer<QWidget> header_;
  QPointer<QWidget> footer_;
  int measuredWidth_ = -1;
  bool relayingOut_ = false;
  bool tabChainStale_ = false;
  QMetaObject::Connection focusWatch_;
  QTimer* ahead_;
  QList<int> extraRows_;  // built with the next relayout besides the rows in view
  int readingWidth_;
};
