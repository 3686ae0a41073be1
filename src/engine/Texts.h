// The engine's user-facing texts are Portuguese keys looked up in the interface language's table.
#pragma once

#include <QtGlobal>
#include <string>

namespace JXLConverter {

// The translation of a Portuguese key in the given context, as UTF-8.
std::string localised(const char* context, const char* key);

}  // namespace JXLConverter
