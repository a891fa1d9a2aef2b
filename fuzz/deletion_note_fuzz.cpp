// The note a deletion leaves beside its copy: whatever it holds, the next start neither crashes nor
// loses a record. It finishes the deletion the note names, keeping what other computers appended,
// or it leaves the results file, the copy and the note exactly as they were.
#include <QFile>

#include "core/deletion_note.h"
#include "core/result_record.h"
#include "core/results_file.h"
#include "fuzz/fuzz_installation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInstallation& installation = FuzzInstallation::instance();
  static const auto state = installation.loadedState();
  const QString resultsRelative = QStringLiteral("data/kakedori/") + kResultsFileName;
  const QString copyRelative = QStringLiteral("data/kakedori/") + kResultsCopyFileName;
  const QString noteRelative = QStringLiteral("data/kakedori/") + kDeletionNoteFileName;
  const QByteArray before = installation.read(resultsRelative);

  // The first 56 bytes are the note; the rest, whole records of it, what was appended since.
  const QByteArray input = bytesOf(data, size);
  const QByteArray note = input.left(DeletionNote::kSize);
  const QByteArray appended = input.mid(DeletionNote::kSize);
  const QByteArray appendedWhole = appended.left(appended.size() / ResultRecord::kSize * ResultRecord::kSize);
  const QByteArray results = before + appended;
  installation.write(resultsRelative, results);
  installation.write(copyRelative, before);
  installation.write(noteRelative, note);

  const QString told = finishInterruptedDeletion(*state);
  const QByteArray after = installation.read(resultsRelative);
  const bool copyLeft = QFile::exists(installation.path(copyRelative));
  const bool noteLeft = QFile::exists(installation.path(noteRelative));
  if (told.isEmpty()) {
    if (after != results || !copyLeft || !noteLeft) fuzzFault("files changed without a word");
  } else {
    const std::optional<DeletionNote> decoded = DeletionNote::decode(note);
    if (!decoded) fuzzFault("a deletion finished from a note that is none");
    QByteArray expected = before.left(before.size() / ResultRecord::kSize * ResultRecord::kSize);
    expected.remove(qsizetype(decoded->recordNo - 1) * ResultRecord::kSize, ResultRecord::kSize);
    if (after != expected + appendedWhole && after != expected + appendedWhole.mid(ResultRecord::kSize))
      fuzzFault("a record was lost or doubled");
    if (copyLeft || noteLeft) fuzzFault("the copy or the note was left after the deletion was finished");
  }

  installation.write(resultsRelative, before);
  QFile::remove(installation.path(copyRelative));
  QFile::remove(installation.path(noteRelative));
  return 0;
}
