#include "Result.h"

#include <cstring>

namespace JXLConverter {

SystemError SystemError::fromErrno(int error, const std::string& subject) {
  return fromCode(std::error_code(error, std::generic_category()), subject);
}

SystemError SystemError::fromCode(std::error_code code, const std::string& subject) {
  std::string message = code.message();
  if (!subject.empty()) message += ": " + subject;
  return SystemError{code, std::move(message)};
}

std::string describe(const Error& error) {
  if (const auto* conversion = std::get_if<ConversionError>(&error)) {
    return conversion->errorDescription();
  }
  if (const auto* system = std::get_if<SystemError>(&error)) return system->message;
  return "Cancelled";
}

bool isCancellation(const Error& error) { return std::holds_alternative<Cancelled>(error); }

bool isNotSmaller(const Error& error) {
  const auto* conversion = std::get_if<ConversionError>(&error);
  return conversion && conversion->kind() == ConversionError::Kind::notSmaller;
}

}  // namespace JXLConverter
