// The context of nimbra-convert's own texts in the translation table.
#pragma once

#include <QCoreApplication>

class NimbraConvert {
  Q_DECLARE_TR_FUNCTIONS(NimbraConvert)
};
