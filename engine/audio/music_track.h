#pragma once
// A piece of music (kind "music"), streamed from its file by the mixer's music channel.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/asset.h"

namespace dq {

/// The asset names the file only: the mixer opens and streams it when the piece starts, so a
/// scene that names a piece costs nothing until it plays. A missing file gives a silent track and
/// one warning naming the file; playing a silent track plays silence.
class MusicTrack final : public Asset {
 public:
  /// `name` defaults to the file's stem ("menu_theme" for ".../menu_theme.ogg").
  static std::shared_ptr<MusicTrack> load(const std::filesystem::path& file, std::string name = {});

  MusicTrack(std::string name, std::filesystem::path file);

  const char* kind() const override { return "music"; }
  /// True when there is no file behind the track.
  bool isSilent() const { return file_.empty(); }
  const std::filesystem::path& file() const { return file_; }
  /// True when both name the same file (or both are silent): the same piece keeps playing.
  bool samePiece(const MusicTrack& other) const { return file_ == other.file_; }

  /// Set once the mixer refused the file, so it is neither tried nor reported again.
  bool refused() const { return refused_; }
  void markRefused() const { refused_ = true; }

 private:
  std::filesystem::path file_;
  mutable bool refused_ = false;
};

/// The piece `name` from `contentDir`/music: "menu_theme" and "menu_theme.ogg" both name
/// music/menu_theme.ogg; a name with a folder is taken from `contentDir` as it is.
std::shared_ptr<MusicTrack> loadMusic(const std::filesystem::path& contentDir, std::string_view name);

}  // namespace dq
