/*
 * Turns a content name into a path and a path into a music track, reading none of the sound
 * itself; a missing file still yields a track, so callers need no null check.
 */
#include "engine/audio/music_track.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/content_reader.h"
#include "engine/core/log.h"

namespace dq {

MusicTrack::MusicTrack(std::string name, std::filesystem::path file)
    : Asset(std::move(name)), file_(std::move(file)) {}

std::shared_ptr<MusicTrack> MusicTrack::load(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.stem().string();
  if (!contentFileExists(file.string())) {
    Log::warning("Audio: could not find music '" + file.string() + "'; playing silence");
    // The empty path is what makes isSilent() true.
    return std::make_shared<MusicTrack>(std::move(name), std::filesystem::path());
  }
  return std::make_shared<MusicTrack>(std::move(name), file);
}

std::shared_ptr<MusicTrack> loadMusic(const std::filesystem::path& contentDir,
                                      std::string_view name) {
  // stem() drops a folder too: "boss/theme.ogg" is named "theme".
  return MusicTrack::load(audioAssetFile(contentDir, name, "music", ".ogg"),
                          std::filesystem::path(name).stem().string());
}

}  // namespace dq
