#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

namespace tessarel {

class Assessment;

// The Team page of the workspace ("team_tab_view"): the assessment's team, or without an assessment "Assessment not
// loaded" ("team_tab_not_loaded"). Kept across builds and rebound; rebuilds only when the assessment (by id) changes.
// The team itself is a named stand-in until the collaboration screens bring it. Main loop only.
class TeamTabView : public Gtk::Box {
 public:
  TeamTabView();

  void bind(std::shared_ptr<Assessment> assessment);

 private:
  bool bound_ = false;
  std::optional<std::string> shownId_;
};

}  // namespace tessarel
