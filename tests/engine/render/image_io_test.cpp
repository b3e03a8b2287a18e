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
  for (const auto& [w, h] : {std::pair{30000, 2}, std::pair{2, 8193}, std::pair{65535, 65535}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    const std::vector<uint8_t> bytes = tga(w, h, 16);
    Image image;
    std::string error;
    EXPECT_FALSE(decodeImage(bytes.data(), bytes.size(), image, error));
    EXPECT_NE(error.find("more than 8192 on a side"), std::string::npos) << error;
    EXPECT_TRUE(image.rgba.empty());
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
