#pragma once

#include <QString>
#include <functional>

// A folder made read-only or small for one test by a real mount, so the file layer meets the very
// error a school's share gives (EROFS, ENOSPC). Mount only inside inOwnMountNamespace(), which gives
// the right to mount to any user. mounted() says whether the mount worked. Unmounted when the object
// ends.
class ScratchMount {
 public:
  // The folder, seen read-only in its own place.
  static ScratchMount readOnly(const QString& folder);
  // An empty file system of the given size over the folder, hiding what it held.
  static ScratchMount small(const QString& folder, int kilobytes);

  ScratchMount(ScratchMount&& other) noexcept : folder_(other.folder_) { other.folder_.clear(); }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;
  ~ScratchMount();

  bool mounted() const { return !folder_.isEmpty(); }
  // Fills the file system to its last byte.
  void fill() const;

 private:
  explicit ScratchMount(QString folder) : folder_(std::move(folder)) {}
  QString folder_;  // empty when nothing is mounted
};

// Runs a test's body in a mount namespace of its own: root gets one directly, any other user inside a
// user namespace of its own, where it may mount too. So a mounting test runs for every user rather than
// skipping, and no mount outlives it even when the test crashes. The test runs again, alone, in a new
// process of the test program that enters the namespaces first; it fails when that process reports a
// failure or cannot enter them.
void inOwnMountNamespace(const std::function<void()>& body);
// Called first in the test program's main: enters the namespaces when the program was started by
// inOwnMountNamespace. False when that failed.
bool enterOwnMountNamespaceWhenAsked();
