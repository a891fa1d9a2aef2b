// The sound table in the sound folder. Each input starts from the state as the good files leave it:
// the loader keeps the groups a short table does not name, so a state carried over from the input
// before would make a finding depend on it.
#include "core/sound_table.h"
#include "fuzz/damaged_text_file.h"
#include "fuzz/fuzz_installation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto pristine = FuzzInstallation::instance().loadedState();
  const auto state = std::make_unique<AppState>(*pristine);
  fuzzTextFile(QStringLiteral("data/音フォルダ/新音ファイル.txt"), data, size, [&state] {
    loadSoundTable(*state);
    for (int g = 1; g <= 10; ++g)
      if (state->soundTable[g].count < 0 || state->soundTable[g].count > 20) fuzzFault("sound group count");
  });
  return 0;
}
