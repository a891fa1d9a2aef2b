#pragma once

#include <QFont>
#include <QHash>
#include <QStaticText>
#include <QStyledItemDelegate>

// Draws a list's lines of plain text as the style's own delegate does, with each line's text laid out
// once and kept: a screen shown again and again paints the same lines each time, and laying each line
// out anew was most of the painting of the lists.
class TextLineDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  // The line cut to the width as the style cuts it, laid out in the item's font.
  const QStaticText& laidOutLine(const QString& text, const QStyleOptionViewItem& item, int width) const;

  static constexpr qsizetype kMostKept = 4000;  // a few screens' worth of every line
  mutable QHash<QString, QStaticText> laidOut_;
  mutable QFont font_;
  mutable int width_ = -1;
};
