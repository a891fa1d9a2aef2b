/*
 * Works out per-fact statistics for multiplication facts, each a multiplicand and a multiplier,
 * from the answer log. For each fact it keeps the counts of answers, wrong answers, right-on-retry
 * answers and right answers, plus the median time of right answers. FactMapBuilder takes answer
 * records one at a time, counting right-answer times per millisecond below kCountedMs and listing
 * longer ones separately, and finish turns those into medians. buildFactMap chooses the records by
 * period and group and reads the log on the share's lane. The other functions rank weak facts,
 * convert between groups and assignment lines, and format text and CSV.
 */
#include "teacher/fact_map.h"

#include <memory>

#include <algorithm>

#include "core/answer_log_reader.h"
#include "core/run_recording.h"
#include "core/app_state.h"
#include "menu/report_helpers.h"
#include "selection/roster_file.h"
#include "platform/clock.h"

namespace {
constexpr int kFacts = FactMap::kFacts;
constexpr auto factIndex = FactMap::indexOf;

// Called only for a limited period; anything other than Days30 counts as 90 days.
int daysOf(FactPeriod period) { return period == FactPeriod::Days30 ? 30 : 90; }
}  // namespace

SpeedBand speedBandOf(const FactCell& cell) {
  if (!cell.hasMedian()) return SpeedBand::NoAnswers;
  // Each band's limit is inclusive: 3000 ms falls in UpTo3s.
  if (cell.medianMs <= 2000) return SpeedBand::UpTo2s;
  if (cell.medianMs <= 3000) return SpeedBand::UpTo3s;
  if (cell.medianMs <= 4000) return SpeedBand::UpTo4s;
  if (cell.medianMs <= 6000) return SpeedBand::UpTo6s;
  return SpeedBand::Over6s;
}

const std::array<SpeedBandLegend, 5>& speedBandLegend() {
  static const std::array<SpeedBandLegend, 5> kLegend = {{
      {SpeedBand::UpTo2s, QStringLiteral("２秒まで")},
      {SpeedBand::UpTo3s, QStringLiteral("３秒まで")},
      {SpeedBand::UpTo4s, QStringLiteral("４秒まで")},
      {SpeedBand::UpTo6s, QStringLiteral("６秒まで")},
      {SpeedBand::Over6s, QStringLiteral("６秒より長い")},
  }};
  return kLegend;
}

QString medianSecondsText(const FactCell& cell) {
  if (!cell.hasMedian()) return {};
  // Shown to one decimal place: 2500 ms gives "2.5秒".
  return QString::number(cell.medianMs / 1000.0, 'f', 1) + QStringLiteral("秒");
}

QString factText(const Fact& fact) {
  return QString::number(fact.multiplicand) + QStringLiteral("×") + QString::number(fact.multiplier);
}

bool FactMap::isFact(int multiplicand, int multiplier) {
  // Rows run from kFirstMultiplicand to kFirstMultiplicand + kRows − 1, and columns from 1 to
  // kColumns.
  return multiplicand >= kFirstMultiplicand && multiplicand < kFirstMultiplicand + kRows &&
         multiplier >= 1 && multiplier <= kColumns;
}

const FactCell& FactMap::cell(int multiplicand, int multiplier) const {
  static const FactCell kNone;
  // Any fact outside the map reads as one shared empty cell.
  return isFact(multiplicand, multiplier) ? cells_[std::size_t(factIndex(multiplicand, multiplier))] : kNone;
}

int compareWeakness(const FactCell& a, const FactCell& b) {
  // Wrong per answer, compared without rounding.
  const qint64 lhs = qint64(a.wrong) * b.answers;
  const qint64 rhs = qint64(b.wrong) * a.answers;
  if (lhs != rhs) return lhs > rhs ? 1 : -1;
  // At an equal ratio, a cell with a median ranks less weak than one without; after that, the
  // slower median is weaker.
  if (a.hasMedian() != b.hasMedian()) return a.hasMedian() ? -1 : 1;
  if (a.medianMs != b.medianMs) return a.medianMs > b.medianMs ? 1 : -1;
  return 0;
}

FactCell& FactMap::cell(int multiplicand, int multiplier) {
  // The writable cell clamps to the nearest valid fact; add checks isFact before calling it.
  return cells_[std::size_t(factIndex(std::clamp(multiplicand, kFirstMultiplicand, kFirstMultiplicand + kRows - 1),
                                      std::clamp(multiplier, 1, kColumns)))];
}

std::vector<Fact> FactMap::weakest(int count) const {
  std::vector<Fact> answered;
  for (int m = kFirstMultiplicand; m < kFirstMultiplicand + kRows; ++m)
    for (int n = 1; n <= kColumns; ++n)
      if (cell(m, n).answers > 0) answered.push_back({m, n});
  auto weaker = [this](const Fact& a, const Fact& b) {
    return compareWeakness(cell(a.multiplicand, a.multiplier), cell(b.multiplicand, b.multiplier)) > 0;
  };
  std::stable_sort(answered.begin(), answered.end(), weaker);
  // A count of zero or less leaves nothing. Because the sort is stable, equally weak facts keep
  // the table's order.
  if (int(answered.size()) > count) answered.resize(std::size_t(std::max(count, 0)));
  return answered;
}

// counts_ is one flat table of kCountedMs millisecond buckets per fact.
FactMapBuilder::FactMapBuilder() : counts_(std::size_t(kFacts) * kCountedMs, 0), longAnswers_(kFacts) {}

void FactMapBuilder::add(const AnswerRecord& answer) {
  if (!FactMap::isFact(answer.multiplicand, answer.multiplier)) return;
  FactCell& cell = map_.cell(answer.multiplicand, answer.multiplier);
  // Every answer is counted, but only plain right answers are timed; wrong and retried answers
  // return before the time is recorded.
  ++cell.answers;
  switch (answer.result) {
    case AnswerRecord::Result::Wrong:
      ++cell.wrong;
      return;
    case AnswerRecord::Result::RightOnRetry:
      ++cell.retried;
      return;
    case AnswerRecord::Result::Right:
      break;
  }
  ++cell.right;
  const int index = factIndex(answer.multiplicand, answer.multiplier);
  // Negative times are counted as 0 ms.
  const int ms = std::max(answer.answerMs, 0);
  if (ms < kCountedMs)
    ++counts_[std::size_t(index) * kCountedMs + std::size_t(ms)];
  else
    longAnswers_[std::size_t(index)].push_back(ms);
}

FactMap FactMapBuilder::finish() {
  for (int m = FactMap::kFirstMultiplicand; m < FactMap::kFirstMultiplicand + FactMap::kRows; ++m)
    for (int n = 1; n <= FactMap::kColumns; ++n) {
      FactCell& cell = map_.cell(m, n);
      if (!cell.hasMedian()) continue;
      const int index = factIndex(m, n);
      std::vector<std::int32_t>& longOnes = longAnswers_[std::size_t(index)];
      std::sort(longOnes.begin(), longOnes.end());
      // The value at a rank 0..right-1 of the sorted times.
      const std::uint32_t* counts = counts_.data() + std::size_t(index) * kCountedMs;
      auto valueAt = [&](qint64 rank) -> double {
        for (int ms = 0; ms < kCountedMs; ++ms) {
          // Ranks are walked through the millisecond buckets in order and then into the sorted
          // long times, so rank has to be below right.
          if (rank < counts[ms]) return ms;
          rank -= counts[ms];
        }
        return longOnes[std::size_t(rank)];
      };
      const qint64 right = cell.right;
      // With right = 4, ranks 1 and 2 are averaged; with 5, rank 2 is taken twice. Times 1200,
      // 1500, 1800 and 4000 give 1650.
      cell.medianMs = (valueAt((right - 1) / 2) + valueAt(right / 2)) / 2.0;
    }
  return map_;
}

std::vector<int> pupilsOfGrade(const AppState& state, const QString& gradeFilter) {
  std::vector<int> pupils;
  // The loop also stops at the end of rosterPupilNo.
  for (int i = 1; i <= state.rosterCount && i < int(state.rosterPupilNo.size()); ++i) {
    const int pupilNo = state.rosterPupilNo[std::size_t(i)];
    if (pupilNo < 1 || pupilNo > kMaxPupil) continue;
    // The birth year is looked up by pupil number, and the grade comes from the current school
    // year.
    if (gradeShown(gradeFilter, gradeNumber(state.schoolYear, state.pupilBirthYear[pupilNo])))
      pupils.push_back(pupilNo);
  }
  return pupils;
}

std::vector<PracticeAssignment> assignmentsOfGroup(const std::vector<PracticeAssignment>& lines,
                                                   const FactGroup& group) {
  std::vector<PracticeAssignment> own;
  for (const PracticeAssignment& a : lines) {
    // A line belongs to the group when its kind matches, along with the same grade text for a
    // grade or a listed pupil for pupils.
    const bool ofGroup =
        (group.kind == FactGroup::Kind::School && a.group == PracticeAssignment::Group::School) ||
        (group.kind == FactGroup::Kind::Grade && a.group == PracticeAssignment::Group::Grade &&
         a.grade == group.gradeFilter) ||
        (group.kind == FactGroup::Kind::Pupil && a.group == PracticeAssignment::Group::Pupil &&
         std::find(group.pupils.begin(), group.pupils.end(), a.pupilNo) != group.pupils.end());
    if (ofGroup) own.push_back(a);
  }
  return own;
}

std::vector<PracticeAssignment> assignmentLines(const FactGroup& group, const std::vector<Fact>& facts) {
  std::vector<PracticeAssignment> targets;
  switch (group.kind) {
    case FactGroup::Kind::School:
      targets.push_back({PracticeAssignment::Group::School, {}, 0, 0, 0});
      break;
    case FactGroup::Kind::Grade:
      targets.push_back({PracticeAssignment::Group::Grade, group.gradeFilter, 0, 0, 0});
      break;
    case FactGroup::Kind::Pupil:
      for (int pupilNo : group.pupils) targets.push_back({PracticeAssignment::Group::Pupil, {}, pupilNo, 0, 0});
      break;
  }
  std::vector<PracticeAssignment> lines;
  // One line for each target and each fact: 3 pupils and 2 facts give 6 lines, grouped by pupil.
  for (const PracticeAssignment& target : targets)
    for (const Fact& fact : facts) {
      PracticeAssignment line = target;
      line.multiplicand = fact.multiplicand;
      line.multiplier = fact.multiplier;
      lines.push_back(line);
    }
  return lines;
}

std::vector<Fact> factsOfAssignments(const std::vector<PracticeAssignment>& lines) {
  std::vector<Fact> facts;
  for (const PracticeAssignment& a : lines) {
    const Fact fact{a.multiplicand, a.multiplier};
    // Facts keep the order of their first appearance, and repeats are dropped.
    if (std::find(facts.begin(), facts.end(), fact) == facts.end()) facts.push_back(fact);
  }
  return facts;
}

FactMap buildFactMap(const AppState& state, Pause& pause, const FactGroup& group, FactPeriod period,
                     const QDate& today) {
  AnswerLogFilter filter;
  if (period != FactPeriod::Everything) {
    // The period ends today and includes it: for 30 days, the first date is 29 days earlier.
    filter.lastDate = dateNumberOf(today);
    filter.firstDate = filter.lastDate - (daysOf(period) - 1);
  }
  // A pupil group of one, or none, filters on group.pupilNo rather than on the list.
  if (group.kind == FactGroup::Kind::Pupil && group.pupils.size() <= 1) filter.onlyPupil(group.pupilNo);
  if (group.kind == FactGroup::Kind::Pupil && group.pupils.size() > 1) {
    // A mask indexed by pupil number; numbers outside 1..kMaxPupil are dropped.
    filter.pupils.assign(std::size_t(kMaxPupil) + 1, false);
    for (int pupilNo : group.pupils)
      if (pupilNo >= 1 && pupilNo <= kMaxPupil) filter.pupils[std::size_t(pupilNo)] = true;
  }
  if (group.kind == FactGroup::Kind::Grade) {
    filter.pupils.assign(std::size_t(kMaxPupil) + 1, false);
    for (int pupilNo : pupilsOfGrade(state, group.gradeFilter)) filter.pupils[std::size_t(pupilNo)] = true;
  }
  // Read on the share's lane into a builder of its own: a share that stops answering leaves the map
  // as it stands, and the read may end after the screen has gone on.
  struct Read {
    FactMapBuilder builder;
    AnswerLogReading reading;
  };
  // Held by a shared pointer so that the builder stays alive if the read goes on after this
  // function has returned.
  auto read = std::make_shared<Read>();
  const bool answered = readShared(state, [read, path = answerLogPath(state), &pause, filter] {
    read->reading = readAnswerLogAt(path, pause, filter, [&builder = read->builder](const AnswerRecord& answer) {
      builder.add(answer);
    });
  });
  // When the share does not answer, an empty finished map is returned with no damaged count.
  if (!answered) return FactMapBuilder().finish();
  FactMap map = read->builder.finish();
  map.damagedRecords = read->reading.damaged;
  return map;
}

CsvTable factMapCsv(const FactMap& map) {
  CsvTable table({QStringLiteral("段"), QStringLiteral("かける数"), QStringLiteral("回答数"),
                  QStringLiteral("まちがい数"), QStringLiteral("中央値秒")});
  for (int m = FactMap::kFirstMultiplicand; m < FactMap::kFirstMultiplicand + FactMap::kRows; ++m)
    for (int n = 1; n <= FactMap::kColumns; ++n) {
      const FactCell& cell = map.cell(m, n);
      // The median column is left blank for facts without a median.
      table.addRow({QString::number(m), QString::number(n), QString::number(cell.answers),
                    QString::number(cell.wrong),
                    cell.hasMedian() ? QString::number(cell.medianMs / 1000.0, 'f', 1) : QString()});
    }
  return table;
}

QString factGroupText(const AppState& state, const FactGroup& group) {
  switch (group.kind) {
    case FactGroup::Kind::School:
      return QStringLiteral("学校全体");
    case FactGroup::Kind::Grade:
      return group.gradeFilter;
    case FactGroup::Kind::Pupil:
      break;
  }
  auto nameOf = [&state](int pupilNo) {
    const bool known = pupilNo >= 1 && pupilNo <= kMaxPupil;
    const QString name = known ? state.pupilName[pupilNo].trimmed() : QString();
    // A pupil whose name is missing or blank is shown by number, as "12番".
    return name.isEmpty() ? QStringLiteral("%1番").arg(pupilNo) : name;
  };
  if (group.pupils.size() <= 1) return nameOf(group.pupilNo);
  // A heading has room for three names; the rest are counted.
  constexpr std::size_t kNamed = 3;
  QStringList names;
  for (std::size_t i = 0; i < group.pupils.size() && i < kNamed; ++i) names.append(nameOf(group.pupils[i]));
  QString text = names.join(u'・');
  // Five pupils give three names joined by ・ followed by " ほか2人".
  if (group.pupils.size() > kNamed) text += QStringLiteral(" ほか%1人").arg(group.pupils.size() - kNamed);
  return text;
}

QString factPeriodText(FactPeriod period) {
  switch (period) {
    case FactPeriod::Days30:
      return QStringLiteral("30日");
    case FactPeriod::Days90:
      return QStringLiteral("90日");
    case FactPeriod::Everything:
      break;
  }
  // Everything, and any value not handled above, reads as すべて.
  return QStringLiteral("すべて");
}
