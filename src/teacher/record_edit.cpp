/*
 * Corrects or deletes one record of the results file under its write lock, and acts only while the
 * file still holds the bytes that were listed. LockedResults opens and locks the file and turns
 * failures into a FileError carrying the path and the system error. A deletion first writes a
 * flushed copy of the whole file and a note, then rewrites the file in place and removes both.
 * parseCorrection checks the typed pupil and time before correctRecord may write.
 */
#include "teacher/record_edit.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>

#include "core/app_state.h"
#include "core/deletion_note.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "platform/field_reader.h"
#include "platform/file_error.h"
#include "platform/file_fault.h"
#include "platform/record_file.h"

namespace {

// A number typed into a box: the whole text, blanks around it allowed, rounded to a whole number.
std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  // NFKC turns full-width digits and spaces into ASCII ones, so "１２" reads as 12, and the 1e9
  // bound keeps the rounded value inside int.
  const double value = text.normalized(QString::NormalizationForm_KC).trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || std::fabs(value) > 1e9) return std::nullopt;
  return roundToInt(value);
}

// The message has three lines: what failed, the path, then the file's last error text with its
// number in brackets.
QString failure(const QString& what, const QString& path, const RecordFile& file) {
  return QStringLiteral("%1\n%2\n%3 (%4)").arg(what, path, file.lastErrorText()).arg(file.lastErrorNumber());
}

// The results file, opened and locked for writing for as long as this object lives.
class LockedResults {
 public:
  // A throw here means ~LockedResults never runs, so only an object whose open and lock both
  // succeeded is unlocked and closed by it.
  explicit LockedResults(const AppState& state) : path_(resultsPath(state)) {
    if (file_.open(path_) != RecordFile::Status::Ok || file_.lockForWriting() != RecordFile::Status::Ok)
      fail(QStringLiteral("成績ファイルを開けません。記録は変えていません。"));
  }
  ~LockedResults() {
    file_.unlock();
    file_.close();
  }

  RecordFile& file() { return file_; }
  const QString& path() const { return path_; }
  [[noreturn]] void fail(const QString& what) const { throw FileError(failure(what, path_, file_)); }

  QByteArray readAll() {
    QByteArray bytes;
    const qint64 size = file_.size();
    if (size < 0 || file_.read(0, size, bytes) != RecordFile::Status::Ok)
      fail(QStringLiteral("成績ファイルを読めません。記録は変えていません。"));
    return bytes;
  }

 private:
  QString path_;
  RecordFile file_;
};

qint64 offsetOf(int recordNo) { return qint64(recordNo - 1) * ResultRecord::kSize; }

// True only if the record number is at least 1, the opened bytes are a whole record, and the file
// holds exactly those bytes at that record's offset.
bool stillHolds(const QByteArray& fileBytes, const OpenedRecord& opened) {
  return opened.recordNo >= 1 && opened.bytes.size() == ResultRecord::kSize &&
         fileBytes.size() >= offsetOf(opened.recordNo) + ResultRecord::kSize &&
         fileBytes.mid(offsetOf(opened.recordNo), ResultRecord::kSize) == opened.bytes;
}

// Writes the whole file to the copy and makes it durable.
void writeCopy(const QString& copyPath, const QByteArray& bytes, const DeletionObserver& afterStep) {
  RecordFile copy;
  const bool written = copy.open(copyPath) == RecordFile::Status::Ok &&
                       copy.truncate(0) == RecordFile::Status::Ok &&
                       copy.write(0, bytes) == RecordFile::Status::Ok;
  // CopyWritten is reported before the flush, so a test can stop between writing the copy and
  // making it durable.
  if (written) afterStep(DeletionStep::CopyWritten);
  if (!written || copy.flush() != RecordFile::Status::Ok ||
      RecordFile::flushFolderOf(copyPath) != RecordFile::Status::Ok) {
    const QString message =
        failure(QStringLiteral("成績ファイルの控えを作れません。記録は消去していません。"), copyPath, copy);
    copy.close();
    QFile::remove(copyPath);  // the results file is untouched, so the half-written copy holds nothing of its own
    throw FileError(message);
  }
  afterStep(DeletionStep::CopyFlushed);
}

}  // namespace

// Only the text before the first slash is the pupil, so a choice line "12 /  name" gives 12.
std::optional<Correction> parseCorrection(const QString& pupilText, const QString& timeText) {
  const qsizetype slash = pupilText.indexOf(u'/');
  if (slash < 0) return std::nullopt;
  const std::optional<int> pupil = wholeNumber(pupilText.left(slash));
  const std::optional<int> time = wholeNumber(timeText);
  if (!pupil || *pupil < 1 || *pupil > kMaxPupil) return std::nullopt;
  if (!time || *time < 0 || *time > kNoTime) return std::nullopt;
  return Correction{*pupil, *time};
}

EditResult correctRecord(const AppState& state, const OpenedRecord& opened, const Correction& correction) {
  LockedResults results(state);
  QByteArray record;
  if (opened.recordNo < 1 ||
      results.file().read(offsetOf(opened.recordNo), ResultRecord::kSize, record) != RecordFile::Status::Ok)
    results.fail(QStringLiteral("成績ファイルを読めません。記録は変えていません。"));
  // A short read or any differing byte means the record changed since it was listed, and nothing
  // is written.
  if (record != opened.bytes || record.size() != ResultRecord::kSize) return EditResult::RecordChanged;

  // Both fields are little-endian at fixed offsets: a 16-bit pupil number at byte 16 and a 32-bit
  // run time at byte 20.
  qToLittleEndian<qint16>(int16_t(correction.pupilNo), record.data() + 16);
  qToLittleEndian<qint32>(correction.runTime, record.data() + 20);
  if (results.file().write(offsetOf(opened.recordNo), record) != RecordFile::Status::Ok ||
      results.file().flush() != RecordFile::Status::Ok)
    results.fail(QStringLiteral("成績ファイルに記録できません。"));
  return EditResult::Done;
}

EditResult deleteRecord(const AppState& state, const OpenedRecord& opened, const DeletionObserver& observer) {
  // An empty observer becomes a no-op, so every step can be reported without a check.
  const DeletionObserver afterStep = observer ? observer : [](DeletionStep) {};
  LockedResults results(state);
  afterStep(DeletionStep::Locked);
  const QString copyPath = resultsCopyPath(state);
  // A copy from an earlier deletion is kept, because writeCopy would truncate it, so the deletion
  // stops here.
  if (QFileInfo::exists(copyPath)) return EditResult::CopyLeftOver;
  const QByteArray bytes = results.readAll();
  if (!stillHolds(bytes, opened)) return EditResult::RecordChanged;

  writeCopy(copyPath, bytes, afterStep);
  const QString notePath = deletionNotePath(state);
  int noteError = 0;
  // The note holds the record number, its bytes and the file's size before the change.
  if (!writeDeletionNote(notePath, DeletionNote{opened.recordNo, opened.bytes, bytes.size()}, noteError)) {
    QFile::remove(notePath);
    QFile::remove(copyPath);  // nothing was rewritten yet
    throw FileError(QStringLiteral("記録の消去を始められません。記録は消去していません。\n%1\n%2 (%3)")
                        .arg(notePath, systemErrorText(noteError))
                        .arg(noteError));
  }
  afterStep(DeletionStep::NoteWritten);

  // A trailing partial record is no record: the rebuilt file ends with the last whole one.
  const qint64 wholeBytes = bytes.size() / ResultRecord::kSize * ResultRecord::kSize;
  const qint64 at = offsetOf(opened.recordNo);
  const QByteArray behind = bytes.mid(at + ResultRecord::kSize, wholeBytes - at - ResultRecord::kSize);
  const QString keptCopy = QStringLiteral("成績ファイルを書き直せません。消去する前の記録は「%1」に残っています。")
                               .arg(kResultsCopyFileName);
  // From here on, any failure leaves the copy in place and names it in the message.
  if (results.file().write(at, behind) != RecordFile::Status::Ok) results.fail(keptCopy);
  afterStep(DeletionStep::Rewritten);
  if (results.file().truncate(wholeBytes - ResultRecord::kSize) != RecordFile::Status::Ok)
    results.fail(keptCopy);
  afterStep(DeletionStep::Truncated);
  if (results.file().flush() != RecordFile::Status::Ok) results.fail(keptCopy);
  afterStep(DeletionStep::Flushed);

  // The results file is already complete at this point, so a copy that cannot be removed is
  // reported after the record is gone.
  if (!QFile::remove(copyPath))
    throw FileError(QStringLiteral("記録は消去しましたが、控え「%1」を消せません。\n%2")
                        .arg(kResultsCopyFileName, copyPath));
  RecordFile::flushFolderOf(copyPath);
  afterStep(DeletionStep::CopyRemoved);
  QFile::remove(notePath);
  RecordFile::flushFolderOf(notePath);
  afterStep(DeletionStep::NoteRemoved);
  return EditResult::Done;
}
