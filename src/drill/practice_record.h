#pragma once

#include <QString>
#include <vector>

#include "core/answer_record.h"

struct AppState;
class Clock;

// Records a finished practice: its answers go to the answer log as a run's do, stamped with the
// practice's end and the pupil, at the practice level; nothing goes to the results file, so no
// points, records, clears or bars change. Returns an empty text when the answers reached the log or
// wait on this computer, else what went wrong, for the screen to tell.
QString recordPractice(const AppState& state, const Clock& clock, int pupilNo,
                       const std::vector<AnswerRecord>& answers);
