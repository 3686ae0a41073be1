/*
 * Registers a QSettings format that stores the settings map as one indented JSON object. writeJson
 * turns each value into JSON through encode, tagging the types JSON cannot tell apart. readJson
 * parses the file and turns each member back through decode, decodeObject and decodeArray,
 * dropping members that decode to nothing. A file whose root is not an object fails the read. The
 * format is registered once, on first call.
 */
#include "JsonSettings.h"

#include <QBuffer>
#include <QDataStream>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStandardPaths>
#include <QUrl>
#include <limits>

namespace Platform {

namespace {

// JSON itself cannot tell 1000.0 from 1000, a URL from a string or a map from a tagged value,
// so those travel as one-member objects whose key names the type. Booleans, integers, strings
// and lists are written as plain JSON.
constexpr QLatin1StringView doubleTag("$double");
constexpr QLatin1StringView urlTag("$url");
constexpr QLatin1StringView mapTag("$map");
constexpr QLatin1StringView bytesTag("$bytes");
// Any other Qt type (a size, a date …) in Qt's own binary form.
constexpr QLatin1StringView variantTag("$variant");

// Wraps a value as {tag: value}, the one-member object decodeObject recognises.
QJsonValue tagged(QLatin1StringView tag, const QJsonValue& value) {
  return QJsonObject{{tag, value}};
}

QJsonValue encode(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::UnknownType:
      return QJsonValue::Null;
    case QMetaType::Bool:
      return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
      // Every signed kind, and the narrow unsigned ones, widen to a 64-bit integer, so they return
      // as int, or as qint64 when out of int range.
      return value.toLongLong();
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      // Unsigned values above the qint64 maximum, e.g. 2^63, break out and fall through to the
      // $variant binary form.
      if (value.toULongLong() <= quint64(std::numeric_limits<qint64>::max())) {
        return value.toLongLong();
      }
      break;
    case QMetaType::Double:
    case QMetaType::Float:
      // Tagged so that 1000.0 reads back as a double, not as the int 1000.
      return tagged(doubleTag, value.toDouble());
    case QMetaType::QString:
      return value.toString();
    case QMetaType::QStringList:
      return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QVariantList: {
      QJsonArray array;
      for (const QVariant& element : value.toList()) array.append(encode(element));
      return array;
    }
    case QMetaType::QVariantMap: {
      QJsonObject object;
      const QVariantMap map = value.toMap();
      for (auto it = map.begin(); it != map.end(); ++it)
        object.insert(it.key(), encode(it.value()));
      // The tag keeps a map whose only key happens to be "$url" from being read back as a URL.
      return tagged(mapTag, object);
    }
    case QMetaType::QUrl:
      // Fully encoded so the stored text parses in the strict mode used on reading.
      return tagged(urlTag, value.toUrl().toString(QUrl::FullyEncoded));
    case QMetaType::QByteArray:
      return tagged(bytesTag, QString::fromLatin1(value.toByteArray().toBase64()));
    default:
      break;
  }
  // Qt's QDataStream form of the variant, stored as base64 text.
  QByteArray bytes;
  QDataStream stream(&bytes, QIODevice::WriteOnly);
  stream << value;
  return tagged(variantTag, QString::fromLatin1(bytes.toBase64()));
}

QVariant decode(const QJsonValue& value);

// An empty array leaves allStrings true, so [] reads back as an empty QStringList.
QVariant decodeArray(const QJsonArray& array) {
  bool allStrings = true;
  QVariantList list;
  list.reserve(array.size());
  for (const QJsonValue& element : array) {
    allStrings = allStrings && element.isString();
    list.append(decode(element));
  }
  // A list of strings and a string list are the same to every reader; the string list is
  // what Qt code usually stores.
  if (allStrings) return QVariant(list).toStringList();
  return list;
}

// A tag counts only when it is the sole member and the inner JSON type matches; {"$double":"x"}
// becomes a one-member map holding a string.
QVariant decodeObject(const QJsonObject& object) {
  if (object.size() == 1) {
    const QString tag = object.begin().key();
    const QJsonValue inner = object.begin().value();
    if (tag == doubleTag && inner.isDouble()) return inner.toDouble();
    if (tag == urlTag && inner.isString()) return QUrl(inner.toString(), QUrl::StrictMode);
    if (tag == bytesTag && inner.isString()) {
      return QByteArray::fromBase64(inner.toString().toLatin1());
    }
    if (tag == variantTag && inner.isString()) {
      QByteArray bytes = QByteArray::fromBase64(inner.toString().toLatin1());
      QDataStream stream(bytes);
      QVariant result;
      stream >> result;
      // A truncated or corrupt stream gives an invalid QVariant, which readJson drops when it is a
      // top-level value.
      return stream.status() == QDataStream::Ok ? result : QVariant();
    }
    if (tag == mapTag && inner.isObject()) {
      QVariantMap map;
      const QJsonObject members = inner.toObject();
      for (auto it = members.begin(); it != members.end(); ++it) {
        map.insert(it.key(), decode(it.value()));
      }
      return map;
    }
  }
  // An object written by hand: its members as a map.
  QVariantMap map;
  for (auto it = object.begin(); it != object.end(); ++it) map.insert(it.key(), decode(it.value()));
  return map;
}

QVariant decode(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::Bool:
      return value.toBool();
    case QJsonValue::Double: {
      // A plain number is an integer when it was written as one; it comes back as an int
      // when it fits, as most settings are.
      const QVariant number = value.toVariant();
      // Whole numbers come back as qint64: 42 becomes int 42, 5000000000 stays qint64, 1.5 stays
      // double.
      if (number.metaType().id() == QMetaType::LongLong) {
        const qint64 integer = number.toLongLong();
        if (integer >= std::numeric_limits<int>::min() &&
            integer <= std::numeric_limits<int>::max()) {
          return int(integer);
        }
      }
      return number;
    }
    case QJsonValue::String:
      return value.toString();
    case QJsonValue::Array:
      return decodeArray(value.toArray());
    case QJsonValue::Object:
      return decodeObject(value.toObject());
    // JSON null decodes to an invalid QVariant, so a value written as null is dropped on the next
    // read.
    default:
      return {};
  }
}

bool readJson(QIODevice& device, QSettings::SettingsMap& map) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(device.readAll(), &error);
  // A root that parses but is not an object, e.g. an array, fails like a parse error.
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  const QJsonObject object = document.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QVariant value = decode(it.value());
    if (value.isValid()) map.insert(it.key(), value);
  }
  return true;
}

bool writeJson(QIODevice& device, const QSettings::SettingsMap& map) {
  QJsonObject object;
  for (auto it = map.begin(); it != map.end(); ++it) object.insert(it.key(), encode(it.value()));
  const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
  // A short write reports failure.
  return device.write(bytes) == bytes.size();
}

}  // namespace

QSettings::Format jsonSettingsFormat() {
  // A function-local static, so registration runs once and every later call returns the same
  // format; keys are case-sensitive.
  static const QSettings::Format format =
      QSettings::registerFormat(QStringLiteral("json"), readJson, writeJson, Qt::CaseSensitive);
  return format;
}

// With the XDG defaults this is ~/.config/nimbra/nimbra.json.
QString defaultSettingsPath() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/nimbra/nimbra.json");
}

}  // namespace Platform
