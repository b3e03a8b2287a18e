#pragma once
// A sound clip loaded from a WAV file; shared by every source that plays it.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"

struct Mix_Chunk;

namespace dq {

/// Samples of one sound (kind "sound"). A file that is missing or broken gives a silent clip of
/// length 0 and one warning naming the file; playing it does nothing. The samples are kept in
/// the open device's format and reloaded from the file when another device opens.
class AudioClip final : public Asset {
 public:
  /// Loads `file`; `name` defaults to the file's stem ("gunshot" for ".../gunshot.wav").
  static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::string name = {});
  /// A silent clip of `seconds` (a placeholder, or a timed pause in a sequence).
  static std::shared_ptr<AudioClip> silent(std::string name, float seconds = 0.0f);

  AudioClip(std::string name, std::filesystem::path file, float lengthSeconds);
  ~AudioClip() override;

  const char* kind() const override { return "sound"; }
  /// Length in seconds (0 for a placeholder from a bad file).
  float length() const { return length_; }
  /// True when there is no file behind the clip (placeholder or `silent`).
  bool isSilent() const { return file_.empty(); }
  /// The file it came from; empty when silent.
  const std::filesystem::path& file() const { return file_; }
  /// Samples in the open device's format, or nullptr (silent clip, no device, unreadable file).
  /// Owned by the clip.
  Mix_Chunk* chunk() const;

 private:
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  std::filesystem::path file_;
  float length_ = 0.0f;
  mutable std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk_;
  mutable uint64_t chunkGeneration_ = 0;
  mutable bool failed_ = false;  // the mixer refused the file once; do not try (or warn) again
};

/// The file that the sound or music asset `name` names: `folder`/`name` with `extension` added
/// when it has none, in `contentDir`; a name with a folder is taken from `contentDir` as it is.
std::filesystem::path audioAssetFile(const std::filesystem::path& contentDir, std::string_view name,
                                     std::string_view folder, std::string_view extension);

/// The clip `name` from `contentDir`/sounds: "gunshot" and "gunshot.wav" both name
/// sounds/gunshot.wav; a name with a folder ("sounds/x.wav") is taken from `contentDir` as it is.
/// A missing or broken file gives a silent clip and one warning.
std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& contentDir, std::string_view name);

}  // namespace dq
