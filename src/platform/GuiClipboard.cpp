#include "GuiClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Platform {

void GuiClipboard::setText(const QString& text) {
  // setText replaces everything on the clipboard, so only the plain text remains.
  QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

}  // namespace Platform
