#pragma once

#include <QString>
#include <vector>

#include "core/answer_record.h"
#include "drill/practice_schedule.h"

class Clock;

// One practice on the drill's keys: type the answer, Space judges; after a wrong answer the right
// one shows and "+" twice goes on. No time limit, no penalty, no points. Plain logic: a screen
// forwards the keys and shows problem(), typed(), shownAnswer() and waitingForPlus().
class PracticeEngine {
 public:
  static constexpr int kMaxTyped = 3;

  PracticeEngine(PracticeSchedule& schedule, const Clock& clock);

  // Shows the first problem.
  void start();
  // A character key; returns false for a key dropped because the answer is full (the warning cue).
  bool keyPress(char16_t code);
  void clearTyped() { typed_.clear(); }

  bool finished() const { return finished_; }
  Problem problem() const { return problem_; }
  const QString& typed() const { return typed_; }
  int shownAnswer() const { return waitingForPlus_ ? problem_.answer() : -1; }
  bool waitingForPlus() const { return waitingForPlus_; }
  int remaining() const { return PracticeSchedule::kProblems - schedule_.served(); }
  // True right after a judgement: for the screen's cue.
  bool lastWasRight() const { return lastRight_; }
  // The answers so far, unstamped; recordPractice() stamps them.
  const std::vector<AnswerRecord>& answers() const { return answers_; }

 private:
  void judge();
  void nextProblem();

  PracticeSchedule& schedule_;
  const Clock& clock_;
  Problem problem_;
  QString typed_;
  bool waitingForPlus_ = false;
  int plusCount_ = 0;
  bool finished_ = false;
  bool lastRight_ = false;
  qint64 shownAtMs_ = 0;
  std::vector<AnswerRecord> answers_;
};
