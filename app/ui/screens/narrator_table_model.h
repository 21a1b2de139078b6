#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QStyledItemDelegate>

#include "data/models.h"
#include "ui/widgets/shaped_line.h"

// The narrator table's rows: name, generation, death, tier, hadith count.
class NarratorTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column { nameColumn, tabaqaColumn, deathColumn, tierColumn, countColumn, columnCount_ };
  static constexpr int kTierColorRole = Qt::UserRole + 1;  // the tier's colour, on every cell of the row

  explicit NarratorTableModel(QObject* parent = nullptr);

  void setNarrators(const QList<NarratorRecord>& narrators);
  const QList<NarratorRecord>& narrators() const { return narrators_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QList<NarratorRecord> narrators_;
};

// Paints the name in bold and the tier as a badge in its colour on a pale tint.
// Each text is shaped once and kept: the table repaints its rows whenever the
// mouse crosses them or the list scrolls, and the item view's own painting
// lays every cell's text out afresh each time.
class NarratorTableDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

 private:
  void paintBadge(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const;
  const ShapedLine& shaped(const QString& text, const QFont& font) const;

  mutable QHash<QString, ShapedLine> lines_;  // by font and text
};
