/*
 * Turns a system error number into one of the FileFault kinds, and from there into the message a
 * teacher reads. faultMessage builds its text from faultOf and faultExplanation, then adds the
 * system's own text and the number. isShareGone treats the Missing and DeviceError kinds together
 * as an unreachable share. accessError stats a path and gives its errno, or 0 when the path can be
 * looked at.
 */
#include "platform/file_fault.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

// Network errors such as ENOTCONN or EHOSTUNREACH count as Missing rather than DeviceError. Any
// number not listed, 0 included, gives Other.
FileFault faultOf(int errorNumber) {
  switch (errorNumber) {
    case EROFS:
      return FileFault::ReadOnly;
    case EACCES:
    case EPERM:
      return FileFault::NoPermission;
    case ENOENT:
    case ENOTDIR:
    case ENODEV:
    case ENXIO:
    case ESTALE:  // the share was taken away under an open file
    case ENOTCONN:
    case ECONNABORTED:  // a call that was waiting when the share went away
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETDOWN:
    case ENETUNREACH:
      return FileFault::Missing;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return FileFault::Full;
    case EIO:
    case ECONNRESET:
    case ETIMEDOUT:
      return FileFault::DeviceError;
    default:
      return FileFault::Other;
  }
}

bool isShareGone(int errorNumber) {
  const FileFault fault = faultOf(errorNumber);
  return fault == FileFault::Missing || fault == FileFault::DeviceError;
}

QString faultExplanation(FileFault fault) {
  switch (fault) {
    case FileFault::ReadOnly:
      return QStringLiteral("共有フォルダが読み取り専用になっていて、書き込めません。先生に知らせて下さい。");
    case FileFault::NoPermission:
      return QStringLiteral(
          "このコンピュータのユーザーには、このファイルに書き込む許可がありません。先生に知らせて下さい。");
    case FileFault::Missing:
      return QStringLiteral(
          "共有フォルダが見つかりません。ネットワークがつながっているか、先生に確かめてもらって下さい。");
    case FileFault::Full:
      return QStringLiteral("共有フォルダがいっぱいです。先生に知らせて下さい。");
    case FileFault::DeviceError:
      return QStringLiteral(
          "ディスクかネットワークの具合が悪く、読み書きに失敗しました。先生に知らせて下さい。");
    case FileFault::Other:
      break;
  }
  return QStringLiteral("ファイルを読み書きできません。先生に知らせて下さい。");
}

int accessError(const QString& path) {
  struct stat info;
  // errno is read only when stat fails, so a leftover value from an earlier call never turns a
  // success into an error.
  return ::stat(path.toLocal8Bit().constData(), &info) == 0 ? 0 : errno;
}

QString systemErrorText(int errorNumber) { return QString::fromLocal8Bit(std::strerror(errorNumber)); }

QString faultMessage(const QString& what, const QString& path, int errorNumber) {
  // The second arg fills %5 with the number itself. For example, ENOSPC gives the Full
  // explanation, then strerror's text and the number in full-width brackets.
  return QStringLiteral("%1\n%2\n%3\n（%4 %5）")
      .arg(what, path, faultExplanation(faultOf(errorNumber)), systemErrorText(errorNumber))
      .arg(errorNumber);
}
