/*
 * The slot is a raw pointer private to this translation unit; the two getters differ only in how
 * they report an empty one, by null or by throwing.
 */
#include "platform/state/global_provider_container.h"

#include "platform/state/state_error.h"

namespace tessarel::platform {
namespace {

ProviderContainer* globalContainer = nullptr;

}  // namespace

// A second call replaces the earlier container without disposing it.
void setGlobalProviderContainer(ProviderContainer& container) { globalContainer = &container; }

void clearGlobalProviderContainer() { globalContainer = nullptr; }

ProviderContainer* globalProviderContainer() { return globalContainer; }

ProviderContainer& requireGlobalProviderContainer(const std::string& messageWhenUnset) {
  if (!globalContainer) throw StateError(messageWhenUnset);
  return *globalContainer;
}

}  // namespace tessarel::platform
