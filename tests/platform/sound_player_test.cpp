/*
 * Exercises SdlSoundPlayer on SDL's dummy audio driver. Tones written by writeToneWav, and by the
 * sox tool, are played. The tests check that one output device serves every sample rate and that a
 * sound stays playable after its file is deleted. They also check that each failure gives its own
 * code and a two-line text: a Japanese reason, then SDL's own words. soundFailureText is tested on
 * its own, mapping a code and SDL's message to that text. Each fixture test gets a fresh temporary
 * folder and player.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "demo/wav_tone.h"
#include "platform/sound_player.h"
#include "support/qstring_printer.h"

// The real SDL player on the dummy driver (the test environment sets SDL_AUDIODRIVER=dummy).
namespace {
struct SdlPlayer : ::testing::Test {
  // Writes a one-tone WAV at the given frequency and rate into the test folder; a failed write is
  // recorded as a test failure, but the path is still returned.
  QString tone(const QString& name, double frequency, int sampleRate) {
    const QString path = dir.filePath(name);
    EXPECT_TRUE(writeToneWav(path, {{frequency, 20}}, sampleRate));
    return path;
  }
  QTemporaryDir dir;
  SdlSoundPlayer player;
};
}  // namespace

// Three files at two rates, plus a replay of the first, all succeed with a single device opened.
TEST_F(SdlPlayer, KeepsOneDeviceForSoundsOfEveryRate) {
  const QString first = tone(u"a.wav"_qs, 880, 22050);
  const QString second = tone(u"b.wav"_qs, 660, 22050);
  const QString otherRate = tone(u"c.wav"_qs, 440, 44100);
  for (const QString& path : {first, second, otherRate, first})
    EXPECT_EQ(player.play(path), SdlSoundPlayer::Ok) << path.toStdString();
  // The 44.1 kHz tone is converted to the open device's rate rather than reopening it.
  EXPECT_EQ(player.devicesOpened(), 1);
}

// The second play succeeds after the file is removed, so the player holds the loaded sound instead
// of reading the path again.
TEST_F(SdlPlayer, ASoundIsReadOnceAndKeptWhileTheProgramRuns) {
  const QString path = tone(u"a.wav"_qs, 880, 22050);
  ASSERT_EQ(player.play(path), SdlSoundPlayer::Ok);
  ASSERT_TRUE(QFile::remove(path));
  EXPECT_EQ(player.play(path), SdlSoundPlayer::Ok);
}

TEST_F(SdlPlayer, AMissingFileAndAFileThatIsNoSoundAreToldApart) {
  // The file exists but cannot be decoded, so it must give CannotLoad rather than FileMissing.
  QFile garbage(dir.filePath(u"broken.wav"_qs));
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("RIFF this is not a wave file");
  garbage.close();
  const struct {
    QString path;
    SdlSoundPlayer::Code code;
    QString reason;
  } cases[] = {
      {dir.filePath(u"missing.wav"_qs), SdlSoundPlayer::FileMissing, u"音声ファイルがありません: "_qs},
      {garbage.fileName(), SdlSoundPlayer::CannotLoad,
       u"音声ファイルが読めません（こわれているか、WAVファイルではありません）: "_qs},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(player.play(c.path), c.code) << c.path.toStdString();
    // errorText takes only the code, yet its first line ends with the path just played, so the
    // player keeps the last failure's details; the two lines are joined by CRLF.
    const QStringList lines = player.errorText(c.code).split(u"\r\n"_qs);
    ASSERT_EQ(lines.size(), 2) << player.errorText(c.code).toStdString();
    EXPECT_EQ(lines[0], c.reason + c.path);
    EXPECT_FALSE(lines[1].isEmpty());  // SDL's own text
  }
  // A failure opens no device and leaves the player working.
  EXPECT_EQ(player.devicesOpened(), 0);
  // A valid file still plays after both failures.
  EXPECT_EQ(player.play(tone(u"a.wav"_qs, 880, 22050)), SdlSoundPlayer::Ok);
}

// A computer whose sound system cannot be reached: the driver named is not there.
TEST(SdlPlayerWithoutSound, SaysInJapaneseThatThereIsNoOutputAndGivesTheSystemsText) {
  QTemporaryDir dir;
  const QString path = dir.filePath(u"a.wav"_qs);
  ASSERT_TRUE(writeToneWav(path, {{880, 20}}, 22050));
  // The variable is saved, pointed at a driver that does not exist, and restored only after the
  // inner block has destroyed the player, so later tests get the dummy driver back.
  const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
  qputenv("SDL_AUDIODRIVER", "kakedori-no-such-driver");
  int code = 0;
  QString text;
  {
    SdlSoundPlayer player;
    code = player.play(path);
    text = player.errorText(code);
  }
  qputenv("SDL_AUDIODRIVER", driver);
  EXPECT_EQ(code, SdlSoundPlayer::NoAudio);
  EXPECT_TRUE(text.startsWith(u"音声の出力装置が見つかりません。"_qs)) << text.toStdString();
  // The second line is SDL's message, which names the requested driver.
  EXPECT_TRUE(text.endsWith(u"\r\nAudio target 'kakedori-no-such-driver' not available"_qs)) << text.toStdString();
}

// What SDL says on the failures a school meets, as its drivers word them.
TEST(SoundFailureText, KnownFailuresAreToldInJapaneseWithTheSystemsTextAfter) {
  const QString noDevice = u"音声の出力装置が見つかりません。"_qs;
  const QString busy = u"音声の出力装置がほかのプログラムに使われています。"_qs;
  const struct {
    int code;
    const char* systemText;
    QString begins;
  } cases[] = {
      {SdlSoundPlayer::CannotOpenDevice, "ALSA: Couldn't open audio device: No such file or directory", noDevice},
      {SdlSoundPlayer::CannotOpenDevice, "ALSA: Couldn't open audio device: Device or resource busy", busy},
      {SdlSoundPlayer::CannotOpenDevice, "Couldn't open /dev/dsp: Device or resource busy", busy},
      {SdlSoundPlayer::NoAudio, "Could not setup connection to PulseAudio", noDevice},
      {SdlSoundPlayer::NoAudio, "dsp: No such audio device", noDevice},
      {SdlSoundPlayer::NoAudio, "Failed loading libpipewire-0.3.so.0", noDevice},
      {SdlSoundPlayer::CannotOpenDevice, "ALSA: Couldn't open audio device: Permission denied",
       u"音声の出力装置を開けません。"_qs},
      {SdlSoundPlayer::CannotQueue, "Audio device has been closed", u"音声を再生できません。"_qs},
      {SdlSoundPlayer::FileMissing, "Couldn't open /data/音フォルダ/ok1.wav",
       u"音声ファイルがありません: /data/音フォルダ/ok1.wav"_qs},
  };
  // The same CannotOpenDevice code begins three different ways depending on SDL's text: a missing
  // device, a busy one or a denied permission. Every result ends with CRLF and SDL's text
  // unchanged.
  for (const auto& c : cases) {
    const QString system = QString::fromUtf8(c.systemText);
    const QString text = soundFailureText(c.code, system, u"/data/音フォルダ/ok1.wav"_qs);
    EXPECT_TRUE(text.startsWith(c.begins)) << c.systemText << " -> " << text.toStdString();
    EXPECT_TRUE(text.endsWith(u"\r\n"_qs + system)) << text.toStdString();
  }
  // Ok yields an empty string, given an empty system text and path.
  EXPECT_EQ(soundFailureText(SdlSoundPlayer::Ok, {}, {}), QString());
}

// What a Windows computer may hold in a sound folder, each WAV made by sox and played to its end.
TEST_F(SdlPlayer, PlaysEveryWavFormatAWindowsComputerWrites) {
  const struct {
    const char* encoding;  // as sox names it
    int bits;              // 0: the encoding's own
    int channels;
    int rate;
  } cases[] = {
      {"unsigned-integer", 8, 1, 8000},   {"unsigned-integer", 8, 2, 11025},
      {"signed-integer", 16, 1, 22050},   {"signed-integer", 16, 2, 44100},
      {"signed-integer", 16, 2, 48000},   {"signed-integer", 24, 1, 44100},
      {"signed-integer", 24, 2, 48000},   {"signed-integer", 32, 2, 44100},
      {"floating-point", 32, 1, 48000},   {"floating-point", 32, 2, 44100},
      {"ima-adpcm", 0, 1, 22050},         {"ima-adpcm", 0, 2, 44100},
      {"ms-adpcm", 0, 1, 11025},          {"ms-adpcm", 0, 2, 44100},
      {"u-law", 0, 1, 8000},              {"u-law", 0, 2, 22050},
      {"a-law", 0, 1, 8000},              {"a-law", 0, 2, 16000},
  };
  for (const auto& c : cases) {
    const QString what = u"%1 %2-bit %3ch %4Hz"_qs.arg(QLatin1StringView(c.encoding))
                             .arg(c.bits)
                             .arg(c.channels)
                             .arg(c.rate);
    const QString path = dir.filePath(what + u".wav"_qs);
    // -n makes sox synthesize rather than read input; -b is added only for a non-zero bits,
    // leaving the block-coded and companded encodings their own sample size.
    QStringList arguments = {u"-n"_qs, u"-r"_qs, QString::number(c.rate), u"-c"_qs, QString::number(c.channels),
                             u"-e"_qs, QLatin1StringView(c.encoding)};
    if (c.bits) arguments << u"-b"_qs << QString::number(c.bits);
    // A tenth of a second of a tone: enough for the block-coded formats to hold a few blocks.
    arguments << path << u"synth"_qs << u"0.1"_qs << u"sine"_qs << u"660"_qs;
    QProcess sox;
    sox.start(u"sox"_qs, arguments);
    // Waits up to 20 s; a missing sox fails here with a message naming the install script.
    ASSERT_TRUE(sox.waitForFinished(20000)) << "sox, which scripts/install-deps --dev installs: " << what.toStdString();
    ASSERT_EQ(sox.exitCode(), 0) << what.toStdString() << ": " << sox.readAllStandardError().toStdString();
    // On failure the load-error text is printed to help diagnosis.
    EXPECT_EQ(player.play(path), SdlSoundPlayer::Ok)
        << what.toStdString() << ": " << player.errorText(SdlSoundPlayer::CannotLoad).toStdString();
  }
}
