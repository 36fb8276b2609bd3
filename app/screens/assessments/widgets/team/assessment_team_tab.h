#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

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
class UserRoleTeamPanel;

inline constexpr const char* kAssessmentLinkCopiedLog = "Assessment restricted link copied";
inline constexpr const char* kAssessmentLinkCopyFailedLog = "Assessment restricted link copy failed: ";

// The Team page of an open assessment ("assessment_team_tab"): "Copy restricted link" for everyone
// ("assessment_team_copy_link", one request per press, ignored while one runs) above the full roster of the
// assessment's user roles, managed by its owners and admins; without an assessment "Assessment not loaded"
// ("team_tab_not_loaded"). Kept across the workspace's builds: a rebind of the same assessment reads its roles again
// in the same roster, another assessment makes a new one. Work it started dies with it. Main loop only.
class AssessmentTeamTab : public Gtk::Box {
 public:
  explicit AssessmentTeamTab(platform::ProviderContainer& container);
  ~AssessmentTeamTab() override;

  void bind(std::shared_ptr<Assessment> assessment);

 private:
  void rebuild();
  void copyLink();
  [[nodiscard]] static platform::Future<void> runCopy(AssessmentTeamTab* self, std::string assessmentId,
                                                      platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  bool bound_ = false;
  std::optional<std::string> shownId_;
  std::optional<bool> shownCanManage_;
  UserRoleTeamPanel* panel_ = nullptr;
  Gtk::Button* copy_ = nullptr;
  Gtk::Label* copyIcon_ = nullptr;
  Gtk::Spinner* copySpinner_ = nullptr;
  bool copying_ = false;
  // The work of the roster shown now, cancelled when another assessment replaces it.
  std::unique_ptr<platform::CancellationScope> scope_ = std::make_unique<platform::CancellationScope>();
};

}  // namespace tessarel
