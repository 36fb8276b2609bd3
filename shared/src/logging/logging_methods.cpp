#include "shared/src/logging/logging_methods.h"

#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

void LoggingMethods::info(std::string_view message, const LogProperties& properties) const noexcept {
  logMessage(*service_, message, Severity::information, properties);
}

}  // namespace tessarel
