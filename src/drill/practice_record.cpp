#include "drill/practice_record.h"

#include "core/run_recording.h"
#include "core/result_record.h"
#include "platform/clock.h"

QString recordPractice(const AppState& state, const Clock& clock, int pupilNo,
                       const std::vector<AnswerRecord>& answers) {
  // The stamp the answers carry; it is never written to the results file.
  ResultRecord stamp;
  stamp.date = clock.dateNumber();
  stamp.timeOfDay = clock.timeOfDay();
  stamp.pupilNo = int16_t(pupilNo);
  stamp.level = AnswerRecord::kPracticeLevel;
  return appendAnswers(state, stamp, answers);
}
