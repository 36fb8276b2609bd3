#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/clock.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/address.h"

namespace tessarel {
class Assessment;
}

namespace cadix {

// The state of the site location sheet of one project (the key): the address search as the user types (350 ms after
// the last change of a query of three characters or more), and the pick that stores the address on the project. Only
// the reply to the latest search is applied, so a slow earlier one never replaces it. The store runs in the
// application's saves scope and is held; once it went through the sheet shown then closes. Main loop only.
class SiteLocationSearch final : public tessarel::platform::ControllerNotifier {
 public:
  static constexpr tessarel::platform::Clock::Duration kDebounce{350};

  explicit SiteLocationSearch(std::string projectId);

  // The project as the sheet was opened on; the store writes to it.
  void follow(std::shared_ptr<tessarel::Assessment> project) { project_ = std::move(project); }

  void queryChanged(const std::string& text);
  // The trimmed query typed last.
  [[nodiscard]] const std::string& query() const { return query_; }

  [[nodiscard]] const std::vector<tessarel::Address>& results() const { return results_; }
  [[nodiscard]] bool searching() const { return searching_; }
  [[nodiscard]] bool saving() const { return saving_; }
  [[nodiscard]] const std::optional<std::string>& message() const { return message_; }
  // "No matching addresses." shows: a query of three characters or more, no results and nothing else to show.
  [[nodiscard]] bool showsNoMatches() const;
  // A location was stored, once: the sheet closes.
  [[nodiscard]] bool takeStored() { return std::exchange(stored_, false); }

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
  void search(std::string query);
  static tessarel::platform::Future<void> searching(std::shared_ptr<SiteLocationSearch> self,
                                                    tessarel::platform::Future<std::vector<tessarel::Address>> reply,
                                                    std::int64_t generation);
  static tessarel::platform::Future<void> storing(std::shared_ptr<SiteLocationSearch> self, std::string label,
                                                  double latitude, double longitude);

  std::string projectId_;
  std::shared_ptr<tessarel::Assessment> project_;
  std::string query_;
  tessarel::platform::Timer debounce_;
  std::int64_t generation_ = 0;
  std::vector<tessarel::Address> results_;
  bool searching_ = false;
  bool saving_ = false;
  bool stored_ = false;
  std::optional<std::string> message_;
};

// The site location sheet's controller of one project; auto-disposed once no sheet binds it and no store runs.
extern const tessarel::platform::NotifierProviderFamily<SiteLocationSearch, std::string> siteLocationSearchProvider;

}  // namespace cadix
