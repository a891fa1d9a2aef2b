/*
 * Turns one pupil's answers into per-fact histories and chooses what a practice drills.
 * FactHistories has a fixed slot for each fact of 11..13 times 1..20, and add folds answers in,
 * keeping first tries, right times and the newest two first tries. choosePractice sorts met facts
 * by weakness and puts assigned facts that are not fluent first. It fills up to kMaxFacts with
 * other non-fluent met facts, then adds spacers until three items exist. The read functions go
 * through readPupilPeriod on the share's lane and give empty histories when the share does not
 * answer.
 */
#include "drill/practice_plan.h"

#include <algorithm>
#include <memory>

#include "core/answer_log_reader.h"
#include "core/app_state.h"
#include "core/practice_assignments.h"
#include "core/run_recording.h"
#include "menu/report_helpers.h"
#include "platform/file_error.h"
#include "selection/roster_file.h"

namespace {
// The penalty a wrong answer adds to a run; a fact's weakness weighs its mistakes by it.
constexpr double kWrongMs = 10000;
constexpr double kNeverRightMs = 10000;
}  // namespace

// Two first tries must have been seen and both must be quick; one quick try alone is not enough.
bool FactHistory::fluent() const { return lastCount >= 2 && lastQuick[0] && lastQuick[1]; }

double FactHistory::medianMs() const {
  if (rightMs.empty()) return -1;
  std::vector<int> sorted = rightMs;
  std::sort(sorted.begin(), sorted.end());
  const std::size_t n = sorted.size();
  // The middle value, or the mean of the two middle ones: {2000, 3000, 5000, 9000} gives (3000 +
  // 5000) / 2 = 4000.
  return (sorted[(n - 1) / 2] + sorted[n / 2]) / 2.0;
}

double FactHistory::weakness() const {
  const double median = rightMs.empty() ? kNeverRightMs : medianMs();
  const double wrongShare = firstTries > 0 ? double(wrongFirstTries) / firstTries : 0;
  // With a 4000 ms median and 1 wrong in 4 first tries: 4000 + 10000 × 0.25 = 6500.
  return median + kWrongMs * wrongShare;
}

// Row by row, twenty to a row: 12×17 gives (12 - 11) × 20 + 17 - 1 = 36, and factAt(36) gives
// 12×17 back; the index fits the table only where isFact holds.
int FactHistories::indexOf(const Problem& fact) { return (fact.multiplicand - 11) * 20 + fact.multiplier - 1; }

Problem FactHistories::factAt(int index) { return {11 + index / 20, 1 + index % 20}; }

bool FactHistories::isFact(const Problem& fact) {
  return fact.multiplicand >= 11 && fact.multiplicand <= 13 && fact.multiplier >= 1 && fact.multiplier <= 20;
}

const FactHistory& FactHistories::of(const Problem& fact) const {
  // Facts outside the table all get one shared empty history, so callers need no range check.
  static const FactHistory kNone;
  return isFact(fact) ? facts_[std::size_t(indexOf(fact))] : kNone;
}

void FactHistories::add(const AnswerRecord& answer) {
  const Problem fact{answer.multiplicand, answer.multiplier};
  // Retries and facts outside the table leave every history unchanged.
  if (!isFact(fact) || answer.result == AnswerRecord::Result::RightOnRetry) return;
  FactHistory& h = facts_[std::size_t(indexOf(fact))];
  const bool right = answer.result == AnswerRecord::Result::Right;
  ++h.firstTries;
  // A negative time is kept as 0; a wrong first try is only counted.
  if (right)
    h.rightMs.push_back(std::max(answer.answerMs, 0));
  else
    ++h.wrongFirstTries;
  // The log is in time order but for answers delivered late from an outbox: those older than the
  // newest first try seen are no "last" tries.
  const double stamp = answer.date + answer.timeOfDay;
  if (stamp < h.lastStamp) return;
  h.lastStamp = stamp;
  h.lastQuick[0] = h.lastQuick[1];
  h.lastQuick[1] = right && answer.answerMs <= FactHistories::kFluentMs;
  // The older quick flag drops off, and lastCount stops at 2.
  h.lastCount = std::min(h.lastCount + 1, 2);
}

PracticeChoice choosePractice(const FactHistories& histories, const std::vector<Problem>& assigned) {
  PracticeChoice choice;
  // A fact already in either list is never added again.
  auto chosen = [&choice](const Problem& fact) {
    return std::find(choice.facts.begin(), choice.facts.end(), fact) != choice.facts.end() ||
           std::find(choice.spacers.begin(), choice.spacers.end(), fact) != choice.spacers.end();
  };
  std::vector<Problem> met;
  for (int i = 0; i < FactHistories::kFacts; ++i)
    if (histories.of(FactHistories::factAt(i)).met()) met.push_back(FactHistories::factAt(i));
  auto weaker = [&histories](const Problem& a, const Problem& b) {
    return histories.of(a).weakness() > histories.of(b).weakness();
  };
  // Weakest first; the sort is stable, so equal weaknesses keep table order.
  std::stable_sort(met.begin(), met.end(), weaker);

  std::vector<Problem> teachers;
  // Assigned facts outside the table, already fluent or repeated are dropped, and the rest are
  // sorted by weakness.
  for (const Problem& fact : assigned)
    if (FactHistories::isFact(fact) && !histories.of(fact).fluent() &&
        std::find(teachers.begin(), teachers.end(), fact) == teachers.end())
      teachers.push_back(fact);
  std::stable_sort(teachers.begin(), teachers.end(), weaker);
  // Assigned facts come first and may fill all kMaxFacts places, leaving none for facts met.
  for (const Problem& fact : teachers)
    if (int(choice.facts.size()) < PracticeChoice::kMaxFacts) choice.facts.push_back(fact);
  for (const Problem& fact : met)
    if (int(choice.facts.size()) < PracticeChoice::kMaxFacts && !histories.of(fact).fluent() && !chosen(fact))
      choice.facts.push_back(fact);

  // With no facts chosen, the outcome is NoAnswers when the pupil met no fact in the period, else
  // AllFluent.
  if (choice.facts.empty()) {
    choice.outcome = met.empty() ? PracticeChoice::Outcome::NoAnswers : PracticeChoice::Outcome::AllFluent;
    return choice;
  }
  choice.outcome = PracticeChoice::Outcome::Practice;
  // Spacers are needed only when fewer than three facts were chosen; the met facts still free here
  // are in weakness order.
  for (const Problem& fact : met)
    if (choice.facts.size() + choice.spacers.size() < 3 && !chosen(fact)) choice.spacers.push_back(fact);
  // Neighbours in the first chosen fact's row, then the next rows.
  for (int i = 0; choice.facts.size() + choice.spacers.size() < 3 && i < FactHistories::kFacts; ++i) {
    const int start = FactHistories::indexOf(choice.facts.front());
    // With only 13×20 chosen (index 59) and no other met fact, the indices wrap: 11×1, then 11×2.
    const Problem fact = FactHistories::factAt((start + 1 + i) % FactHistories::kFacts);
    if (!chosen(fact)) choice.spacers.push_back(fact);
  }
  return choice;
}

namespace {
// The pupil's answers of the period, given to `add` with a Target in the order of the log. Read on the
// share's lane into a place of its own, as the read may end after the screen went on; nothing when
// the share did not answer in time.
template <class Target, class Add>
std::shared_ptr<std::pair<Target, qint64>> readPupilPeriod(const AppState& state, Pause& pause, int pupilNo,
                                                           double firstDate, double lastDate, Add add) {
  AnswerLogFilter filter;
  filter.firstDate = firstDate;
  filter.lastDate = lastDate;
  filter.onlyPupil(pupilNo);
  auto read = std::make_shared<std::pair<Target, qint64>>();
  // read is captured by value, so its result outlives this call if the lane finishes later.
  const bool done = readShared(state, [read, path = answerLogPath(state), &pause, filter, add] {
    read->second = readAnswerLogAt(path, pause, filter, [&](const AnswerRecord& answer) { add(read->first, answer); })
                       .bytesRead;
  });
  return done ? read : nullptr;
}
}  // namespace

FactHistories readFactHistories(const AppState& state, Pause& pause, int pupilNo, double firstDate,
                                double lastDate, qint64* bytesRead, bool* answered) {
  const auto read = readPupilPeriod<FactHistories>(
      state, pause, pupilNo, firstDate, lastDate,
      [](FactHistories& histories, const AnswerRecord& answer) { histories.add(answer); });
  // answered is set whether or not the read succeeded; bytesRead only on success.
  if (answered) *answered = read != nullptr;
  if (!read) return {};
  if (bytesRead) *bytesRead = read->second;
  return read->first;
}

SplitHistories readSplitFactHistories(const AppState& state, Pause& pause, int pupilNo, double firstDate,
                                      double splitDate, double lastDate) {
  // An answer dated before splitDate goes to before, and any later one to from.
  const auto read = readPupilPeriod<SplitHistories>(
      state, pause, pupilNo, firstDate, lastDate, [splitDate](SplitHistories& split, const AnswerRecord& answer) {
        (answer.date < splitDate ? split.before : split.from).add(answer);
      });
  return read ? read->first : SplitHistories{};
}

std::vector<Problem> assignedFacts(const AppState& state, int pupilNo) {
  // Pupil numbers start at 1; anything outside the birth-year list gets no assignments.
  if (pupilNo < 1 || pupilNo >= int(state.pupilBirthYear.size())) return {};
  const int grade = gradeNumber(state.schoolYear, state.pupilBirthYear[pupilNo]);
  // A file nobody can read, or a share that does not answer, is no reason to stop a pupil's practice;
  // the teacher's map tells of the file.
  const SharedAssignments shared = readSharedPracticeAssignments(state);
  const PracticeAssignments& read = shared.read;
  std::vector<Problem> facts;
  // The pupil's grade goes in through the gradeShown test handed to assignmentsOfPupil.
  for (const PracticeAssignment& a :
       assignmentsOfPupil(read.lines, pupilNo, [grade](const QString& text) { return gradeShown(text, grade); }))
    facts.push_back({a.multiplicand, a.multiplier});
  return facts;
}

QString practiceRefusalText(PracticeChoice::Outcome outcome) {
  switch (outcome) {
    case PracticeChoice::Outcome::NoAnswers:
      return QStringLiteral("まだ練習する問題がありません。レベルの問題をといてから、また来てね。");
    case PracticeChoice::Outcome::AllFluent:
      return QStringLiteral("にがてな問題はありません。全部すらすら答えられています！");
    case PracticeChoice::Outcome::Practice:
      break;
  }
  // Reached for Practice, where there is nothing to refuse.
  return {};
}
