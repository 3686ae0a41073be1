/*
 * Turns failures into what a user reads. System error codes become a FailureCause, and an
 * encoder's error output is searched for the system's own wording of the same errors. describe and
 * failureDetail split each Error into plain words and the raw words behind them. causeText
 * supplies the translated text for each known cause, and translations are looked up at call time,
 * so the interface language in force at that moment decides the words.
 */
#include "Result.h"

#include <locale.h>
#include <string.h>

#include <QCoreApplication>
#include <array>
#include <cerrno>

#include "Texts.h"

namespace JXLConverter {

namespace {

// The errors a person can do something about, as the system words them.
constexpr std::array kReportedErrors{ENOSPC, EDQUOT, EROFS, EACCES, EPERM};

// strerror's words for `error` in the C locale and in this process's language (an encoder runs
// in the same environment and words its failures in it).
std::array<std::string, 2> systemWords(int error) {
  // Both locales are created once per process and kept; when newlocale fails, that slot becomes an
  // empty string, which reportedSystemError skips.
  static const locale_t english = newlocale(LC_MESSAGES_MASK, "C", locale_t(0));
  static const locale_t own = newlocale(LC_MESSAGES_MASK, "", locale_t(0));
  return {english ? strerror_l(error, english) : std::string(),
          own ? strerror_l(error, own) : std::string()};
}

std::string causeText(FailureCause cause) {
  switch (cause) {
    case FailureCause::noSpace:
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "Disco cheio; liberte espaço"));
    case FailureCause::noPermission:
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "Sem permissão de escrita na pasta"));
    case FailureCause::readOnly:
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "O disco só permite leitura"));
    case FailureCause::photoGone:
      return localised("ConversionError",
                       QT_TRANSLATE_NOOP("ConversionError", "A fotografia já não está lá"));
    case FailureCause::encoderMissing:
      // Reuses ConversionError's text, so a missing encoder reads the same whether it arrived as a
      // system error or a conversion error.
      return ConversionError::encoderMissing().errorDescription();
    case FailureCause::other:
      break;
  }
  return {};
}

}  // namespace

SystemError SystemError::fromErrno(int error, const std::string& subject) {
  return fromCode(std::error_code(error, std::generic_category()), subject);
}

SystemError SystemError::fromCode(std::error_code code, const std::string& subject) {
  // For EACCES and the subject "/photos/a.jpg", this gives "Permission denied: /photos/a.jpg" with
  // the cause noPermission.
  std::string message = code.message();
  if (!subject.empty()) message += ": " + subject;
  return SystemError{code, std::move(message), causeOfCode(code)};
}

FailureCause causeOfCode(const std::error_code& code) {
  // Only generic and system codes carry errno values; a code of any other category could share a
  // number with ENOSPC and be misread.
  if (code.category() != std::generic_category() && code.category() != std::system_category())
    return FailureCause::other;
  switch (code.value()) {
    case ENOSPC:
    case EDQUOT:
      return FailureCause::noSpace;
    case EACCES:
    case EPERM:
      return FailureCause::noPermission;
    case EROFS:
      return FailureCause::readOnly;
    default:
      return FailureCause::other;
  }
}

std::optional<int> reportedSystemError(std::string_view errorOutput) {
  // The first error in kReportedErrors whose words appear wins, so output that names both no space
  // and no permission reports ENOSPC.
  for (const int error : kReportedErrors) {
    for (const std::string& words : systemWords(error)) {
      if (!words.empty() && errorOutput.find(words) != std::string_view::npos) return error;
    }
  }
  return std::nullopt;
}

std::string describe(const Error& error) {
  if (const auto* conversion = std::get_if<ConversionError>(&error)) {
    return conversion->errorDescription();
  }
  if (const auto* system = std::get_if<SystemError>(&error)) {
    // A known cause shows the translated causeText; an unknown one shows the system's message
    // unchanged.
    return system->cause == FailureCause::other ? system->message : causeText(system->cause);
  }
  return "Cancelled";
}

std::string failureDetail(const Error& error) {
  if (const auto* conversion = std::get_if<ConversionError>(&error)) {
    const auto kind = conversion->kind();
    // Only a crash or a memory-limit ending has encoder words beside a generic description; an
    // encoderFailed description is already its message.
    return kind == ConversionError::Kind::encoderCrashed ||
                   kind == ConversionError::Kind::memoryExceeded
               ? conversion->message()
               : std::string();
  }
  if (const auto* system = std::get_if<SystemError>(&error)) {
    return system->cause == FailureCause::other ? std::string() : system->message;
  }
  return {};
}

bool isCancellation(const Error& error) { return std::holds_alternative<Cancelled>(error); }

bool isNotSmaller(const Error& error) {
  const auto* conversion = std::get_if<ConversionError>(&error);
  return conversion && conversion->kind() == ConversionError::Kind::notSmaller;
}

}  // namespace JXLConverter
