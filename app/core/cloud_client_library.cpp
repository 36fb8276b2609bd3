/*
 * Collects clients and configures them together, once. The attempted_ flag closes the instance to
 * further additions and attempts, while configured_ lets client() hand anything out only after
 * every client succeeded.
 */
#include "app/core/cloud_client_library.h"

namespace tessarel {
namespace {

const char* const kAlreadyConfigured = "The identity and storage clients are already configured.";

}  // namespace

void CloudClientLibrary::addClients(const std::vector<std::shared_ptr<CloudClient>>& clients) {
  if (attempted_) throw CloudConfigurationError(kAlreadyConfigured);
  clients_.insert(clients_.end(), clients.begin(), clients.end());
}

void CloudClientLibrary::configure(const std::string& text) {
  if (attempted_) throw CloudConfigurationError(kAlreadyConfigured);
  // Set before anything can fail, so a failed attempt cannot be repeated on this instance.
  attempted_ = true;
  // Unparsable text becomes a null value and fails the object check below.
  const Json config = parseJsonOrNone(text).value_or(Json());
  if (!config.is_object()) throw CloudConfigurationError("The cloud configuration is not a JSON object.");
  for (const std::shared_ptr<CloudClient>& client : clients_) client->configure(config, providers_);
  configured_ = true;
}

}  // namespace tessarel
