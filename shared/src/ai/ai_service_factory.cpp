/*
 * Hands out chat services by prompt name and keeps each one built, so later requests for that name
 * share the same instance.
 */
#include "shared/src/ai/ai_service_factory.h"

#include <map>
#include <utility>

#include "shared/src/ai/ai_service_config_builder.h"
#include "shared/src/ai/ai_service_interface.h"

namespace tessarel {

namespace {

// Created on first use and kept until the process exits.
std::map<std::string, std::shared_ptr<AIServiceInterface>>& serviceCache() {
  static std::map<std::string, std::shared_ptr<AIServiceInterface>> cache;
  return cache;
}

platform::Future<std::shared_ptr<AIServiceInterface>> building(std::string key, std::string promptName) {
  platform::Future<std::shared_ptr<AIServiceInterface>> making =
      AIServiceConfigBuilder::buildFromPromptName(std::move(promptName));
  std::shared_ptr<AIServiceInterface> service = co_await making;
  // Reached only when the build succeeded; a failure leaves no entry, so the next request tries
  // again.
  serviceCache()[key] = service;
  co_return service;
}

}  // namespace

platform::Future<std::shared_ptr<AIServiceInterface>> AIServiceFactory::createFromPromptName(std::string promptName) {
  std::string key = "promptName_" + promptName;
  if (const auto cached = serviceCache().find(key); cached != serviceCache().end()) {
    // A hit is answered with an already completed future, without fetching the prompt again.
    return platform::Future<std::shared_ptr<AIServiceInterface>>::ready(cached->second);
  }
  return building(std::move(key), std::move(promptName));
}

}  // namespace tessarel
