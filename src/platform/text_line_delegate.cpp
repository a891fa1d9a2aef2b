/*
 * Paints plain-text list items in two passes: the style draws the item with its text blanked, then
 * the text is drawn from a QStaticText elided to the text area's width. laidOutLine keeps these by
 * text in laidOut_, and drops all of them whenever the font or width differs from font_ and
 * width_, or the hash has grown past kMostKept.
 */
#include "platform/text_line_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

void TextLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  const QWidget* widget = item.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  const QRect textArea = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
  const QString text = item.text;
  // The style draws the background, the selection and the focus frame; the text is drawn here.
  item.text.clear();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
  if (text.isEmpty()) return;

  // One pixel beyond the focus frame margin on each side; the elided width is measured inside this
  // inset.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect area = textArea.adjusted(margin, 0, -margin, 0);
  const QStaticText& laidOut = laidOutLine(text, item, area.width());
  QPalette::ColorGroup group = (item.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
  // Enabled but in an inactive window, the palette's Inactive colours are used.
  if (group == QPalette::Normal && !(item.state & QStyle::State_Active)) group = QPalette::Inactive;
  painter->save();
  painter->setPen(item.palette.color(group, (item.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                    : QPalette::Text));
  painter->setFont(item.font);
  painter->setClipRect(area, Qt::IntersectClip);
  const qreal lineHeight = QFontMetricsF(item.font).height();
  painter->drawStaticText(QPointF(area.left(), area.top() + (area.height() - lineHeight) / 2), laidOut);
  painter->restore();
}

const QStaticText& TextLineDelegate::laidOutLine(const QString& text, const QStyleOptionViewItem& item,
                                                 int width) const {
  // Cleared whole, since a line elided for another font or width would be wrong; the size check
  // bounds memory.
  if (item.font != font_ || width != width_ || laidOut_.size() > kMostKept) {
    laidOut_.clear();
    font_ = item.font;
    width_ = width;
  }
  auto found = laidOut_.constFind(text);
  if (found != laidOut_.constEnd()) return *found;
  QStaticText line(QFontMetrics(item.font).elidedText(text, item.textElideMode, width));
  line.setTextFormat(Qt::PlainText);
  line.setPerformanceHint(QStaticText::AggressiveCaching);
  // Laid out once here, so later draws of the same text reuse the layout.
  line.prepare(QTransform(), item.font);
  return *laidOut_.insert(text, line);
}
