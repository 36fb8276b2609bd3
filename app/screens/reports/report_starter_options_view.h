#pragma once

#include <gtkmm/box.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "app/services/providers/report_starter_option.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// "1 more starting point", else the count and " more starting points".
[[nodiscard]] std::string moreStartingPointsLabel(std::size_t hidden);

// The starting points of new reports (reportStarterOptionsProvider) as cards 264 wide, 8 apart
// ("report_starter_option_<id>": the kind, title, description and tags; the one of `selectedId` drawn selected): a
// spinner while they load, "Could not load report starting points: <error>" when they fail, the first `limit` with
// a "report_starter_show_all" button for the rest. Main loop only; `container` outlives the view.
class ReportStarterOptionsView : public Gtk::Box {
 public:
  ReportStarterOptionsView(platform::ProviderContainer& container, std::optional<std::string> selectedId,
                           std::optional<std::size_t> limit, std::function<void(ReportStarterOption)> onSelected,
                           std::function<void()> onShowAll);

 private:
  void showOptions(const platform::AsyncValue<std::vector<ReportStarterOption>>& options);

  std::optional<std::string> selectedId_;
  std::optional<std::size_t> limit_;
  std::function<void(ReportStarterOption)> onSelected_;
  std::function<void()> onShowAll_;
};

}  // namespace tessarel
