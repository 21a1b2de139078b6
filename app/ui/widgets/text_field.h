#pragma once

#include <QWidget>

#include "ui/widgets/icons.h"

class QLineEdit;
class IconButton;
class QLabel;

// A single-line field filled with the surface colour, radius 14, content
// inset 16/14, outlined 1 px in the lines colour at rest and 1.8 px in the
// primary colour while focused. Optional leading icon; optional trailing
// clear button (tooltip "مسح") shown while the trimmed text is not empty.
// Focusing the field (setFocus) puts the caret in its line edit.
// Every field takes a query, not a book: at most kMaxLength characters; an
// edit that reaches the cap (a long paste, cut there) says so in a snack bar.
class TextField : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kRadius = 14;
  static constexpr qreal kRestOutline = 1.0;
  static constexpr qreal kFocusOutline = 1.8;
  static constexpr int kMaxLength = 1000;

  explicit TextField(QWidget* parent = nullptr);

  QLineEdit* lineEdit() const { return edit_; }
  QString text() const;
  void setText(const QString& text);  // not an edit: textEdited is not emitted
  void setPlaceholderText(const QString& text);
  void setLeadingGlyph(IconGlyph glyph);
  void setClearable(bool clearable);
  IconButton* clearButton() const { return clear_; }
  void setTextPixelSize(int size);  // default 16

  // The outline as currently drawn: width and colour.
  qreal outlineWidth() const;
  QColor outlineColor() const;

 signals:
  void textEdited(const QString& text);
  void textChanged(const QString& text);
  void returnPressed();
  void cleared();  // after the clear button emptied the field

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void updateClearButton();
  void updateMetrics();
  int textPixelSize_ = 16;
  IconGlyph leadingGlyph_ = IconGlyph::search;
  QLineEdit* edit_;
  QLabel* leading_;
  IconButton* clear_;
  bool clearable_ = false;
};
