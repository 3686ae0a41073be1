// The chooser's places, read from a home of its own: user folders, bookmarks and mounted drives.
#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "DesktopPlaces.h"
#include "TempDir.h"

using Platform::DesktopPlaces;
namespace fs = std::filesystem;

namespace {

QString q(const fs::path& path) { return QString::fromStdString(path.string()); }

// One line per place, as title | path | symbol | section, so that a mismatch shows as a readable
// diff in which the order is compared too.
std::string describe(const QList<DesktopPlaces::Place>& places) {
  std::string text;
  for (const auto& place : places) {
    text += (place.title + " | " + place.path + " | " + place.symbol + " | " + place.section)
                .toStdString() +
            "\n";
  }
  return text;
}

class TheDesktopPlaces : public testing::Test {
 protected:
  // Creates the configuration folder and the media root; the user's own mount folder beneath it is
  // left absent.
  void SetUp() override {
    fs::create_directories(m_home.path() / ".config");
    fs::create_directories(m_media);
  }
  // Every root lies inside the temporary home: two mount folders, of which only "media/ana" is
  // ever created, and a GVfs folder.
  DesktopPlaces::Roots roots() const {
    return {.home = q(m_home.path()),
            .config = q(m_home.path() / ".config"),
            .mounts = {q(m_media / "ana"), q(m_home.path() / "run-media" / "ana")},
            .gvfs = q(m_home.path() / "gvfs")};
  }
  void folder(const fs::path& path) { fs::create_directories(path); }
  QString at(const char* name) const { return q(m_home.path() / name); }

  TempDir m_home;
  fs::path m_media = m_home.path() / "media";
};

TEST_F(TheDesktopPlaces, areTheHomeUserFoldersBookmarksDrivesCamerasAndShares) {
  for (const char* name : {"Imagens", "Transferências", "Projetos antigos", "Viagem",
                           "gvfs/smb-share:server=nas,share=fotos/2024",
                           "gvfs/gphoto2:host=Canon_Inc._Canon_Digital_Camera"})
    folder(m_home.path() / name);
  // "USB 9" must come before "USB 10", so device names are ordered by number; "EOS_DIGITAL" holds
  // a DCIM folder and is expected as a camera.
  for (const char* drive : {"media/ana/USB 10", "media/ana/USB 9", "media/ana/EOS_DIGITAL/DCIM"})
    folder(m_home.path() / drive);
  // Localised names; the desktop set to the home folder is switched off, documents are missing,
  // music is not a place for photos.
  writeFile(m_home.path() / ".config/user-dirs.dirs",
            "# written by xdg-user-dirs-update\n"
            "XDG_DESKTOP_DIR=\"$HOME/\"\n"
            "XDG_DOWNLOAD_DIR=\"$HOME/Transferências\"\n"
            "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n"
            "XDG_MUSIC_DIR=\"$HOME/Viagem\"\n"
            "XDG_PICTURES_DIR=\"$HOME/Imagens\"\n");
  const std::string home = m_home.path().string();
  // Each bookmark line is a URI with %20 for spaces, then an optional title; "Viagem" has none and
  // takes its folder's name. The duplicate, the missing folder and the unmounted sftp line are
  // expected to be dropped, and the smb line to map onto its GVfs folder.
  writeFile(m_home.path() / ".config/gtk-3.0/bookmarks",
            "file://" + home + "/Projetos%20antigos Arquivo\n" +  //
                "file://" + home + "/Viagem\n" +                  //
                "file://" + home + "/Imagens Repetida\n" +        // already a place
                "file://" + home + "/Apagada\n" +                 // gone
                "smb://nas/fotos/2024 Fotos no NAS\n" +           // mounted by GVfs
                "sftp://elsewhere/photos Longe\n");               // not mounted

  // Order is home, user folders, bookmarks, devices, network. The desktop set to the home folder,
  // the missing documents folder and the music folder do not appear, and the GVfs camera is titled
  // from its host with underscores as spaces.
  const QList<DesktopPlaces::Place> expected = {
      {"Pasta pessoal", q(m_home.path()), "house", ""},
      {"Imagens", at("Imagens"), "photo", ""},
      {"Transferências", at("Transferências"), "arrow.down.circle", ""},
      {"Arquivo", at("Projetos antigos"), "bookmark", "Marcadores"},
      {"Viagem", at("Viagem"), "bookmark", "Marcadores"},
      {"Fotos no NAS", at("gvfs/smb-share:server=nas,share=fotos/2024"), "bookmark", "Marcadores"},
      {"EOS_DIGITAL", at("media/ana/EOS_DIGITAL"), "camera", "Dispositivos"},
      {"USB 9", at("media/ana/USB 9"), "externaldrive", "Dispositivos"},
      {"USB 10", at("media/ana/USB 10"), "externaldrive", "Dispositivos"},
      {"Canon Inc. Canon Digital Camera", at("gvfs/gphoto2:host=Canon_Inc._Canon_Digital_Camera"),
       "camera", "Dispositivos"},
      {"fotos em nas", at("gvfs/smb-share:server=nas,share=fotos"), "network", "Rede"},
  };
  EXPECT_EQ(describe(DesktopPlaces::read(roots())), describe(expected));
}

// With no user-dirs.dirs the English folder names are tried; three places means the home folder
// plus these two, with Pictures before Desktop.
TEST_F(TheDesktopPlaces, fallBackToTheUsualUserFoldersWithoutTheirList) {
  folder(m_home.path() / "Pictures");
  folder(m_home.path() / "Desktop");
  const QList<DesktopPlaces::Place> places = DesktopPlaces::read(roots());
  ASSERT_EQ(places.size(), 3) << describe(places);
  EXPECT_EQ(places[1].path, at("Pictures"));
  EXPECT_EQ(places[2].path, at("Desktop"));
}

TEST_F(TheDesktopPlaces, followACardInsertedAndRemovedAndANewBookmark) {
  // No drive has been mounted yet: even the user's folder of mounts does not exist.
  DesktopPlaces places(roots());
  auto has = [&](const QString& path) {
    return std::any_of(places.places().begin(), places.places().end(),
                       [&](const DesktopPlaces::Place& place) { return place.path == path; });
  };
  // Only the home folder, since nothing else exists yet.
  ASSERT_EQ(places.rowCount(), 1);

  // This also creates "ana", the mount folder that did not exist when watching began, and the card
  // must still appear within 5 s.
  folder(m_media / "ana" / "CARTAO");
  EXPECT_TRUE(QTest::qWaitFor([&] { return has(at("media/ana/CARTAO")); }, 5000))
      << describe(places.places());

  fs::remove(m_media / "ana" / "CARTAO");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !has(at("media/ana/CARTAO")); }, 5000))
      << describe(places.places());

  // A file manager saves its bookmarks by renaming a new file over the old one.
  folder(m_home.path() / "Viagem");
  // Replacing the file by rename gives it a new inode, so the watch must pick up the new file
  // rather than lose track of the old one.
  writeFile(m_home.path() / ".config/gtk-3.0/.bookmarks.new",
            "file://" + m_home.path().string() + "/Viagem\n");
  fs::rename(m_home.path() / ".config/gtk-3.0/.bookmarks.new",
             m_home.path() / ".config/gtk-3.0/bookmarks");
  EXPECT_TRUE(QTest::qWaitFor([&] { return has(at("Viagem")); }, 5000))
      << describe(places.places());
}

}  // namespace
