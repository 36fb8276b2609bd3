#include "app/screens/assessments/widgets/team/assessment_team_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <exception>
#include <utility>

#include "app/core/record_permissions.h"
#include "app/services/providers/assessment_team_flows.h"
#include "app/widgets/context_extensions.h"
#include "app/widgets/layouts/assessment_view_parts.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/container_ref_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/clipboard.h"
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

void AssessmentTeamTab::bind(std::shared_ptr<Assessment> assessment) {
  std::optional<std::string> id;
  if (assessment) id = assessment->id.value_or("");
  const std::optional<bool> canManage =
      assessment ? std::optional<bool>(canEditAssessment(*assessment, container_.read(platform::containerRefProvider)))
                 : std::nullopt;
  assessment_ = std::move(assessment);
  // The same assessment keeps its roster, which only reads the roles again: a remade one would lose what is typed.
  if (bound_ && id == shownId_ && canManage == shownCanManage_) {
    if (panel_ != nullptr) panel_->refresh();
    return;
  }
  bound_ = true;
  shownId_ = id;
  shownCanManage_ = canManage;
  rebuild();
}

void AssessmentTeamTab::rebuild() {
  scope_ = std::make_unique<platform::CancellationScope>();
  copying_ = false;
  panel_ = nullptr;
  copy_ = nullptr;
  discardChildren(*this);
  if (!assessment_) {
    pack_start(*makeIconMessagePage("team_tab_not_loaded", "people", "Assessment not loaded"), true, true);
    show_all();
    return;
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  copy_ = Gtk::make_managed<Gtk::Button>();
  copy_->set_name("assessment_team_copy_link");
  // Its icon's name would otherwise be what a screen reader says first.
  nameControl(*copy_, "Copy restricted link");
  copy_->get_style_context()->add_class("share-copy-button");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  copyIcon_ = makeMaterialIcon("link", 18);
  content->pack_start(*copyIcon_, false, false);
  copySpinner_ = Gtk::make_managed<Gtk::Spinner>();
  copySpinner_->set_no_show_all(true);
  content->pack_start(*copySpinner_, false, false);
  content->pack_start(*Gtk::make_managed<Gtk::Label>("Copy restricted link"), false, false);
  copy_->add(*content);
  copy_->signal_clicked().connect([this] { copyLink(); });
  row->pack_end(*copy_, false, false);
  pack_start(*row, false, false);

  platform::ProviderContainer* container = &container_;
  std::shared_ptr<Assessment> assessment = assessment_;
  UserRoleTeamPanelOptions options{
      .texts = {.title = "Team Members",
                .subtitle = "Manage users and their access levels for this assessment.",
                .readOnlySubtitle = "View team members. Only owners and admins can manage users.",
                .emptyText = "No team members yet",
                .addHint = "Add people by name or email",
                .duplicateMessage = "This user is already part of the assessment",
                .removeTitle = "Remove User",
                .removeConfirmation = "Are you sure you want to remove {name} from this assessment?"},
      .embedded = false,
      .canManage = shownCanManage_.value_or(false),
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
  panel_ = Gtk::make_managed<UserRoleTeamPanel>(std::move(options));
  pack_start(*panel_, true, true);
  show_all();
}

void AssessmentTeamTab::copyLink() {
  if (copying_ || !assessment_) return;
  copying_ = true;
  copyIcon_->hide();
  copySpinner_->show();
  copySpinner_->start();
  platform::spawn(*scope_, runCopy(this, assessment_->id.value_or(""), scope_->token()));
}

platform::Future<void> AssessmentTeamTab::runCopy(AssessmentTeamTab* self, std::string assessmentId,
                                                  platform::CancellationToken token) {
  platform::Future<void> attempt = [](AssessmentTeamTab* self, std::string assessmentId,
                                      platform::CancellationToken token) -> platform::Future<void> {
    platform::Future<std::string> creating = createAssessmentRestrictedLink(&self->container_, assessmentId);
    const std::string link = co_await creating;
    if (token.isCancelled()) co_return;
    platform::Future<void> copying = copyToClipboard(link);
    co_await copying;
  }(self, std::move(assessmentId), token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  if (failure) {
    const std::string text = describeException(failure).text;
    logError(kAssessmentLinkCopyFailedLog + text);
    showErrorToast(*self, "Failed to copy restricted link: " + text);
  } else {
    logInfo(kAssessmentLinkCopiedLog);
    showSuccessToast(*self, "Restricted link copied to clipboard");
  }
  self->copying_ = false;
  self->copySpinner_->stop();
  self->copySpinner_->hide();
  self->copyIcon_->show();
}

}  // namespace tessarel
