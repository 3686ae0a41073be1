#include <gtest/gtest.h>

#include "BlurredCopy.h"

namespace {

// A photo whose left half is white and right half black.
JXLConverter::Bitmap halves(int width, int height) {
  JXLConverter::Bitmap bitmap{width, height,
                              std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = &bitmap.rgba[(std::size_t(y) * width + x) * 4];
      const std::uint8_t value = x < width / 2 ? 255 : 0;
      pixel[0] = pixel[1] = pixel[2] = value;
      pixel[3] = 255;
    }
  }
  return bitmap;
}

int grey(const JXLConverter::Bitmap& bitmap, int x, int y) {
  return bitmap.rgba[(std::size_t(y) * bitmap.width + x) * 4];
}

}  // namespace

TEST(BlurredCopy, isSmallSpreadsAnEdgeWidelyAndKeepsItsBorderOpaque) {
  const auto copy = BlurredCopy::make(halves(1200, 800));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->width, BlurredCopy::longSide);
  EXPECT_EQ(copy->height, 267);
  ASSERT_EQ(copy->rgba.size(), std::size_t(copy->width) * copy->height * 4);

  const int middle = copy->height / 2;
  // The border keeps the colour of the photo's edge instead of fading.
  EXPECT_GE(grey(*copy, 0, middle), 250);
  EXPECT_GE(grey(*copy, 0, 0), 250);
  EXPECT_LE(grey(*copy, copy->width - 1, middle), 5);
  EXPECT_EQ(copy->rgba[3], 255);
  // The edge at the centre becomes a ramp tens of pixels wide: 40 points over the
  // 1100-point-wide reference window is 14.4 pixels of this copy.
  const int centre = copy->width / 2;
  EXPECT_NEAR(grey(*copy, centre, middle), 128, 20);
  EXPECT_GT(grey(*copy, centre - 20, middle), 180);
  EXPECT_LT(grey(*copy, centre - 20, middle), 250);
  EXPECT_LT(grey(*copy, centre + 20, middle), 75);
  EXPECT_GT(grey(*copy, centre + 20, middle), 5);
}

TEST(BlurredCopy, ofAnEmptyOrDamagedBitmapIsNone) {
  EXPECT_FALSE(BlurredCopy::make({}));
  JXLConverter::Bitmap damaged = halves(10, 10);
  damaged.rgba.resize(7);
  EXPECT_FALSE(BlurredCopy::make(damaged));
}
