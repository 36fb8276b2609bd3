#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "app/widgets/share/user_role_team_panel.h"

namespace Gtk {
class Button;
class Label;
class Spinner;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;
class AssessmentTeamController;

// The Team page of an open assessment ("assessment_team_tab"): "Copy restricted link" for everyone
// ("assessment_team_copy_link", one request per press, ignored while one runs) above the full roster of the
// assessment's user roles, managed by its owners and admins; without an assessment "Assessment not loaded"
// ("team_tab_not_loaded"). Every bind shows the record it is given: the roster reads that record's roles and makes its
// changes on it. The roster's work is the assessment's RosterController's and the copy its AssessmentTeamController's,
// so a page built again shows them as they were. Main loop only.
class AssessmentTeamTab : public Gtk::Box {
 public:
  explicit AssessmentTeamTab(platform::ProviderContainer& container);
  ~AssessmentTeamTab() override;

  void bind(std::shared_ptr<Assessment> assessment);

 private:
  void rebuild();
  [[nodiscard]] UserRoleTeamPanelOptions panelOptions();
  void showCopy(AssessmentTeamController& controller);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  std::optional<std::string> shownId_;
  std::optional<bool> canManage_;
  UserRoleTeamPanel* panel_ = nullptr;
  Gtk::Box* copyRow_ = nullptr;
  Gtk::Button* copy_ = nullptr;
  Gtk::Label* copyIcon_ = nullptr;
  Gtk::Spinner* copySpinner_ = nullptr;
};

}  // namespace tessarel
