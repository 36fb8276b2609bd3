#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "shared/src/models/address.h"

namespace tessarel {
class Assessment;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The state of the site location sheet of one project: the address search as the user types (350 ms after the last
// change of a query of three characters or more), and the pick that stores the address on the project. Only the
// reply to the latest search is applied, so a slow earlier one never replaces it. The store runs in the
// application's saves scope; a sheet that went (detach()) is told nothing more. Holds no view. Main loop only; the
// container outlives it.
class SiteLocationSearch : public std::enable_shared_from_this<SiteLocationSearch> {
 public:
  static constexpr tessarel::platform::Clock::Duration kDebounce{350};

  static std::shared_ptr<SiteLocationSearch> create(tessarel::platform::ProviderContainer& container,
                                                    std::shared_ptr<tessarel::Assessment> project);

  // Runs after every change of what the sheet shows.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // Runs once a location is stored: the sheet closes.
  void onStored(std::function<void()> stored) { stored_ = std::move(stored); }
  void detach();

  void queryChanged(const std::string& text);

  [[nodiscard]] const std::vector<tessarel::Address>& results() const { return results_; }
  [[nodiscard]] bool searching() const { return searching_; }
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] const std::optional<std::string>& message() const { return message_; }
  // "No matching addresses." shows: a query of three characters or more, no results and nothing else to show.
  [[nodiscard]] bool showsNoMatches() const;

  // The trimmed display address, else the trimmed full address.
  [[nodiscard]] static std::string addressLabel(const tessarel::Address& address);
  // Two coordinates that are not both 0.
  [[nodiscard]] static bool hasCoordinates(const tessarel::Address& address);
  // A row can be picked: coordinates, a label, and no save running.
  [[nodiscard]] bool canPick(const tessarel::Address& address) const;

  // Stores the address on the project and closes the sheet, or shows "Could not save the site location: …". Does
  // nothing for an address that cannot be picked. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> select(tessarel::Address address);

 private:
  SiteLocationSearch(tessarel::platform::ProviderContainer& container, std::shared_ptr<tessarel::Assessment> project);
  void search(std::string query);
  static tessarel::platform::Future<void> searching(std::weak_ptr<SiteLocationSearch> self,
                                                    tessarel::platform::Future<std::vector<tessarel::Address>> reply,
                                                    std::int64_t generation);
  static tessarel::platform::Future<void> storing(std::shared_ptr<SiteLocationSearch> self, std::string label,
                                                  double latitude, double longitude);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<tessarel::Assessment> project_;
  std::string query_;
  tessarel::platform::Timer debounce_;
  std::int64_t generation_ = 0;
  tessarel::platform::CancellationScope scope_;
  std::vector<tessarel::Address> results_;
  bool searching_ = false;
  bool saving_ = false;
  bool shown_ = true;
  std::optional<std::string> message_;
  std::function<void()> changed_;
  std::function<void()> stored_;
};

}  // namespace cadix
