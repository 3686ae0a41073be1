// Makes wide-gamut photos out of sRGB JPEG photos, for measuring the compatible mode on them
// (bench/compatible-mode): each photo, its colours made richer, in Adobe RGB (1998) and in
// Display P3, saved as a JPEG that carries the space's profile and stores its chroma at half
// resolution, as the sRGB photos do.
//
// Converting alone would leave every colour inside sRGB; the chroma (in CIE LCh) is therefore
// raised by a fifth, and the colours are then clipped to the wide space's own gamut, so that
// about a fifth of the pixels of the mate-backgrounds photos lie where only the wide space
// reaches. The photo's name gets "-adobe-rgb" or "-display-p3" before its extension.
//
// Usage: wide_gamut_photos SOURCE_FOLDER DESTINATION_FOLDER
// Prints the share of the written photos' pixels that lie beyond sRGB.

// glib's headers use names that Qt defines as keywords, so they come first.
#include <vips/vips8>
// clang-format off
#include <QColorSpace>
// clang-format on

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using vips::VImage;

namespace {

struct WideSpace {
  std::string suffix;
  QColorSpace::NamedColorSpace space;
};

constexpr double kChromaGain = 1.2;

// Pixels whose unclipped linear sRGB falls outside 0 to 1 in any channel, with the values read
// through the photo's profile.
double shareBeyondSRGB(const fs::path& jpeg) {
  const VImage linear = VImage::new_from_file(jpeg.c_str())
                            .icc_import(VImage::option()->set("embedded", true))
                            .colourspace(VIPS_INTERPRETATION_scRGB);
  const double margin = 0.01;
  VImage beyond = (linear < -margin) | (linear > 1 + margin);
  beyond = beyond.bandor();
  return beyond.avg() / 255;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: wide_gamut_photos SOURCE_FOLDER DESTINATION_FOLDER" << std::endl;
    return 2;
  }
  if (VIPS_INIT(argv[0]) != 0) return 1;
  const fs::path source = argv[1];
  const fs::path destination = argv[2];
  fs::create_directories(destination);

  const std::vector<WideSpace> spaces{{"-adobe-rgb", QColorSpace::AdobeRgb},
                                      {"-display-p3", QColorSpace::DisplayP3}};
  for (const WideSpace& space : spaces) {
    const QByteArray profile = QColorSpace(space.space).iccProfile();
    const fs::path file = destination / ("profile" + space.suffix + ".icc");
    std::ofstream(file, std::ios::binary).write(profile.constData(), profile.size());
  }

  std::vector<fs::path> photos;
  for (const auto& entry : fs::directory_iterator(source)) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (ext == ".jpg" || ext == ".jpeg") photos.push_back(entry.path());
  }
  std::sort(photos.begin(), photos.end());

  double beyond = 0;
  int written = 0;
  try {
    for (const fs::path& photo : photos) {
      // The photos carry no profile: they are sRGB.
      const VImage lch = VImage::new_from_file(photo.c_str()).colourspace(VIPS_INTERPRETATION_LCH);
      const VImage richer =
          lch.linear({1, kChromaGain, 1}, {0, 0, 0}).colourspace(VIPS_INTERPRETATION_LAB);
      for (const WideSpace& space : spaces) {
        const fs::path profile = destination / ("profile" + space.suffix + ".icc");
        const fs::path out =
            destination / (photo.stem().string() + space.suffix + photo.extension().string());
        richer
            .icc_export(VImage::option()
                            ->set("output_profile", profile.c_str())
                            ->set("intent", VIPS_INTENT_RELATIVE)
                            ->set("depth", 8))
            .jpegsave(out.c_str(), VImage::option()->set("Q", 92)->set("subsample_mode",
                                                                       VIPS_FOREIGN_SUBSAMPLE_ON));
        beyond += shareBeyondSRGB(out);
        ++written;
      }
    }
  } catch (const vips::VError& error) {
    std::cerr << "wide_gamut_photos: " << error.what() << std::endl;
    return 1;
  }
  for (const WideSpace& space : spaces) {
    fs::remove(destination / ("profile" + space.suffix + ".icc"));
  }
  std::printf("%d photos, %.0f %% of their pixels beyond sRGB\n", written,
              written ? 100 * beyond / written : 0.0);
  return 0;
}
