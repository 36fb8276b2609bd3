#pragma once

#include <exception>
#include <string>

namespace tessarel::platform {

class ProviderBase;

// Told about the life of every provider of the container it is registered on. Calls come on the main loop;
// an observer must not throw.
class ProviderObserver {
 public:
  virtual ~ProviderObserver() = default;

  virtual void didAdd(const ProviderBase& provider) {}
  virtual void didUpdate(const ProviderBase& provider) {}
  virtual void didDispose(const ProviderBase& provider) {}
  // A build or an asynchronous load failed; called for every failed attempt, also those that are retried.
  virtual void providerDidFail(const ProviderBase& provider, std::exception_ptr error, const std::string& stackText) {}
};

}  // namespace tessarel::platform
