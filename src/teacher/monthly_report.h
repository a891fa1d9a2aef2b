#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <set>
#include <utility>
#include <vector>

#include "core/answer_log_reader.h"
#include "core/answer_record.h"
#include "core/app_state.h"
#include "core/result_record.h"
#include "menu/chart_block.h"
#include "teacher/fact_map.h"

// The month a report covers.
struct ReportMonth {
  int year = 2000;
  int month = 1;

  QDate first() const { return QDate(year, month, 1); }
  QDate last() const { return first().addMonths(1).addDays(-1); }
  double firstDay() const;
  double lastDay() const;
  ReportMonth previous() const;
  bool contains(double dateNumber) const { return dateNumber >= firstDay() && dateNumber <= lastDay(); }
  QString text() const;      // "2026年11月"
  QString fileText() const;  // "2026-11"
  friend bool operator==(const ReportMonth&, const ReportMonth&) = default;
};
ReportMonth monthOf(const QDate& date);
// This month, or last month in the first seven days of a month, when the teacher is more likely to
// report on the month just ended.
ReportMonth defaultReportMonth(const QDate& today);
// The months a report can be made for: this month and the twelve before it, newest first.
std::vector<ReportMonth> reportMonthChoices(const QDate& today);

// The criteria the month's figures are judged by, copied from the state so that a build can run on
// another thread while the screen goes on.
struct ReportRules {
  explicit ReportRules(const AppState& state);
  ReportRules() = default;
  PerLevel<int> passTime{};
  PerLevel<float> pointFactor{};
  PerLevel<int> clearPoints{};
  PerLevel<int> clearCount{};
  PerLevel<double> judgeDays{};
  PerLevel<QString> levelName;
  int levelCount = 0;
  QString schoolName;

  int points(int level, int runTime) const;
};

// The run at which a pupil first met a level's clear rule.
struct LevelClear {
  int pupilNo = 0;
  int level = 0;
  double date = 0;
  double timeOfDay = 0;
  friend bool operator==(const LevelClear&, const LevelClear&) = default;
};
// The first clear of every pupil and level in the records, by the tallies' rule evaluated at the
// moment of each run: the counted runs and the points of the runs up to it within the level's
// judging window reach its clear count and clear points. Records are taken in the order of their
// date and time (a run that waited on a computer lands late in the file). Ordered by date and time.
std::vector<LevelClear> findClears(const ReportRules& rules, const std::vector<ResultRecord>& records);

// One level drilled in the month.
struct LevelMonthLine {
  enum class Cleared { No, ThisMonth, Before };
  int level = 0;
  QString name;
  int runs = 0;           // counted runs of the month
  int bestThisMonth = -1; // seconds; -1 without a counted run
  int personalBest = -1;  // up to the month's end; -1 without a counted run
  int points = 0;         // of the month
  Cleared cleared = Cleared::No;
  double clearDate = 0;
};

struct WeakFactLine {
  enum class Trend { Better, Worse, Same, New };
  Fact fact;
  FactCell month;
  FactCell before;
  Trend trend = Trend::New;
};
// How a fact's figures moved from the month before to this one, by the map's measure of weakness:
// more wrong answers per answer is weaker, then a slower median. New when it was not answered before.
WeakFactLine::Trend trendOf(const FactCell& before, const FactCell& month);

struct MonthlyReport {
  int pupilNo = 0;
  QString name;
  QString grade;
  QString school;
  ReportMonth month;
  std::vector<int> runsByDay;       // [day - 1]: counted runs
  std::vector<int> practicesByDay;  // [day - 1]
  int runs = 0;
  int practices = 0;
  std::vector<LevelMonthLine> levels;
  // The charts of the two most-drilled levels, most runs first.
  std::vector<std::pair<int, ChartBlock>> charts;
  std::vector<WeakFactLine> weakFacts;  // at most five, weakest first

  bool drilledOn(int day) const;
  bool empty() const { return runs == 0 && practices == 0 && levels.empty(); }
};

struct ReportPupil {
  int pupilNo = 0;
  QString name;
  QString grade;
};
// The pupils of those numbers as the pages name them: the grade the menu works out for the pupil, or
// the roster's stored one where that says nothing. Numbers outside the roster's range are left out.
std::vector<ReportPupil> reportPupils(const AppState& state, const std::vector<int>& numbers);

// The reports of a month for a group of pupils, from the results file's records and the answer log's
// answers of the month and the month before (fed in by addAnswer as the log streams past).
class MonthlyReportBuilder {
 public:
  static constexpr int kWeakFacts = 5;
  static constexpr int kCharts = 2;

  MonthlyReportBuilder(ReportRules rules, ReportMonth month, std::vector<ReportPupil> pupils);

  // The part of the log the reports need: the two months, the chosen pupils.
  AnswerLogFilter answerFilter() const;
  void addAnswer(const AnswerRecord& answer);
  // One report per pupil, in the order given.
  std::vector<MonthlyReport> build(const std::vector<ResultRecord>& records) const;

 private:
  struct FactTimes {
    FactCell cell;
    std::vector<int> rightMs;
  };
  struct PupilAnswers {
    std::array<FactTimes, FactMap::kFacts> month{};
    std::array<FactTimes, FactMap::kFacts> before{};
    std::set<std::pair<double, double>> practices;  // (date, time of day) stamps in the month
  };
  static FactMap mapOf(const std::array<FactTimes, FactMap::kFacts>& facts);

  ReportRules rules_;
  ReportMonth month_;
  std::vector<ReportPupil> pupils_;
  std::vector<int> slotOf_;  // by pupil number; -1 not chosen
  std::vector<PupilAnswers> answers_;
};

// "学習報告書_2026-11_山田太郎.pdf"; characters a file name cannot hold become "_".
QString reportFileName(const ReportMonth& month, const QString& pupilName);
// The files of the reports, one per report: reportFileName, with the pupil's number after the name
// where pupils of the same name would write over each other's file.
QStringList reportFileNames(const std::vector<MonthlyReport>& reports);
// "2026年11月14日"
QString reportDateText(double dateNumber);

// What a build read, for the teacher: records of the answer log it could not read, and whether the
// share answered at all.
struct MonthlyReportsRead {
  std::vector<MonthlyReport> reports;
  qint64 damagedAnswers = 0;
  qint64 answerBytesRead = 0;
  bool answersRead = true;  // false: the share did not answer, the weak facts are missing
};
// Reads the results file and the two months' part of the answer log, each through the share's lane,
// and builds the reports.
MonthlyReportsRead readMonthlyReports(const AppState& state, Pause& pause, const ReportMonth& month,
                                      const std::vector<ReportPupil>& pupils);
