#include "NimbraApp.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QScreen>
#include <QTimer>

#include "AboutTypes.h"
#include "AppInfo.h"
#include "AppModel.h"
#include "BackdropImages.h"
#include "ChooserPreviews.h"
#include "FileChooser.h"
#include "JsonSettings.h"
#include "ModelImages.h"
#include "ModelTypes.h"
#include "Shell.h"
#include "Symbols.h"

namespace {

const QString windowTypes[][2] = {
    {QStringLiteral("main"), QStringLiteral("MainWindow")},
    {QStringLiteral("settings"), QStringLiteral("SettingsWindow")},
    {QStringLiteral("about"), QStringLiteral("AboutWindow")},
    {QStringLiteral("licenses"), QStringLiteral("LicensesWindow")},
    {QStringLiteral("chooser"), QStringLiteral("ChooserWindow")},
};

// The main window's place and size, kept with the preferences.
constexpr auto frameKey = "mainWindowFrame";
// The folder the open panel was last left in.
constexpr auto chooserFolderKey = "chooserFolder";

}  // namespace

NimbraApp::NimbraApp(AppModel* model, QObject* parent)
    : QObject(parent), m_model(model ? model : AppModel::shared()) {
  AppModelForeign::instance = m_model;
  LicensesModelForeign::instance = &m_licenses;
  // Every window, and the task switcher, shows Nimbra's own icon, installed or not.
  QGuiApplication::setWindowIcon(AppInfo::icon());
  prepareEngine(m_engine, m_model);
  Shell::setActions({
      .openWindow = [this](const QString& name) { openWindow(name); },
      .quit = [] { QCoreApplication::quit(); },
  });
  m_frames = std::make_unique<QSettings>(m_model->settingsPath(), Platform::jsonSettingsFormat());
  FileChooser::shared()->setShow([this] { openWindow(QLatin1String(chooserWindow)); });
  FileChooser::shared()->setRemembered(m_frames->value(chooserFolderKey).toString(),
                                       [this](const QString& folder) {
                                         m_frames->setValue(chooserFolderKey, folder);
                                         m_frames->sync();
                                       });
}

NimbraApp::~NimbraApp() {
  FileChooser::shared()->cancel();
  FileChooser::shared()->setShow({});
  FileChooser::shared()->setRemembered({}, {});
  Shell::setActions({});
  if (LicensesModelForeign::instance == &m_licenses) LicensesModelForeign::instance = nullptr;
  for (const auto& window : std::as_const(m_windows)) delete window;
}

void NimbraApp::prepareEngine(QQmlEngine& engine, AppModel* model) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
  engine.addImageProvider(QStringLiteral("symbol"), new Symbols::ImageProvider);
  engine.addImageProvider(QStringLiteral("nimbra"), new ModelImages::Provider(model));
  engine.addImageProvider(QLatin1String(BackdropImages::providerName), new BackdropImages::Provider);
  engine.addImageProvider(QLatin1String(AppIconProvider::name), new AppIconProvider);
  engine.addImageProvider(QLatin1String(ChooserPreviews::providerName),
                          new ChooserPreviews::Provider);
}

QQuickWindow* NimbraApp::openWindow(const QString& name) {
  // The open panel sits over the window it was asked from.
  QWindow* asking = QGuiApplication::focusWindow();
  QQuickWindow* window = m_windows.value(name);
  if (!window) window = makeWindow(name);
  if (!window) return nullptr;
  if (name == QLatin1String(chooserWindow) && !window->isVisible()) {
    QWindow* parent = asking ? asking : m_windows.value(mainWindow).data();
    window->setTransientParent(parent);
    // Over the middle of that window, as a sheet is, and whole on its screen with the title
    // bar the window manager adds (as large as the parent's).
    if (parent && parent->screen()) {
      const QMargins frameMargins = parent->frameMargins();
      const QRect screen = parent->screen()->availableGeometry().marginsRemoved(frameMargins);
      QRect frame(QPoint(), window->size());
      frame.moveCenter(parent->geometry().center());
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
  component.setData(QStringLiteral("import Nimbra.App\n%1 {}\n").arg(type).toUtf8(),
                    QUrl(QStringLiteral("qrc:/nimbra/%1.qml").arg(type)));
  QObject* object = component.create();
  auto* window = qobject_cast<QQuickWindow*>(object);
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
  const QVariantList frame = m_frames->value(frameKey).toList();
  if (frame.size() != 4) return;
  const QRect saved(frame[0].toInt(), frame[1].toInt(), frame[2].toInt(), frame[3].toInt());
  const QSize size = saved.size().expandedTo(window->minimumSize());
  // A place on a screen that is gone is dropped; the size stays.
  const bool onScreen = std::any_of(
      QGuiApplication::screens().begin(), QGuiApplication::screens().end(),
      [&](QScreen* screen) { return screen->availableGeometry().intersects(saved); });
  if (onScreen) {
    window->setGeometry(QRect(saved.topLeft(), size));
  } else {
    window->resize(size);
  }
}

void NimbraApp::saveFrame(QQuickWindow* window) {
  if (window->visibility() != QWindow::Windowed) return;
  const QRect frame = window->geometry();
  m_frames->setValue(frameKey, QVariantList{frame.x(), frame.y(), frame.width(), frame.height()});
  m_frames->sync();
}

std::shared_ptr<Platform::Dialogs> NimbraApp::dialogs() {
  // The panel lives as long as the process; the pointer does not own it.
  return std::shared_ptr<Platform::Dialogs>(std::shared_ptr<void>(), FileChooser::shared());
}
