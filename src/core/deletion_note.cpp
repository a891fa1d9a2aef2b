#include "core/deletion_note.h"

#include <QFile>
#include <QtEndian>

#include "core/app_state.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "platform/record_file.h"

namespace {
using Status = RecordFile::Status;

QByteArray readAll(RecordFile& file, bool& ok) {
  QByteArray bytes;
  const qint64 size = file.size();
  ok = size >= 0 && file.read(0, size, bytes) == Status::Ok;
  return bytes;
}

QByteArray readFile(const QString& path, bool& ok) {
  RecordFile file;
  ok = false;
  if (file.openForReading(path) != Status::Ok || file.tryLockForReading() != Status::Ok) return {};
  return readAll(file, ok);
}

void removeBoth(const QString& copyPath, const QString& notePath) {
  // The copy first: a note without its copy means a finished deletion and is simply removed.
  QFile::remove(copyPath);
  RecordFile::flushFolderOf(copyPath);
  QFile::remove(notePath);
  RecordFile::flushFolderOf(notePath);
}
}  // namespace

QByteArray DeletionNote::encode() const {
  QByteArray bytes(kSize, '\0');
  qToLittleEndian<qint32>(recordNo, bytes.data());
  bytes.replace(4, ResultRecord::kSize, record.left(ResultRecord::kSize).leftJustified(ResultRecord::kSize, '\0'));
  qToLittleEndian<qint64>(sizeBefore, bytes.data() + 48);
  return bytes;
}

std::optional<DeletionNote> DeletionNote::decode(const QByteArray& bytes) {
  if (bytes.size() != kSize) return std::nullopt;
  DeletionNote note;
  note.recordNo = qFromLittleEndian<qint32>(bytes.constData());
  note.record = bytes.mid(4, ResultRecord::kSize);
  note.sizeBefore = qFromLittleEndian<qint64>(bytes.constData() + 48);
  if (note.recordNo < 1 || note.sizeBefore < qint64(note.recordNo) * ResultRecord::kSize) return std::nullopt;
  return note;
}

QString deletionNotePath(const AppState& state) { return state.programDataFolder + kDeletionNoteFileName; }

bool writeDeletionNote(const QString& path, const DeletionNote& note, int& errorNumber) {
  RecordFile file;
  const bool done = file.open(path) == Status::Ok && file.lockForWriting() == Status::Ok &&
                    file.truncate(0) == Status::Ok && file.write(0, note.encode()) == Status::Ok &&
                    file.flush() == Status::Ok && RecordFile::flushFolderOf(path) == Status::Ok;
  errorNumber = file.lastErrorNumber();
  return done;
}

QString finishInterruptedDeletion(const AppState& state) {
  const QString copyPath = resultsCopyPath(state);
  const QString notePath = deletionNotePath(state);
  const bool copyLeft = QFile::exists(copyPath), noteLeft = QFile::exists(notePath);
  if (!copyLeft && !noteLeft) return {};

  RecordFile results;
  if (results.open(resultsPath(state)) != Status::Ok || results.lockForWriting() != Status::Ok) return {};
  if (!copyLeft) {  // the deletion had finished; only its note was left
    removeBoth(copyPath, notePath);
    return {};
  }
  bool ok = false;
  const QByteArray now = readAll(results, ok);
  if (!ok) return {};
  const QByteArray copy = readFile(copyPath, ok);
  if (!ok) return {};

  if (!noteLeft) {
    // Stopped before its note: the file was never touched, and the copy holds nothing of its own.
    if (!now.startsWith(copy)) return {};
    removeBoth(copyPath, notePath);
    return QStringLiteral("前回の記録の消去は途中で止まっていたので取り消しました。記録は消去する前のままです。");
  }
  const std::optional<DeletionNote> note = DeletionNote::decode(readFile(notePath, ok));
  const qint64 size = note ? note->sizeBefore : 0;
  const qint64 whole = size / ResultRecord::kSize * ResultRecord::kSize;
  const qint64 at = note ? qint64(note->recordNo - 1) * ResultRecord::kSize : 0;
  if (!ok || !note || copy.size() != size || whole < ResultRecord::kSize ||
      copy.mid(at, ResultRecord::kSize) != note->record)
    return {};  // not a note of this copy: left for the teacher, as any other copy

  // The rewrite never touches the last slot before the cut, so while that slot still holds the
  // copy's last record the file was not cut, and what other computers appended lies behind it.
  const QByteArray lastSlot = copy.mid(whole - ResultRecord::kSize, ResultRecord::kSize);
  const bool cut = !(now.size() >= whole && now.mid(whole - ResultRecord::kSize, ResultRecord::kSize) == lastSlot);
  const qint64 appendedFrom = cut ? whole - ResultRecord::kSize : whole;
  QByteArray rebuilt = copy.left(whole);
  rebuilt.remove(at, ResultRecord::kSize);
  rebuilt += now.mid(appendedFrom);
  rebuilt.truncate(rebuilt.size() / ResultRecord::kSize * ResultRecord::kSize);
  if (results.write(0, rebuilt) != Status::Ok || results.truncate(rebuilt.size()) != Status::Ok ||
      results.flush() != Status::Ok)
    return {};
  removeBoth(copyPath, notePath);
  return QStringLiteral("前回途中で止まった記録の消去（%1番目の記録）を、最後まで済ませました。").arg(note->recordNo);
}
