#include "core/answer_log_reader.h"

#include <QFileInfo>
#include <QtEndian>

#include "core/app_state.h"
#include "core/run_recording.h"
#include "platform/file_error.h"
#include "platform/file_fault.h"
#include "platform/pause.h"
#include "platform/record_file.h"

namespace {
// Large enough that a 160 MB log takes few system calls, small enough to cost nothing beside the
// rest of the program.
constexpr qint64 kChunkBytes = qint64(1) << 20;
static_assert(kChunkBytes % AnswerRecord::kSize == 0);
constexpr int kPupilOffset = 16;
// Records looked at around each step of the bisection: a late run's answers lying in the way are
// outweighed by the newer answers beside them.
constexpr qint64 kProbeRecords = 128;

// The newest plausible date among the records from `index`; NaN when none of them is plausible.
double newestDateAt(RecordFile& file, qint64 index, qint64 records, QByteArray& window, qint64& bytesRead,
                    bool& failed) {
  const qint64 count = std::min(kProbeRecords, records - index);
  if (file.read(index * AnswerRecord::kSize, count * AnswerRecord::kSize, window) != RecordFile::Status::Ok) {
    failed = true;
    return std::numeric_limits<double>::quiet_NaN();
  }
  bytesRead += window.size();
  double newest = std::numeric_limits<double>::quiet_NaN();
  for (qint64 i = 0; i < window.size() / AnswerRecord::kSize; ++i) {
    const AnswerRecord answer = AnswerRecord::decode(window.constData() + i * AnswerRecord::kSize);
    if (answer.isPlausible() && !(answer.date <= newest)) newest = answer.date;
  }
  return newest;
}

// The first record worth reading for answers from `firstDate` on. Every record before a place whose
// neighbours are all older than kLateAnswerDays before the period is older than the period, since
// nothing reaches the log more than that late; the last such place is found by bisection. A place
// with no readable date counts as inside the period, so damage only makes the read longer.
qint64 firstRecordFrom(RecordFile& file, qint64 records, double firstDate, qint64& bytesRead, bool& failed) {
  const double before = firstDate - kLateAnswerDays;
  qint64 safe = 0, inside = records;
  QByteArray window;
  while (inside - safe > kProbeRecords) {
    const qint64 middle = safe + (inside - safe) / 2;
    const double newest = newestDateAt(file, middle, records, window, bytesRead, failed);
    if (failed) return 0;
    if (newest < before)
      safe = middle;
    else
      inside = middle;
  }
  return safe;
}
}  // namespace

void AnswerLogFilter::onlyPupil(int pupilNo) {
  pupils.assign(std::size_t(kMaxPupil) + 1, false);
  if (pupilNo >= 0 && pupilNo <= kMaxPupil) pupils[std::size_t(pupilNo)] = true;
}

bool AnswerLogFilter::admitsPupil(int pupilNo) const {
  if (pupils.empty()) return true;
  return pupilNo >= 0 && std::size_t(pupilNo) < pupils.size() && pupils[std::size_t(pupilNo)];
}

AnswerLogReading readAnswerLog(const AppState& state, Pause& pause, const AnswerLogFilter& filter,
                               const std::function<void(const AnswerRecord&)>& visit) {
  return readAnswerLogAt(answerLogPath(state), pause, filter, visit);
}

AnswerLogReading readAnswerLogAt(const QString& path, Pause& pause, const AnswerLogFilter& filter,
                                 const std::function<void(const AnswerRecord&)>& visit) {
  AnswerLogReading reading;
  // Opening would create the file; a school that has not answered yet simply has no answers.
  if (!QFileInfo::exists(path)) return reading;
  auto failure = [&path](const RecordFile& file) {
    // A share that went away while the program ran is no reason to end it: the caller goes on.
    if (isShareGone(file.lastErrorNumber())) throw ShareUnreachable{file.lastErrorNumber()};
    return FileError(QStringLiteral("解答記録ファイルを読めません。\n%1\n%2 (%3)")
                         .arg(path, file.lastErrorText())
                         .arg(file.lastErrorNumber()));
  };
  RecordFile file;
  if (file.openForReading(path) != RecordFile::Status::Ok) throw failure(file);
  if (file.lockForReading(pause, 1000) != RecordFile::Status::Ok) throw failure(file);
  const qint64 size = file.size();
  if (size < 0) throw failure(file);
  const qint64 whole = size / AnswerRecord::kSize * AnswerRecord::kSize;
  qint64 start = 0;
  if (filter.firstDate > -std::numeric_limits<double>::infinity()) {
    bool failed = false;
    start = firstRecordFrom(file, whole / AnswerRecord::kSize, filter.firstDate, reading.bytesRead, failed) *
            AnswerRecord::kSize;
    if (failed) throw failure(file);
  }

  const bool everyPupil = filter.pupils.empty();
  const bool everyDate = !(filter.firstDate > -std::numeric_limits<double>::infinity()) &&
                         !(filter.lastDate < std::numeric_limits<double>::infinity());
  QByteArray chunk;
  for (qint64 offset = start; offset < whole; offset += kChunkBytes) {
    if (file.read(offset, std::min(kChunkBytes, whole - offset), chunk) != RecordFile::Status::Ok)
      throw failure(file);
    shareProgress();
    reading.bytesRead += chunk.size();
    const char* bytes = chunk.constData();
    const qint64 records = chunk.size() / AnswerRecord::kSize;
    for (qint64 i = 0; i < records; ++i) {
      const char* record = bytes + i * AnswerRecord::kSize;
      // The pupil and the date first: most answers of a big log are rejected on them alone.
      if (!everyPupil) {
        const int pupilNo = qFromLittleEndian<qint16>(record + kPupilOffset);
        if (pupilNo < 1 || pupilNo > kMaxPupil) {
          ++reading.damaged;
          continue;
        }
        if (!filter.admitsPupil(pupilNo)) continue;
      }
      const AnswerRecord answer = AnswerRecord::decode(record);
      if (!answer.isPlausible()) {
        ++reading.damaged;
        continue;
      }
      if (!everyDate && (answer.date < filter.firstDate || answer.date > filter.lastDate)) continue;
      if (filter.accepts && !filter.accepts(answer)) continue;
      ++reading.delivered;
      visit(answer);
    }
  }
  file.unlock();
  file.close();
  return reading;
}

QString damagedAnswersNotice(qint64 damaged) {
  if (damaged <= 0) return {};
  return QStringLiteral("%1 に読めない記録が %2件ありました。その記録は使わずに表示しています。")
      .arg(kAnswerLogFileName)
      .arg(damaged);
}
