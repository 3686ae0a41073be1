// One photo of the session and its state.
#pragma once

#include <QString>
#include <QUuid>
#include <memory>
#include <optional>

#include "Image.h"
#include "Vocabulary.h"

enum class ItemKind { done, skipped, failed, queued, working, cancelled };

class ItemStatus {
 public:
  static ItemStatus done(JXLConverter::ConversionOutput output) {
    ItemStatus s(ItemKind::done);
    s.m_output = std::move(output);
    return s;
  }
  static ItemStatus skipped(QString message) { return ItemStatus(ItemKind::skipped, message); }
  // `detail`: the encoder's or the system's own words behind `message`, when it tells them
  // in plain words.
  static ItemStatus failed(QString message, QString detail = {}) {
    ItemStatus s(ItemKind::failed, std::move(message));
    s.m_detail = std::move(detail);
    return s;
  }
  static ItemStatus queued() { return ItemStatus(ItemKind::queued); }
  static ItemStatus working() { return ItemStatus(ItemKind::working); }
  static ItemStatus cancelled() { return ItemStatus(ItemKind::cancelled); }

  ItemKind kind() const { return m_kind; }
  // Queued or working.
  bool isPending() const { return m_kind == ItemKind::queued || m_kind == ItemKind::working; }
  // The result of a done item.
  const JXLConverter::ConversionOutput* output() const {
    return m_kind == ItemKind::done ? &m_output : nullptr;
  }
  // The message of a skipped or failed item; empty otherwise.
  const QString& message() const { return m_message; }
  // What the encoder or the system said about a failure the message tells in plain words;
  // empty otherwise.
  const QString& detail() const { return m_detail; }

  bool operator==(const ItemStatus&) const = default;

 private:
  explicit ItemStatus(ItemKind kind, QString message = {})
      : m_kind(kind), m_message(std::move(message)) {}

  ItemKind m_kind;
  JXLConverter::ConversionOutput m_output;
  QString m_message;
  QString m_detail;
};

// A value record, copied when read from the list and written back by position. Paths are
// absolute local file paths.
struct ImageItem {
  QUuid id;
  QString url;  // the photo as added
  qint64 originalBytes = 0;
  ItemStatus status = ItemStatus::queued();
  std::shared_ptr<const JXLConverter::Bitmap> thumbnail;  // at most 120 px; none until made
  std::optional<JXLConverter::QualityMode> mode;
  std::optional<QString> outputFolder;
  std::optional<QString> previousOutput;
  std::optional<JXLConverter::MaxSize> maxSize;
  std::optional<QString> trashedOriginal;

  // Where the original can still be read: its place in the Trash once it was replaced.
  QString originalURL() const { return trashedOriginal.value_or(url); }

  bool operator==(const ImageItem&) const = default;
};
