/*
 * Loads WAV clips in two stages: load measures the length without a device, and chunk decodes the
 * samples for the open device when asked, keeping them until the device generation changes. A file
 * that fails in load becomes a silent clip with an empty path, while one that fails in chunk sets
 * failed_ and yields nullptr from then on.
 */
#include "engine/audio/audio_clip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_system.h"
#include "engine/content/content_reader.h"
#include "engine/core/log.h"

namespace dq {
namespace {

void warnBadFile(const std::filesystem::path& file, const std::string& reason) {
  Log::warning("Audio: could not load sound '" + file.string() + "' (" + reason +
               "); using silence");
}

// The file's bytes as SDL_RWops over memory (closed by whoever takes it), or nullptr.
SDL_RWops* openWav(const std::filesystem::path& file, std::string& data) {
  if (!readContentFile(file.string(), data)) {
    SDL_SetError("cannot read the file");
    return nullptr;
  }
  // The stream reads straight from data without copying it, so the caller's string must outlive
  // the SDL_RWops.
  return SDL_RWFromConstMem(data.data(), int(data.size()));
}

// Seconds of audio in a WAV file, read without a device; false with a reason if it is unusable.
bool readWavLength(const std::filesystem::path& file, float& seconds, std::string& error) {
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  std::string data;
  SDL_RWops* rw = openWav(file, data);
  // The argument 1 makes SDL close the stream on failure too, so no path here has to.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &bytes)) {
    error = SDL_GetError();
    return false;
  }
  SDL_FreeWAV(buffer);
  const int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format)) / 8 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) {
    error = "no samples";
    return false;
  }
  // 16-bit stereo has 4-byte frames, so 176400 bytes at 44100 Hz are 44100 frames, or 1 second. A
  // trailing partial frame is dropped.
  seconds = float(double(bytes / Uint32(frameBytes)) / spec.freq);
  return true;
}

}  // namespace

void AudioClip::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

AudioClip::AudioClip(std::string name, std::filesystem::path file, float lengthSeconds)
    : Asset(std::move(name)), file_(std::move(file)), length_(lengthSeconds) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, std::string name) {
  if (name.empty()) name = file.stem().string();
  float seconds = 0.0f;
  std::string error;
  if (!readWavLength(file, seconds, error)) {
    warnBadFile(file, error);
    return silent(std::move(name));
  }
  auto clip = std::make_shared<AudioClip>(std::move(name), file, seconds);
  // Decode now when a device is open, so the first play does not read the disk.
  if (AudioSystem::instance() && AudioSystem::instance()->isOpen() && !clip->chunk())
    return silent(clip->name());
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::silent(std::string name, float seconds) {
  return std::make_shared<AudioClip>(std::move(name), std::filesystem::path(), seconds);
}

Mix_Chunk* AudioClip::chunk() const {
  AudioSystem* system = AudioSystem::instance();
  if (file_.empty() || failed_ || !system || !system->isOpen()) return nullptr;
  if (chunk_ && chunkGeneration_ == AudioSystem::deviceGeneration()) return chunk_.get();
  std::string data;
  SDL_RWops* rw = openWav(file_, data);
  // The new samples are decoded before reset frees the old chunk. A pointer returned earlier must
  // not be kept across a device change.
  chunk_.reset(rw ? Mix_LoadWAV_RW(rw, 1) : nullptr);  // decodes into samples of its own
  chunkGeneration_ = AudioSystem::deviceGeneration();
  if (!chunk_) {
    failed_ = true;
    // Mix_GetError reads the same text as SDL_GetError, so a reason set by openWav is reported as
    // well.
    warnBadFile(file_, Mix_GetError());
  }
  return chunk_.get();
}

// With folder "sounds" and extension ".wav", "shot" gives sounds/shot.wav and "ui/click" gives
// ui/click.wav. A dot in the name counts as an extension: "shot.v2" gets nothing added.
std::filesystem::path audioAssetFile(const std::filesystem::path& contentDir, std::string_view name,
                                     std::string_view folder, std::string_view extension) {
  std::filesystem::path file(name);
  if (!file.has_parent_path()) file = std::filesystem::path(folder) / file;
  if (!file.has_extension()) file += std::string(extension);
  return contentDir / file;
}

std::shared_ptr<AudioClip> loadClip(const std::filesystem::path& contentDir,
                                    std::string_view name) {
  return AudioClip::load(audioAssetFile(contentDir, name, "sounds", ".wav"),
                         std::filesystem::path(name).stem().string());
}

}  // namespace dq
