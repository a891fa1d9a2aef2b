#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <functional>
#include <memory>

#include "platform/record_file.h"
#include "support/held_write_lock.h"
#include "support/share_standin.h"

namespace {
using Status = RecordFile::Status;

// Runs body in a child process, whose exit status is body's result.
pid_t inChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) _exit(body());
  return child;
}

// The child's wait status once it has ended, or -1 when it is still running after timeoutMs.
int endOf(pid_t child, int timeoutMs = 10000) {
  QElapsedTimer waited;
  waited.start();
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (waited.elapsed() > timeoutMs) return -1;
    QThread::msleep(5);
  }
  return status;
}

bool stillRunning(pid_t child) { return endOf(child, 0) == -1; }

bool mountedAt(const QString& folder) {
  QFile info(QStringLiteral("/proc/self/mountinfo"));
  if (!info.open(QIODevice::ReadOnly)) return false;
  const QByteArray point = QDir::cleanPath(folder).toLocal8Bit();
  for (const QByteArray& line : info.readAll().split('\n'))
    if (line.split(' ').value(4) == point) return true;
  return false;
}

QByteArray contentOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot open)");
}

void put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  file.write(bytes);
}

class ShareStandInTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KAKEDORI_REQUIRE_SHARE_STANDIN();
    put(inBacking(u"成績累積データ.dat"_qs), "0123456789");
    share = std::make_unique<ShareStandIn>(backing.path());
    mountPoint = share->mountPoint();
  }
  void TearDown() override {
    // Whatever state a test left the share in, nothing stays mounted.
    share.reset();
    if (!mountPoint.isEmpty()) {
      EXPECT_FALSE(mountedAt(mountPoint));
      EXPECT_FALSE(QFileInfo::exists(mountPoint));
    }
  }
  QString onShare(const QString& name) const { return mountPoint + name; }
  QString inBacking(const QString& name) const { return backing.filePath(name); }

  QTemporaryDir backing;
  std::unique_ptr<ShareStandIn> share;
  QString mountPoint;
};

TEST_F(ShareStandInTest, WhatIsDoneThroughTheMountIsDoneInTheBackingFolder) {
  EXPECT_TRUE(mountPoint.endsWith(u'/'));
  RecordFile file;
  ASSERT_EQ(file.open(onShare(u"成績累積データ.dat"_qs)), Status::Ok);
  EXPECT_EQ(file.size(), 10);
  QByteArray bytes;
  ASSERT_EQ(file.read(2, 3, bytes), Status::Ok);
  EXPECT_EQ(bytes, "234");
  ASSERT_EQ(file.write(10, "abc"), Status::Ok);
  ASSERT_EQ(file.flush(), Status::Ok);
  EXPECT_EQ(contentOf(inBacking(u"成績累積データ.dat"_qs)), "0123456789abc");
  ASSERT_EQ(file.truncate(4), Status::Ok);
  EXPECT_EQ(contentOf(inBacking(u"成績累積データ.dat"_qs)), "0123");
  file.close();

  ASSERT_TRUE(QDir().mkdir(onShare(u"sub"_qs)));
  put(onShare(u"sub/new.tmp"_qs), "new");
  EXPECT_EQ(RecordFile::flushFolderOf(onShare(u"sub/new.tmp"_qs)), Status::Ok);
  ASSERT_TRUE(QFile::rename(onShare(u"sub/new.tmp"_qs), onShare(u"sub/kept.txt"_qs)));
  EXPECT_EQ(contentOf(inBacking(u"sub/kept.txt"_qs)), "new");
  EXPECT_FALSE(QFileInfo::exists(inBacking(u"sub/new.tmp"_qs)));
  EXPECT_EQ(QDir(onShare(u"sub"_qs)).entryList(QDir::Files), QStringList{u"kept.txt"_qs});
  ASSERT_TRUE(QFile::remove(onShare(u"sub/kept.txt"_qs)));
  ASSERT_TRUE(QDir().rmdir(onShare(u"sub"_qs)));
  EXPECT_FALSE(QFileInfo::exists(inBacking(u"sub"_qs)));
}

// As on a local disk: a file renamed over another is a new file at the path, and whoever held the
// old one open still reads the old one.
TEST_F(ShareStandInTest, AFileRenamedOverAnOpenOneIsANewFileAtThePath) {
  const QByteArray path = onShare(u"成績累積データ.dat"_qs).toLocal8Bit();
  const int old = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(old, 0);
  put(onShare(u"restored.tmp"_qs), "restored");
  ASSERT_EQ(::rename(onShare(u"restored.tmp"_qs).toLocal8Bit().constData(), path.constData()), 0);

  char bytes[16];
  EXPECT_EQ(::pread(old, bytes, sizeof bytes, 0), 10);
  EXPECT_EQ(QByteArray(bytes, 10), "0123456789");
  EXPECT_EQ(contentOf(onShare(u"成績累積データ.dat"_qs)), "restored");
  struct stat opened, atPath;
  ASSERT_EQ(::fstat(old, &opened), 0);
  ASSERT_EQ(::stat(path.constData(), &atPath), 0);
  EXPECT_EQ(opened.st_dev, atPath.st_dev);
  EXPECT_NE(opened.st_ino, atPath.st_ino);
  ::close(old);
  EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files), QStringList{u"成績累積データ.dat"_qs});
}

TEST_F(ShareStandInTest, AWholeFileWriteLockThroughTheMountMakesAnotherProcessBusy) {
  HeldWriteLock otherComputer(onShare(u"成績累積データ.dat"_qs));
  ASSERT_TRUE(otherComputer.held());
  RecordFile reader;
  ASSERT_EQ(reader.open(onShare(u"成績累積データ.dat"_qs)), Status::Ok);
  EXPECT_EQ(reader.tryLockForReading(), Status::Busy);
  otherComputer.release();
  EXPECT_EQ(reader.tryLockForReading(), Status::Ok);
}

// Every call fails with ENOTCONN once the share has gone, on files opened before as on new ones.
TEST_F(ShareStandInTest, AfterVanishingEveryCallFailsNotConnected) {
  RecordFile openBefore;
  ASSERT_EQ(openBefore.open(onShare(u"成績累積データ.dat"_qs)), Status::Ok);
  QByteArray bytes;
  ASSERT_EQ(openBefore.read(0, 10, bytes), Status::Ok);  // nothing of it may be kept to answer later
  share->vanish();
  EXPECT_TRUE(share->isGone());

  const std::pair<const char*, std::function<Status(RecordFile&)>> calls[] = {
      {"read", [](RecordFile& f) { QByteArray b; return f.read(0, 10, b); }},
      {"write", [](RecordFile& f) { return f.write(0, "x"); }},
      {"flush", [](RecordFile& f) { return f.flush(); }},
      {"truncate", [](RecordFile& f) { return f.truncate(0); }},
      {"size", [](RecordFile& f) { return f.size() < 0 ? Status::Failed : Status::Ok; }},
  };
  for (const auto& [name, call] : calls) {
    SCOPED_TRACE(name);
    EXPECT_EQ(call(openBefore), Status::Failed);
    EXPECT_EQ(openBefore.lastErrorNumber(), ENOTCONN) << openBefore.lastErrorText().toStdString();
  }
  for (const QString& name : {u"成績累積データ.dat"_qs, u"new.dat"_qs}) {
    SCOPED_TRACE(name.toStdString());
    RecordFile file;
    EXPECT_EQ(file.open(onShare(name)), Status::Failed);
    EXPECT_EQ(file.lastErrorNumber(), ENOTCONN);
    EXPECT_EQ(file.openForReading(onShare(name)), Status::Failed);
    EXPECT_EQ(file.lastErrorNumber(), ENOTCONN);
  }
  struct stat info;
  EXPECT_EQ(::stat(mountPoint.toLocal8Bit(), &info), -1);
  EXPECT_EQ(errno, ENOTCONN);
  EXPECT_EQ(contentOf(inBacking(u"成績累積データ.dat"_qs)), "0123456789");
}

// A process reading through the hung share: by path, or from a file it had open before the hang.
const std::pair<const char*, bool> readers[] = {{"opened during the hang", false}, {"opened before", true}};

TEST_F(ShareStandInTest, AHungShareHoldsEveryCallUntilReleased) {
  for (const auto& [name, openBefore] : readers) {
    SCOPED_TRACE(name);
    RecordFile before;
    if (openBefore) {
      // Read once, so that a copy the kernel kept would answer the child without the share.
      QByteArray bytes;
      ASSERT_EQ(before.open(onShare(u"成績累積データ.dat"_qs)), Status::Ok);
      ASSERT_EQ(before.read(0, 100, bytes), Status::Ok);
    }
    share->hang();
    EXPECT_TRUE(share->isHung());
    const pid_t reader = inChild([&] {
      RecordFile file;
      RecordFile& f = openBefore ? before : file;
      if (!openBefore && f.open(onShare(u"成績累積データ.dat"_qs)) != Status::Ok) return 1;
      QByteArray bytes;
      return f.read(0, 100, bytes) == Status::Ok && bytes == "0123456789" ? 0 : 2;
    });
    ASSERT_TRUE(ShareStandIn::waitUntilBlockedOnShare(reader));
    EXPECT_TRUE(stillRunning(reader));
    share->release();
    EXPECT_FALSE(share->isHung());
    const int status = endOf(reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
}

TEST_F(ShareStandInTest, AProcessHeldByAHungShareEndsWhenKilled) {
  RecordFile openBefore;
  ASSERT_EQ(openBefore.open(onShare(u"成績累積データ.dat"_qs)), Status::Ok);
  share->hang();
  const pid_t writer = inChild([&] { return openBefore.write(0, "x") == Status::Ok ? 0 : 1; });
  ASSERT_TRUE(ShareStandIn::waitUntilBlockedOnShare(writer));
  kill(writer, SIGKILL);
  const int status = endOf(writer);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  EXPECT_TRUE(share->isHung());
  EXPECT_EQ(contentOf(inBacking(u"成績累積データ.dat"_qs)), "0123456789");
}  // and the share is taken away while still hung

// The kernel ends calls still waiting for a server that dies with ECONNABORTED, not ENOTCONN.
TEST_F(ShareStandInTest, CallsHeldByAHungShareFailAbortedWhenItVanishes) {
  share->hang();
  const pid_t reader = inChild([&] {
    RecordFile file;
    return file.open(onShare(u"成績累積データ.dat"_qs)) == Status::Failed ? file.lastErrorNumber() : 0;
  });
  ASSERT_TRUE(ShareStandIn::waitUntilBlockedOnShare(reader));
  share->vanish();
  const int status = endOf(reader);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == ECONNABORTED) << status;
}

TEST_F(ShareStandInTest, ComingBackGivesTheSameContentAtTheSamePlace) {
  const char* const before[] = {"gone", "hung", "working"};
  for (const char* state : before) {
    SCOPED_TRACE(state);
    RecordFile openBefore;
    ASSERT_EQ(openBefore.open(onShare(u"成績累積データ.dat"_qs)), Status::Ok);
    if (state == before[0]) share->vanish();
    if (state == before[1]) share->hang();
    share->comeBack();
    EXPECT_FALSE(share->isGone());
    EXPECT_FALSE(share->isHung());
    EXPECT_EQ(share->mountPoint(), mountPoint);

    RecordFile file;
    ASSERT_EQ(file.open(onShare(u"成績累積データ.dat"_qs)), Status::Ok);
    QByteArray bytes;
    ASSERT_EQ(file.read(0, 100, bytes), Status::Ok);
    EXPECT_EQ(bytes.left(10), "0123456789");
    ASSERT_EQ(file.write(bytes.size(), state), Status::Ok);
    ASSERT_EQ(file.flush(), Status::Ok);
    EXPECT_TRUE(contentOf(inBacking(u"成績累積データ.dat"_qs)).endsWith(state));
    // What was open on the old mount stays dead.
    EXPECT_EQ(openBefore.read(0, 10, bytes), Status::Failed);
    EXPECT_EQ(openBefore.lastErrorNumber(), ENOTCONN);
    EXPECT_EQ(QDir(mountPoint).entryList(QDir::Files), QStringList{u"成績累積データ.dat"_qs});
  }
}

TEST_F(ShareStandInTest, EndingWhileHungLeavesNothingMounted) {
  share->hang();
  const pid_t reader = inChild([&] { return QFileInfo::exists(onShare(u"成績累積データ.dat"_qs)) ? 0 : 1; });
  ASSERT_TRUE(ShareStandIn::waitUntilBlockedOnShare(reader));
  share.reset();  // TearDown checks the mount is gone
  // The held call ends, answered or failed.
  const int status = endOf(reader);
  EXPECT_TRUE(WIFEXITED(status)) << status;
}

// A test killed half-way, while its share hangs, leaves no mount behind.
TEST_F(ShareStandInTest, AKilledTestLeavesNothingMounted) {
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t test = inChild([&] {
    try {
      ShareStandIn own(backing.path());
      own.hang();
      const QByteArray point = own.mountPoint().toLocal8Bit();
      (void)!write(toParent[1], point.constData(), size_t(point.size()));
      ::close(toParent[1]);
      for (;;) pause();
    } catch (...) {
    }
    return 1;
  });
  ::close(toParent[1]);
  char buffer[4096];
  const ssize_t n = read(toParent[0], buffer, sizeof buffer);
  ::close(toParent[0]);
  ASSERT_GT(n, 0);
  const QString point = QString::fromLocal8Bit(buffer, int(n));
  EXPECT_TRUE(mountedAt(point));
  kill(test, SIGKILL);
  EXPECT_NE(endOf(test), -1);

  QElapsedTimer waited;
  waited.start();
  while ((mountedAt(point) || QFileInfo::exists(point)) && waited.elapsed() < 10000) QThread::msleep(10);
  EXPECT_FALSE(mountedAt(point));
  EXPECT_FALSE(QFileInfo::exists(point));
}

// What an earlier test left behind when it and the stand-in's keeper were killed together: a mount
// in a folder whose owner no longer runs, its server still serving. The next stand-in sweeps it.
TEST_F(ShareStandInTest, ANewStandInSweepsWhatADeadTestLeftMounted) {
  // The dead test; it runs until the mount is made, so that no stand-in sweeps the folder before.
  int toOwner[2];
  ASSERT_EQ(pipe(toOwner), 0);
  const pid_t owner = inChild([&] {
    char c;
    ::close(toOwner[1]);
    (void)!read(toOwner[0], &c, 1);
    return 0;
  });
  ::close(toOwner[0]);
  QDir parent(mountPoint);
  parent.cdUp();
  parent.cdUp();
  const QString folder = parent.filePath(QString::number(owner) + u"-0/"_qs);
  const QString point = folder + u"share"_qs;
  ASSERT_TRUE(QDir().mkpath(point));
  const pid_t server = fork();
  if (server == 0) {
    execl(KAKEDORI_SHARE_SERVER, KAKEDORI_SHARE_SERVER, backing.path().toLocal8Bit().constData(),
          point.toLocal8Bit().constData(), QByteArray::number(getppid()).constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  put(folder + u"server.pid"_qs, QByteArray::number(server));
  QElapsedTimer waited;
  waited.start();
  while (!mountedAt(point) && waited.elapsed() < 10000) QThread::msleep(10);
  ::close(toOwner[1]);
  ASSERT_NE(endOf(owner), -1);
  ASSERT_TRUE(mountedAt(point));

  ShareStandIn next(backing.path());
  EXPECT_FALSE(mountedAt(point));
  EXPECT_FALSE(QFileInfo::exists(folder));
  const int status = endOf(server);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  if (status == -1) kill(server, SIGKILL), endOf(server);
}
}  // namespace
