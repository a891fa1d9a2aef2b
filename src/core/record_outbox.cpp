/*
 * Keeps fixed-size records on this computer until they are sent to a share. keep appends them
 * under the outbox's write lock and first moves any torn tail aside; sorted reads the outbox under
 * that lock and splits it with sort into good and damaged bytes. trim writes what remains to a new
 * file and renames it over the outbox, and setAside appends damaged bytes to a file beside it.
 * LockedOutbox holds the open file and its lock for the length of each operation.
 */
#include "core/record_outbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/file_error.h"
#include "platform/file_fault.h"
#include "platform/record_file.h"

namespace {

using Status = RecordFile::Status;

// The outbox, opened and locked for writing for as long as this object lives.
class LockedOutbox {
 public:
  explicit LockedOutbox(const QString& path) : path_(path) {}
  // Unlock and close run on every way out, including the FileError thrown by keep, so a failed
  // keep does not leave the outbox locked.
  ~LockedOutbox() {
    file_.unlock();
    file_.close();
  }

  // Opens and locks it, making its folder first; false with the error number kept.
  bool open() {
    // Makes the outbox's folder on first use; the result of mkpath is not checked, so a failure
    // shows up only as the open failing.
    QDir().mkpath(QFileInfo(path_).path());
    return file_.open(path_) == Status::Ok && file_.lockForWriting() == Status::Ok;
  }
  bool readAll(QByteArray& bytes) {
    const qint64 size = file_.size();
    return size >= 0 && file_.read(0, size, bytes) == Status::Ok;
  }
  RecordFile& file() { return file_; }
  // Uses the file's last error number, so it must be called right after the step that failed.
  QString failure(const QString& what) const { return faultMessage(what, path_, file_.lastErrorNumber()); }

 private:
  QString path_;
  RecordFile file_;
};

}  // namespace

QString damagedOutboxNotice(int count, const QString& path) {
  return QStringLiteral(
             "このコンピュータで送信待ちだった記録のうち %1件が壊れていたので、共有フォルダへは送らず、"
             "次のファイルに移しました。先生に知らせて下さい。\n%2")
      .arg(count)
      .arg(path);
}

RecordOutbox::RecordOutbox(QString outboxPath, int recordSize, RecordCheck check)
    : outboxPath_(std::move(outboxPath)), recordSize_(recordSize), check_(std::move(check)) {}

QString RecordOutbox::journalPath() const { return outboxPath_ + QStringLiteral(".送信中"); }

QString RecordOutbox::damagedPath() const {
  const QFileInfo info(outboxPath_);
  // e.g. C:/x/outbox.dat gives C:/x/outbox-破損.dat; completeBaseName keeps everything before the
  // last suffix.
  return info.path() + u'/' + info.completeBaseName() + QStringLiteral("-破損.") + info.suffix();
}

qint64 RecordOutbox::waitingCount() const {
  // Integer division leaves out a torn tail, and damaged whole records are counted too; no lock is
  // taken, so a keep running at the same moment can make the count stale.
  return outboxPath_.isEmpty() ? 0 : QFileInfo(outboxPath_).size() / recordSize_;
}

RecordOutbox::Sorted RecordOutbox::sort(const QByteArray& bytes, int recordSize, const RecordCheck& check) {
  Sorted sorted;
  sorted.bytes = bytes.size();
  // e.g. 70 bytes of 32-byte records: the two whole records are checked, and the last 6 bytes go
  // to damaged as one more damaged record.
  const qint64 whole = bytes.size() / recordSize;
  for (qint64 i = 0; i < whole; ++i) {
    const char* record = bytes.constData() + i * recordSize;
    // With no check, every whole record counts as good.
    if (!check || check(record)) {
      sorted.good.append(record, recordSize);
    } else {
      sorted.damaged.append(record, recordSize);
      ++sorted.damagedCount;
    }
  }
  if (bytes.size() % recordSize != 0) {
    sorted.damaged.append(bytes.mid(whole * recordSize));
    ++sorted.damagedCount;
  }
  return sorted;
}

RecordOutbox::Sorted RecordOutbox::sorted() const {
  // An empty or missing outbox is never opened, so reading it does not make its folder or lock a
  // file.
  if (outboxPath_.isEmpty() || QFileInfo(outboxPath_).size() <= 0) return {};
  LockedOutbox box(outboxPath_);
  QByteArray bytes;
  // A failed open or read gives an empty result, the same as an empty outbox.
  if (!box.open() || !box.readAll(bytes)) return {};
  return sort(bytes, recordSize_, check_);
}

QByteArray RecordOutbox::waitingRecords() const { return sorted().good; }

bool RecordOutbox::setAside(const QByteArray& damaged, QString& failure) const {
  if (damaged.isEmpty()) return true;
  const QString path = damagedPath();
  RecordFile file;
  // Appends at the side file's current end under its write lock, so records set aside earlier stay
  // in it.
  bool done = file.open(path) == Status::Ok && file.lockForWriting() == Status::Ok;
  const qint64 size = done ? file.size() : -1;
  done = done && size >= 0 && file.write(size, damaged) == Status::Ok && file.flush() == Status::Ok;
  if (!done) failure = faultMessage(QStringLiteral("壊れた送信待ちの記録を移せません。"), path, file.lastErrorNumber());
  return done;
}

QString RecordOutbox::keep(const QByteArray& records) {
  QString notice;
  LockedOutbox box(outboxPath_);
  QByteArray bytes;
  const bool read = box.open() && box.readAll(bytes);
  // New records are written from the last whole-record boundary, over any torn tail: with 70 bytes
  // of 32-byte records, the 6 bytes at offset 64 are set aside and the new records start at 64.
  const qint64 aligned = bytes.size() / recordSize_ * recordSize_;
  if (read && aligned < bytes.size()) {
    QString failure;
    // The notice reports either the set-aside or the failure to set it aside; in both cases the
    // keep goes on and writes over the tail.
    notice = setAside(bytes.mid(aligned), failure) ? damagedOutboxNotice(1, damagedPath()) : failure;
  }
  if (!read || box.file().write(aligned, records) != Status::Ok ||
      box.file().truncate(aligned + records.size()) != Status::Ok || box.file().flush() != Status::Ok ||
      RecordFile::flushFolderOf(outboxPath_) != Status::Ok) {
    QString message = box.failure(QStringLiteral("この記録をこのコンピュータに保存できませんでした。"));
    if (!notice.isEmpty()) message = notice + QStringLiteral("\n\n") + message;
    throw FileError(message);
  }
  return notice;
}

bool RecordOutbox::trim(qint64 sentBytes, const QByteArray& keepFirst, QString& failure) const {
  LockedOutbox box(outboxPath_);
  QByteArray bytes;
  if (!box.open() || !box.readAll(bytes)) {
    failure = box.failure(QStringLiteral("このコンピュータの送信待ちの記録を読めません。"));
    return false;
  }
  // The outbox is read again under its lock, so records kept after the sender last read it stay
  // behind the first sentBytes, with keepFirst placed in front of them.
  const QByteArray remaining = keepFirst + bytes.mid(sentBytes);
  const QString newPath = outboxPath_ + QStringLiteral(".new");
  RecordFile fresh;
  const bool written = fresh.open(newPath) == Status::Ok && fresh.truncate(0) == Status::Ok &&
                       fresh.write(0, remaining) == Status::Ok && fresh.flush() == Status::Ok;
  const int errorNumber = fresh.lastErrorNumber();
  fresh.close();
  // Renamed while the old outbox is still locked: a keeper waiting for that lock finds the new file
  // at the path once it has the lock, and keeps its records there.
  if (!written || RecordFile::renameOver(newPath, outboxPath_) != Status::Ok ||
      RecordFile::flushFolderOf(outboxPath_) != Status::Ok) {
    // Only the .new file is removed on failure; the outbox itself has not been touched.
    QFile::remove(newPath);
    failure = faultMessage(QStringLiteral("このコンピュータの送信待ちの記録を書き直せません。"), outboxPath_,
                           errorNumber);
    return false;
  }
  return true;
}
