/*
 * Runs a FUSE mount of a backing folder, served by a separate server program, for tests. The
 * constructor sweeps leftovers, makes a folder of its own, starts a keeper, then start() spawns
 * the server and polls statfs until the mount point reports FUSE. vanish, hang and release drive
 * the server with SIGKILL, SIGSTOP and SIGCONT, tracking server_ and hung_. comeBack chains
 * vanish, unmount and start. available() makes one trial mount per process and keeps its failure
 * message.
 */
#include "support/share_standin.h"

#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace {
// The statfs f_type that isFuse compares against to tell that the mount is up.
constexpr long fuseMagic = 0x65735546;
constexpr int startTimeoutMs = 10000;

QString parentFolder() {
  return QDir::tempPath() + QStringLiteral("/kakedori-share-standin-") + QString::number(geteuid()) + u'/';
}

std::runtime_error failure(const QString& what) { return std::runtime_error(what.toStdString()); }

// Starts the server program with the arguments; the caller waits for it.
pid_t spawn(const QStringList& arguments) {
  // All strings are stored before any pointer is taken, so growing the vector cannot move the
  // bytes that argv points into.
  std::vector<QByteArray> bytes{QByteArray(KAKEDORI_SHARE_SERVER)};
  for (const QString& a : arguments) bytes.push_back(a.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, hence strerror(error).
  const int error = posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) throw failure(QStringLiteral("cannot start %1: %2").arg(KAKEDORI_SHARE_SERVER, strerror(error)));
  return pid;
}

int waitFor(pid_t pid, int options = 0) {
  int status = 0;
  // Retries only on EINTR; any other failure returns status 0.
  while (waitpid(pid, &status, options) < 0 && errno == EINTR) {
  }
  return status;
}

bool isFuse(const QByteArray& path) {
  struct statfs info;
  // A failing statfs counts as not yet mounted.
  return ::statfs(path.constData(), &info) == 0 && long(info.f_type) == fuseMagic;
}

std::atomic<int> count{0};
}  // namespace

ShareStandIn::ShareStandIn(const QString& backingFolder) : backing_(QDir(backingFolder).absolutePath()) {
  const QString parent = parentFolder();
  QDir().mkpath(parent);
  // What a test killed together with its keeper left behind.
  waitFor(spawn({QStringLiteral("--sweep"), parent}));
  folder_ = parent + QString::number(getpid()) + u'-' + QString::number(count++) + u'/';
  mountPoint_ = folder_ + QStringLiteral("share/");
  if (!QDir().mkpath(mountPoint_)) throw failure(QStringLiteral("cannot make ") + mountPoint_);
  // The keeper is given this process's pid and the folder.
  waitFor(spawn({QStringLiteral("--keeper"), QString::number(getpid()), folder_}));
  try {
    start();
  } catch (...) {
    // Undoes the constructor's steps in reverse; rmdir succeeds only on folders that are already
    // empty.
    unmount();
    QDir().rmdir(mountPoint_);
    QFile::remove(folder_ + QStringLiteral("server.pid"));
    QDir().rmdir(folder_);
    throw;
  }
}

ShareStandIn::~ShareStandIn() {
  // The server goes before the unmount.
  release();
  vanish();
  unmount();
  QDir().rmdir(mountPoint_);
  QFile::remove(folder_ + QStringLiteral("server.pid"));
  QDir().rmdir(folder_);
}

void ShareStandIn::start() {
  server_ = spawn({backing_, mountPoint_, QString::number(getpid())});
  QFile pidFile(folder_ + QStringLiteral("server.pid"));
  // A pid file that cannot be opened is skipped, not treated as an error.
  if (pidFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) pidFile.write(QByteArray::number(server_));
  pidFile.close();
  const QByteArray path = mountPoint_.toLocal8Bit();
  QElapsedTimer waited;
  waited.start();
  while (!isFuse(path)) {
    int status = 0;
    // The server ended before mounting; it is reaped here, so server_ becomes -1 and is never
    // killed later.
    if (waitpid(server_, &status, WNOHANG) == server_) {
      server_ = -1;
      throw failure(QStringLiteral("the share stand-in did not mount (server status %1)").arg(status));
    }
    // After 10000 ms of 5 ms polls, about 2000 checks, the server is killed and reaped.
    if (waited.elapsed() > startTimeoutMs) {
      vanish();
      throw failure(QStringLiteral("the share stand-in did not mount within %1 ms").arg(startTimeoutMs));
    }
    QThread::msleep(5);
  }
}

void ShareStandIn::unmount() {
  // Lazily, so that files still open on a dead mount stop nothing; a few times, in case a mount was
  // made twice.
  const QByteArray path = mountPoint_.toLocal8Bit();
  // Stops at the first failure, which ends the loop once nothing is left mounted; peels at most 8
  // stacked mounts.
  for (int i = 0; i < 8; ++i) {
    if (geteuid() == 0) {
      // Root detaches directly; other users go through fusermount3.
      if (umount2(path.constData(), MNT_DETACH) != 0) return;
    } else {
      const pid_t child = [&] {
        const char* argv[] = {"fusermount3", "-u", "-z", "-q", path.constData(), nullptr};
        pid_t pid = -1;
        return posix_spawnp(&pid, "fusermount3", nullptr, nullptr, const_cast<char**>(argv), environ) == 0 ? pid
                                                                                                         : -1;
      }();
      if (child < 0) return;
      const int status = waitFor(child);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return;
    }
  }
}

void ShareStandIn::vanish() {
  if (server_ <= 0) return;
  kill(server_, SIGKILL);  // also ends a stopped server
  // Reaps the killed server so no zombie remains.
  waitFor(server_);
  server_ = -1;
  hung_ = false;
}

void ShareStandIn::hang() {
  if (server_ <= 0 || hung_) return;
  kill(server_, SIGSTOP);
  int status;
  // WUNTRACED lets waitpid report the stop; other reports are waited past.
  do status = waitFor(server_, WUNTRACED);
  while (!WIFSTOPPED(status) && !WIFSIGNALED(status) && !WIFEXITED(status));
  hung_ = true;
}

void ShareStandIn::release() {
  if (server_ <= 0 || !hung_) return;
  kill(server_, SIGCONT);
  // WCONTINUED consumes the resumed state so a later wait does not see it.
  waitFor(server_, WCONTINUED);
  hung_ = false;
}

void ShareStandIn::comeBack() {
  vanish();
  unmount();
  start();
}

bool ShareStandIn::waitUntilBlockedOnShare(pid_t process, int timeoutMs) {
  // wchan names the kernel function the process sleeps in; a read failure, such as for an ended
  // process, gives false.
  const QString wchan = QStringLiteral("/proc/%1/wchan").arg(process);
  QElapsedTimer waited;
  waited.start();
  // The do-while checks once even with a zero timeout.
  do {
    QFile file(wchan);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray where = file.readAll();
    if (where.contains("fuse") || where.contains("request_wait_answer")) return true;
    QThread::msleep(5);
  } while (waited.elapsed() < timeoutMs);
  return false;
}

namespace {
std::once_flag tried;
QString reason;  // empty when the stand-in works here

void tryOnce() {
  if (::access("/dev/fuse", R_OK | W_OK) != 0) {
    reason = QStringLiteral("/dev/fuse cannot be used: ") + QString::fromLocal8Bit(strerror(errno));
    return;
  }
  if (geteuid() != 0 && QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty()) {
    reason = QStringLiteral("fusermount3 is not installed");
    return;
  }
  QTemporaryDir backing;
  try {
    // The trial is mounted and torn down at once; its exception message becomes the reason.
    ShareStandIn trial(backing.path());
  } catch (const std::exception& e) {
    reason = QString::fromStdString(e.what());
  }
}
}  // namespace

bool ShareStandIn::available() {
  // call_once runs the trial at most once per process, even across threads.
  std::call_once(tried, tryOnce);
  return reason.isEmpty();
}

QString ShareStandIn::unavailableReason() {
  std::call_once(tried, tryOnce);
  return QStringLiteral("the share stand-in cannot be used here: ") + reason;
}
