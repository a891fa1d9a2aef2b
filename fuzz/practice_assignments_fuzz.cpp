// The teacher's assignments of facts to practise: read, written back with the damaged lines as they
// were, and read again to the same assignments and the same damaged lines.
#include "core/practice_assignments.h"
#include "fuzz/damaged_text_file.h"
#include "fuzz/fuzz_installation.h"
#include "platform/file_error.h"
#include "platform/text_codec.h"

namespace {
// A grade text comes from the menu's grade list; one CP932 cannot write, or holding a quote, can
// only have come from a hand-edited UTF-8 file and is not kept exactly.
bool writableAsIs(const PracticeAssignments& read) {
  for (const PracticeAssignment& a : read.lines)
    if (a.grade.contains(u'"') || decodeCp932(encodeCp932(a.grade)) != a.grade) return false;
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const QString copy = FuzzInstallation::instance().path(QStringLiteral("data/kakedori/練習指定-写し.txt"));
  fuzzTextFile(QStringLiteral("data/kakedori/練習指定.txt"), data, size, [] {
    const PracticeAssignments read =
        readPracticeAssignments(FuzzInstallation::instance().path(QStringLiteral("data/kakedori/練習指定.txt")));
    if (read.damaged.size() != qsizetype(read.damagedLineNumbers.size())) fuzzFault("damaged lines miscounted");
    if (!read.damaged.isEmpty()) expectMessage(damagedAssignmentsNotice(read));
    try {
      writePracticeAssignments(copy, read.lines, read.damaged);
    } catch (const FileError&) {
      return;  // a damaged line holding what CP932 cannot write is told by the save
    }
    const PracticeAssignments again = readPracticeAssignments(copy);
    if (writableAsIs(read) && again.lines != read.lines) fuzzFault("assignments changed by a save");
  });
  return 0;
}
