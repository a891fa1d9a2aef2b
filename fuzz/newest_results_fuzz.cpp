// The newest records of the results file, as the charts and the records views read them: whatever the
// file holds, the reader returns its last whole records in file order, at most as many as asked for,
// and changes nothing.
#include <algorithm>

#include "core/result_record.h"
#include "core/results_file.h"
#include "fuzz/damaged_text_file.h"
#include "fuzz/fuzz_installation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto state = FuzzInstallation::instance().loadedState();
  const QByteArray input = bytesOf(data, size);
  fuzzTextFile(QStringLiteral("data/kakedori/") + kResultsFileName, data, size, [&input] {
    const qsizetype whole = input.size() / ResultRecord::kSize;
    for (const int newest : {0, 1, 7, 20000}) {
      NoPause pause;
      const std::vector<ResultRecord> records = readNewestResults(*state, pause, newest);
      const qsizetype expected = std::min<qsizetype>(newest, whole);
      if (qsizetype(records.size()) != expected) fuzzFault("not the newest whole records");
      for (qsizetype i = 0; i < expected; ++i) {
        const qsizetype at = (whole - expected + i) * ResultRecord::kSize;
        // Compared as bytes: a damaged record may hold a date that is not a number.
        if (records[std::size_t(i)].encode() != ResultRecord::decode(input.constData() + at).encode())
          fuzzFault("a record other than the file's own at its place");
      }
    }
  });
  return 0;
}
