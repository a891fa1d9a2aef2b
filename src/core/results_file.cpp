/*
 * Reads the shared results file of fixed-size records into AppState and builds teacher messages
 * about it. loadResults fetches the newest kMaxResults records through readSharedResults,
 * including runs waiting on this computer. readNewestBytes does the share read, with retries and
 * messages paced by LoadAttempt; loadResults then refills the result slots, the personal best of
 * each level and pupil, and each level's best. readNewestResults returns decoded records and gives
 * up at the first failure. resultsWriteNotice covers a file that cannot be opened, and
 * leftoverCopyNotice a copy left by a deletion that stopped.
 */
#include "core/results_file.h"

#include <QFileInfo>

#include <algorithm>

#include "core/app_state.h"
#include "core/result_record.h"
#include "core/run_recording.h"
#include "platform/file_error.h"
#include "platform/file_fault.h"
#include "platform/pause.h"
#include "platform/record_file.h"

QString resultsPath(const AppState& state) { return state.programDataFolder + kResultsFileName; }
QString resultsCopyPath(const AppState& state) { return state.programDataFolder + kResultsCopyFileName; }

namespace {
const QString kReadFailure = QStringLiteral("成績ファイルを読めません。");
}  // namespace

QString resultsWriteNotice(const AppState& state) {
  const QString path = resultsPath(state);
  RecordFile file;
  // Only an open is tried and nothing is written; a successful open means no notice. When an
  // outbox folder is set, the message adds that records will be kept here for now.
  if (file.open(path) == RecordFile::Status::Ok) return {};
  QString message = faultMessage(QStringLiteral("成績ファイルに記録できません。"), path, file.lastErrorNumber());
  if (!state.outboxFolder.isEmpty())
    message += QStringLiteral(
        "\n\n書き込めるようになるまで、このコンピュータで練習した記録はこのコンピュータに保存しておき、"
        "あとで共有フォルダへ書き込みます。");
  return message;
}

namespace {

// The loader's retries and messages, by the step it had reached.
class LoadAttempt {
 public:
  LoadAttempt(Pause& pause, const QString& path, bool loadedBefore)
      : pause_(pause), path_(path), loadedBefore_(loadedBefore) {}

  // Set by the reader before each stage (3 open, 4 lock, 5 read) and shown in the messages, so a
  // report tells which stage failed.
  int step = 0;

  // Waits as the failure calls for and returns; gives up with a FileError. Once the file was loaded,
  // a share that is gone is no reason to wait or to end: it cannot be reached.
  void handle(RecordFile::Status status, const RecordFile& file) {
    // A missing file, or a failure whose error number isShareGone recognises, counts as the share
    // being gone; after an earlier load this throws ShareUnreachable at once, before any wait.
    const bool gone = status == RecordFile::Status::NotFound ||
                      (status == RecordFile::Status::Failed && isShareGone(file.lastErrorNumber()));
    if (loadedBefore_ && gone) throw ShareUnreachable{file.lastErrorNumber()};
    switch (status) {
      case RecordFile::Status::Ok:
        return;
      case RecordFile::Status::NotFound:
        // The fourth miss in a row throws, after four 5-second waits (20 s in all).
        pause_.pause(5000);
        if (++notFoundRetries_ >= 4)
          throw FileError(QStringLiteral("ファイルがありません") + QString::number(step) +
                          file.lastErrorText() + QString::number(file.lastErrorNumber()) +
                          QStringLiteral("\n") + path_ + QStringLiteral("\n") +
                          faultExplanation(FileFault::Missing));
        return;
      case RecordFile::Status::Busy:
        // A busy file is retried each second, with no limit on the retries.
        pause_.pause(1000);
        return;
      case RecordFile::Status::Failed:
        throw FileError(faultMessage(kReadFailure, path_, file.lastErrorNumber()) + QStringLiteral("\n") +
                        diagnostic(file.lastErrorNumber(), file.lastErrorText()));
    }
  }

  QString diagnostic(int errorNumber, const QString& description) const {
    // No record is held while the file is read in one go: the record fields are those of none.
    const QString number = QString::number(errorNumber);
    return QStringLiteral("成績ランダムファイル表示") + QString::number(step) + number + description + number +
           QStringLiteral("/date0/i=0/time=0/name=/Bangou=0/level=0/time=0line") + QString::number(step);
  }

 private:
  Pause& pause_;
  QString path_;
  bool loadedBefore_;
  int notFoundRetries_ = 0;
};

// Keeps level within 0..35 and pupil within 0..5000, the bounds of LevelPupilTable; a value
// outside them would index past the table.
bool isStorable(const RecordNumbers& r) {
  return r.level >= 0 && r.level <= kMaxLevel && r.pupilNo >= 0 && r.pupilNo <= kMaxPupil;
}

// The newest `newest` whole records of the file, read in one go under a shared lock, with the
// loader's retries. Runs on the share's lane.
QByteArray readNewestBytes(const QString& path, Pause& pause, qint64 newest, bool loadedBefore) {
  LoadAttempt attempt(pause, path, loadedBefore);
  RecordFile file;
  attempt.step = 3;
  for (RecordFile::Status s; (s = file.openForReading(path)) != RecordFile::Status::Ok;) attempt.handle(s, file);
  // A shared lock keeps another computer's append from landing half-way through our read.
  attempt.step = 4;
  for (RecordFile::Status s; (s = file.tryLockForReading()) != RecordFile::Status::Ok;) attempt.handle(s, file);
  qint64 size;
  while ((size = file.size()) < 0) attempt.handle(RecordFile::Status::Failed, file);
  const qint64 recordsInFile = size / ResultRecord::kSize;
  // e.g. 25000 records with newest 20000: first is 5000 and the last 20000 are read; a file with
  // fewer than newest records is read from record 0.
  const qint64 first = std::max<qint64>(0, recordsInFile - newest);
  attempt.step = 5;
  QByteArray bytes;
  for (RecordFile::Status s;
       (s = file.read(first * ResultRecord::kSize, (recordsInFile - first) * ResultRecord::kSize, bytes)) !=
       RecordFile::Status::Ok;)
    attempt.handle(s, file);
  file.unlock();
  file.close();
  // Keeps only whole records, should the read return part of one.
  bytes.truncate(bytes.size() / ResultRecord::kSize * ResultRecord::kSize);
  return bytes;
}

}  // namespace

void loadResults(AppState& state, Pause& pause) {
  const QString path = resultsPath(state);
  // The runs waiting on this computer are the newest of all.
  const QByteArray bytes = readSharedResults(state, kMaxResults, WaitingRuns::Included, [path, &pause](bool before) {
    return readNewestBytes(path, pause, kMaxResults, before);
  });

  // Every best for levels and pupils from 1 upward is reset to kNoTime before the scan.
  for (int l = 1; l <= kMaxLevel; ++l)
    for (int p = 1; p <= kMaxPupil; ++p) state.personalBest(l, p) = kNoTime;
  int k = 0;
  const qint64 recordsRead = bytes.size() / ResultRecord::kSize;
  for (qint64 i = 0; i < recordsRead && k < kMaxResults; ++i) {
    const RecordNumbers r = decodeNumbers(bytes.constData() + i * ResultRecord::kSize);
    if (!isStorable(r)) continue;  // a damaged record must not stop every computer of the school
    // Personal bests take every storable record, including those with a negative date, pupil 0 or
    // level 0, which the result slots below skip.
    if (state.personalBest(r.level, r.pupilNo) > r.runTime) state.personalBest(r.level, r.pupilNo) = r.runTime;
    if (r.date < 0 || r.pupilNo == 0 || r.level < 1) continue;
    // Slots start at 1, so slot 0 stays unused and resultCount is the number of the last slot
    // filled.
    ++k;
    state.resultDate[k] = r.date;
    state.resultTime[k] = r.timeOfDay;
    state.resultPupilNo[k] = r.pupilNo;
    state.resultLevel[k] = r.level;
    state.resultRunTime[k] = r.runTime;
  }
  state.resultCount = k;

  for (int l = 1; l <= kMaxLevel; ++l) {
    state.levelBest[l] = kNoTime;
    for (int p = 1; p <= 1000; ++p)
      if (state.levelBest[l] > state.personalBest(l, p)) state.levelBest[l] = state.personalBest(l, p);
  }
}

// Unlike loadResults, a failed step is not retried; only the read lock is waited for, through
// pause, with limit 1000.
std::vector<ResultRecord> readNewestResults(const AppState& state, Pause& pause, int newest,
                                            WaitingRuns waitingRuns) {
  const QString path = resultsPath(state);
  const QByteArray bytes =
      readSharedResults(state, newest, waitingRuns, [path, &pause, newest](bool before) -> QByteArray {
        RecordFile file;
        // Declared to return bytes so that each step can return it, but it always throws:
        // ShareUnreachable when the share is gone after an earlier load, otherwise FileError.
        auto failure = [&](RecordFile::Status status) -> QByteArray {
          if (before && (status == RecordFile::Status::NotFound || isShareGone(file.lastErrorNumber())))
            throw ShareUnreachable{file.lastErrorNumber()};
          throw FileError(faultMessage(kReadFailure, path, file.lastErrorNumber()));
        };
        RecordFile::Status status;
        if ((status = file.openForReading(path)) != RecordFile::Status::Ok) return failure(status);
        if ((status = file.lockForReading(pause, 1000)) != RecordFile::Status::Ok) return failure(status);
        const qint64 size = file.size();
        if (size < 0) return failure(RecordFile::Status::Failed);
        const qint64 count = size / ResultRecord::kSize;
        const qint64 first = std::max<qint64>(0, count - newest);
        QByteArray bytes;
        // An empty file reads nothing and gives empty bytes.
        if (count > first && (status = file.read(first * ResultRecord::kSize, (count - first) * ResultRecord::kSize,
                                                 bytes)) != RecordFile::Status::Ok)
          return failure(status);
        bytes.truncate(bytes.size() / ResultRecord::kSize * ResultRecord::kSize);
        return bytes;
      });
  std::vector<ResultRecord> records;
  const qint64 read = bytes.size() / ResultRecord::kSize;
  records.reserve(std::size_t(read));
  // Every whole record is decoded in file order, with no check of its fields.
  for (qint64 i = 0; i < read; ++i) records.push_back(ResultRecord::decode(bytes.constData() + i * ResultRecord::kSize));
  return records;
}

// Counts are whole records by file size: a copy of 4400 bytes shows as 100 records of 44 bytes.
QString leftoverCopyNotice(const AppState& state) {
  const QFileInfo copy(resultsCopyPath(state));
  if (!copy.exists()) return {};
  const QFileInfo results(resultsPath(state));
  return QStringLiteral(
             "前回の記録の消去が途中で止まりました。\n"
             "消去する前の記録の控え「%1」を残してあります（控え %2件、今の成績ファイル %3件）。\n"
             "先生が二つのファイルを見比べて確かめてから、控えを別の場所へ移して下さい。"
             "それまで記録の消去はできません。\n%4")
      .arg(kResultsCopyFileName)
      .arg(copy.size() / ResultRecord::kSize)
      .arg(results.size() / ResultRecord::kSize)
      .arg(copy.absoluteFilePath());
}
