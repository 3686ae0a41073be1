/*
 * Makes wide-gamut test pictures with libvips and libheif, and reads colours and ICC profiles back
 * through libvips. `wideGamutPixels` draws a gradient with a saturated green patch;
 * `writeStatedSpaceHeif` encodes those pixels as HEVC with colour given by nclx codes rather than
 * a profile. `patchInLinearSRGB` measures the patch in whatever a converter made of the picture,
 * and `iccProfileOf` extracts the embedded profile. Each entry point initialises the image
 * libraries first, so any of them may be called first.
 */
#include "WideGamut.h"

#include <libheif/heif.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ImageLibraries.h"

namespace fixtures {
namespace {

using vips::VImage;

constexpr int kWidth = 64;
constexpr int kHeight = 48;

void checkHeif(const heif_error& error) {
  // Turns any libheif failure into an exception carrying libheif's message.
  if (error.code != heif_error_Ok) throw std::runtime_error(error.message);
}

}  // namespace

VImage wideGamutPixels(bool noisy) {
  JXLConverter::detail::initialiseImageLibraries();
  const VImage xy = VImage::xyz(kWidth, kHeight);
  const VImage x = xy[0];
  const VImage y = xy[1];
  // Coordinates give three bands: red 0 to 189 across, green 0 to 188 down, and blue 60 to 170
  // along the diagonal.
  VImage gradient = (x * 3).bandjoin(y * 4).bandjoin(x + y + 60);
  if (noisy) {
    const auto noise = [] {
      return VImage::gaussnoise(kWidth, kHeight, VImage::option()->set("sigma", 16.0));
    };
    // gaussnoise centres its values on 128.
    gradient = gradient + noise().bandjoin(noise()).bandjoin(noise()) - 128;
  }
  // One where x ≥ 32 and y ≥ 24, the bottom-right quarter of 64 × 48, zero elsewhere.
  const VImage patch = (x >= kWidth / 2) & (y >= kHeight / 2);
  // The patch is applied after the noise, so it stays flat green.
  return patch.ifthenelse(std::vector<double>{0, 230, 0}, gradient.cast(VIPS_FORMAT_UCHAR))
      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

void writeStatedSpaceHeif(const std::filesystem::path& file, int primaries, int transfer,
                          bool noisy) {
  // Noise is decided here, before encoding, so the HEIF carries exactly these pixels.
  const VImage pixels = wideGamutPixels(noisy);
  std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                      heif_context_free);
  heif_encoder* encoderHandle = nullptr;
  checkHeif(
      heif_context_get_encoder_for_format(context.get(), heif_compression_HEVC, &encoderHandle));
  std::unique_ptr<heif_encoder, decltype(&heif_encoder_release)> encoder(encoderHandle,
                                                                         heif_encoder_release);
  heif_encoder_set_lossy_quality(encoder.get(), 95);
  heif_image* imageHandle = nullptr;
  checkHeif(heif_image_create(kWidth, kHeight, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                              &imageHandle));
  std::unique_ptr<heif_image, decltype(&heif_image_release)> image(imageHandle, heif_image_release);
  checkHeif(heif_image_add_plane(image.get(), heif_channel_interleaved, kWidth, kHeight, 8));
  int stride = 0;
  std::uint8_t* plane = heif_image_get_plane(image.get(), heif_channel_interleaved, &stride);
  std::size_t size = 0;
  std::unique_ptr<void, decltype(&g_free)> values(pixels.write_to_memory(&size), g_free);
  // Copied row by row because the plane's stride may be wider than the 64 × 3 packed bytes of a
  // libvips row.
  for (int row = 0; row < kHeight; ++row) {
    std::memcpy(plane + std::size_t(row) * stride,
                static_cast<const std::uint8_t*>(values.get()) + std::size_t(row) * kWidth * 3,
                std::size_t(kWidth) * 3);
  }
  std::unique_ptr<heif_color_profile_nclx, decltype(&heif_nclx_color_profile_free)> stated(
      heif_nclx_color_profile_alloc(), heif_nclx_color_profile_free);
  checkHeif(heif_nclx_color_profile_set_color_primaries(stated.get(), std::uint16_t(primaries)));
  checkHeif(
      heif_nclx_color_profile_set_transfer_characteristics(stated.get(), std::uint16_t(transfer)));
  // Sets matrix coefficients 6 and full range alongside the requested primaries and transfer.
  checkHeif(heif_nclx_color_profile_set_matrix_coefficients(stated.get(), 6));
  stated->full_range_flag = 1;
  checkHeif(heif_image_set_nclx_color_profile(image.get(), stated.get()));
  std::unique_ptr<heif_encoding_options, decltype(&heif_encoding_options_free)> options(
      heif_encoding_options_alloc(), heif_encoding_options_free);
  // libheif leaves the colour description out unless told otherwise.
  options->macOS_compatibility_workaround_no_nclx_profile = 0;
  checkHeif(
      heif_context_encode_image(context.get(), image.get(), encoder.get(), options.get(), nullptr));
  checkHeif(heif_context_write_to_file(context.get(), file.c_str()));
}

std::array<double, 3> patchInLinearSRGB(const std::filesystem::path& picture) {
  JXLConverter::detail::initialiseImageLibraries();
  // Reads the pixels through the embedded ICC profile with relative intent, then moves them to
  // scRGB, linear floats, so values outside sRGB are not clipped.
  const VImage linear =
      VImage::new_from_file(picture.c_str())
          .icc_import(VImage::option()->set("embedded", true)->set("intent", VIPS_INTENT_RELATIVE))
          .colourspace(VIPS_INTERPRETATION_scRGB);
  // Away from the patch's edges, where the chroma blurs into the gradient.
  const int width = linear.width();
  const int height = linear.height();
  // At 64 × 48 the margin is 4, and the crop is 24 × 16 starting at 36,28; the same fractions
  // follow a resized picture.
  const int margin = width / 16;
  const VImage patch = linear.crop(width / 2 + margin, height / 2 + margin, width / 2 - 2 * margin,
                                   height / 2 - 2 * margin);
  return {patch[0].avg(), patch[1].avg(), patch[2].avg()};
}

std::string iccProfileOf(const std::filesystem::path& picture) {
  JXLConverter::detail::initialiseImageLibraries();
  const VImage image = VImage::new_from_file(picture.c_str());
  // A picture without a profile field gives an empty string.
  if (!image.get_typeof(VIPS_META_ICC_NAME)) return {};
  std::size_t size = 0;
  const void* profile = image.get_blob(VIPS_META_ICC_NAME, &size);
  return std::string(static_cast<const char*>(profile), size);
}

}  // namespace fixtures
