// The summary of one finished session: a snapshot of the items that ended in it, everything
// derived from them, and its plain-text form for the clipboard.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantList>

#include "ImageItem.h"

class SessionReport final {
  Q_GADGET
  Q_PROPERTY(QUuid id READ id CONSTANT)
  Q_PROPERTY(int itemCount READ itemCount CONSTANT)
  // Rows for a view: maps with "name" (the file name), "path", "originalBytes", "newBytes",
  // "sizes" ("4.2 MB → 1.8 MB"), "output", "message" and "detail" (the encoder's or the
  // system's own words behind a failure's message); the fields a row does not have are absent.
  Q_PROPERTY(QVariantList converted READ convertedRows CONSTANT)
  Q_PROPERTY(QVariantList skipped READ skippedRows CONSTANT)
  Q_PROPERTY(QVariantList failed READ failedRows CONSTANT)
  Q_PROPERTY(int cancelledCount READ cancelledCount CONSTANT)
  Q_PROPERTY(qint64 before READ before CONSTANT)
  Q_PROPERTY(qint64 after READ after CONSTANT)
  Q_PROPERTY(qint64 saved READ saved CONSTANT)
  Q_PROPERTY(QString beforeText READ beforeText CONSTANT)
  Q_PROPERTY(QString afterText READ afterText CONSTANT)
  Q_PROPERTY(QString savedText READ savedText CONSTANT)
  Q_PROPERTY(double savedFraction READ savedFraction CONSTANT)
  Q_PROPERTY(qint64 savedPercent READ savedPercent CONSTANT)
  Q_PROPERTY(QString modeLabel READ modeLabel CONSTANT)
  Q_PROPERTY(QStringList folders READ folders CONSTANT)
  Q_PROPERTY(QString folderLabel READ folderLabel CONSTANT)
  Q_PROPERTY(QString plainText READ plainText CONSTANT)

 public:
  // The titles of the report's groups of files, untranslated: the window keeps which groups are
  // folded by these.
  static constexpr const char* smallerGroup = QT_TRANSLATE_NOOP("SessionReport", "Mais pequenas");
  static constexpr const char* skippedGroup = QT_TRANSLATE_NOOP("SessionReport", "Já otimizadas");
  static constexpr const char* failedGroup = QT_TRANSLATE_NOOP("SessionReport", "Com erro");

  struct Converted {
    ImageItem item;
    JXLConverter::ConversionOutput out;
  };

  SessionReport() = default;
  SessionReport(QUuid id, QList<ImageItem> items);

  QUuid id() const { return m_id; }
  const QList<ImageItem>& items() const { return m_items; }
  int itemCount() const { return int(m_items.size()); }

  // Each group in list order.
  QList<Converted> converted() const;
  QList<ImageItem> skipped() const;
  QList<ImageItem> failed() const;
  QList<ImageItem> cancelled() const;
  int cancelledCount() const { return int(cancelled().size()); }

  // Byte totals over the converted photos only, as their results recorded them.
  qint64 before() const;
  qint64 after() const;
  qint64 saved() const { return before() - after(); }
  QString beforeText() const;
  QString afterText() const;
  QString savedText() const;
  // 0 when nothing was converted.
  double savedFraction() const;
  // saved ÷ before × 100, rounded half away from zero; 0 when nothing was converted.
  qint64 savedPercent() const;

  // "JPEG XL · Visual" when every item that started used one mode; "Vários modos" otherwise.
  QString modeLabel() const;
  // The distinct output folders, as plain paths in plain string order.
  QStringList folders() const;
  // The one folder's name, or "N pastas".
  QString folderLabel() const;
  QString plainText() const;

  QVariantList convertedRows() const;
  QVariantList skippedRows() const;
  QVariantList failedRows() const;

  bool operator==(const SessionReport&) const = default;

 private:
  QList<ImageItem> itemsOfKind(ItemKind kind) const;

  QUuid m_id;
  QList<ImageItem> m_items;
};
