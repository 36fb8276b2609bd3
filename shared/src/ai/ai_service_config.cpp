/*
 * Renders the settings of a chat service as one line of text.
 */
#include "shared/src/ai/ai_service_config.h"

#include "shared/src/utils/number_text.h"

namespace tessarel {

std::string AIServiceConfig::toString() const {
  return "AIServiceConfig(provider: " + provider + ", model: " + model + ", temp: " + formatDouble(temperature) + ")";
}

}  // namespace tessarel
