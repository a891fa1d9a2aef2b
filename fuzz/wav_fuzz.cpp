// A sound file of the sound folder, played as the cues play it (SDL_AUDIODRIVER=dummy stands in for a
// sound card, and takes the samples as fast as a sound card would). A damaged file may fail to play,
// with a text for the message, but must not crash. A sound that never ends is caught by libFuzzer's own
// -timeout, which depends on no machine's load.
#include <SDL.h>

#include "fuzz/fuzz_installation.h"
#include "platform/sound_player.h"

namespace {
// How long the file's samples last, as SDL decodes them; -1 when SDL cannot decode the file.
qint64 soundMilliseconds(const std::uint8_t* data, std::size_t size) {
  SDL_AudioSpec spec;
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(data, int(size)), 1, &spec, &buffer, &length)) return -1;
  SDL_FreeWAV(buffer);
  const qint64 bytesPerSecond = qint64(spec.freq) * spec.channels * (SDL_AUDIO_BITSIZE(spec.format) / 8);
  return bytesPerSecond > 0 ? qint64(length) * 1000 / bytesPerSecond : 0;
}

// Every sound is played for its own length. The input's size (-max_len in scripts/fuzz) bounds that
// length for any usual sample rate; only a header declaring a rate of a few dozen samples a second
// makes a few kilobytes last minutes, which would be played right and only look like a hang to
// libFuzzer's -timeout (10 s in scripts/fuzz). Such a sound is decoded above and not played.
constexpr qint64 kLongestPlayedMs = 5000;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool audio = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (!audio) fuzzFault("no audio driver (SDL_AUDIODRIVER=dummy)");
  if (soundMilliseconds(data, size) > kLongestPlayedMs) return 0;

  FuzzInstallation& installation = FuzzInstallation::instance();
  const QString relative = QStringLiteral("data/音フォルダ/fuzz.wav");
  installation.write(relative, bytesOf(data, size));
  SdlSoundPlayer player;  // a new one each time: a player keeps what it decoded, by path
  const int code = player.play(installation.path(relative));
  if (code != 0) expectMessage(player.errorText(code));
  return 0;
}
