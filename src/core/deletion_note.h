#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

struct AppState;

// A deletion notes what it is about to do beside its copy of the results file before it rewrites
// the file: the record's number, its 44 bytes and the file's size before. With the copy and the
// note, a deletion a stop left half-way can be finished at the next start, whatever the stop left
// in the file and whatever other computers appended since.
inline const QString kDeletionNoteFileName = QStringLiteral("成績累積データ消去中.dat");

// 56 bytes, little-endian: int32 record number (from 1), the record's 44 bytes, int64 file size.
struct DeletionNote {
  static constexpr int kSize = 56;
  int32_t recordNo = 0;
  QByteArray record;
  int64_t sizeBefore = 0;

  QByteArray encode() const;
  // Nothing for bytes that are no note: the wrong length, a number below 1, a size that cannot
  // hold the record.
  static std::optional<DeletionNote> decode(const QByteArray& bytes);
};

QString deletionNotePath(const AppState& state);

// Writes the note under its own whole-file lock and makes it durable; false with errorNumber set.
bool writeDeletionNote(const QString& path, const DeletionNote& note, int& errorNumber);

// At start-up, under the results file's write lock: finishes a deletion that a stop left after its
// note, undoes one that stopped before it (the file was not yet touched), and removes what it left.
// Returns the one sentence that tells the teacher what was done; empty when nothing was left or
// when the leftovers are not this program's to judge (the copy stays, see leftoverCopyNotice).
QString finishInterruptedDeletion(const AppState& state);
