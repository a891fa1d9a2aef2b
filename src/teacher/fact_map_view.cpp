/*
 * Draws the weak-fact map with QPainter into any rectangle, and wraps that drawing in a widget the
 * user can point at and move through. drawFactMap builds a Grid whose square cell fits the area,
 * then draws the headings, every cell through drawCell, the practice corners, the dashed frames of
 * marked cells, the selection frame and the legend, in that order, so each later mark lies on top.
 * FactMapView holds a copy of the map, the marks, the selected fact and the hovered fact; its
 * setters and event handlers change them and call update(), and paintEvent draws everything again
 * and adds the figures line. factAt and paintEvent both build their Grid from mapArea(), so a
 * click lands on the cell that was drawn there.
 */
#include "teacher/fact_map_view.h"

#include <QFontMetricsF>
#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {
// Shared by the practice corner of each cell and by the legend's swatch, so the two always match.
const QColor kAssignedColour(30, 70, 220);
// The drawing's proportions, in cells: one heading column and row, the legend and the figures line.
constexpr double kHeadingColumns = 1.2;
constexpr double kLegendRows = 1.6;
constexpr double kDetailRows = 0.8;  // the figures line on screen; blank on paper
// 1.2 heading columns plus 20 fact columns: 21.2 cells across.
constexpr double kGridColumns = kHeadingColumns + FactMap::kColumns;
// The heading row plus the 11, 12 and 13 rows: 4 cells down, 6.4 with the legend and the figures
// line.
constexpr double kGridRows = 1 + FactMap::kRows;

// Cells are square. Their side is the smaller of width / 21.2 and height / 6.4, so the whole
// drawing fits in the area and keeps its proportions. For example, 1000×300 gives min(47.2, 46.9)
// = 46.9. Any space left over stays at the right or the bottom, because the origin is the area's
// top left.
struct Grid {
  QRectF area;
  double cell = 0;
  QPointF origin;  // top left of the heading row

  explicit Grid(const QRectF& a) : area(a) {
    cell = std::min(a.width() / kGridColumns, a.height() / (kGridRows + kLegendRows + kDetailRows));
    origin = a.topLeft();
  }
  // Skips the heading columns across and the heading row down. For example, 12×3 is at x = origin
  // + (1.2 + 2) cells and y = origin + 2 cells.
  QRectF cellRect(int multiplicand, int multiplier) const {
    return QRectF(origin.x() + (kHeadingColumns + multiplier - 1) * cell,
                  origin.y() + (1 + multiplicand - FactMap::kFirstMultiplicand) * cell, cell, cell);
  }
};

// The size is at least 1 pixel, so a very small area never asks for a size of zero.
QFont sized(const QPainter& painter, double pixels, bool bold = false) {
  QFont font = painter.font();
  font.setPixelSize(std::max(1, int(pixels)));
  font.setBold(bold);
  return font;
}

// Fills the cell and frames it, then writes the median in the upper part and the counts in the
// foot, which starts 60% of the way down.
void drawCell(QPainter& painter, const QRectF& r, const FactCell& cell) {
  const SpeedBand band = speedBandOf(cell);
  // An unanswered cell is white. A cell that was answered but has no median gets the NoAnswers
  // grey, so the two cases look different.
  painter.fillRect(r, cell.answers == 0 ? QColor(Qt::white) : speedBandColour(band));
  // A pen width of 0 is Qt's one-pixel cosmetic pen, so the frame stays thin on the printer too.
  painter.setPen(QPen(QColor(120, 120, 120), 0));
  painter.drawRect(r);
  if (cell.answers == 0) return;
  painter.setPen(Qt::black);
  painter.setFont(sized(painter, r.height() * 0.30, true));
  // Milliseconds to seconds with one decimal, e.g. 2345 → "2.3". The rect drops its lower 35% so
  // the number stays clear of the counts.
  if (cell.hasMedian())
    painter.drawText(r.adjusted(0, 0, 0, -r.height() * 0.35), Qt::AlignCenter,
                     QString::number(cell.medianMs / 1000.0, 'f', 1));
  const QRectF bottom = r.adjusted(r.width() * 0.06, r.height() * 0.6, -r.width() * 0.06, 0);
  const QString wrongText = cell.wrong > 0 ? QStringLiteral("×%1").arg(cell.wrong) : QString();
  const QString retriedText = cell.retried > 0 ? QStringLiteral("△%1").arg(cell.retried) : QString();
  // Both counts share the cell's foot; large counts get a smaller type rather than running together.
  QFont countFont = sized(painter, r.height() * 0.24);
  // Measured against the painter's own device, so the width is right both on screen and at the
  // printer's resolution.
  const QFontMetricsF metrics(countFont, painter.device());
  const double needed = metrics.horizontalAdvance(wrongText + u' ' + retriedText);
  // Scales the font by the ratio of the widths. For example, 60 px of text in a 40 px foot with a
  // 12 px font gives an 8 px font.
  if (needed > bottom.width())
    countFont.setPixelSize(std::max(1, int(countFont.pixelSize() * bottom.width() / needed)));
  painter.setFont(countFont);
  if (cell.wrong > 0) {
    // A red corner that shows across the room, the count beside it.
    const QPointF corner = r.topRight();
    const double s = r.width() * 0.28;
    painter.setBrush(QColor(200, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygonF({corner, corner + QPointF(-s, 0), corner + QPointF(0, s)}));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QColor(170, 0, 0));
    painter.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, wrongText);
  }
  // The wrong count is aligned left and the retries right, so both fit in the one foot line.
  if (cell.retried > 0) {
    painter.setPen(QColor(0, 0, 150));
    painter.drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, retriedText);
  }
}
}  // namespace

// Runs from green for quick to red for slow. The white after the switch is only reached for a
// value outside the enum.
QColor speedBandColour(SpeedBand band) {
  switch (band) {
    case SpeedBand::NoAnswers:
      return QColor(205, 205, 205);  // answered, but never right on the first try
    case SpeedBand::UpTo2s:
      return QColor(110, 200, 110);
    case SpeedBand::UpTo3s:
      return QColor(180, 225, 120);
    case SpeedBand::UpTo4s:
      return QColor(250, 230, 110);
    case SpeedBand::UpTo6s:
      return QColor(250, 175, 80);
    case SpeedBand::Over6s:
      return QColor(235, 95, 85);
  }
  return Qt::white;
}

// The retries are added only when there are any. Without right answers on the first try, the
// median reads "なし".
QString factDetailText(const Fact& fact, const FactCell& cell) {
  QString text = factText(fact) + QStringLiteral("　回答数 %1　まちがい数 %2").arg(cell.answers).arg(cell.wrong);
  if (cell.retried > 0) text += QStringLiteral("　やり直して正解 %1").arg(cell.retried);
  text += QStringLiteral("　中央値 ") + (cell.hasMedian() ? medianSecondsText(cell) : QStringLiteral("なし"));
  return text;
}

// The save/restore pair hands the caller's painter back with its font, pen, brush and hints
// unchanged. Antialiasing is off so the grid lines stay sharp.
void drawFactMap(QPainter& painter, const QRectF& area, const FactMap& map, const Fact* selected,
                 const FactMarks* marks) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  const Grid grid(area);
  const double c = grid.cell;
  painter.setPen(Qt::black);
  painter.setFont(sized(painter, c * 0.34, true));
  // The heading row: ×1 to ×20 above the columns.
  for (int n = 1; n <= FactMap::kColumns; ++n) {
    const QRectF head(grid.origin.x() + (kHeadingColumns + n - 1) * c, grid.origin.y(), c, c);
    painter.drawText(head, Qt::AlignCenter, QStringLiteral("×%1").arg(n));
  }
  // The font and pen are set again for each row, because drawCell changes both.
  for (int m = FactMap::kFirstMultiplicand; m < FactMap::kFirstMultiplicand + FactMap::kRows; ++m) {
    const QRectF head(grid.origin.x(), grid.origin.y() + (1 + m - FactMap::kFirstMultiplicand) * c,
                      kHeadingColumns * c, c);
    painter.setPen(Qt::black);
    painter.setFont(sized(painter, c * 0.42, true));
    painter.drawText(head, Qt::AlignCenter, QString::number(m));
    for (int n = 1; n <= FactMap::kColumns; ++n) drawCell(painter, grid.cellRect(m, n), map.cell(m, n));
  }
  if (marks) {
    for (const Fact& fact : marks->assigned) {
      // Facts outside 11..13 × 1..20 have no cell, so they are skipped.
      if (!FactMap::isFact(fact.multiplicand, fact.multiplier)) continue;
      const QRectF r = grid.cellRect(fact.multiplicand, fact.multiplier);
      const double s = r.width() * 0.28;
      painter.setBrush(kAssignedColour);
      painter.setPen(Qt::NoPen);
      // The blue corner sits at the top left, away from the red wrong-answer corner at the top
      // right.
      painter.drawPolygon(QPolygonF({r.topLeft(), r.topLeft() + QPointF(s, 0), r.topLeft() + QPointF(0, s)}));
    }
    painter.setBrush(Qt::NoBrush);
    // At least 2 pixels wide and set in by a tenth of a cell, so the frame stands off the cell's
    // own border.
    QPen dashed(Qt::black, std::max(2.0, c * 0.06), Qt::DashLine);
    painter.setPen(dashed);
    for (const Fact& fact : marks->marked)
      if (FactMap::isFact(fact.multiplicand, fact.multiplier))
        painter.drawRect(grid.cellRect(fact.multiplicand, fact.multiplier).adjusted(c * 0.1, c * 0.1, -c * 0.1, -c * 0.1));
  }
  if (selected && FactMap::isFact(selected->multiplicand, selected->multiplier)) {
    // Drawn last so it stays on top of every other mark. It is set in by 1 pixel so it stays
    // inside the cell.
    painter.setPen(QPen(QColor(0, 0, 200), std::max(2.0, c * 0.08)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(grid.cellRect(selected->multiplicand, selected->multiplier).adjusted(1, 1, -1, -1));
  }

  // Legend: the bands, then the marks.
  const double top = grid.origin.y() + kGridRows * c + c * 0.25;
  const double h = c * 0.5;
  painter.setFont(sized(painter, h * 0.8));
  double x = grid.origin.x();
  painter.setPen(Qt::black);
  painter.drawText(QRectF(x, top, c * 3, h), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("中央値："));
  // The swatches start 2.2 cells to the right, past the "中央値：" label.
  x += c * 2.2;
  // Draws one box and its text at the shared `x`, then moves `x` on by the box, the gap and the
  // text's width.
  auto swatch = [&](const QColor& colour, const QString& text) {
    const double textWidth = painter.fontMetrics().horizontalAdvance(text) + h * 1.2;
    painter.fillRect(QRectF(x, top, h, h), colour);
    painter.setPen(QPen(QColor(120, 120, 120), 0));
    painter.drawRect(QRectF(x, top, h, h));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x + h * 1.2, top, textWidth, h), Qt::AlignLeft | Qt::AlignVCenter, text);
    x += h * 1.2 + textWidth;
  };
  // The five speed bands, then the grey and white cases that are not in speedBandLegend().
  for (const SpeedBandLegend& entry : speedBandLegend()) swatch(speedBandColour(entry.band), entry.text);
  swatch(speedBandColour(SpeedBand::NoAnswers), QStringLiteral("正解なし"));
  swatch(Qt::white, QStringLiteral("回答なし"));
  painter.setPen(QColor(170, 0, 0));
  const QString marksText = QStringLiteral("赤い角と×N：まちがい数　　△N：やり直して正解（中央値には入れません）　　"
                                           "数字：正解の中央値（秒）　　");
  painter.drawText(QRectF(grid.origin.x(), top + h * 1.3, c * 20, h), Qt::AlignLeft | Qt::AlignVCenter, marksText);
  // The practice mark after them: a white swatch with the blue corner.
  x = grid.origin.x() + painter.fontMetrics().horizontalAdvance(marksText);
  const QPointF corner(x, top + h * 1.3);
  painter.fillRect(QRectF(corner, QSizeF(h, h)), Qt::white);
  painter.setPen(QPen(QColor(120, 120, 120), 0));
  painter.drawRect(QRectF(corner, QSizeF(h, h)));
  painter.setBrush(kAssignedColour);
  painter.setPen(Qt::NoPen);
  painter.drawPolygon(QPolygonF({corner, corner + QPointF(h * 0.6, 0), corner + QPointF(0, h * 0.6)}));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(kAssignedColour);
  painter.drawText(QRectF(x + h * 1.2, top + h * 1.3, c * 4, h), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("練習に指定"));
  painter.restore();
}

// Mouse tracking sends move events with no button held, so hovering works. StrongFocus lets the
// widget take the arrow keys. The palette gives a white background.
FactMapView::FactMapView(QWidget* parent) : QWidget(parent) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

// Keeps a copy; the figures line and the CSV use this copy.
void FactMapView::setMap(const FactMap& map) {
  map_ = map;
  update();
}

void FactMapView::setAssigned(const std::vector<Fact>& facts) {
  marks_.assigned = facts;
  update();
}

// Facts off the grid are ignored. A fact that is already marked is removed instead of added again,
// so the list never holds the same fact twice.
void FactMapView::toggleMark(const Fact& fact) {
  if (!FactMap::isFact(fact.multiplicand, fact.multiplier)) return;
  std::vector<Fact>& marked = marks_.marked;
  const auto at = std::find(marked.begin(), marked.end(), fact);
  if (at == marked.end())
    marked.push_back(fact);
  else
    marked.erase(at);
  update();
}

void FactMapView::clearMarks() {
  marks_.marked.clear();
  update();
}

// Ignores facts off the grid. This is what stops the arrow keys at the map's edges.
void FactMapView::select(const Fact& fact) {
  if (!FactMap::isFact(fact.multiplicand, fact.multiplier)) return;
  selected_ = fact;
  update();
}

QString FactMapView::detailText() const {
  const Fact fact = shownFact();
  return factDetailText(fact, map_.cell(fact.multiplicand, fact.multiplier));
}

// Leaves a 4-pixel margin. Both painting and hit-testing use this area.
QRectF FactMapView::mapArea() const { return QRectF(rect()).adjusted(4, 4, -4, -4); }

// Checks all 60 cells. A point on a heading, on the legend or in the margin gives the empty Fact,
// whose multiplicand is 0.
Fact FactMapView::factAt(const QPointF& point) const {
  const Grid grid(mapArea());
  for (int m = FactMap::kFirstMultiplicand; m < FactMap::kFirstMultiplicand + FactMap::kRows; ++m)
    for (int n = 1; n <= FactMap::kColumns; ++n)
      if (grid.cellRect(m, n).contains(point)) return {m, n};
  return {};
}

// The figures line lies below the grid and the legend, 5.6 cells under the origin. It is as wide
// as the widget less the margins on both sides, with a font of at least 8 pixels.
void FactMapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFactMap(painter, mapArea(), map_, &selected_, &marks_);
  const Grid grid(mapArea());
  const QRectF line(grid.origin.x(), grid.origin.y() + (kGridRows + kLegendRows) * grid.cell, width() - 8,
                    kDetailRows * grid.cell);
  QFont font = painter.font();
  font.setPixelSize(std::max(8, int(line.height() * 0.6)));
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, detailText());
}

// Works out the next cell and leaves it to select() to refuse it. For example, Left at 11×1 gives
// 11×0, which is ignored. Space only marks cells when marking is on; otherwise it, like every
// other key, goes on to QWidget.
void FactMapView::keyPressEvent(QKeyEvent* event) {
  Fact next = selected_;
  switch (event->key()) {
    case Qt::Key_Left:
      --next.multiplier;
      break;
    case Qt::Key_Right:
      ++next.multiplier;
      break;
    case Qt::Key_Up:
      --next.multiplicand;
      break;
    case Qt::Key_Down:
      ++next.multiplicand;
      break;
    case Qt::Key_Space:
      if (!markable_) return QWidget::keyPressEvent(event);
      toggleMark(selected_);
      event->accept();
      return;
    default:
      return QWidget::keyPressEvent(event);
  }
  // The keys move the figures line off the mouse's cell to the selected one.
  hovered_ = {};
  select(next);
  event->accept();
}

// Redraws only when the pointer crosses into another cell. Moving onto a heading gives the empty
// Fact, so the line falls back to the selected cell.
void FactMapView::mouseMoveEvent(QMouseEvent* event) {
  const Fact at = factAt(event->position());
  if (at == hovered_) return;
  hovered_ = at;
  update();
}

// A click on a cell selects it and, when marking is on, marks or unmarks it. A click anywhere else
// only takes the focus, so the arrow keys work.
void FactMapView::mousePressEvent(QMouseEvent* event) {
  const Fact at = factAt(event->position());
  if (at.multiplicand != 0) {
    select(at);
    if (markable_) toggleMark(at);
  }
  setFocus();
}

// Clears the hover, so the figures line goes back to the selected cell.
void FactMapView::leaveEvent(QEvent*) {
  hovered_ = {};
  update();
}
