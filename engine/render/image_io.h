#pragma once
// Reading and writing image files (PNG and the other formats stb_image knows), RGBA8 rows from
// the top. Nothing here logs: callers decide what a failure means for their content.

#include <cstdint>
#include <string>
#include <vector>

namespace dq {

/// Decoded pixels: width × height × 4 bytes, rows from the top.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
};

/// Reads a whole file's bytes; false if it cannot be opened. The content read path
/// (readContentFile): every content file is read through that one function.
bool readWholeFile(const std::string& path, std::string& out);
/// Reads an image file into RGBA8. False with a reason in `error` if missing or undecodable.
bool readImageFile(const std::string& path, Image& out, std::string& error);
/// The widest and tallest image the loaders take: four times the largest texture the game ships.
inline constexpr int kMaxImageSide = 8192;
/// And the most pixels in all: 4096 x 4096, 64 MiB decoded.
inline constexpr int64_t kMaxImagePixels = 4096LL * 4096;
/// Decodes an image held in memory; one wider or taller than kMaxImageSide, or of more than
/// kMaxImagePixels, is refused unread.
bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error);
/// Writes `rgba` (width × height × 4, rows from the top) as a PNG; `keepAlpha` false writes RGB.
bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  bool keepAlpha, std::string& error);

}  // namespace dq
