#include "platform/turn_lock.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

TurnLock::TurnLock(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  const QByteArray native = path.toLocal8Bit();
  fd_ = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // flock, not fcntl: it belongs to this open file, so the lane's turn is not dropped when another
  // thread of the process closes the same file.
  taken_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

TurnLock::~TurnLock() {
  if (fd_ >= 0) ::close(fd_);
}
