/*
 * Converts an environment to its stored text, label and debug form, and back from the stored text
 * by scanning values(), so value() alone decides which texts are accepted.
 */
#include "shared/src/config/config_environment.h"

namespace tessarel {

std::optional<ConfigEnvironment> ConfigEnvironment::fromValue(std::string_view text) {
  for (const ConfigEnvironment environment : values()) {
    if (environment.value() == text) return environment;
  }
  return std::nullopt;
}

std::string_view ConfigEnvironment::value() const {
  switch (member_) {
    case dev:
      return "dev";
    case test:
      return "test";
    case prod:
      return "prod";
  }
  // Reached only if member_ holds none of the three enumerators; it then counts as production.
  return "prod";
}

std::string_view ConfigEnvironment::label() const {
  switch (member_) {
    case dev:
      return "Development (local)";
    case test:
      return "Test";
    case prod:
      return "Production";
  }
  return "Production";
}

std::string ConfigEnvironment::toString() const { return "ConfigEnvironment." + std::string(value()); }

}  // namespace tessarel
