/*
 * Turns the results file and the answer log into monthly reports for chosen pupils. clearsInOrder
 * replays each pupil's whole time-ordered history to find level clears. MonthlyReportBuilder gives
 * each requested pupil a slot and collects, through addAnswer, the answers of the report month and
 * of the month before, as its filter asks. build then joins the results with those answers into
 * one MonthlyReport per requested entry, with run and practice counts by day, level lines, charts
 * and weakest facts. readMonthlyReports reads the log on a shared builder and falls back to one
 * without answers when the log does not answer.
 */
#include "teacher/monthly_report.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <memory>
#include <map>

#include "core/results_file.h"
#include "core/run_recording.h"
#include "core/tallies.h"
#include "platform/clock.h"
#include "selection/roster_file.h"

namespace {
constexpr auto factIndex = FactMap::indexOf;

// By day number, then by time of day within the same day.
bool earlier(const ResultRecord& a, const ResultRecord& b) {
  return a.date < b.date || (a.date == b.date && a.timeOfDay < b.timeOfDay);
}

std::vector<ResultRecord> inTimeOrder(std::vector<ResultRecord> records) {
  // Stable, so records of the same moment keep their file order, which decides which of them
  // completes a clear.
  std::stable_sort(records.begin(), records.end(), earlier);
  return records;
}
}  // namespace

double ReportMonth::firstDay() const { return dateNumberOf(first()); }
double ReportMonth::lastDay() const { return dateNumberOf(last()); }

// Stepping back from the first day lets QDate carry January back to December of the year before.
ReportMonth ReportMonth::previous() const { return monthOf(first().addMonths(-1)); }

QString ReportMonth::text() const { return QStringLiteral("%1年%2月").arg(year).arg(month); }

QString ReportMonth::fileText() const {
  // Year padded to four digits and month to two, so month 3 becomes 03 and file names sort by
  // month.
  return QStringLiteral("%1-%2").arg(year, 4, 10, QChar(u'0')).arg(month, 2, 10, QChar(u'0'));
}

ReportMonth monthOf(const QDate& date) { return {date.year(), date.month()}; }

ReportMonth defaultReportMonth(const QDate& today) {
  // The first seven days still report the month before: the 7th gives last month, the 8th this
  // month.
  return today.day() <= 7 ? monthOf(today).previous() : monthOf(today);
}

std::vector<ReportMonth> reportMonthChoices(const QDate& today) {
  std::vector<ReportMonth> months;
  ReportMonth month = monthOf(today);
  // Thirteen entries, newest first: this month back to the same month a year earlier.
  for (int i = 0; i < 13; ++i, month = month.previous()) months.push_back(month);
  return months;
}

ReportRules::ReportRules(const AppState& state)
    : passTime(state.passTime), pointFactor(state.pointFactor), clearPoints(state.clearPoints),
      clearCount(state.clearCount), judgeDays(state.judgeDays), levelName(state.levelName),
      levelCount(state.levelCount), schoolName(state.schoolName) {}

int ReportRules::points(int level, int runTime) const {
  // Per-level pass time and factor from the settings; turning the run time into points is left to
  // runPoints.
  return runPoints(passTime[level], pointFactor[level], runTime);
}

namespace {
// The clears of records already in time order.
std::vector<LevelClear> clearsInOrder(const ReportRules& rules, const std::vector<ResultRecord>& ordered) {
  // One run held in a window: its day, whether its time counts as a run, and its points.
  struct Windowed {
    double date;
    bool counted;
    int points;
  };
  // Sliding tallies of one pupil at one level; once cleared, the history takes no more records, so
  // each pair yields at most one clear.
  struct History {
    std::deque<Windowed> window;
    int runs = 0;
    // Wider than the int points it adds up.
    qint64 points = 0;
    bool cleared = false;
  };
  std::map<std::pair<int, int>, History> histories;
  std::vector<LevelClear> clears;
  for (const ResultRecord& r : ordered) {
    // Out-of-range levels and pupils are skipped before any history is made for them.
    if (r.level < 1 || r.level > kMaxLevel || r.pupilNo < 1 || r.pupilNo > kMaxPupil) continue;
    History& h = histories[{r.pupilNo, r.level}];
    if (h.cleared) continue;
    // Runs at or above kCountedBelow still add their points, but not to the run count.
    const bool counted = r.runTime < kCountedBelow;
    const int points = rules.points(r.level, r.runTime);
    h.window.push_back({r.date, counted, points});
    h.runs += counted;
    h.points += points;
    // The tallies recounted at this run's moment: a record lies within the window when it is dated
    // later than now minus the window's days.
    const double from = r.date + r.timeOfDay - rules.judgeDays[r.level];
    // A record leaves once its day is not after from; with judgeDays 7, a run dated D with
    // timeOfDay 0.5 gives from = D − 6.5, so records of D−6 to D stay and D−7 leaves.
    while (!h.window.empty() && !(h.window.front().date > from)) {
      h.runs -= h.window.front().counted;
      h.points -= h.window.front().points;
      h.window.pop_front();
    }
    // Both thresholds must hold at the same run; the clear is dated at that run and its window is
    // dropped.
    if (h.points >= rules.clearPoints[r.level] && h.runs >= rules.clearCount[r.level]) {
      h.cleared = true;
      h.window.clear();
      clears.push_back({r.pupilNo, r.level, r.date, r.timeOfDay});
    }
  }
  return clears;
}
}  // namespace

std::vector<ReportPupil> reportPupils(const AppState& state, const std::vector<int>& numbers) {
  std::vector<ReportPupil> pupils;
  for (int pupilNo : numbers) {
    if (pupilNo < 1 || pupilNo > kMaxPupil) continue;
    // The grade computed from birth year and school year wins; an empty label falls back to the
    // grade stored for the pupil.
    QString grade = gradeStoredLabel(gradeNumber(state.schoolYear, state.pupilBirthYear[pupilNo]));
    if (grade.isEmpty()) grade = state.pupilGrade[std::size_t(pupilNo)];
    // Names are trimmed; invalid numbers give no entry, so the result can be shorter than numbers.
    pupils.push_back({pupilNo, state.pupilName[pupilNo].trimmed(), grade});
  }
  return pupils;
}

std::vector<LevelClear> findClears(const ReportRules& rules, const std::vector<ResultRecord>& records) {
  // Records may come in any order; they are sorted before the clears are replayed.
  return clearsInOrder(rules, inTimeOrder(records));
}

WeakFactLine::Trend trendOf(const FactCell& before, const FactCell& month) {
  // A fact never answered the month before is New whatever this month's cell says.
  if (before.answers == 0) return WeakFactLine::Trend::New;
  // The month comes first: a negative result maps to Better, a positive one to Worse.
  const int weaker = compareWeakness(month, before);
  if (weaker < 0) return WeakFactLine::Trend::Better;
  if (weaker > 0) return WeakFactLine::Trend::Worse;
  return WeakFactLine::Trend::Same;
}

bool MonthlyReport::drilledOn(int day) const {
  // Days are 1-based; day 0 or less wraps to a huge index and, like a day past the month, reads as
  // not drilled.
  const std::size_t i = std::size_t(day - 1);
  return (i < runsByDay.size() && runsByDay[i] > 0) || (i < practicesByDay.size() && practicesByDay[i] > 0);
}

MonthlyReportBuilder::MonthlyReportBuilder(ReportRules rules, ReportMonth month, std::vector<ReportPupil> pupils)
    : rules_(std::move(rules)), month_(month), pupils_(std::move(pupils)),
      slotOf_(std::size_t(kMaxPupil) + 1, -1) {
  for (std::size_t i = 0; i < pupils_.size(); ++i) {
    const int pupilNo = pupils_[i].pupilNo;
    // A pupil listed twice keeps the first slot, so both reports share one set of answers.
    if (pupilNo >= 1 && pupilNo <= kMaxPupil && slotOf_[std::size_t(pupilNo)] < 0) {
      slotOf_[std::size_t(pupilNo)] = int(answers_.size());
      answers_.emplace_back();
    }
  }
}

AnswerLogFilter MonthlyReportBuilder::answerFilter() const {
  AnswerLogFilter filter;
  // Two months, because the previous month's answers feed the before map that trends are judged
  // against.
  filter.firstDate = month_.previous().firstDay();
  filter.lastDate = month_.lastDay();
  filter.pupils.assign(std::size_t(kMaxPupil) + 1, false);
  for (std::size_t p = 0; p < slotOf_.size(); ++p) filter.pupils[p] = slotOf_[p] >= 0;
  return filter;
}

void MonthlyReportBuilder::addAnswer(const AnswerRecord& answer) {
  if (answer.pupilNo < 1 || answer.pupilNo > kMaxPupil) return;
  const int slot = slotOf_[std::size_t(answer.pupilNo)];
  if (slot < 0) return;
  PupilAnswers& pupil = answers_[std::size_t(slot)];
  const bool inMonth = month_.contains(answer.date);
  // Answers outside the report month and the month before are dropped even if the filter passed
  // them.
  if (!inMonth && !month_.previous().contains(answer.date)) return;
  // Kept by moment, so answers with the same date and time count as one practice; practice of the
  // month before is not kept.
  if (inMonth && answer.level == AnswerRecord::kPracticeLevel) pupil.practices.insert({answer.date, answer.timeOfDay});
  // Checked after the practice tally, so a practice answer that is no fact still counts as
  // practice.
  if (!FactMap::isFact(answer.multiplicand, answer.multiplier)) return;
  FactTimes& fact = (inMonth ? pupil.month : pupil.before)[std::size_t(factIndex(answer.multiplicand, answer.multiplier))];
  ++fact.cell.answers;
  switch (answer.result) {
    case AnswerRecord::Result::Wrong:
      ++fact.cell.wrong;
      break;
    case AnswerRecord::Result::RightOnRetry:
      ++fact.cell.retried;
      break;
    case AnswerRecord::Result::Right:
      ++fact.cell.right;
      // Only right answers give a time, clamped at 0; wrong and retried ones count toward answers
      // alone.
      fact.rightMs.push_back(std::max(answer.answerMs, 0));
      break;
  }
}

FactMap MonthlyReportBuilder::mapOf(const std::array<FactTimes, 60>& facts) {
  FactMap map;
  // Every cell is filled: rows from kFirstMultiplicand, columns 1 to kColumns.
  for (int m = FactMap::kFirstMultiplicand; m < FactMap::kFirstMultiplicand + FactMap::kRows; ++m)
    for (int n = 1; n <= FactMap::kColumns; ++n) {
      const FactTimes& fact = facts[std::size_t(factIndex(m, n))];
      FactCell cell = fact.cell;
      if (cell.hasMedian()) {
        // The map's median: the middle time, or the mean of the two middle ones.
        std::vector<int> times = fact.rightMs;
        std::sort(times.begin(), times.end());
        const std::size_t right = times.size();
        // Times 900, 300, 1000, 500 sort to 300, 500, 900, 1000; right is 4, indices 1 and 2,
        // median (500 + 900) / 2 = 700. With three times both indices are 1.
        cell.medianMs = (times[(right - 1) / 2] + times[right / 2]) / 2.0;
      }
      map.cell(m, n) = cell;
    }
  return map;
}

std::vector<MonthlyReport> MonthlyReportBuilder::build(const std::vector<ResultRecord>& records) const {
  const std::vector<ResultRecord> ordered = inTimeOrder(records);
  std::map<std::pair<int, int>, double> clearDates;
  // Clears are found over all records, before and after the month, so a level cleared earlier
  // shows as such.
  for (const LevelClear& clear : clearsInOrder(rules_, ordered)) clearDates[{clear.pupilNo, clear.level}] = clear.date;

  const int days = month_.first().daysInMonth();
  const double firstDay = month_.firstDay();
  const double lastDay = month_.lastDay();
  std::vector<MonthlyReport> reports;
  for (const ReportPupil& pupil : pupils_) {
    MonthlyReport report;
    report.pupilNo = pupil.pupilNo;
    report.name = pupil.name;
    report.grade = pupil.grade;
    report.school = rules_.schoolName;
    report.month = month_;
    report.runsByDay.assign(std::size_t(days), 0);
    report.practicesByDay.assign(std::size_t(days), 0);

    std::array<LevelMonthLine, kMaxLevel + 1> lines{};
    std::array<bool, kMaxLevel + 1> drilled{};
    std::vector<ResultRecord> monthRecords;
    for (const ResultRecord& r : ordered) {
      // Records after the month are ignored wholly; earlier ones still count toward the personal
      // best.
      if (r.pupilNo != pupil.pupilNo || r.level < 1 || r.level > kMaxLevel || r.date > lastDay) continue;
      LevelMonthLine& line = lines[std::size_t(r.level)];
      const bool counted = r.runTime < kCountedBelow;
      // personalBest covers every counted run up to the month's end, and stays −1 while there is
      // none.
      if (counted && (line.personalBest < 0 || r.runTime < line.personalBest)) line.personalBest = r.runTime;
      // From here on, only this month's records.
      if (r.date < firstDay) continue;
      monthRecords.push_back(r);
      drilled[std::size_t(r.level)] = true;
      // Points come from every run of the month, counted or not; runs, days and bestThisMonth only
      // from counted ones.
      line.points += rules_.points(r.level, r.runTime);
      if (!counted) continue;
      ++line.runs;
      ++report.runs;
      // A record dated on the 1st lands at index 0.
      ++report.runsByDay[std::size_t(r.date - firstDay)];
      if (line.bestThisMonth < 0 || r.runTime < line.bestThisMonth) line.bestThisMonth = r.runTime;
    }
    for (int level = 1; level <= kMaxLevel; ++level) {
      // Only levels with a record this month get a line, in level order.
      if (!drilled[std::size_t(level)]) continue;
      LevelMonthLine line = lines[std::size_t(level)];
      line.level = level;
      line.name = rules_.levelName[level];
      const auto clear = clearDates.find({pupil.pupilNo, level});
      // A clear after the month is ignored; one before its first day shows as Before, one within
      // it as ThisMonth.
      if (clear != clearDates.end() && clear->second <= lastDay) {
        line.clearDate = clear->second;
        line.cleared = clear->second < firstDay ? LevelMonthLine::Cleared::Before : LevelMonthLine::Cleared::ThisMonth;
      }
      report.levels.push_back(line);
    }

    std::vector<const LevelMonthLine*> byRuns;
    for (const LevelMonthLine& line : report.levels)
      if (line.runs > 0) byRuns.push_back(&line);
    // Most runs first, stable so equal counts keep level order; at most kCharts levels get a chart
    // drawn from this month's records alone.
    std::stable_sort(byRuns.begin(), byRuns.end(), [](auto* a, auto* b) { return a->runs > b->runs; });
    for (std::size_t i = 0; i < byRuns.size() && i < std::size_t(kCharts); ++i)
      report.charts.emplace_back(byRuns[i]->level,
                                 computeChartBlock(monthRecords, pupil.pupilNo, byRuns[i]->level, true, {}));

    // A pupil without a slot gets no practices or weak facts.
    const int slot = pupil.pupilNo >= 1 && pupil.pupilNo <= kMaxPupil ? slotOf_[std::size_t(pupil.pupilNo)] : -1;
    if (slot >= 0) {
      const PupilAnswers& answers = answers_[std::size_t(slot)];
      // Each kept practice moment adds to the month's total and to its day.
      for (const auto& [date, time] : answers.practices) {
        ++report.practices;
        ++report.practicesByDay[std::size_t(date - firstDay)];
      }
      const FactMap month = mapOf(answers.month);
      const FactMap before = mapOf(answers.before);
      // This month's weakest facts, each set beside its cell of the month before and its trend.
      for (const Fact& fact : month.weakest(kWeakFacts)) {
        WeakFactLine line;
        line.fact = fact;
        line.month = month.cell(fact.multiplicand, fact.multiplier);
        line.before = before.cell(fact.multiplicand, fact.multiplier);
        line.trend = trendOf(line.before, line.month);
        report.weakFacts.push_back(line);
      }
    }
    reports.push_back(std::move(report));
  }
  return reports;
}

QString reportFileName(const ReportMonth& month, const QString& pupilName) {
  // Rosters put a space, often a full-width one, between family and given name; a file name reads
  // better, and is easier to type in a shell, without it.
  QString name = pupilName;
  name.removeIf([](QChar c) { return c.isSpace(); });
  // Characters that file systems reject, and control characters, become underscores; A/B gives
  // A_B.
  for (QChar& c : name)
    if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 0x20) c = u'_';
  // A name made only of spaces leaves nothing, so an underscore takes its place.
  if (name.isEmpty()) name = QStringLiteral("_");
  return QStringLiteral("学習報告書_%1_%2.pdf").arg(month.fileText(), name);
}

QStringList reportFileNames(const std::vector<MonthlyReport>& reports) {
  QStringList plain;
  for (const MonthlyReport& report : reports) plain.append(reportFileName(report.month, report.name));
  QStringList names = plain;
  for (std::size_t i = 0; i < reports.size(); ++i) {
    // Every report whose plain name occurs twice or more, the first one included, gets its pupil
    // number; two same-named pupils 3 and 12 end in _3.pdf and _12.pdf.
    if (plain.count(plain[int(i)]) < 2) continue;
    names[int(i)] = reportFileName(reports[i].month, reports[i].name + u'_' +
                                                         QString::number(reports[i].pupilNo));
  }
  return names;
}

QString reportDateText(double dateNumber) {
  const QDate date = dateOfNumber(dateNumber);
  return QStringLiteral("%1年%2月%3日").arg(date.year()).arg(date.month()).arg(date.day());
}

MonthlyReportsRead readMonthlyReports(const AppState& state, Pause& pause, const ReportMonth& month,
                                      const std::vector<ReportPupil>& pupils) {
  MonthlyReportsRead result;
  // The whole file: a clear is the first time the rule was met, which only the whole history tells.
  const std::vector<ResultRecord> records = readNewestResults(state, pause, std::numeric_limits<int>::max());
  // Built on the lane into a builder of its own: a share that stops answering leaves the reports
  // without the log's part, and the read may end after the screen has gone on.
  struct Read {
    explicit Read(MonthlyReportBuilder b) : builder(std::move(b)) {}
    MonthlyReportBuilder builder;
    AnswerLogReading reading;
  };
  auto read = std::make_shared<Read>(MonthlyReportBuilder(ReportRules(state), month, pupils));
  // read is captured by value, so the builder outlives this function if the lane's work runs on;
  // the filter is taken before the read starts.
  result.answersRead = readShared(state, [read, path = answerLogPath(state), &pause, filter = read->builder.answerFilter()] {
    read->reading = readAnswerLogAt(path, pause, filter, [&builder = read->builder](const AnswerRecord& answer) {
      builder.addAnswer(answer);
    });
  });
  if (!result.answersRead) {
    // A fresh builder, not read->builder, which the lane may still be filling; its reports have no
    // practices or weak facts.
    result.reports = MonthlyReportBuilder(ReportRules(state), month, pupils).build(records);
    return result;
  }
  result.reports = read->builder.build(records);
  // The reading's counts are copied only when the log answered.
  result.damagedAnswers = read->reading.damaged;
  result.answerBytesRead = read->reading.bytesRead;
  return result;
}
