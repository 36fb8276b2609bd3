#pragma once

#include <string>

namespace tessarel {

// What an AI chat service is built from: the backend's model provider, the logical model name the backend maps to
// a model, and the sampling temperature. Immutable value.
struct AIServiceConfig {
  static constexpr const char* kProvider = "v1";

  std::string provider = kProvider;
  std::string model;
  double temperature = 1.0;

  // "AIServiceConfig(provider: v1, model: summary-model, temp: 0.7)".
  [[nodiscard]] std::string toString() const;
};

}  // namespace tessarel
