#include "shared/src/logging/logging_methods.h"

namespace tessarel {

void LoggingMethods::info(std::string_view message, const LogProperties& properties) const noexcept {
  service_->trackTrace(message, properties, Severity::information);
}

}  // namespace tessarel
