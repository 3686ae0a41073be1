// What the views ask of the application around them: opening its windows and web pages, and
// quitting. The application fills in the window actions; without them (a view shown on its
// own) nothing happens.
#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class Shell : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_DISABLE_COPY_MOVE(Shell)
  // The system's fixed-width font, for commands and notices.
  Q_PROPERTY(QFont fixedFont READ fixedFont CONSTANT)

 public:
  struct Actions {
    std::function<void(const QString&)> openWindow;  // "about", "licenses", "settings"
    std::function<void()> quit;
  };
  // The actions of every Shell made from now on.
  static void setActions(Actions actions);

  explicit Shell(QObject* parent = nullptr);

  Q_INVOKABLE void openWindow(const QString& id);
  Q_INVOKABLE void quit();
  // Replaces the clipboard's content with `text`, as plain text.
  Q_INVOKABLE void copyText(const QString& text);
  // Opens a web page in the default browser. Only http and https addresses are opened: a link
  // read from a data file never starts a program or opens a local file.
  Q_INVOKABLE bool openLink(const QUrl& url);

  QFont fixedFont() const;

 private:
  Actions m_actions;
};
