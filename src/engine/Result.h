// Every failure of one conversion is a value: a ConversionError, the cancellation of the task
// that waited for it, or an error of the system (a file operation or starting a program).
#pragma once

#include <cassert>
#include <string>
#include <system_error>
#include <utility>
#include <variant>

#include "Vocabulary.h"

namespace JXLConverter {

// The waiting task was cancelled.
struct Cancelled {
  bool operator==(const Cancelled&) const = default;
};

// A file-system or process-start error, with the system's own description.
struct SystemError {
  std::error_code code;
  std::string message;  // what the user reads, e.g. "Permission denied: /photos/a.jpg"

  static SystemError fromErrno(int error, const std::string& subject = {});
  static SystemError fromCode(std::error_code code, const std::string& subject = {});
  bool operator==(const SystemError&) const = default;
};

using Error = std::variant<ConversionError, Cancelled, SystemError>;

// The text shown for an error: ConversionError's description or the system's message.
std::string describe(const Error& error);
// The cancellation text is never shown; an item simply ends cancelled.
bool isCancellation(const Error& error);
bool isNotSmaller(const Error& error);

template <class T>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : m_state(std::in_place_index<0>, std::move(value)) {}
  Expected(Error error) : m_state(std::in_place_index<1>, std::move(error)) {}
  Expected(ConversionError error) : Expected(Error(std::move(error))) {}
  Expected(Cancelled error) : Expected(Error(error)) {}
  Expected(SystemError error) : Expected(Error(std::move(error))) {}

  bool ok() const { return m_state.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() {
    assert(ok());
    return std::get<0>(m_state);
  }
  const T& value() const {
    assert(ok());
    return std::get<0>(m_state);
  }
  const Error& error() const {
    assert(!ok());
    return std::get<1>(m_state);
  }

 private:
  std::variant<T, Error> m_state;
};

template <>
class [[nodiscard]] Expected<void> {
 public:
  Expected() = default;
  Expected(Error error) : m_error(std::move(error)), m_failed(true) {}
  Expected(ConversionError error) : Expected(Error(std::move(error))) {}
  Expected(Cancelled error) : Expected(Error(error)) {}
  Expected(SystemError error) : Expected(Error(std::move(error))) {}

  bool ok() const { return !m_failed; }
  explicit operator bool() const { return ok(); }
  const Error& error() const {
    assert(m_failed);
    return m_error;
  }

 private:
  Error m_error{Cancelled{}};
  bool m_failed = false;
};

}  // namespace JXLConverter
