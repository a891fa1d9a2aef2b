#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QString>

// The school's network share, stood in for by a real mount: a FUSE passthrough of a backing folder
// (tests/support/share_server/) that a test can make vanish, hang and come back. Files, renames and
// fcntl locks behave through the mount as on a local disk; locks are kept by this computer's kernel
// for the mount, so they hold between processes using the mount, not against the backing folder.
// Nothing is cached: every call reaches the server, and fails or waits with it.
//
// The mount is gone when the object ends, whatever state it was left in, and also when the test
// process is killed: a keeper process unmounts it then, and the next stand-in sweeps what a crash of
// both left behind.
class ShareStandIn {
 public:
  // Mounts the backing folder and returns once the mount answers. Throws std::runtime_error when
  // it cannot.
  explicit ShareStandIn(const QString& backingFolder);
  ~ShareStandIn();
  ShareStandIn(const ShareStandIn&) = delete;
  ShareStandIn& operator=(const ShareStandIn&) = delete;

  // Where the share is seen; ends in '/'.
  QString mountPoint() const { return mountPoint_; }

  // The server is killed: every call on the mount, also on files already open, fails with ENOTCONN
  // ("Transport endpoint is not connected"); calls held by hang() end with ECONNABORTED.
  void vanish();
  // The server is stopped: every call on the mount waits until release() or vanish(). A process
  // waiting so can be killed with SIGKILL and ends at once (its files are closed without a call to
  // the share).
  // Do not touch the mount from the thread that will call release() while the share hangs: that
  // call would wait for ever. Closing a file does not wait.
  void hang();
  void release();
  // The share is back at the same place with the backing folder's content: the dead (or hung, or
  // still working) mount is unmounted lazily and a new server mounted. Files opened before stay dead.
  void comeBack();

  bool isHung() const { return hung_; }
  bool isGone() const { return server_ <= 0; }

  // Waits (up to timeoutMs) until the process is blocked in a call on a FUSE mount, as a call on a
  // hung share is; true when it is.
  static bool waitUntilBlockedOnShare(pid_t process, int timeoutMs = 10000);

  // FUSE can be used here (/dev/fuse, the right to mount, the server): a trial mount worked.
  static bool available();
  // Why not, when it cannot.
  static QString unavailableReason();

 private:
  void start();
  void unmount();

  QString backing_;
  QString folder_;      // <temporary parent>/<pid>-<n>/, the stand-in's own
  QString mountPoint_;  // folder_ + "share/"
  pid_t server_ = -1;
  bool hung_ = false;
};

// Opens a test that needs the stand-in: skipped where FUSE cannot be used, but failed in CI, where it
// must be.
#define KAKEDORI_REQUIRE_SHARE_STANDIN()                                                             \
  do {                                                                                               \
    if (!ShareStandIn::available()) {                                                                \
      if (qEnvironmentVariableIsSet("CI")) FAIL() << ShareStandIn::unavailableReason().toStdString(); \
      GTEST_SKIP() << ShareStandIn::unavailableReason().toStdString();                               \
    }                                                                                                \
  } while (false)
