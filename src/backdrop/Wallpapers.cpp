/*
 * Keeps the rotating backdrop photo and its credit, drawn from the included landscapes or a folder
 * of the user's, with the source and folder saved in the settings store. Each next() numbers a
 * request, picks a random file other than the last, finds its credit and has the BackdropDecoder
 * decode it; the answer is shown only while that request is still the latest. After start(), the
 * ContinuousTimer calls next() every interval.
 */
#include "Wallpapers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QRandomGenerator>

#include "BackdropFiles.h"
#include "Paths.h"
#include "ResourceFolder.h"

namespace {

namespace Key = Platform::SettingsKey;

// Written under the source key and returned by sourceName(); only folderRaw read back selects the
// folder.
constexpr auto landscapesRaw = "landscapes";
constexpr auto folderRaw = "folder";

// The threads the model decodes on: the ones it was given, else `own`, made for it.
Platform::BackgroundWork& backgroundOf(Platform::BackgroundWork* given,
                                       std::unique_ptr<Platform::BackgroundWork>& own) {
  if (given) return *given;
  own = std::make_unique<Platform::BackgroundWork>(1);
  return *own;
}

}  // namespace

Wallpapers::Wallpapers(Environment environment, QObject* parent)
    : QObject(parent),
      m_dialogs(std::move(environment.dialogs)),
      m_interval(environment.interval),
      m_decoder(backgroundOf(environment.background, m_ownBackground)) {
  m_settings = environment.settings ? std::move(environment.settings)
                                    : std::make_shared<Platform::SettingsStore>();
  const QVariant storedSource = m_settings->value(Key::wallpaperSource);
  // Only a stored string equal to "folder" selects the folder; a missing, non-string or unknown
  // value falls back to the landscapes.
  m_source = storedSource.typeId() == QMetaType::QString &&
                     storedSource.toString() == QLatin1String(folderRaw)
                 ? Source::folder
                 : Source::landscapes;
  m_folder = Platform::folderFromStored(m_settings->value(Key::wallpaperFolder));

  // A resource folder given in the environment wins even when empty, which leaves no landscapes
  // and no credits.
  const QString resources = environment.resourceFolder.value_or(Platform::resourceFolder());
  // Without a resources folder there are no landscapes and no credits.
  m_backgroundsFolder =
      resources.isEmpty() ? QString() : QDir(resources).filePath(QStringLiteral("Backgrounds"));
  if (!m_backgroundsFolder.isEmpty()) {
    m_credits = readCredits(QDir(m_backgroundsFolder).filePath(QStringLiteral("credits.json")));
  }

  connect(&m_rotation, &ContinuousTimer::timeout, this, &Wallpapers::next);
}

Wallpapers::~Wallpapers() = default;

// ---- The photo

QStringList Wallpapers::candidateFiles() const {
  if (m_source == Source::folder) return m_folder ? folderPhotos(*m_folder) : QStringList();
  return landscapeFiles(m_backgroundsFolder);
}

void Wallpapers::next() {
  // Numbered before the empty check, so that clearing the photo also outdates any decode still in
  // flight.
  const int request = m_requests.next();
  const QStringList candidates = candidateFiles();
  if (candidates.isEmpty()) {
    show(nullptr, nullptr, std::nullopt);
    return;
  }

  auto* random = QRandomGenerator::global();
  QString pick = candidates.at(random->bounded(candidates.size()));
  // With two or more candidates the last photo is redrawn until another comes up: from {a.jxl,
  // b.jxl} after a.jxl only b.jxl is picked. A single candidate may repeat, and a last path
  // missing from the list ends the loop at once.
  if (candidates.size() >= 2 && m_lastPath) {
    while (pick == *m_lastPath) pick = candidates.at(random->bounded(candidates.size()));
  }
  m_lastPath = pick;

  std::optional<Credit> credit;
  // Credits belong only to the landscapes and are matched by file name alone; a folder photo has
  // none.
  if (m_source == Source::landscapes) {
    const QString name = QFileInfo(pick).fileName();
    for (const Credit& candidate : m_credits) {
      if (candidate.file == name) {
        credit = candidate;
        break;
      }
    }
  }

  m_decoder.decode(pick, BackdropDecoder::rotatingPixels, this,
                   [this, request, credit](const BackdropDecoder::Pictures& pictures) {
                     // A photo that could not be decoded leaves the old one; one asked for before
                     // the latest request (another photo, or an empty source) is not shown.
                     if (pictures && m_requests.isCurrent(request))
                       show(pictures.photo, pictures.blurred, credit);
                   });
}

void Wallpapers::show(const Picture& image, const Picture& blurred,
                      const std::optional<Credit>& credit) {
  // The same photo again (the only one of its folder) is no new picture.
  const bool imageChanges = image != m_image;
  m_image = image;
  m_blurred = blurred;
  // A cleared photo keeps the last number; only a new, non-null photo takes the next one.
  if (image && imageChanges) ++m_imageId;
  setCredit(credit);
  if (imageChanges) emit imageChanged();
}

void Wallpapers::setCredit(const std::optional<Credit>& credit) {
  if (credit == m_credit) return;
  m_credit = credit;
  emit creditChanged();
}

void Wallpapers::start() {
  // The timer is never stopped here, so later calls neither pick a photo nor restart the period.
  if (m_rotation.isActive()) return;
  next();
  m_rotation.start(m_interval);
}

// ---- Credits for the views

QVariant Wallpapers::creditValue() const {
  return m_credit ? QVariant::fromValue(*m_credit) : QVariant();
}

QVariantList Wallpapers::creditList() const {
  QVariantList list;
  for (const Credit& credit : m_credits) list.append(QVariant::fromValue(credit));
  return list;
}

// ---- Source and folder

void Wallpapers::setSource(Source source) {
  // The setting is written and a new photo picked even when the source is unchanged; only
  // sourceChanged waits for a real change.
  const bool changes = source != m_source;
  m_source = source;
  m_settings->set(Key::wallpaperSource, sourceName());
  if (changes) emit sourceChanged();
  next();
}

QString Wallpapers::sourceName() const {
  return QLatin1String(m_source == Source::folder ? folderRaw : landscapesRaw);
}

void Wallpapers::setSourceName(const QString& raw) {
  if (raw == QLatin1String(landscapesRaw)) {
    setSource(Source::landscapes);
  } else if (raw == QLatin1String(folderRaw)) {
    setSource(Source::folder);
  }
}

void Wallpapers::setFolder(const std::optional<QString>& folder) {
  m_folder = folder;
  if (folder) {
    m_settings->set(Key::wallpaperFolder, Platform::storedFolder(*folder));
  } else {
    m_settings->remove(Key::wallpaperFolder);
  }
  // Emitted even for the same folder; no photo is picked here, so a new folder shows at the next
  // pick.
  emit folderChanged();
}

QUrl Wallpapers::folderUrl() const { return m_folder ? QUrl::fromLocalFile(*m_folder) : QUrl(); }

void Wallpapers::setFolderUrl(const QUrl& url) {
  // Only a local file URL with a non-empty path sets the folder; any other URL clears it and its
  // setting.
  if (url.isLocalFile() && !url.toLocalFile().isEmpty()) {
    setFolder(url.toLocalFile());
  } else {
    setFolder(std::nullopt);
  }
}

QString Wallpapers::folderName() const {
  return m_folder ? QFileInfo(*m_folder).fileName() : QString();
}

void Wallpapers::chooseFolder() {
  if (!m_dialogs) return;
  m_dialogs->chooseFolder({.prompt = tr("Usar como fundo"),
                           .message = tr("Escolha uma pasta com fotografias para usar como fundo")},
                          [self = QPointer(this)](const QString& folder) {
                            // The model may be gone by the time the folder comes back. The folder
                            // is set before the source so that setSource's next() draws from it.
                            if (!self) return;
                            self->setFolder(folder);
                            self->setSource(Source::folder);
                          });
}
