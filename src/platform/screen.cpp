#include "platform/screen.h"

#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>

Screen::Screen(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) {
  setAutoFillBackground(true);
  geometry_ = TwipsGeometry::fit(size());
}

void Screen::place(QWidget* widget, int left, int top, int width, int height) {
  Placed& p = placed_[widget];
  p.widget = widget;
  p.twips = QRect(left, top, width, height);
  apply(widget);
}

QRect Screen::placement(QWidget* widget) const { return placed_.value(widget).twips; }

void Screen::setFontPoints(QWidget* widget, double points) {
  Placed& p = placed_[widget];
  p.widget = widget;
  p.points = points;
  apply(widget);
}

void Screen::warmUp() {
  // A control's first painting loads its font's face, looks up the fonts for the characters that face
  // lacks, draws each glyph and polishes its style; each is kept for every later painting. A control
  // holding placed controls is left out, as drawing it would draw them a second time.
  QSet<QWidget*> holders;
  for (const Placed& p : std::as_const(placed_))
    for (QWidget* up = p.widget ? p.widget->parentWidget() : nullptr; up && up != this; up = up->parentWidget())
      holders.insert(up);
  for (const Placed& p : std::as_const(placed_))
    if (p.widget && !holders.contains(p.widget)) p.widget->grab();
}

void Screen::setBackColour(QWidget* widget, const QColor& colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  palette.setColor(QPalette::Base, colour);
  palette.setColor(QPalette::Button, colour);
  widget->setPalette(palette);
  widget->setAutoFillBackground(true);
}

void Screen::apply(QWidget* widget) {
  const Placed& p = placed_[widget];
  if (!p.widget) return;
  if (!p.twips.isNull()) p.widget->setGeometry(geometry_.toPixels(p.twips));
  if (p.points > 0) {
    QFont font = p.widget->font();
    font.setPixelSize(geometry_.fontPixels(p.points));
    p.widget->setFont(font);
  }
}

void Screen::fitTo(const QSize& size) {
  resize(size);  // hidden, it is told of its size only when shown
  refit(size);
}

void Screen::resizeEvent(QResizeEvent* event) {
  refit(event->size());
  QWidget::resizeEvent(event);
}

void Screen::refit(const QSize& size) {
  const TwipsGeometry fitted = TwipsGeometry::fit(size);
  if (fitted == geometry_) return;  // every control is where this size puts it
  geometry_ = fitted;
  for (auto it = placed_.begin(); it != placed_.end();) {
    if (!it->widget) {
      it = placed_.erase(it);
    } else {
      apply(it.key());
      ++it;
    }
  }
}

TwipsGeometry canvasGeometryFor(const QWidget* over) {
  // A dialog over another dialog still takes the scale of the program's window behind both.
  while (over && over->parentWidget()) over = over->parentWidget();
  if (over && over->isVisible()) return TwipsGeometry::fit(over->size());
  const QScreen* screen = QGuiApplication::primaryScreen();
  return TwipsGeometry::fit(screen ? screen->size() : QSize());
}

QFont canvasFont(QFont base, const TwipsGeometry& canvas, double points) {
  base.setPixelSize(canvas.fontPixels(points));
  return base;
}
