#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/core/cloud_client.h"
#include "app/core/cloud_configuration_error.h"

namespace tessarel {

// One instance of the cloud-client library: the clients added to it, configured together from one JSON text. An
// instance is configured at most once; a backend switch replaces it with a new one. Main loop only.
class CloudClientLibrary {
 public:
  // Throws CloudConfigurationError once configuration has been tried.
  void addClients(const std::vector<std::shared_ptr<CloudClient>>& clients);

  // Parses `text` and configures every added client in the order of addition. Throws CloudConfigurationError for a
  // text that is not a JSON object or for a second configuration (also after a failed one), and passes on the first
  // client's failure; the instance then stays unconfigured.
  void configure(const std::string& text);

  [[nodiscard]] bool isConfigured() const { return configured_; }
  // In the order of addition.
  [[nodiscard]] const std::vector<std::shared_ptr<CloudClient>>& clients() const { return clients_; }

  // The first added client of type T; CloudNotConfiguredError when the instance is not configured or has none.
  template <class T>
  [[nodiscard]] std::shared_ptr<T> client() const {
    if (configured_) {
      for (const std::shared_ptr<CloudClient>& candidate : clients_) {
        if (auto found = std::dynamic_pointer_cast<T>(candidate)) return found;
      }
    }
    throw CloudNotConfiguredError();
  }

 private:
  std::vector<std::shared_ptr<CloudClient>> clients_;
  CloudAuthProviders providers_;
  bool attempted_ = false;
  bool configured_ = false;
};

}  // namespace tessarel
