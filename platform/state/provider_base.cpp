/*
 * Asks the C++ ABI for the readable name of the object's dynamic type and falls back to the
 * mangled name if that fails.
 */
#include "platform/state/provider_base.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tessarel::platform {

std::string ProviderBase::typeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so the deleter must be std::free.
  const std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                         std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace tessarel::platform
