#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "core/answer_record.h"
#include "drill/practice_plan.h"

// What a pupil is shown after a practice.
struct PracticeOutcome {
  int problems = 0;
  int wrong = 0;
  // One line per practised fact: "12×17　4.2秒 → 2.1秒", the median of today beside the median of
  // the 30 days before; "－" where there was no right answer.
  QStringList factLines;
  // The practised facts that are fluent now.
  std::vector<Problem> nowFluent;
};

// `before` holds the pupil's answers of the 30 days before today, `today` today's (the practice's
// included), `chosen` the facts the practice was chosen for (none of them fluent when it began).
PracticeOutcome practiceOutcome(const std::vector<AnswerRecord>& practiceAnswers, const FactHistories& before,
                                const FactHistories& today, const std::vector<Problem>& chosen);

// "12×17"
QString practiceFactText(const Problem& fact);
