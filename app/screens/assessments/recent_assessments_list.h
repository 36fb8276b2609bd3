#pragma once

#include <gtkmm/box.h>

#include <cstddef>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The signed-in user's newest assessments (of allAssessmentsProvider, at most kShown), one row each
// ("recent_assessment_<id>": the name and the display name of the category over the day it last changed and its
// status, "recent_assessment_<id>_meta") that opens "/assessments/<id>" by its
// path alone, so the route resolves the record. Stands on the dashboard's page until the dashboard has its own
// screen. Named "recent_assessments_list". Main loop only; `container` outlives the list.
class RecentAssessmentsList : public Gtk::Box {
 public:
  static constexpr std::size_t kShown = 10;

  explicit RecentAssessmentsList(platform::ProviderContainer& container);
};

}  // namespace tessarel
