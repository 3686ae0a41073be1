// fuzz_seeds CORPUS_FOLDER: writes the first inputs of every harness, made the way the tests
// make their files: a small photo of every kind (turned, with camera metadata where the kind
// carries it), the pixel bombs and the files that are no photo, and a preferences file with a
// value of every type the preferences store. Also writes target.jpg for the metadata harness.
#include <QCoreApplication>
#include <QSettings>
#include <QSize>
#include <QUrl>
#include <fstream>
#include <iostream>

#include "Fixtures.h"
#include "FuzzInput.h"
#include "HostileFiles.h"
#include "JsonSettings.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

void writeSeed(const fs::path& folder, const std::string& name, const std::string& extension,
               const std::string& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary);
  out << char(fuzz::prefixFor(extension)) << bytes;
}

std::string extensionOf(const std::string& name) { return name.substr(name.rfind('.') + 1); }

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: fuzz_seeds CORPUS_FOLDER\n";
    return 2;
  }
  const fs::path corpus = argv[1];
  TempDir scratch;
  std::vector<std::pair<std::string, std::string>> photos;  // name, bytes
  for (const char* extension :
       {"jpg", "png", "tif", "webp", "heic", "avif", "gif", "bmp", "ppm", "pfm", "dng", "jxl"}) {
    const std::string name = std::string("photo.") + extension;
    fixtures::PhotoTraits traits{.width = 32, .height = 24};
    const std::string kind(extension);
    if (kind == "jpg" || kind == "tif" || kind == "webp" || kind == "dng") {
      traits.orientation = 6;
      traits.camera = fixtures::CameraMetadata{};
    }
    fixtures::writePhoto(scratch / name, traits);
    photos.emplace_back(name, readFile(scratch / name));
  }
  for (const auto& bomb : hostile::pixelBombs()) photos.emplace_back(bomb.name, bomb.content());
  for (const auto& impostor : hostile::impostors()) {
    if (extensionOf(impostor.name) == "png") photos.emplace_back(impostor.name, impostor.content());
  }
  for (const char* harness : {"header", "decode", "metadata"}) {
    for (const auto& [name, bytes] : photos) writeSeed(corpus / harness, name, extensionOf(name), bytes);
  }

  fixtures::writeJpeg(corpus / "target.jpg", {.width = 16, .height = 16});

  const fs::path preferences = corpus / "preferences";
  fs::create_directories(preferences);
  {
    QSettings settings(QString::fromStdString((preferences / "typed.json").string()),
                       Platform::jsonSettingsFormat());
    settings.setValue("mode", "compact");
    settings.setValue("maxSize", 2560);
    settings.setValue("maxEffort", true);
    settings.setValue("lifetimeSaved", qint64(123456789012));
    settings.setValue("lifetimePhotos", 42);
    settings.setValue("customFolder", QUrl::fromLocalFile("/home/user/Pictures/Out"));
    settings.setValue("watchFolder", QUrl::fromLocalFile("/home/user/Downloads"));
    settings.setValue("AppleLanguages", QStringList{"pt-PT"});
    settings.setValue("ratio", 0.5);
    settings.setValue("window", QVariantMap{{"width", 800}, {"open", true}});
    settings.setValue("size", QSize(640, 480));
    settings.setValue("bytes", QByteArray("\x01\x02", 2));
  }
  return 0;
}
