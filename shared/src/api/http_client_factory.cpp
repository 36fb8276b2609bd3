/*
 * Builds a client whose getter and refresher are copies of one function, and stores the starting
 * token first, so a fresh one spares the first request a fetch.
 */
#include "shared/src/api/http_client_factory.h"

namespace tessarel {

std::shared_ptr<HttpClientWrapper> HttpClientFactory::createRefreshableClient(bool enableLogging,
                                                                              TokenFunction tokenFunction,
                                                                              std::optional<std::string> initialToken) {
  auto client = std::make_shared<HttpClientWrapper>(tokenFunction, tokenFunction, enableLogging);
  client->setCurrentToken(std::move(initialToken));
  return client;
}

}  // namespace tessarel
