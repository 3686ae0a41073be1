/*
 * Builds the links and translated texts of one landscape credit, and reads the credits file into a
 * list. A photo with a photo-site identifier links to its page on that site, any other to its own
 * url, and neither gives a link unless it is an http or https address. The file is taken whole or
 * not at all.
 */
#include "WallpaperCredit.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr auto photoSiteHost = "unsplash.com";

// Only http and https addresses with a host count, so a file, mailto or relative address gives no
// link.
bool isWebPage(const QUrl& url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

}  // namespace

QUrl WallpaperCredit::photoURL() const {
  if (!unsplash.isEmpty()) {
    // The identifier is one path segment, whatever it holds: a slash or a question mark in it
    // cannot lead the link anywhere else on the site.
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    page.setHost(QLatin1String(photoSiteHost));
    page.setPath(
        QStringLiteral("/photos/") + QString::fromLatin1(QUrl::toPercentEncoding(unsplash)),
        QUrl::TolerantMode);
    return isWebPage(page) ? page : QUrl();
  }
  // Strict parsing makes a malformed url invalid, and so gives no link.
  const QUrl page(url, QUrl::StrictMode);
  return isWebPage(page) ? page : QUrl();
}

QString WallpaperCredit::line() const {
  // Translated in the "Wallpapers" context, the same one Wallpapers::tr uses.
  if (!unsplash.isEmpty()) {
    //: %1 is the photographer's name
    return QCoreApplication::translate("Wallpapers", "Foto de %1 · Unsplash").arg(author);
  }
  //: %1 is the photographer's name; the link leads to where the photo was published
  return QCoreApplication::translate("Wallpapers", "Foto de %1").arg(author);
}

QString WallpaperCredit::tooltip() const {
  if (!unsplash.isEmpty()) {
    //: %1 is the photo's title
    return QCoreApplication::translate("Wallpapers", "%1 — abrir na Unsplash").arg(title);
  }
  //: %1 is the photo's title
  return QCoreApplication::translate("Wallpapers", "%1 — abrir a origem da fotografia").arg(title);
}

QString WallpaperCredit::pageLink() const {
  if (!unsplash.isEmpty()) return QCoreApplication::translate("Wallpapers", "Ver no Unsplash");
  return QCoreApplication::translate("Wallpapers", "Ver a origem");
}

QList<WallpaperCredit> readCredits(const QString& file) {
  QFile input(file);
  if (!input.open(QIODevice::ReadOnly)) return {};
  const QJsonDocument document = QJsonDocument::fromJson(input.readAll());
  if (!document.isArray()) return {};

  QList<WallpaperCredit> credits;
  for (const QJsonValue& element : document.array()) {
    const QJsonObject object = element.toObject();
    // A member that is missing or not a string fails; an empty string still passes.
    const auto required = [&](const char* key, QString& into) {
      const QJsonValue value = object.value(QLatin1String(key));
      if (!value.isString()) return false;
      into = value.toString();
      return true;
    };
    WallpaperCredit credit;
    if (!element.isObject() || !required("file", credit.file) || !required("title", credit.title) ||
        !required("author", credit.author) || !required("username", credit.username) ||
        !required("unsplash", credit.unsplash)) {
      // One faulty element throws away the whole list, not just itself.
      return {};
    }
    // toString() of a missing or non-string member is empty, so these two stay optional.
    credit.url = object.value(QLatin1String("url")).toString();
    credit.license = object.value(QLatin1String("license")).toString();
    credits.append(credit);
  }
  return credits;
}
