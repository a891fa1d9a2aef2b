/*
 * Runs one practice on the keys a screen forwards. nextProblem takes the next fact from the
 * schedule and notes when it was shown. keyPress builds the typed answer until Space calls judge,
 * which logs an AnswerRecord, tells the schedule, then either moves on or waits for two "+"
 * presses. Call start first; once the schedule is done, every key is swallowed.
 */
#include "drill/practice_engine.h"

#include <algorithm>

#include "drill/drill_engine.h"
#include "platform/clock.h"
#include "platform/field_reader.h"

PracticeEngine::PracticeEngine(PracticeSchedule& schedule, const Clock& clock) : schedule_(schedule), clock_(clock) {}

void PracticeEngine::start() { nextProblem(); }

void PracticeEngine::nextProblem() {
  // Each new problem starts with an empty answer and a fresh "+" count.
  typed_.clear();
  waitingForPlus_ = false;
  plusCount_ = 0;
  if (schedule_.done()) {
    finished_ = true;
    return;
  }
  problem_ = schedule_.next();
  shownAtMs_ = clock_.ticksMs();
}

bool PracticeEngine::keyPress(char16_t code) {
  if (finished_) return true;
  if (waitingForPlus_) {
    // As in the drill: "+", "+" goes on; any other key between them starts the count again.
    plusCount_ = code == u'+' ? plusCount_ + 1 : 0;
    if (plusCount_ >= 2) nextProblem();
    return true;
  }
  if (code == u' ') {
    judge();
    return true;
  }
  if (code == DrillEngine::kBackspace) {
    typed_.chop(1);
    return true;
  }
  if (typed_.size() >= kMaxTyped) return false;
  if (code >= 42 && code <= 57) typed_.append(QChar(code));
  return true;
}

void PracticeEngine::judge() {
  AnswerRecord answer;
  answer.multiplicand = uint8_t(problem_.multiplicand);
  answer.multiplier = uint8_t(problem_.multiplier);
  answer.level = AnswerRecord::kPracticeLevel;
  lastRight_ = leadingNumber(typed_) == problem_.answer();
  answer.result = lastRight_ ? AnswerRecord::Result::Right : AnswerRecord::Result::Wrong;
  // Clamped at zero so that a clock stepping back gives no negative time.
  answer.answerMs = int32_t(std::max<qint64>(0, clock_.ticksMs() - shownAtMs_));
  bool readable = false;
  const int typed = typed_.toInt(&readable);
  answer.typed = int16_t(readable && typed >= -999 && typed <= 9999 ? typed : -1);
  answers_.push_back(answer);
  schedule_.answered(lastRight_, answer.answerMs);
  if (lastRight_)
    nextProblem();
  else
    waitingForPlus_ = true;
}
