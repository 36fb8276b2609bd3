/*
 * Listens to a container's change hub for as long as the object lives and copies each change it is
 * handed into a vector, which tests then query or clear between steps.
 */
#pragma once

// What writes published to a container's change hub (platform/state/change_hub.h) while a test watched, in order.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"

namespace tessarel::platform {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// RecordChange. A removed record of kind note prints as {note, "7", removed}.
inline void PrintTo(const RecordChange& change, std::ostream* out) {
  *out << "{" << change.kind << ", \"" << change.id << "\"" << (change.removed ? ", removed" : "") << "}";
}

}  // namespace tessarel::platform

namespace tessarel::test {

class PublishedChanges {
 public:
  explicit PublishedChanges(platform::ProviderContainer& container)
      : subscription_(container.listen(
            platform::changeHubProvider,
            [this](const std::optional<platform::RecordChange>*, const std::optional<platform::RecordChange>& change) {
              // The hub's value is optional; an empty one is no change and is not recorded.
              if (change) changes_.push_back(*change);
            })) {}
  // The callback holds `this`, so a copy would leave it pointing at the first object.
  PublishedChanges(const PublishedChanges&) = delete;
  PublishedChanges& operator=(const PublishedChanges&) = delete;

  [[nodiscard]] const std::vector<platform::RecordChange>& all() const { return changes_; }
  // How many changes of `kind` were published.
  [[nodiscard]] std::size_t of(std::string_view kind) const {
    return static_cast<std::size_t>(
        std::count_if(changes_.begin(), changes_.end(),
                      [kind](const platform::RecordChange& change) { return change.kind == kind; }));
  }
  [[nodiscard]] bool contains(const platform::RecordChange& change) const {
    return std::find(changes_.begin(), changes_.end(), change) != changes_.end();
  }
  // Forgets what was seen but goes on listening.
  void clear() { changes_.clear(); }

 private:
  // Must stay declared before `subscription_`: it then exists before the callback can run and is
  // destroyed only after the subscription.
  std::vector<platform::RecordChange> changes_;
  platform::ProviderSubscription subscription_;
};

}  // namespace tessarel::test
