// Every failure of one conversion is a value: a ConversionError, the cancellation of the task
// that waited for it, or an error of the system (a file operation or starting a program).
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "Vocabulary.h"

namespace JXLConverter {

// The waiting task was cancelled.
struct Cancelled {
  bool operator==(const Cancelled&) const = default;
};

// What a failure means to the person who meets it, where they can do something about it.
enum class FailureCause {
  other,           // told in the failure's own words
  noSpace,         // the disk (or the user's quota) is full
  noPermission,    // the user may not write there
  readOnly,        // the disk is mounted read-only
  photoGone,       // the photo was moved or deleted before its turn
  encoderMissing,  // the encoder is gone or cannot be run
};

// A file-system or process-start error, with the system's own description.
struct SystemError {
  std::error_code code;
  // The system's (or the encoder's) own words, e.g. "Permission denied: /photos/a.jpg"; the
  // user reads them as is when `cause` is other, and as the failure's details otherwise.
  std::string message;
  FailureCause cause = FailureCause::other;

  // The cause follows from the code: no space, no permission or a read-only disk.
  static SystemError fromErrno(int error, const std::string& subject = {});
  static SystemError fromCode(std::error_code code, const std::string& subject = {});
  bool operator==(const SystemError&) const = default;
};

using Error = std::variant<ConversionError, Cancelled, SystemError>;

// The cause that an error code stands for, as far as a person can act on it.
FailureCause causeOfCode(const std::error_code& code);
// The error that a program's error output reports in the words of the system (strerror's, in
// English or in the language of this process, which the encoders share): no space, no
// permission or a read-only disk. None when it names none of these.
std::optional<int> reportedSystemError(std::string_view errorOutput);

// The text shown for an error: plain words in the interface language where its cause is known,
// ConversionError's description or the system's message otherwise.
std::string describe(const Error& error);
// The encoder's or the system's own words behind a description in plain words, for the
// details a user can copy; empty when the description is those words already.
std::string failureDetail(const Error& error);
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
