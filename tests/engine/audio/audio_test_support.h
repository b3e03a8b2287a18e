#pragma once
// Helpers for the sound tests: WAV files made on the spot, an environment variable set for one
// scope, and a clock the test moves by hand (temp folders and raw files: temp_folder.h).

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "tests/engine/prefs/temp_folder.h"

namespace dq::test {

/// Writes a mono 16-bit WAV of a sine (`amplitude` 0..1 of full scale).
inline void writeToneWav(const std::filesystem::path& file, float seconds, float hz = 440.0f,
                         float amplitude = 0.8f, int rate = 22050) {
  const uint32_t frames = uint32_t(std::lround(seconds * float(rate)));
  const uint32_t dataBytes = frames * 2;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(char((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    out.put(char(v & 0xff));
    out.put(char(v >> 8));
  };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVE", 4);
  out.write("fmt ", 4);
  u32(16);
  u16(1);
  u16(1);
  u32(uint32_t(rate));
  u32(uint32_t(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    const double s = amplitude * std::sin(2.0 * 3.14159265358979 * hz * i / rate);
    u16(uint16_t(int16_t(std::lround(s * 32767.0))));
  }
}

/// Sets (or, with nullopt, removes) an environment variable until the end of the scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    if (value)
      setenv(name_.c_str(), value->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_.c_str(), old_->c_str(), 1);
    else
      unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

/// Drives dq::Audio's clocks by hand while it lives; puts the audio state back afterwards.
class FakeAudioClock {
 public:
  FakeAudioClock() {
    Audio::setTimeSource([this] { return now; });
  }
  ~FakeAudioClock() { Audio::reset(); }
  FakeAudioClock(const FakeAudioClock&) = delete;
  FakeAudioClock& operator=(const FakeAudioClock&) = delete;
  double now = 0.0;  ///< seconds
};

}  // namespace dq::test
