/*
 * Holds the process's single BoxStore in a function-local static, empty until init() fills it and
 * again after forget(); store() and a second init() throw std::logic_error when the state does not
 * fit.
 */
#include "platform/boxes/box_home.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace tessarel::platform {
namespace {

std::unique_ptr<BoxStore>& home() {
  static std::unique_ptr<BoxStore> store;
  return store;
}

}  // namespace

void BoxHome::init(std::filesystem::path directory) {
  if (home()) throw std::logic_error("The key-value store's home is already set");
  home() = std::make_unique<BoxStore>(std::move(directory));
}

bool BoxHome::isInitialized() { return home() != nullptr; }

void BoxHome::forget() { home().reset(); }

BoxStore& BoxHome::store() {
  if (!home()) throw std::logic_error("The key-value store has no home yet");
  return *home();
}

}  // namespace tessarel::platform
