#include "engine/render/image_io.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "engine/content/content_reader.h"

namespace dq {

namespace {

// A PNG's chunks each state their length; the decoder grows its buffer to what an image-data chunk
// claims before it reads it, so a damaged length asks for a gigabyte. A PNG whose chunks do not fit
// in the bytes there are, or that starts its image data with an empty chunk, is refused before it
// is decoded.
bool pngChunksFit(const uint8_t* bytes, size_t size) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (size < 8 || !std::equal(kSignature, kSignature + 8, bytes)) return true;  // not a PNG
  size_t at = 8;
  while (size - at >= 12) {
    const uint32_t length = uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
                            uint32_t(bytes[at + 2]) << 8 | uint32_t(bytes[at + 3]);
    if (length > size - at - 12) return false;
    // An empty image-data chunk is legal but never written; the decoder copies it from nowhere.
    if (length == 0 && std::equal(bytes + at + 4, bytes + at + 8, "IDAT")) return false;
    if (std::equal(bytes + at + 4, bytes + at + 8, "IEND")) return true;
    at += 12 + size_t(length);
  }
  return true;  // ends without IEND: the decoder says so
}

}  // namespace

bool decodeImage(const uint8_t* bytes, size_t size, Image& out, std::string& error) {
  if (size == 0 || size > size_t(INT32_MAX)) {
    error = "empty or oversized image data";
    return false;
  }
  if (!pngChunksFit(bytes, size)) {
    error = "cannot decode image: a PNG chunk is longer than the file, or image data is empty";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The header's size first: a few bytes of TGA or PSD may claim gigabytes of pixels, which
  // the decoder would allocate before it finds the data missing.
  if (stbi_info_from_memory(bytes, int(size), &w, &h, &channels) &&
      (w > kMaxImageSide || h > kMaxImageSide || int64_t(w) * h > kMaxImagePixels)) {
    error = "image of " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
            (w > kMaxImageSide || h > kMaxImageSide ? std::to_string(kMaxImageSide) + " on a side"
                                                    : std::to_string(kMaxImagePixels) + " pixels");
    return false;
  }
  stbi_uc* data = stbi_load_from_memory(bytes, int(size), &w, &h, &channels, 4);
  if (!data) {
    const char* why = stbi_failure_reason();
    error = std::string("cannot decode image: ") + (why ? why : "unknown format");
    return false;
  }
  if (w <= 0 || h <= 0) {  // "P5" alone decodes to a 0 x 0 picture
    stbi_image_free(data);
    error = "cannot decode image: it has no pixels";
    return false;
  }
  out.width = w;
  out.height = h;
  out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return true;
}

bool readWholeFile(const std::string& path, std::string& out) {
  return readContentFile(path, out);
}

bool readImageFile(const std::string& path, Image& out, std::string& error) {
  std::string bytes;
  if (!readWholeFile(path, bytes)) {
    error = "file not found";
    return false;
  }
  return decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}

bool writePngFile(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
                  bool keepAlpha, std::string& error) {
  if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
    error = "no pixels to write";
    return false;
  }
  int ok = 0;
  if (keepAlpha) {
    ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
  } else {
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (size_t i = 0, n = size_t(width) * size_t(height); i < n; ++i)
      std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    ok = stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3);
  }
  if (!ok) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace dq
