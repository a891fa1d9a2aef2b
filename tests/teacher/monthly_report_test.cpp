/*
 * Tests the monthly report's logic and its PDF output: the month offered first, report file names,
 * the figures MonthlyReportBuilder draws from result records and answers, clear detection checked
 * against the app's own tally recount, and printed, saved and certificate pages. Helpers build
 * result records, answer records and one rule set in which every level is alike. The MonthFigures
 * fixture feeds answers through the builder's own filter before build, as a reader of the answer
 * log would. PDF tests read text back through pdftotext; they skip when it is missing, and on CI
 * that is a failure as well.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <QRegularExpression>

#include "core/app_state.h"
#include "core/tallies.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "support/fakes.h"
#include "support/pdf_pages.h"
#include "support/temp_installation.h"
#include "teacher/certificate.h"
#include "teacher/monthly_report.h"
#include "teacher/report_page.h"

namespace {

// Two levels of the uniform rule set; one report shows a line for each.
constexpr int kLevel = 3;
constexpr int kOther = 5;
// The month every report here is built for.
const ReportMonth kNovember{2026, 11};

double day(int month, int dayOfMonth) { return dateNumberOf(QDate(2026, month, dayOfMonth)); }
// A clock time as a fraction of a day: 23:59:59 gives 86399 / 86400, the last second before
// midnight.
double secondsOfDay(int h, int m, int s) { return (h * 3600 + m * 60 + s) / 86400.0; }

// Result records carry a day number and a time of day apart; 0.5 is noon.
ResultRecord run(int pupil, int level, double date, int runTime, double timeOfDay = 0.5) {
  return TempInstallation::record(date, pupil, level, runTime, timeOfDay);
}

// Pupil and level are narrowed to int16_t and the factors to uint8_t, the widths the record holds.
AnswerRecord answer(int pupil, double date, int multiplicand, int multiplier, AnswerRecord::Result result, int ms,
                    int level = kLevel, double timeOfDay = 0.5) {
  AnswerRecord a;
  a.date = date;
  a.timeOfDay = timeOfDay;
  a.pupilNo = int16_t(pupil);
  a.level = int16_t(level);
  a.multiplicand = uint8_t(multiplicand);
  a.multiplier = uint8_t(multiplier);
  a.result = result;
  a.answerMs = ms;
  return a;
}

// Levels 1 to 25 get the same rules, so a run at the 60 s pass time earns 5 points and three of
// them within 7 days reach the 15 points a clear needs.
ReportRules rules() {
  ReportRules r;
  for (int level = 1; level <= 25; ++level) {
    r.passTime[level] = 60;
    r.pointFactor[level] = 1;
    r.clearCount[level] = 3;
    r.clearPoints[level] = 15;  // three runs at the pass time
    r.judgeDays[level] = 7;
    r.levelName[level] = QStringLiteral("レベル名%1").arg(level);
  }
  r.levelCount = 25;
  r.schoolName = QStringLiteral("テスト塾");
  return r;
}

// 7 December is still the first week and gives November; 8 December gives December; 1 January
// gives the December before, across the year.
TEST(ReportMonthChoice, StartsWithLastMonthOnlyInTheFirstWeek) {
  struct Case {
    QDate today;
    ReportMonth expected;
  };
  for (const Case& c : {Case{QDate(2026, 12, 7), {2026, 11}}, Case{QDate(2026, 12, 8), {2026, 12}},
                        Case{QDate(2027, 1, 1), {2026, 12}}, Case{QDate(2026, 11, 30), {2026, 11}}})
    EXPECT_EQ(defaultReportMonth(c.today), c.expected) << c.today.toString().toStdString();

  // Thirteen months, newest first: mid-January 2027 back to January 2026, the same month a year
  // before.
  const std::vector<ReportMonth> months = reportMonthChoices(QDate(2027, 1, 15));
  ASSERT_EQ(months.size(), 13u);
  EXPECT_EQ(months.front(), (ReportMonth{2027, 1}));
  EXPECT_EQ(months.back(), (ReportMonth{2026, 1}));
  EXPECT_EQ(kNovember.text(), QStringLiteral("2026年11月"));
}

// Name cleaning: spaces, both half- and full-width, are dropped, '/' and '?' become '_', and an
// empty name becomes one '_'.
TEST(ReportFileName, NamesMonthAndPupilAndKeepsOutWhatNoFileNameHolds) {
  EXPECT_EQ(reportFileName(kNovember, QStringLiteral("山田太郎")), QStringLiteral("学習報告書_2026-11_山田太郎.pdf"));
  EXPECT_EQ(reportFileName({2027, 3}, QStringLiteral(" 田中/花子? ")), QStringLiteral("学習報告書_2027-03_田中_花子_.pdf"));
  EXPECT_EQ(reportFileName(kNovember, QString()), QStringLiteral("学習報告書_2026-11__.pdf"));
  EXPECT_EQ(reportFileName(kNovember, QStringLiteral("山田　太郎")), QStringLiteral("学習報告書_2026-11_山田太郎.pdf"));
  EXPECT_EQ(reportFileName(kNovember, QStringLiteral("Anna Lee")), QStringLiteral("学習報告書_2026-11_AnnaLee.pdf"));

  // Two pupils of one name would write over each other's file: their numbers tell them apart.
  auto report = [](int pupilNo, const QString& name) {
    MonthlyReport r;
    r.pupilNo = pupilNo;
    r.name = name;
    r.month = kNovember;
    return r;
  };
  // Only names that clash after cleaning get the pupil number: "山田太郎 " cleans to "山田太郎", so pupils
  // 4 and 9 both get _4 and _9, while 佐藤花子 keeps the plain name.
  EXPECT_EQ(reportFileNames({report(4, QStringLiteral("山田太郎")), report(5, QStringLiteral("佐藤花子")),
                             report(9, QStringLiteral("山田太郎 "))}),
            (QStringList{QStringLiteral("学習報告書_2026-11_山田太郎_4.pdf"), QStringLiteral("学習報告書_2026-11_佐藤花子.pdf"),
                         QStringLiteral("学習報告書_2026-11_山田太郎_9.pdf")}));
}

// The roster has pupil 12 with grade 小５ and pupil 13 with no grade; reports come back in that
// order.
class MonthFigures : public ::testing::Test {
 protected:
  std::vector<MonthlyReport> build(const std::vector<ResultRecord>& records, const std::vector<AnswerRecord>& answers = {}) {
    MonthlyReportBuilder builder(rules(), kNovember,
                                 {{12, QStringLiteral("山田太郎"), QStringLiteral("小５")}, {13, QStringLiteral("空野"), QString()}});
    // Answers outside the month's date range or of pupils the builder does not admit are dropped
    // before addAnswer, as when the log is read.
    const AnswerLogFilter filter = builder.answerFilter();
    for (const AnswerRecord& a : answers)
      if (a.date >= filter.firstDate && a.date <= filter.lastDate && filter.admitsPupil(a.pupilNo)) builder.addAnswer(a);
    return builder.build(records);
  }
};

// A pupil without runs still gets a report, empty, with a day slot for each of November's 30 days.
TEST_F(MonthFigures, APupilWithoutRunsGetsAnEmptyReport) {
  const auto reports = build({run(12, kLevel, day(11, 3), 50)});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(reports[1].empty());
  EXPECT_EQ(reports[1].runs, 0);
  EXPECT_TRUE(reports[1].levels.empty());
  EXPECT_TRUE(reports[1].charts.empty());
  EXPECT_EQ(reports[1].runsByDay.size(), 30u);
}

// 31 October at 23:59:59 is before the month and 1 December at 00:00 after it; only the 30
// November run at 23:59:59 counts.
TEST_F(MonthFigures, TheMonthEndsWithItsLastSecond) {
  const auto reports = build({run(12, kLevel, day(10, 31), 30, secondsOfDay(23, 59, 59)),
                              run(12, kLevel, day(11, 30), 40, secondsOfDay(23, 59, 59)),
                              run(12, kLevel, day(12, 1), 20, 0.0)});
  const MonthlyReport& r = reports[0];
  EXPECT_EQ(r.runs, 1);
  EXPECT_TRUE(r.drilledOn(30));
  EXPECT_FALSE(r.drilledOn(1));
  ASSERT_EQ(r.levels.size(), 1u);
  EXPECT_EQ(r.levels[0].bestThisMonth, 40);
  // The best up to the month's end: October's 30 counts, December's 20 does not.
  EXPECT_EQ(r.levels[0].personalBest, 30);
  // runPoints is given the pass time, the point factor and the run time; this month's only run is
  // 40 s.
  EXPECT_EQ(r.levels[0].points, runPoints(60, 1, 40));
}

TEST_F(MonthFigures, LevelsClearedThisMonthAndBefore) {
  const auto reports = build({
      // Level 3 cleared in October (three runs at the pass time within a week).
      run(12, kLevel, day(10, 10), 60), run(12, kLevel, day(10, 11), 60), run(12, kLevel, day(10, 12), 60),
      run(12, kLevel, day(11, 2), 45),
      // Level 5: two runs in October, the third in November is a week too late to join them; three
      // runs in November clear it on the 20th.
      run(12, kOther, day(10, 28), 60), run(12, kOther, day(10, 29), 60), run(12, kOther, day(11, 5), 60),
      run(12, kOther, day(11, 18), 60), run(12, kOther, day(11, 19), 60), run(12, kOther, day(11, 20), 60),
      // A timed-out run earns nothing and is no run.
      run(12, kOther, day(11, 21), 99999),
  });
  // Level 3 counts one November run and was cleared before. Level 5 counts four (5, 18, 19 and 20
  // November) at 5 points each, 20 in all, because the 99999 run is no run; 1 + 4 makes the
  // month's 5 runs.
  const MonthlyReport& r = reports[0];
  ASSERT_EQ(r.levels.size(), 2u);
  EXPECT_EQ(r.levels[0].level, kLevel);
  EXPECT_EQ(r.levels[0].cleared, LevelMonthLine::Cleared::Before);
  EXPECT_EQ(r.levels[0].runs, 1);
  EXPECT_EQ(r.levels[1].level, kOther);
  EXPECT_EQ(r.levels[1].cleared, LevelMonthLine::Cleared::ThisMonth);
  EXPECT_EQ(r.levels[1].clearDate, day(11, 20));
  EXPECT_EQ(r.levels[1].runs, 4);
  EXPECT_EQ(r.levels[1].points, 20);
  EXPECT_EQ(r.runs, 5);
  // Charts for the two most-drilled levels, most runs first.
  ASSERT_EQ(r.charts.size(), 2u);
  EXPECT_EQ(r.charts[0].first, kOther);
  EXPECT_EQ(r.charts[0].second.chartCount, 4);

  // The clear falls on the third of three runs at the pass time, 7 November, and the certificate
  // takes the level's name from the rules.
  const auto certificates = certificatesOfMonth(rules(), {run(12, kOther, day(11, 5), 60), run(12, kOther, day(11, 6), 60),
                                                          run(12, kOther, day(11, 7), 60)},
                                                kNovember, {{12, QStringLiteral("山田太郎"), {}}});
  ASSERT_EQ(certificates.size(), 1u);
  EXPECT_EQ(certificates[0].clearDate, day(11, 7));
  EXPECT_EQ(certificates[0].levelName, QStringLiteral("レベル名5"));
}

// 12×17 goes from 2 wrong of 4 in October to 1 of 4 in November. 13×19's November times, 3000 and
// 5000 ms, have a median of 4000, above October's 3000.
TEST_F(MonthFigures, WeakFactsBesideTheMonthBefore) {
  using R = AnswerRecord::Result;
  std::vector<AnswerRecord> answers;
  // 12 x 17: wrong half the time in October, a quarter in November: better.
  for (int i = 0; i < 4; ++i) answers.push_back(answer(12, day(10, 20), 12, 17, i < 2 ? R::Wrong : R::Right, 5000));
  for (int i = 0; i < 4; ++i) answers.push_back(answer(12, day(11, 20), 12, 17, i < 1 ? R::Wrong : R::Right, 4000));
  // 13 x 19: no mistakes either month, slower in November: worse.
  answers.push_back(answer(12, day(10, 20), 13, 19, R::Right, 3000));
  answers.push_back(answer(12, day(11, 20), 13, 19, R::Right, 3000));
  answers.push_back(answer(12, day(11, 21), 13, 19, R::Right, 5000));
  // 11 x 3: only in November.
  answers.push_back(answer(12, day(11, 22), 11, 3, R::Right, 2500));
  // Two practices in November (two stamps), one in October.
  answers.push_back(answer(12, day(11, 30), 11, 5, R::Right, 1000, AnswerRecord::kPracticeLevel, secondsOfDay(23, 59, 59)));
  answers.push_back(answer(12, day(11, 30), 11, 6, R::Right, 1000, AnswerRecord::kPracticeLevel, secondsOfDay(23, 59, 59)));
  answers.push_back(answer(12, day(11, 9), 11, 5, R::Right, 1000, AnswerRecord::kPracticeLevel, 0.4));
  answers.push_back(answer(12, day(10, 9), 11, 5, R::Right, 1000, AnswerRecord::kPracticeLevel, 0.4));

  // No runs at all: practices and answers alone make the report non-empty and mark 9 and 30
  // November as drilled.
  const MonthlyReport r = build({}, answers)[0];
  EXPECT_EQ(r.practices, 2);
  EXPECT_TRUE(r.drilledOn(30));
  EXPECT_TRUE(r.drilledOn(9));
  EXPECT_FALSE(r.empty());
  // Five facts: the three drill facts and the two practice facts, 11×5 and 11×6.
  ASSERT_EQ(r.weakFacts.size(), 5u);
  EXPECT_EQ(r.weakFacts[0].fact, (Fact{12, 17}));
  EXPECT_EQ(r.weakFacts[0].month.wrong, 1);
  EXPECT_EQ(r.weakFacts[0].before.wrong, 2);
  EXPECT_EQ(r.weakFacts[0].trend, WeakFactLine::Trend::Better);
  EXPECT_EQ(r.weakFacts[1].fact, (Fact{13, 19}));
  EXPECT_EQ(r.weakFacts[1].month.medianMs, 4000);
  EXPECT_EQ(r.weakFacts[1].trend, WeakFactLine::Trend::Worse);
  EXPECT_EQ(r.weakFacts[2].fact, (Fact{11, 3}));
  EXPECT_EQ(r.weakFacts[2].trend, WeakFactLine::Trend::New);
}

// The clear found in a history is the first run after which the tallies, recounted at that run's
// moment on the runs so far, meet the level's clear rule.
struct ClearCase {
  const char* name;
  std::vector<std::pair<double, int>> runs;  // (days after 2026-11-01 plus time of day, run time)
  int clearCount;
  int clearPoints;
  // The judge window in days; 0 and 1 are cases of their own.
  double judgeDays;
};

class ClearDetection : public ::testing::TestWithParam<ClearCase> {};

// The expected clear is found by replaying the history. Runs are sorted by moment, and after each
// one the file holds the runs so far and the clock stands at that run. The tallies are recounted,
// and the first run after which the clear rule holds for pupil 12 is the clear findClears must
// report; if none does, it must report none.
TEST_P(ClearDetection, AgreesWithTheTallies) {
  const ClearCase& c = GetParam();
  ReportRules r = rules();
  r.clearCount[kLevel] = c.clearCount;
  r.clearPoints[kLevel] = c.clearPoints;
  r.judgeDays[kLevel] = c.judgeDays;
  std::vector<ResultRecord> records;
  for (const auto& [when, runTime] : c.runs)
    records.push_back(run(12, kLevel, day(11, 1) + std::floor(when), runTime, when - std::floor(when)));
  const std::vector<LevelClear> clears = findClears(r, records);

  TempInstallation installation;
  FakeClock clock;
  FakePause pause{&clock};
  auto state = std::make_unique<AppState>();
  state->programDataFolder = installation.programDataFolder();
  for (int level = 1; level <= 25; ++level) {
    state->passTime[level] = r.passTime[level];
    state->pointFactor[level] = r.pointFactor[level];
    state->clearCount[level] = r.clearCount[level];
    state->clearPoints[level] = r.clearPoints[level];
    state->judgeDays[level] = r.judgeDays[level];
  }
  std::vector<ResultRecord> sorted = records;
  // A stable sort keeps runs of equal moment in file order; LateArrivalInTheFile stores its runs
  // out of time order.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) {
    return a.date + a.timeOfDay < b.date + b.timeOfDay;
  });
  std::optional<ResultRecord> expected;
  for (std::size_t k = 0; k < sorted.size() && !expected; ++k) {
    installation.writeResults(std::vector<ResultRecord>(sorted.begin(), sorted.begin() + std::ptrdiff_t(k + 1)));
    // The time of day is rounded to whole milliseconds: 0.4 gives 34,560,000 ms, 09:36:00.
    const QDateTime moment(dateOfNumber(sorted[k].date), QTime(0, 0).addMSecs(int(std::lround(sorted[k].timeOfDay * 86400000))));
    clock.set(moment);
    recountTallies(*state, clock, pause);
    // The loop condition stops at the first run that meets the rule, so a later one cannot
    // overwrite it.
    if (clearConditionMet(*state, kLevel, 12)) expected = sorted[k];
  }
  if (!expected) {
    EXPECT_TRUE(clears.empty());
    return;
  }
  ASSERT_EQ(clears.size(), 1u);
  EXPECT_EQ(clears[0].date, expected->date);
  EXPECT_EQ(clears[0].timeOfDay, expected->timeOfDay);
}

// Cases cover window edges and midnight, runs slower than the pass time (100 s) short of points
// until a quick 30 s run, timed-out runs, a file out of time order, a one-day window, a goal no
// three runs can reach (9999) and a zero-day window.
INSTANTIATE_TEST_SUITE_P(
    Table, ClearDetection,
    ::testing::Values(
        ClearCase{"ThirdRunWithinTheWeek", {{0.4, 60}, {1.4, 60}, {2.4, 60}, {3.4, 60}}, 3, 15, 7},
        ClearCase{"RunsTooFarApart", {{0.4, 60}, {7.4, 60}, {14.4, 60}, {21.4, 60}}, 3, 15, 7},
        // The first run's day has left the window a week later, whatever the time of day.
        ClearCase{"WindowEdge", {{0.9, 60}, {5.2, 60}, {7.5, 60}}, 3, 15, 7},
        ClearCase{"LastDayOfTheWindow", {{0.9, 60}, {5.2, 60}, {6.95, 60}}, 3, 15, 7},
        ClearCase{"RunAtMidnight", {{0.5, 60}, {3.5, 60}, {7.0, 60}}, 3, 15, 7},
        ClearCase{"PointsShortUntilAQuickRun", {{0.4, 100}, {0.5, 100}, {0.6, 100}, {0.7, 30}}, 3, 20, 7},
        ClearCase{"TimedOutRunsAreNoRuns", {{0.4, 6000}, {0.5, 99999}, {0.6, 50}, {0.7, 50}}, 3, 0, 7},
        ClearCase{"LateArrivalInTheFile", {{2.4, 60}, {0.4, 60}, {1.4, 60}}, 3, 15, 7},
        ClearCase{"OneDayWindow", {{0.1, 60}, {0.9, 60}, {1.1, 60}, {1.2, 60}, {1.3, 60}}, 3, 15, 1},
        ClearCase{"NoGoal", {{0.1, 10}, {0.2, 10}, {0.3, 10}}, 9999, 9999, 7},
        ClearCase{"NoWindow", {{0.1, 10}, {0.2, 10}}, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Text of a PDF through poppler's pdftotext; empty when it is not installed.
QString pdfText(const QString& path) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return {};
  QProcess process;
  // -layout keeps the page's columns together, and "-" sends the text to standard output; the wait
  // gives up after 30 seconds.
  process.start(tool, {QStringLiteral("-layout"), path, QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

// True when the tool is on the PATH. Otherwise the caller skips, and on CI the missing tool is
// also recorded as a failure.
bool needsTool(const char* tool) {
  if (!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) return true;
  if (qEnvironmentVariableIsSet("CI")) ADD_FAILURE() << tool << " is missing (scripts/install-deps --dev)";
  return false;
}

// Pupil 12 cleared level 3 in October. In November he runs it in 45 s and 38 s and level 5 once in
// 52 s, and answers 12×17 twice, wrong then right in 4200 ms. Pupil 13 has a very long name and
// nothing in November.
std::vector<MonthlyReport> twoPupils() {
  MonthlyReportBuilder builder(rules(), kNovember,
                               {{12, QStringLiteral("山田太郎"), QStringLiteral("小５")},
                                {13, QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末"), QStringLiteral("中１")}});
  builder.addAnswer(answer(12, day(11, 3), 12, 17, AnswerRecord::Result::Wrong, 5000));
  builder.addAnswer(answer(12, day(11, 3), 12, 17, AnswerRecord::Result::Right, 4200));
  return builder.build({run(12, kLevel, day(10, 10), 60), run(12, kLevel, day(10, 11), 60),
                        run(12, kLevel, day(10, 12), 60), run(12, kLevel, day(11, 3), 45),
                        run(12, kLevel, day(11, 4), 38), run(12, kOther, day(11, 4), 52)});
}

// One job holds both pupils, one page each.
TEST(ReportPdf, OnePagePerPupilWithTheFigures) {
  if (!needsTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QTemporaryDir folder;
  PdfPrinter printer(folder.path(), QStringLiteral("reports"));
  ASSERT_TRUE(printMonthlyReports(printer, QStringLiteral("学習報告書"), twoPupils()));
  const QString path = printer.jobPath(1);
  EXPECT_EQ(pdfPages(path), 2);

  const QString text = pdfText(path);
  // pdftotext puts a form feed between pages, so splitting on it yields the pages in order.
  const QStringList pages = text.split(u'\f');
  ASSERT_GE(pages.size(), 2);
  const QString first = pages[0];
  for (const QString& expected : {QStringLiteral("学習報告書"), QStringLiteral("テスト塾"), QStringLiteral("山田太郎"),
                                  QStringLiteral("小５"), QStringLiteral("2026年11月"), QStringLiteral("38秒"),
                                  QStringLiteral("52秒"), QStringLiteral("クリア済み"), QStringLiteral("12×17"),
                                  QStringLiteral("4.2秒"), QStringLiteral("先生から"), QStringLiteral("ドリル 3回")})
    EXPECT_TRUE(first.contains(expected)) << expected.toStdString() << "\n" << first.toStdString();
  const QString second = pages[1];
  EXPECT_TRUE(second.contains(QStringLiteral("2026年11月は練習の記録がありません。"))) << second.toStdString();
  // A long name wraps rather than being cut: every character is on the page.
  QString joined = second;
  // Whitespace is removed so that a name wrapped over lines still matches as one string.
  joined.remove(QRegularExpression(QStringLiteral("\\s")));
  EXPECT_TRUE(joined.contains(QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚の水行末雲来末風来末"))) << second.toStdString();
}

TEST(ReportPdf, SavedOnePdfPerPupilAndCertificatesOnLandscape) {
  if (!needsTool("pdftotext")) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QTemporaryDir folder;
  const MonthlyReport report = twoPupils()[0];
  const QString path = folder.filePath(reportFileName(report.month, report.name));
  ASSERT_TRUE(saveMonthlyReportPdf(path, report));
  EXPECT_EQ(pdfPages(path), 1);
  EXPECT_TRUE(pdfText(path).contains(QStringLiteral("山田太郎")));
  // Saving into a folder that does not exist returns false.
  EXPECT_FALSE(saveMonthlyReportPdf(folder.filePath(QStringLiteral("無い/x.pdf")), report));

  PdfPrinter printer(folder.path(), QStringLiteral("certificates"));
  const Certificate certificate{12, QStringLiteral("山田太郎"), kOther, QStringLiteral("レベル名5"), day(11, 20),
                                QStringLiteral("テスト塾")};
  // Two certificates give a two-page job.
  ASSERT_TRUE(printCertificates(printer, QStringLiteral("認定証"), {certificate, certificate}));
  EXPECT_EQ(pdfPages(printer.jobPath(1)), 2);
  const QString text = pdfText(printer.jobPath(1));
  for (const QString& expected : {QStringLiteral("認"), QStringLiteral("山田太郎"), QStringLiteral("殿"),
                                  QStringLiteral("レベル5"), QStringLiteral("2026年11月20日"), QStringLiteral("テスト塾")})
    EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

}  // namespace
