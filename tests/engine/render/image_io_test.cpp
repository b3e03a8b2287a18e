// The image decoder behind every texture, sprite and heightmap refuses an image whose header
// claims more than it takes, before it allocates for it.
#include "engine/render/image_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace dq {
namespace {

// An uncompressed 32-bit TGA header of w x h pixels, followed by `pixels` bytes of pixel data.
std::vector<uint8_t> tga(int w, int h, size_t pixels) {
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(w & 255), uint8_t(w >> 8),
                              uint8_t(h & 255), uint8_t(h >> 8), 32, 8};
  std::vector<uint8_t> b(sizeof header + pixels, 0x7f);
  std::copy(std::begin(header), std::end(header), b.begin());
  return b;
}

TEST(ImageIo, AHeaderClaimingMoreThanTheLargestSideIsRefusedUnread) {
  struct Case {
    int w, h;
    const char* why;
  };
  for (const Case& c : {Case{30000, 2, "more than 8192 on a side"}, Case{2, 8193, "more than 8192 on a side"},
                        Case{65535, 65535, "more than 8192 on a side"},
                        Case{8192, 7700, "more than 16777216 pixels"}}) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
    const std::vector<uint8_t> bytes = tga(c.w, c.h, 16);
    Image image;
    std::string error;
    EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), image, error));
    EXPECT_NE(error.find(c.why), std::string::npos) << error;
    EXPECT_TRUE(image.rgba.empty());
  }
}

// A 2 x 2 PNG whose image-data chunk claims 240 MB (found by the fuzzer: the decoder allocated
// what the chunk claimed before finding the file ends).
TEST(ImageIo, APngChunkLongerThanTheFileIsRefusedUnread) {
  const std::vector<uint8_t> bytes = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0x57, 0xdd, 0x0e,
      0x49, 0x44, 0x41, 0x54, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x1a, 0x50, 0x60, 0x35,
      0x70, 0x00, 0xc6, 0x0b, 0x76, 0x00, 0xa1, 0xec, 0x30, 0x8a, 0xf4, 0x00, 0x00, 0x00, 0x00, 0x49,
      0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  Image image;
  std::string error;
  EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), image, error));
  EXPECT_EQ(error, "cannot decode image: a PNG chunk is longer than the file, or image data is empty");
  // An empty image-data chunk (the decoder copied zero bytes into no buffer: undefined behaviour).
  const std::vector<uint8_t> empty = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
      0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0x38, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x44, 0x00, 0x00};
  EXPECT_FALSE(decodeImage(empty.data(), empty.size(), image, error));
}

// Formats no content uses are not decoded at all (found by the fuzzer: a bare PGM header decoded to
// 0 x 0 pixels, and a long number in one overflowed an int inside the decoder).
TEST(ImageIo, FormatsNoContentUsesAreRefused) {
  for (const std::string header : {"P5", "P6 666666666666666666 1 255\n", "GIF89a\x01\x00\x01\x00", "8BPS"}) {
    Image image;
    std::string error;
    EXPECT_FALSE(decodeImage(reinterpret_cast<const uint8_t*>(header.data()), header.size(), image, error))
        << header;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(image.width, 0);
  }
}

TEST(ImageIo, AnImageAtTheLimitOrSmallerDecodes) {
  for (const auto& [w, h] : {std::pair{1, 1}, std::pair{8192, 1}, std::pair{3, 2}}) {
    const std::vector<uint8_t> bytes = tga(w, h, size_t(w) * size_t(h) * 4);
    Image image;
    std::string error;
    ASSERT_TRUE(decodeImage(bytes.data(), bytes.size(), image, error)) << error;
    EXPECT_EQ(image.width, w);
    EXPECT_EQ(image.height, h);
    EXPECT_EQ(image.rgba.size(), size_t(w) * size_t(h) * 4);
  }
}

}  // namespace
}  // namespace dq
