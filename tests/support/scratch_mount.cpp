#include "support/scratch_mount.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
bool writeProcFile(const char* path, const QByteArray& text) {
  const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
  ::close(fd);
  return written;
}

// Returns the errno of the step that failed, 0 when the process has a mount namespace of its own.
int enterOwnMountNamespace() {
  if (::unshare(CLONE_NEWNS) != 0) {
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return errno;
    // Root of the new user namespace, as the user it was outside: mounting is allowed there.
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
        !writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
      return errno;
  }
  // The test's mounts stay in this namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return errno;
  return 0;
}
}  // namespace

void inOwnMountNamespace(const std::function<void()>& body) {
  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    const int error = enterOwnMountNamespace();
    if (error != 0) {
      std::fprintf(stderr, "cannot enter a mount namespace of its own: %s\n", std::strerror(error));
      std::fflush(nullptr);
      ::_exit(90);
    }
    body();
    std::fflush(nullptr);
    ::_exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the test's child process ended by signal " << WTERMSIG(status);
  EXPECT_NE(WEXITSTATUS(status), 90) << "the test could not enter a mount namespace (see above)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the test failed in its child process (see above)";
}

ScratchMount ScratchMount::readOnly(const QString& folder) {
  const QByteArray path = QDir(folder).absolutePath().toLocal8Bit();
  if (::mount(path.constData(), path.constData(), nullptr, MS_BIND, nullptr) != 0) return ScratchMount({});
  // A bind mount keeps the flags of the mount it copies, and inside a user namespace they may not be
  // dropped: the remount names them again.
  struct statvfs held {};
  unsigned long kept = 0;
  if (::statvfs(path.constData(), &held) == 0) {
    if (held.f_flag & ST_NOSUID) kept |= MS_NOSUID;
    if (held.f_flag & ST_NODEV) kept |= MS_NODEV;
    if (held.f_flag & ST_NOEXEC) kept |= MS_NOEXEC;
    if (held.f_flag & ST_NOATIME) kept |= MS_NOATIME;
    if (held.f_flag & ST_NODIRATIME) kept |= MS_NODIRATIME;
    if (held.f_flag & ST_RELATIME) kept |= MS_RELATIME;
  }
  if (::mount(nullptr, path.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY | kept, nullptr) != 0) {
    ::umount2(path.constData(), MNT_DETACH);
    return ScratchMount({});
  }
  return ScratchMount(QString::fromLocal8Bit(path));
}

ScratchMount ScratchMount::small(const QString& folder, int kilobytes) {
  QDir().mkpath(folder);
  const QByteArray path = QDir(folder).absolutePath().toLocal8Bit();
  const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
  if (::mount("tmpfs", path.constData(), "tmpfs", 0, options.constData()) != 0) return ScratchMount({});
  return ScratchMount(QString::fromLocal8Bit(path));
}

ScratchMount::~ScratchMount() {
  if (mounted()) ::umount2(folder_.toLocal8Bit().constData(), MNT_DETACH);
}

void ScratchMount::fill() const {
  const QByteArray path = (folder_ + QStringLiteral("/filler")).toLocal8Bit();
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const QByteArray block(4096, 'x');
  while (::write(fd, block.constData(), size_t(block.size())) > 0) {
  }
  while (::write(fd, block.constData(), 1) > 0) {
  }
  ::close(fd);
}
