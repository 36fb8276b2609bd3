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
// reply to the latest search is applied, so a slow earlier one never replaces it. Keyed by the project's id, so a
// sheet made again binds the same search. The store runs in the application's saves scope and holds the controller;
// the searches go with it. Holds no view. Main loop only.
class SiteLocationSearch final : public tessarel::platform::ControllerNotifier {
 public:
  static constexpr tessarel::platform::Clock::Duration kDebounce{350};

  explicit SiteLocationSearch(std::string projectId);

  // How many locations were stored: a sheet closes once it sees one more than when it was made.
  [[nodiscard]] int stores() const { return stores_; }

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

  // Stores the address on `project` (the project of the key, as the sheet has it) and closes the sheet, or shows
  // "Could not save the site location: …". Does nothing for an address that cannot be picked. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> select(std::shared_ptr<tessarel::Assessment> project,
                                                        tessarel::Address address);

 private:
  void search(std::string query);
  static tessarel::platform::Future<void> searching(std::weak_ptr<SiteLocationSearch> self,
                                                    tessarel::platform::Future<std::vector<tessarel::Address>> reply,
                                                    std::int64_t generation);
  static tessarel::platform::Future<void> storing(std::shared_ptr<SiteLocationSearch> self,
                                                  std::shared_ptr<tessarel::Assessment> project, std::string label,
                                                  double latitude, double longitude);

  std::string projectId_;
  std::string query_;
  tessarel::platform::Timer debounce_;
  std::int64_t generation_ = 0;
  std::vector<tessarel::Address> results_;
  bool searching_ = false;
  bool saving_ = false;
  int stores_ = 0;
  std::optional<std::string> message_;
};

extern const tessarel::platform::NotifierProviderFamily<SiteLocationSearch, std::string> siteLocationSearchProvider;

}  // namespace cadix
