/*
 * Opens, locks, reads and writes a shared record file through POSIX descriptors, pairing an
 * in-process recursive mutex for each path with an fcntl lock on the whole file. open() takes the
 * mutex before the descriptor and close() releases both, so a caller opens, locks, works, unlocks
 * and closes in that order. After every lock, followPath() compares the open file's device and
 * inode with the file now at the path, and opens the path again when they differ. Each failure
 * stores errno in errno_ and maps it to NotFound, Busy or Failed.
 */
#include "platform/record_file.h"

#include "platform/pause.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

// One hold per path in this process. Recursive, as a thread may open a file it already holds. A
// forked child gets holds of its own: those its parent held at the fork are not its to wait for.
std::recursive_mutex& holdOf(const QString& path) {
  static std::mutex guard;
  static std::map<std::pair<pid_t, QString>, std::unique_ptr<std::recursive_mutex>> holds;
  const std::lock_guard<std::mutex> lock(guard);
  // The key holds the process id, so a forked child creates fresh mutexes instead of sharing its
  // parent's. Entries are never erased, and each mutex lives behind a unique_ptr, so a returned
  // reference stays valid.
  std::unique_ptr<std::recursive_mutex>& hold = holds[{::getpid(), path}];
  if (!hold) hold = std::make_unique<std::recursive_mutex>();
  return *hold;
}

}  // namespace

RecordFile::~RecordFile() { close(); }

RecordFile::Status RecordFile::fail() {
  errno_ = errno;
  if (errno_ == ENOENT || errno_ == ENOTDIR) return Status::NotFound;
  return Status::Failed;
}

RecordFile::Status RecordFile::failLocking() {
  errno_ = errno;
  // fcntl says EACCES or EAGAIN for a lock another process holds.
  if (errno_ == EACCES || errno_ == EAGAIN || errno_ == EBUSY) return Status::Busy;
  return Status::Failed;
}

RecordFile::Status RecordFile::open(const QString& path) {
  // The mutex is taken even when the open below fails; only close() releases it.
  close();
  path_ = path;
  forReading_ = false;
  auto& hold = holdOf(path);
  // Blocks while another thread of this process has the same path open.
  hold.lock();
  held_ = &hold;
  const QByteArray native = path.toLocal8Bit();
  fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  return fd_ < 0 ? fail() : Status::Ok;
}

RecordFile::Status RecordFile::openForReading(const QString& path) {
  const Status status = open(path);
  forReading_ = true;
  // Only a permission-style refusal falls back to read-only. A missing folder still returns
  // NotFound. forReading_ is set after open(), because open() resets it and openAgain() depends on
  // it.
  if (status == Status::Ok || (errno_ != EROFS && errno_ != EACCES && errno_ != EPERM)) return status;
  const int writeError = errno_;
  const QByteArray native = path.toLocal8Bit();
  fd_ = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
  if (fd_ >= 0) {
    readOnly_ = true;
    return Status::Ok;
  }
  if (errno == ENOENT) {
    // The folder is there (the first open would have said so) but refused the new file.
    absent_ = true;
    readOnly_ = true;
    // Keeps the error from the write attempt, so lastErrorText() explains why the file could not
    // be made.
    errno_ = writeError;
    return Status::Ok;
  }
  return fail();
}

namespace {
int setLock(int fd, short type, int command) {
  struct flock lock;
  std::memset(&lock, 0, sizeof lock);
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  int result;
  do {
    result = ::fcntl(fd, command, &lock);
  } while (result != 0 && errno == EINTR);
  return result;
}
}  // namespace

RecordFile::Status RecordFile::openAgain() {
  // These are copies because open() takes its path by reference and resets forReading_.
  const QString path = path_;
  const bool forReading = forReading_;
  return forReading ? openForReading(path) : open(path);
}

RecordFile::Status RecordFile::followPath(short type, int command) {
  for (;;) {
    // F_SETLKW waits for the lock; F_SETLK fails at once, and failLocking() reports that as Busy.
    if (setLock(fd_, type, command) != 0) return failLocking();
    struct stat opened, atPath;
    if (::fstat(fd_, &opened) != 0) return fail();
    const QByteArray native = path_.toLocal8Bit();
    const int found = ::stat(native.constData(), &atPath);
    if (found == 0 && atPath.st_dev == opened.st_dev && atPath.st_ino == opened.st_ino) return Status::Ok;
    if (found != 0 && errno != ENOENT) return fail();
    // Replaced or removed while this process waited: the file at the path is the one to use.
    ++reopened_;
    const int reopened = reopened_;
    const Status status = openAgain();
    // openAgain() runs close(), which zeroes reopened_, so the count is restored afterwards. The
    // loop then locks the new descriptor.
    reopened_ = reopened;
    if (status != Status::Ok) return status;
    // An absent file has no descriptor left to lock.
    if (absent_) return Status::Ok;
  }
}

RecordFile::Status RecordFile::lockForWriting() { return followPath(F_WRLCK, F_SETLKW); }

RecordFile::Status RecordFile::tryLockForReading() {
  // With no file there is nothing to lock; size() and read() treat it as empty.
  if (absent_) return Status::Ok;
  return followPath(F_RDLCK, F_SETLK);
}

RecordFile::Status RecordFile::lockForReading(Pause& pause, int retryMs) {
  Status status;
  while ((status = tryLockForReading()) == Status::Busy) pause.pause(retryMs);
  return status;
}

void RecordFile::unlock() {
  if (fd_ >= 0) setLock(fd_, F_UNLCK, F_SETLK);
}

void RecordFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing also drops every lock this process holds on the file
    fd_ = -1;
  }
  readOnly_ = false;
  absent_ = false;
  reopened_ = 0;
  if (held_) {
    // held_ is stored as void*, so it is cast back to the mutex that holdOf() returned.
    static_cast<std::recursive_mutex*>(held_)->unlock();
    held_ = nullptr;
  }
}

qint64 RecordFile::size() {
  if (absent_) return 0;
  struct stat info;
  if (::fstat(fd_, &info) != 0) {
    fail();
    return -1;
  }
  return info.st_size;
}

RecordFile::Status RecordFile::read(qint64 offset, qint64 count, QByteArray& bytes) {
  if (absent_) count = 0;
  bytes.resize(count);
  qint64 done = 0;
  while (done < count) {
    const ssize_t n = ::pread(fd_, bytes.data() + done, size_t(count - done), off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    // End of file: bytes ends up shorter than count and the status is still Ok. For example,
    // asking for 100 bytes where only 40 remain yields 40.
    if (n == 0) break;
    done += n;
  }
  bytes.resize(done);
  return Status::Ok;
}

RecordFile::Status RecordFile::write(qint64 offset, const QByteArray& bytes) {
  qint64 done = 0;
  // pwrite may write only part of the data, so each pass continues from done.
  while (done < bytes.size()) {
    const ssize_t n =
        ::pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    done += n;
  }
  return Status::Ok;
}

RecordFile::Status RecordFile::flush() { return ::fsync(fd_) == 0 ? Status::Ok : fail(); }

RecordFile::Status RecordFile::truncate(qint64 size) {
  int result;
  do {
    result = ::ftruncate(fd_, off_t(size));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? Status::Ok : fail();
}

RecordFile::Status RecordFile::flushFolderOf(const QString& path) {
  const QByteArray native = path.toLocal8Bit();
  const int slash = native.lastIndexOf('/');
  // "/a.dat" gives "/", "a.dat" gives ".", and "/x/a.dat" gives "/x".
  const QByteArray folder = slash <= 0 ? QByteArray(slash == 0 ? "/" : ".") : native.left(slash);
  const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return Status::Failed;
  const int result = ::fsync(fd);
  ::close(fd);
  return result == 0 ? Status::Ok : Status::Failed;
}

RecordFile::Status RecordFile::renameOver(const QString& from, const QString& to) {
  return ::rename(from.toLocal8Bit().constData(), to.toLocal8Bit().constData()) == 0 ? Status::Ok
                                                                                     : Status::Failed;
}

QString RecordFile::lastErrorText() const { return QString::fromLocal8Bit(std::strerror(errno_)); }
