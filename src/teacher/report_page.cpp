/*
 * Draws the monthly report and the certificate in A4 points with QPainter, scaled onto any page or
 * image, and sends them to a printer, a PDF file or an image. PagePen holds the painter's state
 * for one page and shrinks text until it fits its box. The report page is laid out from top to
 * bottom: a header, the calendar and weak facts side by side, up to two charts, the level table,
 * and a comment box. printPages puts one item on each page of a job.
 */
#include "teacher/report_page.h"

#include <QFontMetricsF>
#include <QPen>
#include <QTextOption>

#include "platform/fonts.h"
#include "platform/printer.h"

namespace {
const QColor kInk(0, 0, 0);
const QColor kFrame(0, 0, 128);
// These colours fill the calendar's days; a day with drill runs shows kRunDay even when it also
// had practices.
const QColor kRunDay(255, 200, 120);
const QColor kPracticeDay(190, 220, 255);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// A4 in points; the certificate swaps width and height to draw in landscape.
constexpr double kPortraitWidth = 595;
constexpr double kPortraitHeight = 842;
constexpr double kMargin = 36;

// Draws in points on a device of any resolution.
class PagePen {
 public:
  // The painter's state is saved here and restored by the destructor, so the scale and fonts do
  // not carry over into the caller's later drawing.
  PagePen(QPainter& painter, const QSizeF& page, double width, double height)
      : p_(painter) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing);
    p_.setRenderHint(QPainter::TextAntialiasing);
    // Fits the A4 page in points into the device's page, whatever its margins.
    const double scale = std::min(page.width() / width, page.height() / height);
    p_.scale(scale, scale);
  }
  ~PagePen() { p_.restore(); }

  void font(double points, bool bold = false) {
    // Being static, the font is looked up once and reused for every later call.
    static const QFont family = japaneseFont();
    QFont f = family;
    f.setBold(bold);
    // Point sizes follow the device's resolution; pixel sizes in the page's points do not.
    f.setPixelSize(std::max(1, int(points + 0.5)));
    p_.setFont(f);
  }

  // The text in the box, the largest size from `points` down to the smallest allowed that fits on
  // one line; below that it wraps at any character so nothing is cut.
  void text(const QRectF& box, const QString& text, double points, int align = Qt::AlignLeft | Qt::AlignVCenter,
            bool bold = false) {
    // Example: 11-point text that is too wide at 11 and 10 but fits at 9 is drawn at 9, while text
    // still too wide at kSmallestTextPoints is drawn at that size and wrapped.
    double size = points;
    for (;; size -= 1) {
      font(size, bold);
      if (size <= kSmallestTextPoints || QFontMetricsF(p_.font()).horizontalAdvance(text) <= box.width()) break;
    }
    // The loop steps down by whole points and can go below a fractional smallest size; this raises
    // the size back up to it.
    size = std::max(size, kSmallestTextPoints);
    font(size, bold);
    p_.setPen(kInk);
    QTextOption option{Qt::Alignment(align)};
    // Wrapping is turned on only when the text is still wider than the box at the chosen size.
    option.setWrapMode(QFontMetricsF(p_.font()).horizontalAdvance(text) > box.width()
                           ? QTextOption::WrapAtWordBoundaryOrAnywhere
                           : QTextOption::NoWrap);
    p_.drawText(box, text, option);
  }

  void frame(const QRectF& box, double width = 1, const QColor& colour = kFrame) {
    p_.setPen(QPen(colour, width));
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(box);
  }
  void fill(const QRectF& box, const QColor& colour) { p_.fillRect(box, colour); }
  void line(QPointF a, QPointF b, const QColor& colour = kInk, double width = 0.5) {
    p_.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p_.drawLine(a, b);
  }
  void dot(QPointF at, const QColor& colour, double size) {
    p_.setPen(QPen(colour, size, Qt::SolidLine, Qt::RoundCap));
    p_.drawPoint(at);
  }
  QPainter& painter() { return p_; }

 private:
  QPainter& p_;
};

// Negative seconds mean no counted run and show as a dash.
QString secondsText(int seconds) { return seconds < 0 ? QStringLiteral("―") : QString::number(seconds) + QStringLiteral("秒"); }

QString clearText(const LevelMonthLine& line) {
  switch (line.cleared) {
    case LevelMonthLine::Cleared::ThisMonth:
      // mid(5) drops the five characters of the year, as in "2026年", and leaves the month and day.
      return QStringLiteral("今月クリア（%1）").arg(reportDateText(line.clearDate).mid(5));
    case LevelMonthLine::Cleared::Before:
      return QStringLiteral("クリア済み");
    case LevelMonthLine::Cleared::No:
      break;
  }
  return QStringLiteral("―");
}

QString trendText(WeakFactLine::Trend trend) {
  switch (trend) {
    case WeakFactLine::Trend::Better: return QStringLiteral("↑よくなった");
    case WeakFactLine::Trend::Worse: return QStringLiteral("↓もう少し");
    case WeakFactLine::Trend::Same: return QStringLiteral("→かわらず");
    case WeakFactLine::Trend::New: return QStringLiteral("今月から");
  }
  return {};
}

// No answers gives a dash; otherwise the text is the median of right answers (or a dash without
// one) followed by the wrong count, as in "<median> ×3".
QString cellText(const FactCell& cell) {
  if (cell.answers == 0) return QStringLiteral("―");
  const QString median = cell.hasMedian() ? medianSecondsText(cell) : QStringLiteral("―");
  return median + QStringLiteral(" ×") + QString::number(cell.wrong);
}

void drawCalendar(PagePen& pen, const QRectF& box, const MonthlyReport& report) {
  pen.text({box.left(), box.top(), box.width(), 16}, QStringLiteral("練習した日"), 11, Qt::AlignLeft | Qt::AlignVCenter, true);
  const QStringList week = {QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
                            QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
  const double cellW = box.width() / 7;
  const double top = box.top() + 18;
  // The grid has seven rows, one of weekday names and six of weeks, under 18 points of title and
  // above 30 points of legend.
  const double cellH = (box.height() - 18 - 30) / 7;
  for (int d = 0; d < 7; ++d) pen.text({box.left() + d * cellW, top, cellW, cellH}, week[d], 9, Qt::AlignCenter);
  const QDate first = report.month.first();
  // Qt numbers Monday 1 to Sunday 7, so % 7 puts Sunday in column 0; a month starting on a
  // Wednesday (3) leaves three blank cells before day 1.
  const int offset = first.dayOfWeek() % 7;  // Sunday first
  for (int day = 1; day <= first.daysInMonth(); ++day) {
    const int slot = offset + day - 1;
    // Row 0 holds the weekday names, so weeks start at row 1, and slot 9 is column 2 of row 2.
    const QRectF cell(box.left() + (slot % 7) * cellW, top + (1 + slot / 7) * cellH, cellW, cellH);
    const std::size_t i = std::size_t(day - 1);
    // runsByDay and practicesByDay must hold an entry for every day of the month.
    if (report.runsByDay[i] > 0) pen.fill(cell.adjusted(1, 1, -1, -1), kRunDay);
    else if (report.practicesByDay[i] > 0) pen.fill(cell.adjusted(1, 1, -1, -1), kPracticeDay);
    pen.frame(cell, 0.3, QColor(160, 160, 160));
    pen.text(cell, QString::number(day), 9, Qt::AlignCenter);
  }
  const double legendTop = top + 7 * cellH + 4;
  pen.fill({box.left(), legendTop + 3, 10, 10}, kRunDay);
  pen.text({box.left() + 13, legendTop, box.width() / 2 - 13, 16}, QStringLiteral("ドリル %1回").arg(report.runs), 9);
  pen.fill({box.left() + box.width() / 2, legendTop + 3, 10, 10}, kPracticeDay);
  pen.text({box.left() + box.width() / 2 + 13, legendTop, box.width() / 2 - 13, 16},
           QStringLiteral("苦手練習 %1回").arg(report.practices), 9);
}

void drawWeakFacts(PagePen& pen, const QRectF& box, const MonthlyReport& report) {
  pen.text({box.left(), box.top(), box.width(), 16}, QStringLiteral("苦手な問題（今月と先月）"), 11,
           Qt::AlignLeft | Qt::AlignVCenter, true);
  const double rowH = 18;
  // The column widths are fractions of the box and add up to 1.
  const double widths[] = {0.18, 0.28, 0.28, 0.26};
  const QStringList head = {QStringLiteral("問題"), QStringLiteral("今月"), QStringLiteral("先月"), QStringLiteral("")};
  double y = box.top() + 20;
  auto row = [&](const QStringList& cells, bool bold) {
    double x = box.left();
    for (int c = 0; c < 4; ++c) {
      pen.text({x + 2, y, widths[c] * box.width() - 4, rowH}, cells[c], 9, Qt::AlignLeft | Qt::AlignVCenter, bold);
      x += widths[c] * box.width();
    }
    pen.line({box.left(), y + rowH}, {box.right(), y + rowH}, QColor(160, 160, 160), 0.3);
    y += rowH;
  };
  row(head, true);
  // With no weak facts, the page says there were no answers and leaves out the legend.
  if (report.weakFacts.empty()) {
    pen.text({box.left(), y, box.width(), rowH * 2}, QStringLiteral("この月の解答はありません。"), 9);
    return;
  }
  for (const WeakFactLine& line : report.weakFacts)
    row({factText(line.fact), cellText(line.month), cellText(line.before), trendText(line.trend)}, false);
  pen.text({box.left(), y + 2, box.width(), 14}, QStringLiteral("中央値（正しい答えの時間）と ×まちがいの数"), 9);
}

void drawLevels(PagePen& pen, const QRectF& box, const MonthlyReport& report) {
  pen.text({box.left(), box.top(), box.width(), 16}, QStringLiteral("レベルごとの成績"), 11, Qt::AlignLeft | Qt::AlignVCenter, true);
  const double widths[] = {0.34, 0.09, 0.13, 0.13, 0.12, 0.19};
  const QStringList head = {QStringLiteral("レベル"), QStringLiteral("回数"), QStringLiteral("今月ベスト"),
                            QStringLiteral("自己ベスト"), QStringLiteral("ポイント"), QStringLiteral("クリア")};
  double y = box.top() + 18;
  const double available = box.height() - 18;
  // Rows share the height under the title, header row included, held between 11.5 and 16 points;
  // for example, 10 levels in 200 points give 200/11 ≈ 18.2, which is clamped to 16.
  const double rowH = std::clamp(available / double(report.levels.size() + 1), 11.5, 16.0);
  auto row = [&](const QStringList& cells, bool bold) {
    double x = box.left();
    for (int c = 0; c < 6; ++c) {
      // The level name and clear columns are aligned left, and the number columns right.
      const int align = (c == 0 || c == 5 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
      pen.text({x + 2, y, widths[c] * box.width() - 4, rowH}, cells[c], 9, align, bold);
      x += widths[c] * box.width();
    }
    pen.line({box.left(), y + rowH}, {box.right(), y + rowH}, QColor(160, 160, 160), 0.3);
    y += rowH;
  };
  row(head, true);
  if (report.levels.empty()) {
    pen.text({box.left(), y + 4, box.width(), 20}, QStringLiteral("この月の練習の記録はありません。"), 12);
    return;
  }
  for (const LevelMonthLine& line : report.levels)
    row({QString::number(line.level) + u' ' + line.name, QString::number(line.runs), secondsText(line.bestThisMonth),
         secondsText(line.personalBest), QString::number(line.points), clearText(line)},
        false);
}

// The month's runs of a level as the progress chart plots them: one point per run in order, the
// new bests in red and joined by a line.
void drawChart(PagePen& pen, const QRectF& box, int level, const QString& name, const ChartBlock& block) {
  pen.text({box.left(), box.top(), box.width(), 16}, QStringLiteral("レベル") + QString::number(level) + u' ' + name, 10,
           Qt::AlignLeft | Qt::AlignVCenter, true);
  const QRectF plot(box.left() + 34, box.top() + 22, box.width() - 44, box.height() - 40);
  pen.line(plot.bottomLeft(), plot.bottomRight(), kFrame, 0.8);
  pen.line(plot.bottomLeft(), plot.topLeft(), kInk, 0.8);
  pen.text({box.left(), plot.top() - 6, 32, 12}, QString::number(block.axisMax) + QStringLiteral("秒"), 9,
           Qt::AlignRight | Qt::AlignVCenter);
  pen.text({box.left(), plot.bottom() - 6, 32, 12}, QStringLiteral("0秒"), 9, Qt::AlignRight | Qt::AlignVCenter);
  // The block's units: x from 0.2 to 0.9, y from 0.1 (axis top) to 0.8 (0 s).
  auto at = [&](double x, double y) {
    // Example: a point at (0.55, 0.45) lands at the centre of the plot.
    return QPointF(plot.left() + (x - 0.2) / 0.7 * plot.width(), plot.top() + (y - 0.1) / 0.7 * plot.height());
  };
  // The bests are joined in order by a line, and the red and blue points are drawn over it.
  for (std::size_t i = 1; i < block.bests.size(); ++i)
    pen.line(at(block.bests[i - 1].x, block.bests[i - 1].y), at(block.bests[i].x, block.bests[i].y), kInk, 0.6);
  for (const ChartPoint& point : block.points) pen.dot(at(point.x, point.y), point.red ? kRed : kBlue, 3.5);
  // The caption shows the run count and the last best's time, and only when there is at least one
  // best.
  if (!block.bests.empty())
    pen.text({plot.left(), plot.bottom() + 2, plot.width(), 14},
             QStringLiteral("%1回　ベスト %2").arg(block.chartCount).arg(block.bests.back().timeText), 9,
             Qt::AlignRight | Qt::AlignVCenter);
}
}  // namespace

void drawMonthlyReportPage(QPainter& painter, const QSizeF& page, const MonthlyReport& report) {
  // The report page is portrait, and everything below is in points from the page's top left.
  PagePen pen(painter, page, kPortraitWidth, kPortraitHeight);
  const double left = kMargin;
  const double width = kPortraitWidth - 2 * kMargin;
  double y = kMargin;

  pen.text({left, y, width * 0.45, 28}, QStringLiteral("学習報告書"), 22, Qt::AlignLeft | Qt::AlignVCenter, true);
  pen.text({left + width * 0.45, y, width * 0.55, 28}, report.school, 14, Qt::AlignRight | Qt::AlignVCenter);
  y += 32;
  pen.line({left, y}, {left + width, y}, kFrame, 1.5);
  y += 6;
  pen.text({left, y, width * 0.6, 26}, report.name + QStringLiteral(" さん"), 16, Qt::AlignLeft | Qt::AlignVCenter, true);
  pen.text({left + width * 0.6, y, width * 0.15, 26}, report.grade, 12, Qt::AlignLeft | Qt::AlignVCenter);
  pen.text({left + width * 0.75, y, width * 0.25, 26}, report.month.text(), 16, Qt::AlignRight | Qt::AlignVCenter, true);
  y += 34;

  // The page has two columns with a 16-point gap, used first by the calendar and weak facts and
  // then by the two charts.
  const double half = (width - 16) / 2;
  drawCalendar(pen, {left, y, half, 170}, report);
  drawWeakFacts(pen, {left + half + 16, y, half, 170}, report);
  y += 180;

  // An empty month shows this notice in place of the level table.
  if (report.empty()) {
    pen.frame({left, y, width, 40});
    pen.text({left, y, width, 40}, QStringLiteral("%1は練習の記録がありません。").arg(report.month.text()), 14,
             Qt::AlignCenter);
    y += 50;
  }
  if (!report.charts.empty()) {
    for (std::size_t i = 0; i < report.charts.size(); ++i) {
      const auto& [level, block] = report.charts[i];
      QString name;
      // The chart's title takes the name of the level line with the same number; the last match
      // wins, and no match leaves the name empty.
      for (const LevelMonthLine& line : report.levels)
        if (line.level == level) name = line.name;
      drawChart(pen, {left + double(i) * (half + 16), y, half, 150}, level, name, block);
    }
    y += 158;
  }

  const double commentHeight = 90;
  // The comment box is fixed at the foot of the page, and the level table takes what is left above
  // it, less 10 points.
  const double tableBottom = kPortraitHeight - kMargin - commentHeight - 10;
  if (!report.empty()) drawLevels(pen, {left, y, width, tableBottom - y}, report);

  const QRectF comment(left, kPortraitHeight - kMargin - commentHeight, width, commentHeight);
  pen.frame(comment, 1.2);
  // Only the heading is drawn, and the box itself is left blank.
  pen.text({comment.left() + 6, comment.top() + 2, 100, 18}, QStringLiteral("先生から"), 11, Qt::AlignLeft | Qt::AlignVCenter, true);
}

void drawCertificatePage(QPainter& painter, const QSizeF& page, const Certificate& certificate) {
  // Passing the height before the width makes the pen fit an 842 by 595 landscape page.
  PagePen pen(painter, page, kPortraitHeight, kPortraitWidth);
  const double w = kPortraitHeight;
  const double h = kPortraitWidth;
  pen.frame({24, 24, w - 48, h - 48}, 4, QColor(160, 120, 20));
  pen.frame({34, 34, w - 68, h - 68}, 1, QColor(160, 120, 20));
  pen.text({0, 60, w, 70}, QStringLiteral("認　定　証"), 48, Qt::AlignCenter, true);
  pen.text({100, 150, w - 200, 44}, certificate.pupilName + QStringLiteral("　殿"), 28, Qt::AlignCenter, true);
  pen.text({100, 220, w - 200, 36},
           QStringLiteral("レベル%1　%2").arg(certificate.level).arg(certificate.levelName), 24, Qt::AlignCenter);
  pen.text({120, 275, w - 240, 30}, QStringLiteral("あなたは かけ算ドリルの このレベルを みごとに クリアしました。"), 16,
           Qt::AlignCenter);
  pen.text({120, 305, w - 240, 30}, QStringLiteral("その努力を たたえ ここに 認定します。"), 16, Qt::AlignCenter);
  pen.text({100, 380, w - 200, 30}, reportDateText(certificate.clearDate), 16, Qt::AlignCenter);
  pen.text({100, 430, w - 200, 36}, certificate.school, 20, Qt::AlignCenter, true);
}

QImage monthlyReportPicture(const MonthlyReport& report, int widthPixels) {
  // The height follows the A4 ratio, so 1190 pixels wide gives 1684 high.
  const double scale = widthPixels / kPortraitWidth;
  QImage image(widthPixels, int(kPortraitHeight * scale + 0.5), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  drawMonthlyReportPage(painter, QSizeF(image.size()), report);
  return image;
}

namespace {
// One job, one page per item; false when the job could not be made or a page not begun.
template <class Item>
bool printPages(std::unique_ptr<PrintJob> job, const std::vector<Item>& items,
                void (*draw)(QPainter&, const QSizeF&, const Item&)) {
  // Every page after the first needs newPage, and a failure there returns false without calling
  // finish.
  if (!job) return false;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0 && !job->newPage()) return false;
    draw(job->painter(), job->pageSize(), items[i]);
  }
  return job->finish();
}
}  // namespace

bool printMonthlyReports(Printer& printer, const QString& title, const std::vector<MonthlyReport>& reports) {
  return printPages(printer.startJob(title), reports, drawMonthlyReportPage);
}

bool printCertificates(Printer& printer, const QString& title, const std::vector<Certificate>& certificates) {
  return printPages(printer.startLandscapeJob(title), certificates, drawCertificatePage);
}

// Each report gets its own PDF file, and the job's title is the report heading followed by the
// pupil's name.
bool saveMonthlyReportPdf(const QString& path, const MonthlyReport& report) {
  std::unique_ptr<PrintJob> job = startPdfFile(path, QStringLiteral("学習報告書 ") + report.name);
  if (!job) return false;
  drawMonthlyReportPage(job->painter(), job->pageSize(), report);
  return job->finish();
}
