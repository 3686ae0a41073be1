// What the views ask of the application around them: opening its windows and web pages, and
// quitting. The window actions are those of the engine's context (AppContext); without them (a
// view shown on its own) nothing happens.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QFont>
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

#include "AppContext.h"

class Shell : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_DISABLE_COPY_MOVE(Shell)
  // The system's fixed-width font, for commands and notices.
  Q_PROPERTY(QFont fixedFont READ fixedFont CONSTANT)

 public:
  explicit Shell(const AppContext& context, QObject* parent = nullptr);
  static Shell* create(QQmlEngine* engine, QJSEngine*);

  Q_INVOKABLE void openWindow(const QString& id);
  Q_INVOKABLE void quit();
  // Replaces the clipboard's content with `text`, as plain text.
  Q_INVOKABLE void copyText(const QString& text);
  // Opens a web page in the default browser. Only http and https addresses are opened: a link
  // read from a data file never starts a program or opens a local file.
  Q_INVOKABLE bool openLink(const QUrl& url);

  QFont fixedFont() const;

 private:
  std::function<void(const QString&)> m_openWindow;
  std::function<void()> m_quit;
};
