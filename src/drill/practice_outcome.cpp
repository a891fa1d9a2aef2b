/*
 * Builds the after-practice summary. It counts problems and wrong first tries and writes a line
 * per chosen fact with its median right time before and today. It also lists the chosen facts
 * whose newest two first tries make them fluent.
 */
#include "drill/practice_outcome.h"

namespace {
QString medianText(const FactHistory& history) {
  // No right answer gives a dash; otherwise tenths of a second, so a median of 4200 ms shows as
  // 4.2 seconds.
  if (history.rightMs.empty()) return QStringLiteral("－");
  return QString::number(history.medianMs() / 1000.0, 'f', 1) + QStringLiteral("秒");
}
}  // namespace

QString practiceFactText(const Problem& fact) {
  return QString::number(fact.multiplicand) + QStringLiteral("×") + QString::number(fact.multiplier);
}

PracticeOutcome practiceOutcome(const std::vector<AnswerRecord>& practiceAnswers, const FactHistories& before,
                                const FactHistories& today, const std::vector<Problem>& chosen) {
  PracticeOutcome outcome;
  for (const AnswerRecord& answer : practiceAnswers) {
    if (answer.result == AnswerRecord::Result::RightOnRetry) continue;  // the same problem, tried again
    ++outcome.problems;
    if (answer.result == AnswerRecord::Result::Wrong) ++outcome.wrong;
  }
  // Fluency counts the newest two first tries, whichever period they fell in.
  FactHistories all = before;
  // Only the practice's answers join the earlier period, so today's earlier runs take no part in
  // fluency.
  for (const AnswerRecord& answer : practiceAnswers) all.add(answer);
  for (const Problem& fact : chosen) {
    outcome.factLines.append(QStringLiteral("%1　%2 → %3")
                                 .arg(practiceFactText(fact), medianText(before.of(fact)), medianText(today.of(fact))));
    if (all.of(fact).fluent()) outcome.nowFluent.push_back(fact);
  }
  return outcome;
}
