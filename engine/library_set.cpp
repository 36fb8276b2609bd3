#include "engine/library_set.h"

#include <dlfcn.h>

#include <utility>

namespace engine {

LibrarySet::LibrarySet(std::initializer_list<const char*> files, std::string what) : what_(std::move(what)) {
  for (const char* file : files) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
      const char* reason = dlerror();
      failure_ = "The " + what_ + " library " + file + " cannot be opened" +
                 (reason != nullptr ? std::string(": ") + reason : std::string());
      return;
    }
    handles_.push_back(handle);
  }
}

void* LibrarySet::find(const char* name) {
  if (!failure_.empty()) return nullptr;
  for (void* handle : handles_) {
    if (void* found = dlsym(handle, name)) return found;
  }
  failure_ = "The " + what_ + " libraries lack " + name;
  return nullptr;
}

}  // namespace engine
