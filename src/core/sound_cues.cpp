/*
 * Plays the program's sound cues through the player and lists every WAV they may use. A group cue
 * picks one file name at random from the group's table in the shared state and adds the sound
 * folder and ".wav"; a fixed cue plays a named file that already carries its extension. Only the
 * correct and wrong answer cues pass the player's result to checkPlayback, whose failure count
 * lives in the state rather than in this object.
 */
#include "core/sound_cues.h"

#include <algorithm>
#include <cmath>

#include "core/app_state.h"
#include "platform/file_error.h"
#include "platform/message_boxes.h"
#include "platform/random_source.h"
#include "platform/sound_player.h"

namespace {
constexpr int kCorrectGroup = 2;
constexpr int kWrongGroup = 4;
constexpr int kPersonalBestGroup = 8;
constexpr int kFailGroup = 10;
}  // namespace

QString SoundCues::pickFromGroup(int group) {
  const SoundGroup& g = state_.soundTable[group];
  // Slots count from 1. A draw of 0.5 in a group of 3 gives floor(2.5) = 2. The clamp keeps the
  // slot within 1..20 for counts above 20, and a count of 0 gives slot 1.
  const int slot = std::clamp(int(std::floor(random_.next() * g.count + 1)), 1, 20);
  return g.files[slot];
}

int SoundCues::playGroup(int group) {
  return player_.play(state_.soundFolder + pickFromGroup(group) + QStringLiteral(".wav"));
}

int SoundCues::playFixed(const QString& fileName) {
  return player_.play(state_.soundFolder + fileName);
}

void SoundCues::checkPlayback(int code) {
  if (code == 0) {
    state_.soundErrorCount = 0;
  } else if (state_.soundErrorCount < 3) {
    ++state_.soundErrorCount;
  } else {
    boxes_.inform(QStringLiteral("音声がでません。先生を呼びなさい。\r\n") + player_.errorText(code),
                  QStringLiteral("音声エラー"));
    throw ProgramEnd(1);
  }
}

QStringList SoundCues::allCueFiles(const AppState& state) {
  QStringList files;
  for (int group : {kCorrectGroup, kWrongGroup, kPersonalBestGroup, kFailGroup}) {
    const SoundGroup& g = state.soundTable[std::size_t(group)];
    // Uses the same 1..20 bound as the pick, and at least slot 1. Empty names are skipped because
    // they play no file.
    for (int slot = 1; slot <= std::clamp(g.count, 1, 20); ++slot)
      if (!g.files[std::size_t(slot)].isEmpty()) files.append(state.soundFolder + g.files[std::size_t(slot)] + QStringLiteral(".wav"));
  }
  for (const char16_t* fixed : {u"警告1.wav", u"最高1.wav", u"合格.wav"})
    files.append(state.soundFolder + QString::fromUtf16(fixed));
  // A name may stand in more than one slot or group, and each file is listed once.
  files.removeDuplicates();
  return files;
}

void SoundCues::playCorrectCue() { checkPlayback(playGroup(kCorrectGroup)); }
void SoundCues::playWrongCue() { checkPlayback(playGroup(kWrongGroup)); }
void SoundCues::playWarningCue() { playFixed(QStringLiteral("警告1.wav")); }
void SoundCues::playLevelBestCue() { playFixed(QStringLiteral("最高1.wav")); }
void SoundCues::playPassCue() { playFixed(QStringLiteral("合格.wav")); }
// The results of these five cues are not checked, so their failures neither count nor end the
// program.
void SoundCues::playPersonalBestCue() { playGroup(kPersonalBestGroup); }
void SoundCues::playFailCue() { playGroup(kFailGroup); }
