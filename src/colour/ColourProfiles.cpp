/*
 * Checks ICC profiles that come with a photo, and builds profiles for HEIF or AVIF images that
 * describe their colour with nclx values instead of a profile. embeddableProfile accepts bytes
 * only when all of these hold: they fit in JPEG APP2 markers, lcms2 can open them, their colour
 * space matches the model, their device class describes images, and a test conversion to Lab gives
 * finite colours. statedSpaceProfile reads the primary image's nclx values through libheif. It
 * maps the transfer characteristic to a parametric curve and the primaries to chromaticities, then
 * builds an RGB display profile with a description. That profile goes through the same conversion
 * test before it is saved to bytes. When the stated space is sRGB, no profile is returned.
 */
#include "ColourProfiles.h"

#include <lcms2.h>
#include <libheif/heif.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A JPEG carries a profile in at most 255 APP2 markers of 65,519 bytes of profile each.
constexpr std::size_t kLargestEmbeddable = 255 * std::size_t{65519};

// These deleters let unique_ptr close lcms2 handles on every return path; unique_ptr never calls a
// deleter on a null pointer.
struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using Profile = std::unique_ptr<void, ProfileCloser>;

struct TransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using Transform = std::unique_ptr<void, TransformDeleter>;

// Input, display, output and colour-space classes describe image colours; any other class, such as
// a device link, returns false.
bool describesImages(cmsProfileClassSignature deviceClass) {
  return deviceClass == cmsSigInputClass || deviceClass == cmsSigDisplayClass ||
         deviceClass == cmsSigOutputClass || deviceClass == cmsSigColorSpaceClass;
}

// Colour management must get from the profile's values to colours: building the transform
// reads every tag it needs, and running it on black, white and the primaries reads them through.
bool converts(cmsHPROFILE profile, ColourModel model) {
  const Profile lab(cmsCreateLab4Profile(nullptr));
  if (!lab) return false;
  const bool grey = model == ColourModel::grey;
  // The Lab side uses doubles, so a tag that cannot be evaluated shows up as NaN or infinity,
  // which the loop below checks for. cmsFLAGS_NOCACHE makes every test pixel go through the
  // transform rather than the one-pixel cache.
  const Transform transform(cmsCreateTransform(profile, grey ? TYPE_GRAY_8 : TYPE_RGB_8, lab.get(),
                                               TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                               cmsFLAGS_NOCACHE));
  if (!transform) return false;
  const std::vector<std::uint8_t> values =
      grey ? std::vector<std::uint8_t>{0, 255, 128}
           : std::vector<std::uint8_t>{0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 255, 0, 0, 0, 255};
  // Grey pixels are one byte each (black, white, mid-grey: 3 pixels). RGB pixels take three bytes
  // each, so 15 bytes give 5 pixels: black, white, red, green and blue.
  const std::size_t pixels = grey ? values.size() : values.size() / 3;
  std::vector<cmsCIELab> colours(pixels);
  cmsDoTransform(transform.get(), values.data(), colours.data(), cmsUInt32Number(pixels));
  for (const cmsCIELab& colour : colours) {
    if (!std::isfinite(colour.L) || !std::isfinite(colour.a) || !std::isfinite(colour.b)) {
      return false;
    }
  }
  return true;
}

// The parametric curves of ICC (lcms2's types 1 and 4), from encoded values to linear light.
struct TransferCurve {
  int type;
  std::array<double, 5> parameters;
};

// The curves ISO/IEC 23091-2 numbers that a profile of 8-bit pixels can describe.
std::optional<TransferCurve> curveOf(heif_transfer_characteristics transfer) {
  switch (transfer) {
    case heif_transfer_characteristic_IEC_61966_2_1:  // sRGB
      // Type 4 gives Y = (aX + b)^g for X ≥ d and Y = cX below d, with the parameters in the order
      // g, a, b, c, d. For example, X = 1 gives ((1 + 0.055) / 1.055)^2.4 = 1.
      return TransferCurve{4, {2.4, 1 / 1.055, 0.055 / 1.055, 1 / 12.92, 0.04045}};
    case heif_transfer_characteristic_ITU_R_BT_709_5:
    case heif_transfer_characteristic_ITU_R_BT_601_6:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_10bit:
    case heif_transfer_characteristic_ITU_R_BT_2020_2_12bit:
      // For the BT.709 family, values below 0.081 are divided by 4.5; values above follow a power
      // of 1/0.45.
      return TransferCurve{4, {1 / 0.45, 1 / 1.099, 0.099 / 1.099, 1 / 4.5, 0.081}};
    case heif_transfer_characteristic_SMPTE_240M:
      return TransferCurve{4, {1 / 0.45, 1 / 1.1115, 0.1115 / 1.1115, 1 / 4.0, 0.0913}};
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_M:
      // Type 1 is the pure power Y = X^g, so linear is g = 1.
      return TransferCurve{1, {2.2}};
    case heif_transfer_characteristic_ITU_R_BT_470_6_System_B_G:
      return TransferCurve{1, {2.8}};
    case heif_transfer_characteristic_linear:
      return TransferCurve{1, {1.0}};
    default:
      // Any other curve, including the HDR and logarithmic ones, has no curve here, and
      // statedSpaceProfile then returns none.
      return std::nullopt;
  }
}

const char* nameOf(heif_color_primaries primaries) {
  switch (primaries) {
    case heif_color_primaries_SMPTE_EG_432_1:
      return "Display P3";
    case heif_color_primaries_SMPTE_RP_431_2:
      return "DCI-P3";
    case heif_color_primaries_ITU_R_BT_2020_2_and_2100_0:
      return "ITU-R BT.2020";
    case heif_color_primaries_ITU_R_BT_709_5:
    case heif_color_primaries_unspecified:
      // Unspecified primaries are treated as BT.709, matching chromaticitiesOf; known primaries
      // not listed above get the generic "RGB".
      return "ITU-R BT.709";
    default:
      return "RGB";
  }
}

std::optional<std::string> saved(cmsHPROFILE profile) {
  cmsUInt32Number size = 0;
  // The first call, with a null buffer, only reports the size. The second call writes the bytes
  // and stores the count it wrote, which the resize keeps.
  if (!cmsSaveProfileToMem(profile, nullptr, &size) || size == 0) return std::nullopt;
  std::string bytes(size, '\0');
  if (!cmsSaveProfileToMem(profile, bytes.data(), &size)) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

// The chromaticities of a space's red, green and blue primaries and of its white.
struct Chromaticities {
  cmsCIExyYTRIPLE primaries;
  cmsCIExyY white;
};

// libheif gives the chromaticities of the primaries it knows, and leaves those of unspecified
// ones, taken here as sRGB's, at nought.
std::optional<Chromaticities> chromaticitiesOf(const heif_color_profile_nclx& stated) {
  if (stated.color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
      stated.color_primaries == heif_color_primaries_unspecified) {
    // BT.709 primaries with a D65 white, used because libheif leaves unspecified chromaticities at
    // zero.
    return Chromaticities{{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}}, {0.3127, 0.3290, 1}};
  }
  const Chromaticities given{{{stated.color_primary_red_x, stated.color_primary_red_y, 1},
                              {stated.color_primary_green_x, stated.color_primary_green_y, 1},
                              {stated.color_primary_blue_x, stated.color_primary_blue_y, 1}},
                             {stated.color_primary_white_x, stated.color_primary_white_y, 1}};
  for (const cmsCIExyY& point :
       {given.primaries.Red, given.primaries.Green, given.primaries.Blue, given.white}) {
    // y must be above zero because converting xyY to XYZ divides by y. A zero left by libheif
    // therefore fails here.
    const bool onTheDiagram = point.x >= 0 && point.x <= 1 && point.y > 0 && point.y <= 1;
    if (!onTheDiagram) return std::nullopt;
  }
  return given;
}

std::optional<std::string> rgbProfile(const Chromaticities& space, const TransferCurve& transfer,
                                      const char* description) {
  std::unique_ptr<cmsToneCurve, decltype(&cmsFreeToneCurve)> curve(
      cmsBuildParametricToneCurve(nullptr, transfer.type, transfer.parameters.data()),
      cmsFreeToneCurve);
  if (!curve) return std::nullopt;
  // One curve serves all three channels, since nclx states a single transfer characteristic.
  std::array<cmsToneCurve*, 3> curves{curve.get(), curve.get(), curve.get()};
  // Fails for primaries that span no space (all on one line).
  const Profile profile(cmsCreateRGBProfile(&space.white, &space.primaries, curves.data()));
  if (!profile) return std::nullopt;
  std::unique_ptr<cmsMLU, decltype(&cmsMLUfree)> name(cmsMLUalloc(nullptr, 1), cmsMLUfree);
  if (!name || !cmsMLUsetASCII(name.get(), "en", "US", description) ||
      !cmsWriteTag(profile.get(), cmsSigProfileDescriptionTag, name.get())) {
    return std::nullopt;
  }
  // Display is one of the classes that describesImages accepts.
  cmsSetDeviceClass(profile.get(), cmsSigDisplayClass);
  // A built profile passes the same Lab test as a read one before it is returned.
  if (!converts(profile.get(), ColourModel::rgb)) return std::nullopt;
  return saved(profile.get());
}

}  // namespace

std::optional<std::string> embeddableProfile(std::string_view bytes, ColourModel model) {
  // The upper bound is 255 × 65,519 = 16,707,345 bytes.
  if (bytes.empty() || bytes.size() > kLargestEmbeddable) return std::nullopt;
  const Profile profile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
  if (!profile) return std::nullopt;
  const cmsColorSpaceSignature space = cmsGetColorSpace(profile.get());
  const bool fits = model == ColourModel::grey ? space == cmsSigGrayData : space == cmsSigRgbData;
  if (!fits || !describesImages(cmsGetDeviceClass(profile.get()))) return std::nullopt;
  if (!converts(profile.get(), model)) return std::nullopt;
  // The bytes given are returned as they are, not re-saved by lcms2.
  return std::string(bytes);
}

std::optional<std::string> statedSpaceProfile(const std::filesystem::path& heif) {
  std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                      heif_context_free);
  if (!context ||
      heif_context_read_from_file(context.get(), heif.c_str(), nullptr).code != heif_error_Ok) {
    return std::nullopt;
  }
  heif_image_handle* primary = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &primary).code != heif_error_Ok) {
    return std::nullopt;
  }
  std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
      primary, heif_image_handle_release);
  // An ICC profile, when there is one, is what libvips read with the pixels.
  if (heif_image_handle_get_color_profile_type(handle.get()) != heif_color_profile_type_nclx) {
    return std::nullopt;
  }
  heif_color_profile_nclx* statedHandle = nullptr;
  if (heif_image_handle_get_nclx_color_profile(handle.get(), &statedHandle).code != heif_error_Ok) {
    return std::nullopt;
  }
  std::unique_ptr<heif_color_profile_nclx, decltype(&heif_nclx_color_profile_free)> stated(
      statedHandle, heif_nclx_color_profile_free);
  auto transfer = stated->transfer_characteristics;
  if (transfer == heif_transfer_characteristic_unspecified) {
    // An unspecified transfer is taken as sRGB. Together with unspecified primaries, it then
    // returns none at the sRGB check below.
    transfer = heif_transfer_characteristic_IEC_61966_2_1;
  }
  const bool sRGBPrimaries = stated->color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                             stated->color_primaries == heif_color_primaries_unspecified;
  // An sRGB space needs no embedded profile.
  if (sRGBPrimaries && transfer == heif_transfer_characteristic_IEC_61966_2_1) return std::nullopt;
  const auto curve = curveOf(transfer);
  const auto space = chromaticitiesOf(*stated);
  // For example, Display P3 primaries with the sRGB transfer give a type-4 sRGB curve, libheif's
  // chromaticities and the name "Display P3". A PQ transfer gives no curve, so the result is none.
  if (!curve || !space) return std::nullopt;
  return rgbProfile(*space, *curve, nameOf(stated->color_primaries));
}
