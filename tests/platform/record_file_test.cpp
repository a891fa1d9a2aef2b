#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/record_file.h"
#include "support/held_write_lock.h"

namespace {
QString pathIn(const QTemporaryDir& dir) { return dir.filePath(u"成績累積データ.dat"_qs); }
}  // namespace

TEST(RecordFile, CreatesTheFileAndReadsWhatWasWritten) {
  QTemporaryDir dir;
  RecordFile file;
  ASSERT_EQ(file.open(pathIn(dir)), RecordFile::Status::Ok);
  EXPECT_EQ(file.size(), 0);
  ASSERT_EQ(file.write(0, "abcdef"), RecordFile::Status::Ok);
  QByteArray bytes;
  ASSERT_EQ(file.read(2, 3, bytes), RecordFile::Status::Ok);
  EXPECT_EQ(bytes, "cde");
  ASSERT_EQ(file.read(4, 10, bytes), RecordFile::Status::Ok);
  EXPECT_EQ(bytes, "ef");
}

TEST(RecordFile, AMissingFolderIsNotFound) {
  QTemporaryDir dir;
  RecordFile file;
  EXPECT_EQ(file.open(dir.filePath(u"nowhere/x.dat"_qs)), RecordFile::Status::NotFound);
}

TEST(RecordFile, AReaderIsBusyWhileAnotherProcessHoldsTheWriteLock) {
  QTemporaryDir dir;
  HeldWriteLock otherComputer(pathIn(dir));
  ASSERT_TRUE(otherComputer.held());
  RecordFile reader;
  ASSERT_EQ(reader.open(pathIn(dir)), RecordFile::Status::Ok);
  EXPECT_EQ(reader.tryLockForReading(), RecordFile::Status::Busy);
  otherComputer.release();
  EXPECT_EQ(reader.tryLockForReading(), RecordFile::Status::Ok);
}

// A backup restore or a sync tool renames a new file over the results file while this computer waits
// for the lock: once it has the lock, the writer writes into the file at the path, not into the old
// one that nobody will ever read again.
TEST(RecordFile, AWriterWaitingForTheLockWritesIntoTheFileRenamedOverTheOldOne) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("results.dat"));
  {
    RecordFile old;
    ASSERT_EQ(old.open(path), RecordFile::Status::Ok);
    ASSERT_EQ(old.write(0, QByteArray("old!")), RecordFile::Status::Ok);
  }
  HeldWriteLock otherComputer(path);
  RecordFile writer;
  std::atomic<bool> locked{false};
  std::thread waiting([&] {  // a file is used by one thread from open() to close()
    if (writer.open(path) == RecordFile::Status::Ok && writer.lockForWriting() == RecordFile::Status::Ok) {
      locked = true;
      writer.write(writer.size(), QByteArray("run"));
    }
    writer.close();
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(locked.load());

  const QString restored = dir.filePath(QStringLiteral("restored.dat"));
  {
    QFile file(restored);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new!");
  }
  ASSERT_EQ(RecordFile::renameOver(restored, path), RecordFile::Status::Ok);
  otherComputer.release();
  waiting.join();
  ASSERT_TRUE(locked.load());
  QFile atPath(path);
  ASSERT_TRUE(atPath.open(QIODevice::ReadOnly));
  EXPECT_EQ(atPath.readAll(), QByteArray("new!run"));
}
