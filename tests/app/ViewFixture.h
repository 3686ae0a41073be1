// What the view tests share: the real application's windows over a session model built on a
// temporary folder, with recording doubles of the desktop services.
#pragma once

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <functional>
#include <memory>

#include "ModelTypes.h"
#include "NimbraApp.h"
#include "SessionFixture.h"

class ViewTest : public SessionTest {
 protected:
  // The main window over a model with the real cjxl, or with no encoder at all.
  // `beforeWindows` runs once the application exists, before its first window is made.
  void open(std::optional<std::filesystem::path> encoder = realCjxl(),
            const std::function<void()>& beforeWindows = {}) {
    m_model = makeModel(environment(encoder));
    // The backdrop's model, unless the test made one of its own.
    if (!m_wallpapers) m_wallpapers = makeWallpapers();
    m_app = makeApp();
    if (beforeWindows) beforeWindows();
    m_window = m_app->openWindow(NimbraApp::mainWindow);
    ASSERT_NE(m_window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
  }

  void TearDown() override {
    m_app.reset();
    m_wallpapers.reset();
    m_language.reset();
    m_model.reset();
  }

  // The backdrop's photos, from the temporary folder's "resources" (none until a test puts
  // landscapes there), with the preferences in the temporary folder too.
  std::unique_ptr<Wallpapers> makeWallpapers() {
    Wallpapers::Environment environment;
    environment.settings = std::make_shared<Platform::SettingsStore>(settingsPath());
    environment.resourceFolder = q(m_dir / "resources");
    environment.dialogs = m_dialogs;
    environment.background = m_background.get();
    return std::make_unique<Wallpapers>(std::move(environment));
  }

  // An included landscape of the backdrop with its credit, linking to example.org.
  void addLandscape(const char* file, const char* title, const char* author) {
    const std::filesystem::path folder = m_dir / "resources" / "Backgrounds";
    std::filesystem::create_directories(folder);
    fixtures::writePhoto(folder / file, {.width = 96, .height = 64});
    m_credits.append(QStringLiteral(R"({"file": "%1", "title": "%2", "author": "%3",
        "username": "", "unsplash": "", "url": "https://example.org/%1", "license": "CC-BY-4.0"})")
                         .arg(file, title, author));
    writeFile(folder / "credits.json", ("[" + m_credits.join(',') + "]").toStdString());
  }

  // The object of the main window with this objectName; fails the test when there is none.
  QObject* find(const char* name, QQuickWindow* window = nullptr) {
    QObject* found = (window ? window : m_window)->findChild<QObject*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no object named " << name;
    return found;
  }
  // The items of the window's visual tree with this objectName, also those a view made for
  // its model (list rows), which have no object parent to be found by.
  QList<QQuickItem*> itemsNamed(const QString& name) {
    QList<QQuickItem*> found;
    std::function<void(QQuickItem*)> visit = [&](QQuickItem* item) {
      if (item->objectName() == name) found.append(item);
      for (QQuickItem* child : item->childItems()) visit(child);
    };
    visit(m_window->contentItem());
    return found;
  }
  QVariant read(const char* name, const char* property) {
    QObject* object = find(name);
    return object ? object->property(property) : QVariant();
  }
  QString text(const char* name) { return read(name, "text").toString(); }
  // Whether the item can be seen: it and all its parents visible and not faded out. Waits for
  // fades in progress to settle towards `expected`.
  bool shown(const char* name, bool expected = true) {
    auto* item = qobject_cast<QQuickItem*>(find(name));
    if (!item) return false;
    auto seen = [item] {
      qreal opacity = 1;
      for (QQuickItem* up = item; up; up = up->parentItem()) opacity *= up->opacity();
      return item->isVisible() && opacity > 0.05;
    };
    QTest::qWaitFor([&] { return seen() == expected; }, 2000);
    return seen();
  }

  std::unique_ptr<AppModel> m_model;
  // The application over the fixture's models.
  std::unique_ptr<NimbraApp> makeApp() {
    return std::make_unique<NimbraApp>(NimbraApp::Models{.session = m_model.get(),
                                                         .wallpapers = m_wallpapers.get(),
                                                         .language = m_language.get(),
                                                         .chooser = m_chooser.get(),
                                                         .background = m_background.get(),
                                                         .quit = m_quit});
  }

  // The application's own open panel, as the session's panels when a test makes it so.
  std::shared_ptr<Platform::Dialogs> ownPanel() {
    return std::shared_ptr<Platform::Dialogs>(std::shared_ptr<void>(), m_chooser.get());
  }

  // The threads of the application's and the backdrop's background work, as the program's
  // are: one set for both, outliving them.
  std::unique_ptr<Platform::BackgroundWork> m_background =
      std::make_unique<Platform::BackgroundWork>(NimbraApp::backgroundThreads);
  // The backdrop's and the language's models; the application makes its own of those a test
  // leaves empty.
  std::unique_ptr<Wallpapers> m_wallpapers;
  std::unique_ptr<LanguageSetting> m_language;
  std::unique_ptr<FileChooser> m_chooser = std::make_unique<FileChooser>();
  std::function<void()> m_quit;  // none: the application's normal quit
  QStringList m_credits;         // of the landscapes added
  std::unique_ptr<NimbraApp> m_app;
  QQuickWindow* m_window = nullptr;
};
