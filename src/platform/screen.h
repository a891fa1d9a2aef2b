#pragma once

#include <QHash>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "platform/twips.h"

// One full-screen screen of the program. The navigator calls its hooks: load once when it is
// created, activate every time it is shown, unload before it is destroyed.
class Screen : public QWidget {
 public:
  explicit Screen(QString name, QWidget* parent = nullptr);

  const QString& name() const { return name_; }

  virtual void onLoad() {}
  virtual void onActivate() {}
  virtual void onUnload() {}
  // Once it has been loaded behind the current screen, ahead of its showing: it may go on making
  // itself ready there, a small piece at a time, without painting.
  virtual void onLoadedAhead() {}
  // Made ahead of its load, while the window waits anyway: draws its controls once off the window, so
  // that the fonts, glyphs and styles they need are ready when it is first shown.
  virtual void warmUp();

  // Places a control in twips of the design canvas; it follows when the screen is resized.
  void place(QWidget* widget, int left, int top, int width, int height);
  void place(QWidget* widget, const QRect& twips) { place(widget, twips.left(), twips.top(), twips.width(), twips.height()); }
  QRect placement(QWidget* widget) const;
  // Sets a font size given in points on the design canvas.
  void setFontPoints(QWidget* widget, double points);
  void setBackColour(QWidget* widget, const QColor& colour);
  void setBackColour(const QColor& colour) { setBackColour(this, colour); }

  const TwipsGeometry& geometryScale() const { return geometry_; }
  // Takes the size it will be shown at while still hidden, so that its controls are laid out then
  // and not again when it is shown.
  void fitTo(const QSize& size);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void apply(QWidget* widget);
  void refit(const QSize& size);

  QString name_;
  TwipsGeometry geometry_;
  struct Placed {
    QPointer<QWidget> widget;
    QRect twips;
    double points = 0;
  };
  QHash<QWidget*, Placed> placed_;
};

// The design canvas as the screens scale it on the window a dialog opens over (the program's
// full-screen window), or on the primary screen when no window is shown yet. Dialogs use it so that
// their text is as large, next to the screen's, on every monitor.
TwipsGeometry canvasGeometryFor(const QWidget* over);
// The text of message boxes and the version box: as large as the smallest text of the screens.
constexpr double kDialogTextPoints = 12;
// The base font with its size given in points on the design canvas.
QFont canvasFont(QFont base, const TwipsGeometry& canvas, double points);
