#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <vector>

#include "menu/chart_drawing.h"
#include "platform/clock.h"
#include "support/qstring_printer.h"

TEST(ChartPages, ThreeBlocksToAPage) {
  const auto places = chartBlockPlaces({1, 2, 5, 7}, 1, 25);
  ASSERT_EQ(places.size(), 4u);
  const std::vector<double> tops = {0.05, 0.35, 0.65, 0.05};
  const std::vector<bool> newPages = {false, false, false, true};
  const std::vector<int> levels = {1, 2, 5, 7};
  for (std::size_t i = 0; i < places.size(); ++i) {
    EXPECT_NEAR(places[i].top, tops[i], 1e-9) << i;
    EXPECT_EQ(places[i].newPage, newPages[i]) << i;
    EXPECT_EQ(places[i].level, levels[i]) << i;
  }
}

TEST(ChartPages, EndAtTheFirstLevelBeyondTheMenusLevels) {
  const auto places = chartBlockPlaces({2, 3, 4}, 2, 4);
  ASSERT_EQ(places.size(), 2u);
  EXPECT_EQ(places[1].level, 4);
}

namespace {
class ImageSurface final : public ChartSurface {
 public:
  explicit ImageSurface(QImage& image, double unitsPerPoint = 1.0, bool printing = false)
      : image_(image), painter_(&image), unitsPerPoint_(unitsPerPoint), printing_(printing) {}
  QPainter& painter() override { return painter_; }
  QSizeF size() const override { return image_.size(); }
  double unitsPerPoint() const override { return unitsPerPoint_; }
  bool printing() const override { return printing_; }
  bool newPage() override { return true; }

 private:
  QImage& image_;
  QPainter painter_;
  double unitsPerPoint_;
  bool printing_;
};

// The two surfaces a block is drawn on: the chart panel's picture (fonts sized for a picture 10000
// twips high) and an A4 page printed at 150 dpi.
struct SurfaceKind {
  const char* name;
  QSize size;
  double unitsPerPoint;
  bool printing;
};
const SurfaceKind kSurfaces[] = {{"screen", {800, 900}, 900 / 500.0, false},
                                 {"printer", {1240, 1754}, 150 / 72.0, true}};

// The block drawn alone on a white surface of that kind, its top where the second block of a page goes.
QImage drawn(const SurfaceKind& kind, const ChartBlock& block) {
  QImage image(kind.size, QImage::Format_RGB32);
  image.fill(Qt::white);
  ImageSurface surface(image, kind.unitsPerPoint, kind.printing);
  drawChartBlock(surface, 0.35 * kind.size.height(), block, {u"山田"_qs, u"カケドリ１ 11の段"_qs});
  return image;
}

// The pixels in which two drawings differ: what the one has that the other lacks.
std::vector<QPoint> difference(const QImage& a, const QImage& b) {
  std::vector<QPoint> pixels;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) pixels.emplace_back(x, y);
  return pixels;
}

ResultRecord run(int runTime, QDate date = QDate(2026, 12, 1)) {
  ResultRecord r;
  r.date = dateNumberOf(date);
  r.pupilNo = 1;
  r.level = 1;
  r.runTime = runTime;
  return r;
}

// Pixels of mostly the colour (red or blue), allowing for the edges' smoothing.
int countColour(const QImage& image, QRgb colour, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = image.pixel(x, y);
      n += std::abs(qRed(p) - qRed(colour)) < 60 && std::abs(qGreen(p) - qGreen(colour)) < 60 &&
           std::abs(qBlue(p) - qBlue(colour)) < 60;
    }
  return n;
}
}  // namespace

TEST(ChartDrawing, PointsLandWhereTheBlockPutsThemAndStayInTheChartHalf) {
  QImage image(600, 900, QImage::Format_RGB32);
  image.fill(Qt::white);
  const ChartBlock block = computeChartBlock({run(60), run(80), run(40)}, 1, 1, true, {});
  {
    ImageSurface surface(image);
    drawChartBlock(surface, 0.35 * 900, block, {u"山田"_qs, u"カケドリ１ 11の段"_qs});
  }
  const double W = 300, H = 300, top = 0.35 * 900;
  for (const ChartPoint& p : block.points) {
    const QPoint at(int(p.x * W), int(top + p.y * H));
    const QRgb expected = p.red ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
    EXPECT_GT(countColour(image, expected, QRect(at - QPoint(2, 2), QSize(5, 5))), 0) << p.x;
  }
  // Nothing red or blue in the statistics half or in the other blocks' places.
  EXPECT_EQ(countColour(image, qRgb(255, 0, 0), QRect(310, 0, 290, 900)), 0);
  EXPECT_EQ(countColour(image, qRgb(0, 0, 255), QRect(0, 0, 600, int(top) - 1)), 0);
}

// What a reader of the chart needs of the time and date labels: they stand in their own block, under
// its heading rule and left of its statistics, and none covers a run's point. The labels' ink is what a
// drawing with them has that the same drawing without them lacks; the statistics' ink likewise.
TEST(ChartDrawing, LabelsStayInTheirBlocksChartHalfAndOffThePoints) {
  std::vector<ResultRecord> sevenBests;
  for (int i = 0; i < 6; ++i) sevenBests.push_back(run(100 - 10 * i, QDate(2025, 3, 1 + i)));
  sevenBests.push_back(run(30, QDate(2026, 1, 5)));
  const struct {
    const char* name;
    std::vector<ResultRecord> runs;
  } cases[] = {
      {"one run", {run(60)}},
      {"a slower run between bests", {run(60), run(80), run(40)}},
      {"seven ever faster runs over two years", sevenBests},
      {"a run beyond the capped axis, then very fast ones", {run(1500), run(300), run(9), run(2)}},
      {"the last best almost at 0 s", {run(95), run(90), run(1)}},
  };
  for (const SurfaceKind& kind : kSurfaces)
    for (const auto& c : cases) {
      const ChartBlock block = computeChartBlock(c.runs, 1, 1, true, {});
      ASSERT_FALSE(block.labels.empty()) << c.name;
      ChartBlock unlabelled = block;
      unlabelled.labels.clear();
      const QImage whole = drawn(kind, block);
      const QImage withoutLabels = drawn(kind, unlabelled);
      const std::vector<QPoint> ink = difference(whole, withoutLabels);
      ASSERT_FALSE(ink.empty()) << kind.name << ", " << c.name;
      ChartBlock withoutStatistics = block;
      withoutStatistics.statistics = {};
      int statisticsLeft = kind.size.width();
      for (const QPoint& p : difference(whole, drawn(kind, withoutStatistics)))
        statisticsLeft = std::min(statisticsLeft, p.x());

      const double W = kind.size.width() / 2.0, H = kind.size.height() / 3.0, top = 0.35 * kind.size.height();
      // The heading rule lies 0.09 H under the block's top; the next block starts 0.9 H down.
      const QRectF place(0, top + 0.09 * H, statisticsLeft, 0.9 * H - 0.09 * H);
      int outside = 0;
      for (const QPoint& p : ink) outside += !place.contains(p);
      EXPECT_EQ(outside, 0) << kind.name << ", " << c.name;

      // No label ink lands on a point's own pixels, whichever point it is.
      const auto pointColoured = [](QRgb p) {
        const auto near = [p](QRgb c) {
          return std::abs(qRed(p) - qRed(c)) < 60 && std::abs(qGreen(p) - qGreen(c)) < 60 &&
                 std::abs(qBlue(p) - qBlue(c)) < 60;
        };
        return near(qRgb(255, 0, 0)) || near(qRgb(0, 0, 255));
      };
      std::vector<QPoint> covered;
      for (const QPoint& p : ink)
        if (pointColoured(withoutLabels.pixel(p))) covered.push_back(p);
      EXPECT_TRUE(covered.empty()) << kind.name << ", " << c.name << ": " << covered.size()
                                   << " pixels of points covered, the first at " << covered.front().x() << ", "
                                   << covered.front().y();
    }
}

// The statistics column's ten lines stand one under the other, in the statistics half of their own
// block: the last one ends before the next block starts, on the screen and on the printer's page
// (whose lines are set closer).
TEST(ChartDrawing, StatisticsLinesGoDownAndEndInsideTheirBlock) {
  for (const bool printing : {false, true})
    for (int line = 2; line <= 10; ++line)
      EXPECT_GT(statisticsLineTop(line, printing), statisticsLineTop(line - 1, printing)) << line;
  EXPECT_LT(statisticsLineTop(10, true), statisticsLineTop(10, false));

  const ChartFigures figures{u"  2"_qs, u"  1"_qs, 120, 200, 2};  // every line has its text
  const ChartBlock block = computeChartBlock({run(85), run(70)}, 1, 1, true, figures);
  for (const QString& line : block.statistics) ASSERT_FALSE(line.isEmpty());
  for (const SurfaceKind& kind : kSurfaces) {
    ChartBlock blank = block;
    blank.statistics = {};
    const std::vector<QPoint> ink = difference(drawn(kind, block), drawn(kind, blank));
    ASSERT_FALSE(ink.empty()) << kind.name;
    const double W = kind.size.width() / 2.0, H = kind.size.height() / 3.0, top = 0.35 * kind.size.height();
    int lowest = 0, leftmost = kind.size.width();
    for (const QPoint& p : ink) {
      lowest = std::max(lowest, p.y());
      leftmost = std::min(leftmost, p.x());
    }
    EXPECT_LT(lowest, top + 0.9 * H) << kind.name;
    EXPECT_GT(leftmost, W) << kind.name;
    // The tenth line, "(塾平均)", is drawn: ink lies below the ninth line's top.
    EXPECT_GT(lowest, top + statisticsLineTop(9, kind.printing) * H) << kind.name;
  }
}
