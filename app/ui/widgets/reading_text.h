#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QTextLayout>
#include <QWidget>
#include <memory>

// A right-to-left paragraph of reading text. Lines sit on a fixed pitch of
// lineHeight × the font's pixel size, the extra space split over ascent and
// descent in the font's own proportion, so tall Arabic marks never touch the
// next line. Runs of the text may carry their own character formats (bold,
// background). Optionally selectable with the mouse, copied with Ctrl+C.
//
// Painting and height use one cached QTextLayout per width, which keeps a
// list of many paragraphs cheap to lay out and scroll.
class ReadingText : public QWidget {
  Q_OBJECT

 public:
  explicit ReadingText(QWidget* parent = nullptr);
  ~ReadingText() override;

  // The text and how it is drawn; formats are ranges over the text.
  void setContent(const QString& text, const QFont& font, double lineHeight, const QColor& color,
                  const QList<QTextLayout::FormatRange>& formats = {});
  void setColor(const QColor& color);
  void setAlignment(Qt::Alignment alignment);

  // Selectable texts take focus on click and show an I-beam cursor.
  void setSelectable(bool selectable);
  bool isSelectable() const { return selectable_; }

  QString text() const { return text_; }
  const QFont& textFont() const { return font_; }
  const QList<QTextLayout::FormatRange>& formats() const { return formats_; }
  int lineCount() const;  // at the current width
  int linePitch() const;  // distance between baselines
  QString selectedText() const;
  bool hasSelection() const { return anchor_ != cursor_; }
  void selectAll();
  void clearSelection();
  void copySelection() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void invalidateLayout();
  int layoutAt(int width) const;  // lays out at width and returns the height
  int cursorAt(const QPointF& point) const;
  void selectWordAt(int position);

  QString text_;
  QString displayText_;  // line feeds turned into line separators, same length
  QFont font_;
  QColor color_;
  double lineHeight_ = 1.0;
  Qt::Alignment alignment_ = Qt::AlignRight | Qt::AlignAbsolute;
  QList<QTextLayout::FormatRange> formats_;

  bool selectable_ = false;
  int anchor_ = 0;
  int cursor_ = 0;
  bool dragging_ = false;

  std::unique_ptr<QTextLayout> layout_;
  mutable int laidOutWidth_ = -1;
  mutable int laidOutHeight_ = 0;
  mutable QHash<int, int> heightByWidth_;
};
