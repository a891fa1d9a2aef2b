#include "core/run_recording.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "core/app_state.h"
#include "core/results_file.h"
#include "platform/clock.h"
#include "platform/file_error.h"
#include "platform/file_fault.h"
#include "platform/record_file.h"
#include "platform/share_lane.h"
#include "platform/resolve_file_name.h"
#include "platform/text_codec.h"
#include "platform/turn_lock.h"

namespace {

using Status = RecordFile::Status;

const QString kWriteFailure = QStringLiteral("成績ファイルに記録できません。");
const QString kLogWriteFailure = QStringLiteral("解答記録に書き込めません。");
// How long a recording waits for its delivery before the pupil goes on: the drill's own second.
constexpr int kRecordingQuietMs = 1000;

// A record this program wrote itself, as it must read back: anything else was damaged while it
// waited on this computer.
bool isSoundResult(const char* bytes) {
  const RecordNumbers r = decodeNumbers(bytes);
  return std::isfinite(r.date) && r.date >= 1 && r.date == std::floor(r.date) && r.timeOfDay >= 0 &&
         r.timeOfDay < 1 && r.pupilNo >= 1 && r.pupilNo <= kMaxPupil && r.level >= 1 && r.level <= kMaxLevel;
}

std::function<void(RecordingStep)>& observer() {
  static std::function<void(RecordingStep)> watching;
  return watching;
}

void reached(RecordingStep step) {
  if (observer()) observer()(step);
}

// What this process knows of one results file on the share, shared by the lane and the screen.
struct ShareMemory {
  std::mutex mutex;
  bool loaded = false;  // read at least once in this process
  QByteArray lastRead;  // the share's newest records as last read, and what was sent since
  bool quietTold = false;
  QStringList notices;  // met by deliveries nobody waited for
};

ShareMemory& memoryOf(const QString& resultsFile) {
  static std::mutex guard;
  static std::map<QString, std::unique_ptr<ShareMemory>> memories;
  const std::lock_guard<std::mutex> lock(guard);
  std::unique_ptr<ShareMemory>& memory = memories[resultsFile];
  if (!memory) memory = std::make_unique<ShareMemory>();
  return *memory;
}

void addLine(QString& text, const QString& line) {
  if (line.isEmpty()) return;
  if (!text.isEmpty()) text += QStringLiteral("\n\n");
  text += line;
}

// The canonical form of the data folder, found once while the share answers (a look at a hung share
// must not be repeated on the screen's thread).
QString canonicalFolderOf(const QString& folder) {
  static std::mutex guard;
  static QHash<QString, QString> known;
  {
    const std::lock_guard<std::mutex> lock(guard);
    const auto found = known.constFind(folder);
    if (found != known.constEnd()) return *found;
  }
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  if (canonical.isEmpty()) return QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
  const std::lock_guard<std::mutex> lock(guard);
  known.insert(folder, canonical);
  return canonical;
}

QString tagOf(const QString& path) {
  return QString::fromLatin1(QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
}

// Earlier versions named the outbox after the path as written; runs still waiting under that name
// join the outbox of the folder's real place.
void adoptOldOutbox(const QString& oldPath, const QString& path, int recordSize) {
  if (oldPath == path || QFileInfo(oldPath).size() <= 0) return;
  const RecordOutbox old(oldPath, recordSize);
  const RecordOutbox::Sorted waiting = old.sorted();
  try {
    RecordOutbox(path, recordSize).keep(waiting.good + waiting.damaged);
  } catch (const FileError&) {
    return;  // they wait under the old name for the next try
  }
  QString failure;
  old.trim(waiting.bytes, QByteArray(), failure);
}

}  // namespace

QString outboxPathFor(const AppState& state, const QString& targetPath, const QString& fileName) {
  if (state.outboxFolder.isEmpty()) return {};
  const QFileInfo target(targetPath);
  const QString real = canonicalFolderOf(target.path()) + u'/' + target.fileName();
  const QString path = state.outboxFolder + QStringLiteral("送信待ち-%1-").arg(tagOf(real)) + fileName;
  static std::mutex guard;
  static QSet<QString> looked;
  bool first = false;
  {
    const std::lock_guard<std::mutex> lock(guard);
    if (!looked.contains(path)) {
      looked.insert(path);
      first = true;
    }
  }
  if (first) {
    const QString old = state.outboxFolder + QStringLiteral("送信待ち-%1-").arg(tagOf(target.absoluteFilePath())) + fileName;
    adoptOldOutbox(old, path, fileName == kResultsFileName ? ResultRecord::kSize : AnswerRecord::kSize);
  }
  return path;
}

QString resultsOutboxPath(const AppState& state) {
  return outboxPathFor(state, resultsPath(state), kResultsFileName);
}

RecordOutbox resultsOutbox(const AppState& state) {
  return RecordOutbox(resultsOutboxPath(state), ResultRecord::kSize, isSoundResult);
}

RecordOutbox answerLogOutbox(const AppState& state) {
  return RecordOutbox(outboxPathFor(state, answerLogPath(state), kAnswerLogFileName), AnswerRecord::kSize,
                      [](const char* bytes) { return AnswerRecord::decode(bytes).isPlausible(); });
}

namespace {

// Where a delivery reads and writes, worked out on the caller's thread: a task left running on the
// lane must need nothing of a caller that has gone on.
struct Places {
  QString results;
  QString answers;
  RecordOutbox runs;
  RecordOutbox runAnswers;
};

Places placesOf(const AppState& state) {
  return Places{resultsPath(state), answerLogPath(state), resultsOutbox(state), answerLogOutbox(state)};
}

}  // namespace

qint64 waitingResultsCount(const AppState& state) { return resultsOutbox(state).waitingCount(); }

bool anythingWaiting(const AppState& state) {
  return resultsOutbox(state).waitingCount() > 0 || answerLogOutbox(state).waitingCount() > 0;
}

namespace {

// A waiting record is known on the share by its whole content. A run's 44 bytes are its own (date,
// second, pupil, level and time); an answer's 32 carry its run's stamp, the fact, the result and the
// milliseconds, so two answers alike in all of them do not happen.
struct Identity {
  int recordSize;
  QByteArray keyOf(const char* record) const { return QByteArray(record, recordSize); }
  static double dateOf(const char* record) { return qFromLittleEndian<double>(record); }
};

// How many records of each key the share holds among its newest, back to the first stretch of
// records all dated before `fromDate`: a record sent earlier lies behind everything that was on the
// share when its run ended, and nothing that was there then is dated after its run.
Status countOnShare(RecordFile& target, qint64 wholeBytes, const Identity& identity, double fromDate,
                    QHash<QByteArray, int>& counts) {
  constexpr qint64 kStretch = 1024;
  qint64 end = wholeBytes;
  while (end > 0) {
    const qint64 start = std::max<qint64>(0, end - kStretch * identity.recordSize);
    QByteArray bytes;
    const Status status = target.read(start, end - start, bytes);
    if (status != Status::Ok) return status;
    bool anyRecent = false;
    for (qint64 at = 0; at + identity.recordSize <= bytes.size(); at += identity.recordSize) {
      const char* record = bytes.constData() + at;
      ++counts[identity.keyOf(record)];
      if (!(Identity::dateOf(record) < fromDate)) anyRecent = true;
    }
    ShareLane::forProcess().progress();
    if (!anyRecent) break;
    end = start;
  }
  return Status::Ok;
}

struct Sent {
  bool allSent = false;   // nothing good waits any more
  bool reached = false;   // the share answered
  bool gone = false;      // the share could not be reached at all (not found, ENOTCONN, EIO...)
  QString fault;          // why the share did not take them
  QString notice;         // trouble of the outbox itself, damaged records set aside
};

// Sends the good records waiting in `outbox` to `targetPath`, leaving out those already there.
// `sent` is called with the records written, while the share is still locked.
Sent sendWaiting(const QString& targetPath, const RecordOutbox& outbox, const Identity& identity,
                 const QString& what, const std::function<void(const QByteArray&)>& written) {
  Sent result;
  const RecordOutbox::Sorted waiting = outbox.sorted();
  if (waiting.bytes == 0) {
    result.allSent = true;
    result.reached = true;
    return result;
  }
  QFile::remove(outbox.journalPath());  // an earlier version's; the content tells what was sent

  RecordFile target;
  Status status = target.open(targetPath);
  if (status == Status::Ok) status = target.lockForWriting();
  const qint64 size = status == Status::Ok ? target.size() : -1;
  auto refused = [&] {
    result.fault = faultMessage(what, targetPath, target.lastErrorNumber());
    result.gone = isShareGone(target.lastErrorNumber());
    return result;
  };
  if (size < 0) return refused();
  result.reached = true;
  const qint64 whole = size / identity.recordSize * identity.recordSize;

  QByteArray toSend;
  if (!waiting.good.isEmpty()) {
    double fromDate = Identity::dateOf(waiting.good.constData());
    for (qint64 at = 0; at < waiting.good.size(); at += identity.recordSize)
      fromDate = std::min(fromDate, Identity::dateOf(waiting.good.constData() + at));
    QHash<QByteArray, int> onShare;
    if (countOnShare(target, whole, identity, fromDate, onShare) != Status::Ok) return refused();
    for (qint64 at = 0; at < waiting.good.size(); at += identity.recordSize) {
      const char* record = waiting.good.constData() + at;
      int& there = onShare[identity.keyOf(record)];
      if (there > 0)
        --there;  // sent before: a later edit on the share stands
      else
        toSend.append(record, identity.recordSize);
    }
  }
  if (!toSend.isEmpty()) {
    const bool wrote = target.write(whole, toSend) == Status::Ok;
    if (wrote) reached(RecordingStep::ShareWritten);
    if (!wrote || target.flush() != Status::Ok) {
      target.truncate(size);  // no torn records left on the share
      return refused();
    }
    reached(RecordingStep::ShareFlushed);
    if (written) written(toSend);
  }

  QString failure;
  QByteArray keepFirst;
  if (!outbox.setAside(waiting.damaged, failure)) {
    addLine(result.notice, failure);
    keepFirst = waiting.damaged;  // never dropped: they stay here, and are never sent
  } else if (waiting.damagedCount > 0) {
    addLine(result.notice, damagedOutboxNotice(waiting.damagedCount, outbox.damagedPath()));
  }
  if (!outbox.trim(waiting.bytes, keepFirst, failure)) {
    // They stay here and are found on the share by their content next time: none goes twice.
    addLine(result.notice, failure);
    return result;
  }
  reached(RecordingStep::OutboxTrimmed);
  result.allSent = true;
  return result;
}

// The waiting runs' delivery, and why their answers still wait, when they do.
struct Delivery : Sent {
  QString answersFault;
};

// Runs on the lane: the waiting runs, then (once no run waits) their answers.
Delivery deliverOnLane(const Places& places) {
  Delivery delivery;
  const RecordOutbox& runs = places.runs;
  // One delivery at a time per outbox, across the copies of the program on this account.
  const TurnLock turn(runs.outboxPath() + QStringLiteral(".lock"));
  if (!turn.taken()) return delivery;
  ShareMemory& memory = memoryOf(places.results);
  // What was sent joins the records last read in the same moment as it leaves the outbox, so a
  // screen that goes on without the share counts every run once.
  std::unique_lock<std::mutex> held(memory.mutex, std::defer_lock);
  const Sent sentRuns = sendWaiting(places.results, runs, Identity{ResultRecord::kSize},
                                    kWriteFailure, [&](const QByteArray& sent) {
                                      held.lock();
                                      if (memory.loaded) memory.lastRead += sent;
                                    });
  if (held.owns_lock()) held.unlock();
  static_cast<Sent&>(delivery) = sentRuns;
  if (!sentRuns.allSent) return delivery;

  const Sent sentAnswers = sendWaiting(places.answers, places.runAnswers,
                                       Identity{AnswerRecord::kSize}, kLogWriteFailure, {});
  // The answers are not worth a pupil's attention; their trouble goes to the program's output.
  if (!sentAnswers.fault.isEmpty() || !sentAnswers.notice.isEmpty())
    qWarning("waiting answers not delivered: %s", qPrintable(sentAnswers.fault + sentAnswers.notice));
  if (!sentAnswers.allSent) delivery.answersFault = sentAnswers.fault.isEmpty() ? sentAnswers.notice : sentAnswers.fault;
  return delivery;
}

// Delivers on the lane, waiting for it as long as the share shows signs of life within `quietMs`;
// nothing when it did not answer in time (the delivery goes on there all the same).
std::optional<Delivery> deliverWithin(const AppState& state, int quietMs) {
  auto delivery = std::make_shared<Delivery>();
  if (!ShareLane::forProcess().run([places = placesOf(state), delivery] { *delivery = deliverOnLane(places); },
                                   quietMs))
    return std::nullopt;
  return *delivery;
}

// Appends whole records to a file of the share under its write lock, for a computer without an
// outbox; a FileError when the share cannot take them.
void appendStraight(const QString& path, const QByteArray& records, int recordSize, const QString& what) {
  RecordFile file;
  Status status = file.open(path);
  if (status == Status::Ok) status = file.lockForWriting();
  const qint64 size = status == Status::Ok ? file.size() : -1;
  if (size < 0 || file.write(size / recordSize * recordSize, records) != Status::Ok ||
      file.flush() != Status::Ok)
    throw FileError(faultMessage(what, path, file.lastErrorNumber()));
}

// Stamps a run's answers with its results record and keeps them here (or, without an outbox, sends
// them straight). Returns what went wrong, or empty.
QString keepAnswers(const AppState& state, const ResultRecord& run, const std::vector<AnswerRecord>& answers) {
  if (answers.empty()) return {};
  QByteArray bytes;
  bytes.reserve(qsizetype(answers.size()) * AnswerRecord::kSize);
  for (AnswerRecord answer : answers) {
    answer.date = run.date;
    answer.timeOfDay = run.timeOfDay;
    answer.pupilNo = run.pupilNo;
    answer.level = run.level;
    bytes += answer.encode();
  }
  try {
    if (state.outboxFolder.isEmpty()) {
      appendStraight(answerLogPath(state), bytes, AnswerRecord::kSize, kLogWriteFailure);
      return {};
    }
    return answerLogOutbox(state).keep(bytes);
  } catch (const FileError& error) {
    return error.message();
  }
}

QString quietOnce(ShareMemory& memory, const QString& text = kShareQuietText) {
  const std::lock_guard<std::mutex> lock(memory.mutex);
  if (memory.quietTold) return {};
  memory.quietTold = true;
  return text;
}

void shareAnswered(ShareMemory& memory) {
  const std::lock_guard<std::mutex> lock(memory.mutex);
  memory.quietTold = false;
}

// Keeps the record here and sends it, waiting a moment at most.
RecordingReport keepAndSend(const AppState& state, const ResultRecord& record,
                            const std::vector<AnswerRecord>* answers) {
  RecordingReport report;
  report.record = record;
  if (state.outboxFolder.isEmpty()) {
    appendStraight(resultsPath(state), record.encode(), ResultRecord::kSize, kWriteFailure);
    if (answers) {
      const QString failure = keepAnswers(state, record, *answers);
      if (!failure.isEmpty()) qWarning("answer log not written: %s", qPrintable(failure));
    }
    return report;
  }
  const QString keptNotice = resultsOutbox(state).keep(record.encode());
  reached(RecordingStep::RunKept);
  if (answers && !answers->empty()) {
    QString failure = keepAnswers(state, record, *answers);
    if (!failure.isEmpty()) qWarning("answers not kept: %s", qPrintable(failure));
    reached(RecordingStep::AnswersKept);
  }
  report.message = keptNotice;

  const std::optional<Delivery> delivery = deliverWithin(state, kRecordingQuietMs);
  ShareMemory& memory = memoryOf(resultsPath(state));
  if (!delivery) {
    report.keptHere = true;
    QString message = kKeptHereText;
    addLine(message, quietOnce(memory, kShareQuietReason));
    addLine(message, report.message);
    report.message = message;
    return report;
  }
  if (delivery->reached) shareAnswered(memory);
  if (!delivery->allSent && resultsOutbox(state).waitingCount() > 0) {
    report.keptHere = true;
    QString message = kKeptHereText;
    // A share that is gone was said to be so here: the screens that go on without it say no more.
    if (delivery->gone) quietOnce(memory);
    addLine(message, delivery->fault);
    addLine(message, report.message);
    addLine(message, delivery->notice);
    report.message = message;
    return report;
  }
  addLine(report.message, delivery->notice);
  return report;
}

ResultRecord recordOfTheRun(const AppState& state, const Clock& clock) {
  // One reading of the clock for both, so a run recorded at midnight gets the date it ended on; the
  // time of day is whole seconds, as the clock reads, since other computers list it as it stands.
  const QDateTime now = clock.now();
  ResultRecord record;
  record.date = dateNumberOf(now.date());
  record.timeOfDay = (now.time().msecsSinceStartOfDay() / 1000) / 86400.0;
  record.pupilNo = int16_t(state.currentPupilNo);
  record.level = int16_t(state.currentLevel);
  record.runTime = state.runTime;
  record.schoolCode = encodeCp932(state.schoolCode);
  return record;
}

}  // namespace

RecordingReport appendResult(AppState& state, const Clock& clock) {
  return keepAndSend(state, recordOfTheRun(state, clock), nullptr);
}

RecordingReport recordRun(AppState& state, const Clock& clock, int level) {
  const int p = state.currentPupilNo;
  const int l = state.currentLevel;
  const int t = state.runTime;
  state.clearedBefore =
      state.totalRuns(l, p) >= state.clearCount[l] && state.totalPoints(l, p) >= state.clearPoints[l] ? 1 : 0;
  if (state.personalBest(level, p) > t) {
    state.newRecord[0] = 1;
    state.personalBest(level, p) = t;
  }
  RecordingReport report = keepAndSend(state, recordOfTheRun(state, clock), &state.runAnswers);
  if (state.levelBest[level] > t) {
    state.levelBest[level] = t;
    state.newRecord[1] = 1;
  }
  return report;
}

QString appendAnswers(const AppState& state, const ResultRecord& run, const std::vector<AnswerRecord>& answers) {
  const QString kept = keepAnswers(state, run, answers);
  if (!kept.isEmpty() || answers.empty() || state.outboxFolder.isEmpty()) return kept;
  const std::optional<Delivery> delivery = deliverWithin(state, kRecordingQuietMs);
  if (!delivery) return kShareQuietText;
  if (!delivery->allSent) return delivery->fault.isEmpty() ? kWriteFailure : delivery->fault;
  return delivery->answersFault;
}

QString deliverWaitingResults(const AppState& state) {
  ShareMemory& memory = memoryOf(resultsPath(state));
  QString told = takeShareNotice(state);
  if (state.outboxFolder.isEmpty() || !anythingWaiting(state)) return told;
  const std::optional<Delivery> delivery = deliverWithin(state, kShareQuietMs);
  if (!delivery) {
    addLine(told, quietOnce(memory));
    return told;
  }
  if (delivery->reached) shareAnswered(memory);
  addLine(told, delivery->notice);
  return told;
}

void deliverWaitingResultsLater(const AppState& state) {
  if (state.outboxFolder.isEmpty() || state.programDataFolder.isEmpty() || !anythingWaiting(state)) return;
  ShareLane& lane = ShareLane::forProcess();
  if (lane.isStuck()) return;  // the call it waits for comes first
  lane.post([places = placesOf(state)] {
    const Delivery delivery = deliverOnLane(places);
    ShareMemory& memory = memoryOf(places.results);
    const std::lock_guard<std::mutex> lock(memory.mutex);
    if (delivery.reached) memory.quietTold = false;
    if (!delivery.notice.isEmpty()) memory.notices.append(delivery.notice);
  });
}

QString takeShareNotice(const AppState& state) {
  ShareMemory& memory = memoryOf(resultsPath(state));
  const std::lock_guard<std::mutex> lock(memory.mutex);
  const QString told = memory.notices.join(QStringLiteral("\n\n"));
  memory.notices.clear();
  return told;
}

void setRecordingObserver(std::function<void(RecordingStep)> watching) { observer() = std::move(watching); }

void shareProgress() { ShareLane::forProcess().progress(); }

namespace {

// Runs the read on the lane, waiting while the share shows signs of life within `quietMs` (-1: for
// as long as it takes). True when it answered and the share could be reached; the read's FileError is
// thrown here.
bool readOnLane(const std::function<void()>& read, int quietMs) {
  // Shared, as the lane may finish the read after the caller went on.
  struct Reading {
    std::optional<FileError> failure;
    bool unreachable = false;
  };
  auto reading = std::make_shared<Reading>();
  const bool answered = ShareLane::forProcess().run(
      [read, reading] {
        try {
          read();
        } catch (const FileError& error) {
          reading->failure = error;
        } catch (const ShareUnreachable&) {
          reading->unreachable = true;
        }
      },
      quietMs);
  if (answered && reading->failure) throw *reading->failure;
  return answered && !reading->unreachable;
}

void noteQuiet(ShareMemory& memory) {
  if (memory.quietTold) return;
  memory.quietTold = true;
  memory.notices.append(kShareQuietText);
}

}  // namespace

QByteArray readSharedResults(const AppState& state, qint64 newest, WaitingRuns waiting,
                             const std::function<QByteArray(bool loadedBefore)>& read) {
  ShareMemory& memory = memoryOf(resultsPath(state));
  bool loadedBefore = false;
  {
    const std::lock_guard<std::mutex> lock(memory.mutex);
    loadedBefore = memory.loaded;
  }
  const RecordOutbox outbox = resultsOutbox(state);
  struct Records {
    QByteArray fromShare;
    QByteArray waiting;
  };
  auto records = std::make_shared<Records>();
  const bool fromShare = readOnLane(
      [read, outbox, waiting, loadedBefore, records] {
        records->fromShare = read(loadedBefore);
        if (waiting == WaitingRuns::Included) records->waiting = outbox.waitingRecords();
      },
      loadedBefore ? kShareQuietMs : -1);

  auto newestOf = [](const QByteArray& records, qint64 count) {
    const qint64 keep = std::max<qint64>(0, std::min<qint64>(count, records.size() / ResultRecord::kSize));
    return records.right(keep * ResultRecord::kSize);
  };
  const std::lock_guard<std::mutex> lock(memory.mutex);
  if (fromShare) {
    memory.loaded = true;
    memory.quietTold = false;
    memory.lastRead = newestOf(records->fromShare, kMaxResults);
    const QByteArray held = newestOf(records->waiting, newest);
    return newestOf(records->fromShare, newest - held.size() / ResultRecord::kSize) + held;
  }
  // The share is gone or hangs: what was read last, and what waits here.
  const QByteArray held =
      waiting == WaitingRuns::Included ? newestOf(outbox.waitingRecords(), newest) : QByteArray();
  noteQuiet(memory);
  return newestOf(memory.lastRead, newest - held.size() / ResultRecord::kSize) + held;
}

SharedText readSharedText(const AppState& state, const QString& folder, const QString& fileName) {
  auto read = std::make_shared<SharedText>();
  const bool answered = readShared(state, [read, folder, fileName] {
    // The folder itself gone is the share gone; a file missing from it is the file missing.
    if (const int error = accessError(folder); error != 0) throw ShareUnreachable{error};
    const QString path = resolveFileName(folder, fileName);
    read->path = path;
    read->exists = QFileInfo::exists(path);
    if (!read->exists) return;
    try {
      read->text = readTextFile(path);
    } catch (const FileError& fileError) {
      read->error = fileError;
    }
  });
  SharedText result = answered ? *read : SharedText{};
  result.answered = answered;
  return result;
}

bool readShared(const AppState& state, const std::function<void()>& read) {
  if (readOnLane(read, kShareQuietMs)) return true;
  ShareMemory& memory = memoryOf(resultsPath(state));
  const std::lock_guard<std::mutex> lock(memory.mutex);
  noteQuiet(memory);
  return false;
}
