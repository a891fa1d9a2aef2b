#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/answer_record.h"
#include "core/record_outbox.h"
#include "core/result_record.h"
#include "platform/file_error.h"

struct AppState;
class Clock;

// A finished run's way from the drill to the share, in one place.
//
// 1. Kept here first: the run's results record and its answers are written to this computer's
//    outboxes and flushed before anything touches the share. From then on the run is on a disk.
// 2. Delivered through one lane: the waiting records go to the share in their order, one delivery
//    at a time per outbox (across copies of the program on one account too), off the screen's
//    thread. A record already on the share is recognised by its content (a run's 44 bytes, a run's
//    answers each by its own 32 bytes, stamped with the run) and never written again, whatever was deleted, corrected or
//    appended in between.
// 3. Read with a deadline: the screens read the share through the same lane and wait for it only
//    while it answers; past that they go on with the records last read plus the runs waiting here.

inline const QString kKeptHereText = QStringLiteral(
    "この記録はこのコンピュータに保存しました。共有フォルダが使えるようになると書き込まれます。");
// Said once when the share stops answering (it is gone, or it hangs): after a run that had to stay
// here, the reason alone; on any other screen, also what happens now.
inline const QString kShareQuietReason =
    QStringLiteral("共有フォルダが応答しません。ネットワークがつながっているか、先生に確かめてもらって下さい。");
inline const QString kShareQuietText =
    kShareQuietReason + QStringLiteral(
                            "\n練習はこのまま続けられます。記録はこのコンピュータに保存しておき、"
                            "共有フォルダが使えるようになると書き込みます。");

// What a recording tells the pupil: empty when the run went onto the share as it should.
struct RecordingReport {
  bool keptHere = false;
  QString message;
  ResultRecord record;  // as kept and sent
};

// The outbox on this computer of a shared file of the program data folder, named after the
// folder's real place (a link or a trailing separator names the same outbox); none without an
// outbox folder.
QString outboxPathFor(const AppState& state, const QString& targetPath, const QString& fileName);
QString resultsOutboxPath(const AppState& state);
RecordOutbox resultsOutbox(const AppState& state);
RecordOutbox answerLogOutbox(const AppState& state);

// Appends one record of the run in the shared state (today, now, currentPupilNo, currentLevel,
// runTime, schoolCode): kept here, then delivered, the waiting runs first. The report says when it
// is still waiting here. Without an outbox the record goes straight to the share, and a share that
// cannot take it is a FileError; with one, only a computer that cannot keep it either throws.
RecordingReport appendResult(AppState& state, const Clock& clock);

// The one way a run is recorded: sets clearedBefore from the tallies as they stood before the run,
// the newRecord flags and the bests in memory, and keeps the record and then the run's answers here
// (a log that cannot be written stops nothing), then sends them. Waits for the share a moment at
// most: a share that does not answer leaves the run waiting here, as the report says.
RecordingReport recordRun(AppState& state, const Clock& clock, int level);

// Keeps a run's (or a practice's) answers here and sends them after the waiting runs, each stamped
// with the run's date, time of day, pupil and level as its results record holds them. Returns an
// empty text when they reached the log, else what went wrong: the caller decides what to tell, since
// the log must never stop a pupil's run.
QString appendAnswers(const AppState& state, const ResultRecord& run, const std::vector<AnswerRecord>& answers);

// Sends the runs waiting on this computer and then their answers, waiting for the share only while
// it answers. Returns what must be told (damaged records set aside, a failure of this computer's
// disk, a share that stopped answering), once; a share that still refuses is no news.
QString deliverWaitingResults(const AppState& state);
// Asks the lane to send what waits and returns at once; for a timer that retries without a key.
void deliverWaitingResultsLater(const AppState& state);
// How many runs wait on this computer; costs one look at the outbox's size.
qint64 waitingResultsCount(const AppState& state);
// True while runs or answers wait on this computer.
bool anythingWaiting(const AppState& state);

// Thrown by a read run through readShared() when the share cannot be reached (it is gone: not
// found, ENOTCONN, ESTALE, EIO and the like).
struct ShareUnreachable {
  int errorNumber = 0;
};

enum class WaitingRuns { Included, Left };

// The newest `newest` records of the results file as whole records, oldest first, with the runs
// waiting here after them (Included). `read(loadedBefore)` runs on the lane and reads the share
// (it may throw a FileError, which is thrown again here). Once the file was read in this process, a
// share that is gone or quiet for longer than the screen may wait gives the records last read plus
// the runs waiting here instead, and the share's silence is told once (takeShareNotice).
QByteArray readSharedResults(const AppState& state, qint64 newest, WaitingRuns waiting,
                             const std::function<QByteArray(bool loadedBefore)>& read);
// Runs any other read of the share (the answer log) through the lane. False when the share did not
// answer in time or could not be reached: the caller goes on without it, and that is told once.
bool readShared(const AppState& state, const std::function<void()>& read);
// A text file of the share read on the lane (its name found whatever its case): `answered` false
// when the share did not answer in time or could not be reached (told once, as above). `exists`
// false when the file is not there; a file that cannot be read or decoded keeps its FileError.
struct SharedText {
  bool answered = false;
  bool exists = false;
  QString path;
  QString text;
  std::optional<FileError> error;
};
SharedText readSharedText(const AppState& state, const QString& folder, const QString& fileName);

// What to tell of the share since it was last asked: its silence, once, and what background
// deliveries met. Empty when nothing is new.
QString takeShareNotice(const AppState& state);
// The moments of a recording and its delivery, in order, for tests that stop it there.
enum class RecordingStep { RunKept, AnswersKept, ShareWritten, ShareFlushed, OutboxTrimmed };
// Called at each step, on whichever thread reaches it; empty: none. For tests only.
void setRecordingObserver(std::function<void(RecordingStep)> observer);

// Lets the lane's progress be seen by the screen that waits (a long read of the answer log).
void shareProgress();
