#pragma once

#include <QColor>
#include <QFont>
#include <QStringList>
#include <QWidget>

// A right-to-left paragraph shown in at most a given number of lines, the
// last one cut with an ellipsis when the text is longer. Lines sit on a
// fixed pitch of lineHeight × the font's pixel size.
class ClampedText : public QWidget {
  Q_OBJECT

 public:
  ClampedText(const QString& text, int maxLines, QWidget* parent = nullptr);

  void setStyle(const QFont& font, double lineHeight, const QColor& color);
  QString text() const { return text_; }
  // The lines as drawn at the current width, the last one possibly cut.
  QStringList shownLines() const;
  bool isElided() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStringList linesAt(int width, bool* elided = nullptr) const;
  int pitch() const;

  QString text_;
  int maxLines_;
  QFont font_;
  double lineHeight_ = 1.0;
  QColor color_;
};
