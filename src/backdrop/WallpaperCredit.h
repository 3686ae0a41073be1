// The credit of one included landscape photo, and the credits file that lists them.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

struct WallpaperCredit {
  Q_GADGET
  Q_PROPERTY(QString file MEMBER file)
  Q_PROPERTY(QString title MEMBER title)
  Q_PROPERTY(QString author MEMBER author)
  Q_PROPERTY(QString username MEMBER username)
  Q_PROPERTY(QString unsplash MEMBER unsplash)
  Q_PROPERTY(QString url MEMBER url)
  Q_PROPERTY(QString license MEMBER license)
  Q_PROPERTY(QUrl photoURL READ photoURL)
  Q_PROPERTY(QString line READ line)
  Q_PROPERTY(QString tooltip READ tooltip)
  Q_PROPERTY(QString pageLink READ pageLink)

 public:
  QString file;      // the photo's file name inside the Backgrounds folder
  QString title;     // the photo's title or description
  QString author;    // the photographer's display name
  QString username;  // the photographer's user name on the photo site
  QString
      unsplash;  // the photo's identifier on the photo site; empty for photos published elsewhere
  // Where the author published a photo that is not on the photo site (its package's home page
  // when nothing closer is known), and its licence; both optional in the credits file.
  QString url;
  QString license;

  // The photo's page: on the photo site when it has an identifier there, otherwise `url`.
  // Empty when neither makes a web address.
  QUrl photoURL() const;
  // The credit line over the backdrop and its link's tooltip, translated; each names the photo
  // site only for a photo that is there.
  QString line() const;
  QString tooltip() const;
  // The text of the link to the photo's page in the list of credits, translated.
  QString pageLink() const;

  bool operator==(const WallpaperCredit&) const = default;
};

// Reads the credits file: a JSON array of objects whose members "file", "title", "author",
// "username" and "unsplash" are all present and all strings ("url" and "license" are read when
// they are strings; other members are ignored). A file that is missing, unreadable or not such
// an array, or any element that breaks the rule, gives no credits at all.
QList<WallpaperCredit> readCredits(const QString& file);
