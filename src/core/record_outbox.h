#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// Records kept on this computer until a shared file of the same fixed-length records takes them
// (the outbox). Every finished run is kept here first, flushed, and only then sent; sending is the
// recording's business, this file only keeps, lists and trims.
//
// The outbox is locked for writing whenever it is changed. It is trimmed by writing what remains to a
// new file, flushing it and renaming it over the old one, so a stop at any moment leaves the old
// outbox or the new one, whole.
class RecordOutbox {
 public:
  // True for a record that may be sent: one that fails was damaged while it waited.
  using RecordCheck = std::function<bool(const char* record)>;

  // The outbox's records split into those that may go and the rest (damaged records, and a torn
  // record at the end left by a stop while one was being kept).
  struct Sorted {
    QByteArray good;
    QByteArray damaged;
    int damagedCount = 0;
    qint64 bytes = 0;  // the size of the outbox these came from
  };

  RecordOutbox(QString outboxPath, int recordSize, RecordCheck check = {});

  // Adds whole records after the waiting ones and flushes them before returning. A torn record left
  // at the end is moved aside first, as it can never be sent. Returns what must be told of that (or
  // empty); throws a FileError when this computer's disk cannot keep the records.
  QString keep(const QByteArray& records);

  // The outbox as it stands, read under its lock.
  Sorted sorted() const;
  // How many whole records wait: one look at the outbox's size.
  qint64 waitingCount() const;
  // The records waiting, in order, the damaged ones left out.
  QByteArray waitingRecords() const;

  // Removes the first `sentBytes` bytes (records that reached the share, and damaged ones set aside)
  // and puts `keepFirst` (damaged records that could not be set aside) in front of what remains.
  // False with `failure` filled when the outbox could not be rewritten: it is then as it was.
  bool trim(qint64 sentBytes, const QByteArray& keepFirst, QString& failure) const;

  // Adds damaged records to the file beside the outbox, for a teacher to look at; false with
  // `failure` filled when that fails.
  bool setAside(const QByteArray& damaged, QString& failure) const;

  const QString& outboxPath() const { return outboxPath_; }
  // Left by earlier versions while a delivery was under way; it means nothing now that a delivered
  // record is recognised on the share by its content.
  QString journalPath() const;
  // Where damaged records of the outbox are moved, for a teacher to look at.
  QString damagedPath() const;

  static Sorted sort(const QByteArray& bytes, int recordSize, const RecordCheck& check);

 private:
  QString outboxPath_;
  int recordSize_;
  RecordCheck check_;
};

// The notice for damaged records moved out of the outbox.
QString damagedOutboxNotice(int count, const QString& path);
