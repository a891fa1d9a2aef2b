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
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// Set for the process that runs one test again inside its own namespaces.
constexpr char kInOwnNamespace[] = "KAKEDORI_TEST_IN_OWN_MOUNT_NAMESPACE";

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

bool enterOwnMountNamespaceWhenAsked() {
  if (std::getenv(kInOwnNamespace) == nullptr) return true;
  const int error = enterOwnMountNamespace();
  if (error == 0) return true;
  std::fprintf(stderr, "cannot enter a mount namespace of its own: %s\n", std::strerror(error));
  return false;
}

void inOwnMountNamespace(const std::function<void()>& body) {
  if (std::getenv(kInOwnNamespace) != nullptr) {
    body();
    return;
  }
  // A user namespace can be entered by a process of one thread only, and a forked copy of this one
  // would wait for ever on the threads of Qt's painting that did not come with it: the test runs again
  // in a fresh copy of the test program, which enters the namespaces before it starts anything.
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
  const std::string marker = std::string(kInOwnNamespace) + "=1";
  std::vector<char*> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) environment.push_back(*entry);
  environment.push_back(const_cast<char*>(marker.c_str()));
  environment.push_back(nullptr);
  char program[] = "/proc/self/exe";
  char* arguments[] = {program, const_cast<char*>(filter.c_str()), nullptr};

  std::fflush(nullptr);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0) << std::strerror(errno);
  if (child == 0) {
    ::execve(program, arguments, environment.data());
    ::_exit(91);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the test's own process ended by signal " << WTERMSIG(status);
  ASSERT_NE(WEXITSTATUS(status), 91) << "the test program could not be started again";
  ASSERT_NE(WEXITSTATUS(status), 90) << "the test could not enter a mount namespace of its own (see above)";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the test failed in its own process (see above)";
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
