#pragma once

#include <QString>

// A turn that one process of this computer's account holds at a time: a lock (flock) on an empty
// file kept for it. Taken without waiting; a process that finds it taken leaves the work to the one
// holding it. Released when the object ends, or when its process ends however it ends.
class TurnLock {
 public:
  explicit TurnLock(const QString& path);
  ~TurnLock();
  TurnLock(const TurnLock&) = delete;
  TurnLock& operator=(const TurnLock&) = delete;

  bool taken() const { return taken_; }

 private:
  int fd_ = -1;
  bool taken_ = false;
};
