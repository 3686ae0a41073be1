/*
 * Builds the application around the session model and fills in each model the caller left out with
 * one it owns. It gathers them into the context the QML views read and prepares the engine with
 * that context and the picture providers. Windows are made from their QML types on first request
 * and kept by name, so later requests only show and raise them. The open panel is placed over the
 * window that asked for it, and the main window's frame is restored from the settings when made
 * and saved after it settles.
 */
#include "NimbraApp.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QScreen>
#include <QTimer>

#include "AppInfo.h"
#include "AppModel.h"
#include "BackdropImages.h"
#include "ChooserPreviews.h"
#include "FileChooser.h"
#include "ModelImages.h"
#include "Symbols.h"

namespace {

// Pairs each name openWindow accepts with the QML type makeWindow makes for it; a name missing
// here makes no window.
const QString windowTypes[][2] = {
    {QStringLiteral("main"), QStringLiteral("MainWindow")},
    {QStringLiteral("settings"), QStringLiteral("SettingsWindow")},
    {QStringLiteral("about"), QStringLiteral("AboutWindow")},
    {QStringLiteral("licenses"), QStringLiteral("LicensesWindow")},
    {QStringLiteral("chooser"), QStringLiteral("ChooserWindow")},
};

}  // namespace

NimbraApp::NimbraApp(Models models, QObject* parent)
    : QObject(parent), m_settings(models.session->settings()), m_windowState(*models.session) {
  // The background work comes first because the wallpapers made below are given m_background. A
  // pool passed in is used as it is and not owned.
  if (!models.background) {
    m_ownBackground = std::make_unique<Platform::BackgroundWork>(backgroundThreads);
    models.background = m_ownBackground.get();
  }
  m_background = models.background;
  if (!models.wallpapers) {
    m_ownWallpapers = std::make_unique<Wallpapers>(
        Wallpapers::Environment{.settings = m_settings, .background = m_background});
    models.wallpapers = m_ownWallpapers.get();
  }
  m_backdrop = std::make_unique<BackdropSource>(*models.wallpapers);
  AppModel* session = models.session;
  // The backdrop follows the session's photo: set once now and again on each change. The
  // connection's context is m_backdrop, so it ends when the backdrop goes.
  connect(session, &AppModel::backdropPhotoChanged, m_backdrop.get(),
          [this, session] { m_backdrop->setSessionPhoto(session->backdropPhoto()); });
  m_backdrop->setSessionPhoto(session->backdropPhoto());
  if (!models.language) {
    m_ownLanguage =
        std::make_unique<LanguageSetting>(LanguageSetting::Environment{.settings = m_settings});
    models.language = m_ownLanguage.get();
  }
  if (!models.chooser) {
    m_ownChooser = std::make_unique<FileChooser>();
    models.chooser = m_ownChooser.get();
  }
  // From here on m_chooser is the given chooser or the owned one, and the context and the
  // callbacks below use it.
  m_chooser = models.chooser;
  m_context = {
      .session = models.session,
      .window = &m_windowState,
      .wallpapers = models.wallpapers,
      .backdrop = m_backdrop.get(),
      .language = models.language,
      .licenses = &m_licenses,
      .chooser = m_chooser,
      .background = m_background,
      .openWindow = [this](const QString& name) { openWindow(name); },
      .quit = models.quit ? models.quit : [] { QCoreApplication::quit(); },
  };
  // Every window, and the task switcher, shows Nimbra's own icon, installed or not.
  QGuiApplication::setWindowIcon(AppInfo::icon());
  // The engine keeps m_context by address, so the context must be complete first. m_context is
  // declared before m_engine, so it is destroyed after the engine.
  prepareEngine(m_engine, m_context);
  m_chooser->setShow([this] { openWindow(QLatin1String(chooserWindow)); });
  // The remembered folder comes from the settings, and each folder the chooser hands back is
  // written there again.
  m_chooser->setRemembered(m_settings->value(Platform::SettingsKey::chooserFolder).toString(),
                           [this](const QString& folder) {
                             m_settings->set(Platform::SettingsKey::chooserFolder, folder);
                           });
}

NimbraApp::~NimbraApp() {
  // A chooser passed in can outlive the application, so any panel in progress is cancelled first.
  // Then the callbacks that capture this are dropped.
  m_chooser->cancel();
  m_chooser->setShow({});
  m_chooser->setRemembered({}, {});
  // Nothing of the views' background work may hand a picture to a view that goes.
  m_background->waitForDone();
  // Entries whose window is already gone hold a null QPointer, and deleting null does nothing.
  for (const auto& window : std::as_const(m_windows)) delete window;
}

void NimbraApp::prepareEngine(QQmlEngine& engine, AppContext& context) {
  AppContext::attach(engine, &context);
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.addImageProvider(QStringLiteral("symbol"), new Symbols::ImageProvider);
  engine.addImageProvider(QStringLiteral("nimbra"),
                          new ModelImages::Provider(context.session, context.window));
  engine.addImageProvider(QLatin1String(BackdropImages::providerName),
                          new BackdropImages::Provider(context.wallpapers));
  engine.addImageProvider(QLatin1String(AppIconProvider::name), new AppIconProvider);
  engine.addImageProvider(QLatin1String(ChooserPreviews::providerName),
                          new ChooserPreviews::Provider(*context.background));
}

QQuickWindow* NimbraApp::openWindow(const QString& name) {
  // The open panel sits over the window it was asked from.
  QWindow* asking = QGuiApplication::focusWindow();
  QQuickWindow* window = m_windows.value(name);
  if (!window) window = makeWindow(name);
  if (!window) return nullptr;
  // Placed only when hidden, so raising an open panel again leaves it where the user put it.
  if (name == QLatin1String(chooserWindow) && !window->isVisible()) {
    // With no focused window it sits over the main window. That pointer is null when the main
    // window was never made, and the check below then skips the placement.
    QWindow* parent = asking ? asking : m_windows.value(mainWindow).data();
    window->setTransientParent(parent);
    // Over the middle of that window, as a sheet is, and whole on its screen with the title
    // bar the window manager adds (as large as the parent's).
    if (parent && parent->screen()) {
      const QMargins frameMargins = parent->frameMargins();
      const QRect screen = parent->screen()->availableGeometry().marginsRemoved(frameMargins);
      QRect frame(QPoint(), window->size());
      frame.moveCenter(parent->geometry().center());
      // Example: a usable screen of 0,30 1920×1050 and an 800×600 panel centred on a parent at
      // 1800,500 starts at 1400,200. With last = 1120,480 the clamps give 1120,200. std::max keeps
      // the upper bound no smaller than the lower one when the panel is larger than the screen.
      const QPoint last(screen.x() + screen.width() - frame.width(),
                        screen.y() + screen.height() - frame.height());
      frame.moveTo(std::clamp(frame.x(), screen.x(), std::max(screen.x(), last.x())),
                   std::clamp(frame.y(), screen.y(), std::max(screen.y(), last.y())));
      window->setPosition(frame.topLeft());
    }
  }
  window->show();
  window->raise();
  window->requestActivate();
  return window;
}

QQuickWindow* NimbraApp::makeWindow(const QString& name) {
  QString type;
  for (const auto& [id, qml] : windowTypes) {
    if (id == name) type = qml;
  }
  if (type.isEmpty()) return nullptr;
  // Through the module's name, so that its C++ types come with it.
  QQmlComponent component(&m_engine);
  // The component is made from text that imports the module. The URL names it in errors and is the
  // base for relative references.
  component.setData(QStringLiteral("import Nimbra.App\n%1 {}\n").arg(type).toUtf8(),
                    QUrl(QStringLiteral("qrc:/nimbra/%1.qml").arg(type)));
  QObject* object = component.create();
  auto* window = qobject_cast<QQuickWindow*>(object);
  // Anything that is not a window is deleted, which may be null, and reported through the
  // component's errors.
  if (!window) {
    qWarning("%s", qPrintable(component.errorString()));
    delete object;
    return nullptr;
  }
  m_windows.insert(name, window);
  if (name == QLatin1String(mainWindow)) {
    restoreFrame(window);
    // Saved as the window settles, so that a crash keeps the last place too.
    auto* settle = new QTimer(window);
    settle->setSingleShot(true);
    settle->setInterval(400);
    connect(settle, &QTimer::timeout, this, [this, window] { saveFrame(window); });
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged,
                        &QWindow::heightChanged}) {
      connect(window, signal, settle, qOverload<>(&QTimer::start));
    }
  }
  return window;
}

void NimbraApp::restoreFrame(QQuickWindow* window) {
  const QVariantList frame = m_settings->value(Platform::SettingsKey::mainWindowFrame).toList();
  // Anything but x, y, width and height leaves the window's own size and place.
  if (frame.size() != 4) return;
  const QRect saved(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
  const QSize size = saved.size().expandedTo(window->minimumSize());
  // A place on a screen that is gone is dropped; the size stays.
  const bool onScreen =
      std::any_of(QGuiApplication::screens().begin(), QGuiApplication::screens().end(),
                  [&](QScreen* screen) { return screen->availableGeometry().intersects(saved); });
  if (onScreen) {
    window->setGeometry(QRect(saved.topLeft(), size));
  } else {
    window->resize(size);
  }
}

void NimbraApp::saveFrame(QQuickWindow* window) {
  // Maximised or full-screen geometry is not saved, so the normal frame the user set survives.
  if (window->visibility() != QWindow::Windowed) return;
  const QRect frame = window->geometry();
  m_settings->set(Platform::SettingsKey::mainWindowFrame,
                  QVariantList{frame.x(), frame.y(), frame.width(), frame.height()});
}
