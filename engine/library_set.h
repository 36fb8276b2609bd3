#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

// The libraries that a plugin opens with dlopen when it first needs them, instead of linking them, so that they are
// not loaded before the application's first frame. Each is opened in order (RTLD_NOW, local), and never closed: the
// plugin keeps calling into them. A set is opened once, where its first user needs it; a library whose initialisers
// touch the toolkit must be opened on the main loop.
class LibrarySet {
 public:
  // `what` names them in failures ("encoder": "The encoder library libx.so.1 cannot be opened: ...").
  LibrarySet(std::initializer_list<const char*> files, std::string what);

  // Why a library did not open or a symbol was not found; empty while all is well.
  [[nodiscard]] const std::string& failure() const { return failure_; }
  // The symbol `name` of the first library that has it; null, with failure() saying so, when none has it.
  [[nodiscard]] void* find(const char* name);
  // Sets `slot` to the function `name`; throws Error with failure() when a library did not open or none has it.
  template <class Error, class F>
  void bind(F& slot, const char* name) {
    slot = reinterpret_cast<F>(find(name));
    if (slot == nullptr) throw Error(failure());
  }

 private:
  std::string what_;
  std::vector<void*> handles_;
  std::string failure_;
};

}  // namespace engine
