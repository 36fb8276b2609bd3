/*
 * Shows one assessment's team page and keeps it matched to the record last handed in. A bind
 * either passes the new record to the roster panel already on screen or throws the children away
 * and builds them again, depending on whether the id and the right to manage are unchanged. The
 * panel gets its loader and its add, remove and role callbacks from one options builder, so the
 * build and the update paths cannot drift apart. The link copy runs in a controller looked up by
 * assessment id, whose changes come back to switch the button between icon and spinner.
 */
#include "app/screens/assessments/widgets/team/assessment_team_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <utility>

#include "app/core/record_permissions.h"
#include "app/services/providers/assessment_team_flows.h"
#include "app/services/share/assessment_team_controller.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {

AssessmentTeamTab::AssessmentTeamTab(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), container_(container) {
  set_name("assessment_team_tab");
  set_margin_start(24);
  set_margin_end(24);
  set_margin_top(16);
  set_margin_bottom(16);
}

AssessmentTeamTab::~AssessmentTeamTab() = default;

// An absent assessment leaves both the id and the right to manage without a value, while a record
// that has no id counts as the empty id, so "nothing loaded" and "loaded without an id" stay
// distinct.
void AssessmentTeamTab::bind(std::shared_ptr<Assessment> assessment) {
  std::optional<std::string> id;
  if (assessment) id = assessment->id.value_or("");
  const std::optional<bool> canManage =
      assessment ? std::optional<bool>(canEditAssessment(*assessment, container_.read(platform::containerRefProvider)))
                 : std::nullopt;
  // Compared before the members are overwritten below. The panel check makes the first bind, and a
  // bind after the "not loaded" page, build from nothing; a change in the right to manage also
  // rebuilds.
  const bool same = panel_ != nullptr && id == shownId_ && canManage == canManage_;
  assessment_ = std::move(assessment);
  shownId_ = id;
  canManage_ = canManage;
  // The same assessment keeps its roster on screen (the field keeps the focus) and hands it the record given now, whose
  // roles it reads and on which it makes its changes.
  if (same) {
    panel_->useRecord(panelOptions());
    return;
  }
  rebuild();
}

// Needs assessment_ to be set, since the invite target reads its id at once. The callbacks hold
// their own shared pointer to the record and a plain container pointer instead of this tab, so a
// call that ends late still works on the record it was started for, even if another has been bound
// since.
UserRoleTeamPanelOptions AssessmentTeamTab::panelOptions() {
  platform::ProviderContainer* container = &container_;
  std::shared_ptr<Assessment> assessment = assessment_;
  return UserRoleTeamPanelOptions{
      .texts = {.title = "Team Members",
                .subtitle = "Manage users and their access levels for this assessment.",
                .readOnlySubtitle = "View team members. Only owners and admins can manage users.",
                .emptyText = "No team members yet",
                .addHint = "Add people by name or email",
                .duplicateMessage = "This user is already part of the assessment",
                .removeTitle = "Remove User",
                .removeConfirmation = "Are you sure you want to remove {name} from this assessment?"},
      .embedded = false,
      .canManage = canManage_.value_or(false),
      .loadUsers = [assessment] { return assessment->getAssessmentUsers(); },
      .container = container,
      .onAddUser = [container, assessment](
                       std::shared_ptr<User> user,
                       Role role) { return addAssessmentTeamMember(container, assessment, std::move(user), role); },
      .onRemoveUser =
          [container, assessment](std::shared_ptr<UserRole> entry) {
            return removeAssessmentTeamMember(container, assessment, std::move(entry));
          },
      .onUpdateRole =
          [container, assessment](std::shared_ptr<UserRole> entry, Role role) {
            return changeAssessmentTeamRole(container, assessment, std::move(entry), role);
          },
      .inviteTarget = ShareInviteTarget{.entityType = ShareInviteEntityType::assessment,
                                        .entityId = assessment->id.value_or(""),
                                        .label = "this assessment"},
  };
}

void AssessmentTeamTab::rebuild() {
  // Cleared before the children go, because showCopy takes a null copy_ as the sign that there is
  // no button to update.
  panel_ = nullptr;
  copy_ = nullptr;
  discardChildren(*this);
  if (!assessment_) {
    pack_start(*makeIconMessagePage("team_tab_not_loaded", "people", "Assessment not loaded"), true, true);
    show_all();
    return;
  }
  const std::string id = assessment_->id.value_or("");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  copyRow_ = row;
  copy_ = Gtk::make_managed<Gtk::Button>();
  copy_->set_name("assessment_team_copy_link");
  // Its icon's name would otherwise be what a screen reader says first.
  nameControl(*copy_, "Copy restricted link");
  copy_->get_style_context()->add_class("share-copy-button");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  copyIcon_ = makeMaterialIcon("link", 18);
  content->pack_start(*copyIcon_, false, false);
  copySpinner_ = Gtk::make_managed<Gtk::Spinner>();
  // Keeps the show_all below from revealing the spinner; showCopy alone decides when it is seen.
  copySpinner_->set_no_show_all(true);
  content->pack_start(*copySpinner_, false, false);
  content->pack_start(*Gtk::make_managed<Gtk::Label>("Copy restricted link"), false, false);
  copy_->add(*content);
  row->pack_end(*copy_, false, false);
  pack_start(*row, false, false);
  // Bound to the row and not to the tab, so the binding belongs to the widgets of this build and a
  // rebuild for another id starts with a new one.
  AssessmentTeamController& copying =
      platform::bindController(*row, container_, assessmentTeamControllerProvider(id),
                               [this](AssessmentTeamController& controller) { showCopy(controller); });
  copy_->signal_clicked().connect([&copying] { copying.copyLink(); });

  panel_ = Gtk::make_managed<UserRoleTeamPanel>(panelOptions());
  pack_start(*panel_, true, true);
  show_all();
  // Must follow show_all, which would make the link icon visible again beside the spinner when a
  // copy is already running.
  showCopy(copying);
}

// Takes the notices before looking at the button, so an outcome is still announced when there is
// no button to update.
void AssessmentTeamTab::showCopy(AssessmentTeamController& controller) {
  for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
  if (copy_ == nullptr) return;
  const bool copying = controller.copying();
  copyIcon_->set_visible(!copying);
  copySpinner_->set_visible(copying);
  if (copying) {
    copySpinner_->start();
  } else {
    copySpinner_->stop();
  }
}

}  // namespace tessarel
