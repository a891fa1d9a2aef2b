#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

// Plays a WAV file to its end before returning.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // 0 when the sound played, otherwise an error code that errorText() explains.
  virtual int play(const QString& wavPath) = 0;
  virtual QString errorText(int code) const = 0;
  // Reads the sound ahead of its first cue, from any thread; a sound that cannot be read now is
  // simply read at its cue.
  virtual void preload(const QString& wavPath) { (void)wavPath; }
};

// SDL2 audio. One device is opened on the first sound and kept open for the program's life:
// opening and closing a device costs about half a second, which would land in a pupil's run time.
// Each WAV is decoded once and kept, since the sound folder usually lies on a network share; its
// name is found whatever its case on that first reading (resolveFileName), so no later cue lists the
// folder. A sound is queued on the device and waited for its own length. SDL_AUDIODRIVER=dummy runs
// this same path on a machine without sound.
class SdlSoundPlayer final : public SoundPlayer {
 public:
  SdlSoundPlayer() = default;
  ~SdlSoundPlayer() override;
  SdlSoundPlayer(const SdlSoundPlayer&) = delete;
  SdlSoundPlayer& operator=(const SdlSoundPlayer&) = delete;

  int play(const QString& wavPath) override;
  QString errorText(int code) const override;
  void preload(const QString& wavPath) override;

  enum Code { Ok = 0, NoAudio = 1, CannotLoad = 2, CannotOpenDevice = 3, CannotQueue = 4, FileMissing = 5 };

  // How many times an audio device was opened; a second opening only follows a WAV whose format
  // cannot be converted to the open device's.
  int devicesOpened() const { return devicesOpened_; }

  // Sample format as SDL describes it; kept apart from SDL's own struct so this header needs no SDL.
  struct Format {
    int frequency = 0;
    std::uint16_t sampleFormat = 0;
    std::uint8_t channels = 0;
    bool operator==(const Format&) const = default;
  };

 private:
  struct Sound {
    Format format;
    QByteArray samples;  // as the file holds them
    // The same sound in the open device's format, made on first use with that device.
    QByteArray deviceSamples;
    int deviceGeneration = -1;
  };

  int fail(int code);
  // The decoded sound of the file, read on its first use.
  Sound* decoded(const QString& wavPath);
  // The sound from the cache, or read into it; `file` is the file name found on a read.
  Sound* cached(const QString& wavPath, QString& file);
  // Reads and decodes the file; nothing when it cannot.
  static std::optional<Sound> load(const QString& wavPath, QString& file);
  // The sound's samples in the device's format, opening or reopening the device when needed.
  const QByteArray* samplesForDevice(Sound& sound);
  bool openDevice(const Format& format);
  void closeDevice();
  void waitUntilPlayed(std::uint64_t queuedAtMs, std::uint64_t lastsMs);

  bool initialised_ = false;
  std::uint32_t device_ = 0;
  Format deviceFormat_;
  int deviceGeneration_ = 0;
  int devicesOpened_ = 0;
  // Kept in a map whose entries stay where they are, as a sound read ahead on another thread may be
  // added while a cue plays one.
  std::map<QString, Sound> sounds_;
  std::mutex soundsLock_;
  QString lastError_;
  QString lastFile_;
};

// What went wrong with a sound, as a teacher can act on it: in Japanese where the sound layer's
// failure is one we know, followed on the next line by the system's own text.
QString soundFailureText(int code, const QString& systemText, const QString& file);
