#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/answer_record.h"
#include "drill/level_plan.h"

struct AppState;
class Pause;

// How one pupil has answered one fact over a period.
struct FactHistory {
  int firstTries = 0;        // right or wrong on the first try; a right answer on a retry is no first try
  int wrongFirstTries = 0;
  std::vector<int> rightMs;  // times of the first tries answered right
  // The last two first tries, newest last: right within kFluentMs or not.
  std::array<bool, 2> lastQuick{};
  int lastCount = 0;
  double lastStamp = -1;     // date + time of day of the newest first try

  bool met() const { return firstTries > 0 || !rightMs.empty(); }
  bool fluent() const;
  // The median of rightMs; -1 without right answers.
  double medianMs() const;
  // What the fact costs the pupil in a run: the median time of its right answers, plus the ten
  // seconds a wrong answer costs times its share of wrong first tries. Never answered right counts as
  // the slowest.
  double weakness() const;
};

// The histories of the 60 facts, 11..13 times 1..20, gathered from one pupil's answers.
class FactHistories {
 public:
  static constexpr int kFacts = 60;
  static constexpr int kFluentMs = 3000;

  void add(const AnswerRecord& answer);
  const FactHistory& of(const Problem& fact) const;
  static int indexOf(const Problem& fact);
  static Problem factAt(int index);
  static bool isFact(const Problem& fact);

 private:
  std::array<FactHistory, kFacts> facts_{};
};

// What a practice drills. `facts` are the facts chosen for the pupil, at most kMaxFacts: first the
// facts a teacher assigned that are not fluent, then the weakest facts met that are not fluent, the
// weakest first. With fewer than three, a fact cannot come back three problems later without
// another fact twice in a row, so `spacers` adds the pupil's next weakest facts (fluent ones, then
// facts of the same rows) to stand between them.
struct PracticeChoice {
  static constexpr int kMaxFacts = 8;
  enum class Outcome { Practice, NoAnswers, AllFluent };
  Outcome outcome = Outcome::NoAnswers;
  std::vector<Problem> facts;
  std::vector<Problem> spacers;
};

// The period the choice looks at: the last 30 days, today included.
constexpr int kPracticeDays = 30;

// The choice from the pupil's answers (of the period) and the facts a teacher assigned to them.
PracticeChoice choosePractice(const FactHistories& histories, const std::vector<Problem>& assigned);
// The histories of a pupil's answers from firstDate to lastDate (day numbers, both included), read
// from the answer log for that period only, on the share's lane: a share that does not answer in
// time gives no histories and `answered` false (the lane tells that once).
FactHistories readFactHistories(const AppState& state, Pause& pause, int pupilNo, double firstDate,
                                double lastDate, qint64* bytesRead = nullptr, bool* answered = nullptr);
// The same in one read for two periods that meet: the days before splitDate, and splitDate on.
struct SplitHistories {
  FactHistories before;
  FactHistories from;
};
SplitHistories readSplitFactHistories(const AppState& state, Pause& pause, int pupilNo, double firstDate,
                                      double splitDate, double lastDate);

// The facts a teacher assigned to the pupil in 練習指定.txt: to the whole school, to a grade the pupil
// belongs to by the student menu's grade rule, or to the pupil. A missing file is none, and so is a
// share that does not answer in time; damaged lines are skipped (the teacher's map tells of them).
std::vector<Problem> assignedFacts(const AppState& state, int pupilNo);

// The one friendly line for a pupil who gets no practice; empty when there is one.
QString practiceRefusalText(PracticeChoice::Outcome outcome);
