/*
 * Builds the one LoggingConfig on the first call, exactly once.
 */
#include "shared/src/logging/logging_config.h"

namespace tessarel {

LoggingConfig& LoggingConfig::current() {
  static LoggingConfig instance;
  return instance;
}

}  // namespace tessarel
