/*
 * Builds the form that creates an approval route or replaces one, on top of drafts held by the
 * project's approvals controller. A build reads the drafts into fresh widgets, and the widgets
 * write edits straight back, so a rebuild loses nothing that was typed. Changes to the form's
 * shape, such as adding a step or choosing another kind of approver, need a rebuild, while plain
 * values do not. The name field is the one widget carried over from build to build.
 */
#include "hub/features/finance_hub/approvals/approval_route_form.h"

#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/providers/approvals_controller.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/model_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

constexpr const char* kReplaceNote =
    "Steps cannot be edited once a route exists, so changing the ladder means replacing the route. Invoices already "
    "travelling down the old one keep it.";

Gtk::Widget* routeFormText(const std::string& name, const std::string& text, bool error = false) {
  return interceptLabel(name, [text, error](const ThemeData& theme) {
    return tessarel::textSpan(
        text, {.color = error ? theme.colorScheme.error : theme.colorScheme.onSurfaceVariant, .points = 11});
  });
}

// A choice among `labels` named `name`, showing `selected` (none: nothing chosen), reporting the chosen index.
Gtk::ComboBoxText* routeFormChoice(const std::string& name, const std::vector<std::string>& labels,
                                   std::optional<std::size_t> selected, bool enabled,
                                   std::function<void(std::size_t)> chosen) {
  auto* choice = Gtk::make_managed<Gtk::ComboBoxText>();
  choice->set_name(name);
  for (const std::string& label : labels) choice->append(label);
  // Set before the handler is connected, so showing the stored value is not reported as a choice
  // by the user. Without a selection the box starts with no active row.
  if (selected) choice->set_active(static_cast<int>(*selected));
  choice->set_sensitive(enabled);
  choice->signal_changed().connect([choice, chosen = std::move(chosen)] {
    // The row is -1 when nothing is active, and that is not reported. Holding `choice` is sound
    // because the signal belongs to the same widget.
    const int row = choice->get_active_row_number();
    if (row >= 0) chosen(static_cast<std::size_t>(row));
  });
  return choice;
}

// The result belongs to the provider's list, so use it within one build and do not store it. Null
// means that the projects have no value yet or that none has this id.
const tessarel::Assessment* routeFormProject(tessarel::platform::ProviderContainer& container,
                                             const std::string& projectId) {
  const auto* projects = container.read(projectProvider).value();
  if (!projects) return nullptr;
  for (const auto& project : *projects) {
    if (project && project->id == projectId) return project.get();
  }
  return nullptr;
}

}  // namespace

ApprovalRouteForm::ApprovalRouteForm(tessarel::platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10), container_(container), projectId_(std::move(projectId)) {
  set_name("approval_route_form");
  nameField_.set_name("approval_route_name");
  nameField_.set_placeholder_text("e.g. Subcontractor invoices over 10k");
  // The empty invoice id makes this the project's own controller key, apart from the keys the
  // invoice rails use, so the route drafts do not mix with an invoice's note or pick.
  controller_ = &tessarel::platform::bindController(*this, container_,
                                                    approvalsControllerProvider(CadixApprovalsKey{projectId_, {}}),
                                                    [this](ApprovalsController&) { rebuild_.request(); });
  // The text is loaded before the signal is connected, so filling the field does not write back to
  // the controller. From then on edits are stored without requesting a rebuild.
  nameField_.set_text(controller_->routeName);
  nameField_.signal_changed().connect([this] { controller_->routeName = nameField_.get_text(); });
  // Role and member choices come from the project, so the form redraws when the projects change.
  tessarel::platform::bindProvider(*this, container_, projectProvider, [this](const auto&) { rebuild_.request(); });
  build();
}

// The field is a member of the form, so it is taken out of the panel that holds it before the
// panel's widgets are destroyed.
ApprovalRouteForm::~ApprovalRouteForm() {
  if (nameField_.get_parent() != nullptr) nameField_.get_parent()->remove(nameField_);
}

void ApprovalRouteForm::build() {
  // Has to come before discardChildren: the field sits inside the old panel and would otherwise be
  // discarded with it. It is packed into the new panel further down, and may have no parent on the
  // first build.
  if (nameField_.get_parent() != nullptr) nameField_.get_parent()->remove(nameField_);
  tessarel::discardChildren(*this);
  const bool saving = controller_->busy();
  const std::optional<CadixFinanceApprovalRoute>& replacing = controller_->replacing();
  // Set only when the two differ, for example after the controller loads another route's name.
  // Setting equal text would move the cursor back to the start on each rebuild while the user is
  // typing.
  if (nameField_.get_text() != controller_->routeName) nameField_.set_text(controller_->routeName);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  column->pack_start(*interceptCaption(replacing ? "REPLACING \u201c" + tessarel::upperText(replacing->name) + "\u201d"
                                                 : std::string("NEW APPROVAL ROUTE")),
                     false, false);
  if (replacing) column->pack_start(*routeFormText("approval_route_replace_note", kReplaceNote), false, false);
  column->pack_start(*interceptField("Route name", nameField_), false, false);
  column->pack_start(*routeFormText("approval_route_applies", "Applies to: Invoice"), false, false);
  for (std::size_t i = 0; i < controller_->steps.size(); ++i) {
    column->pack_start(*stepEditor(i, saving), false, false);
  }

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // The new step appears through the rebuild that the controller's change requests; nothing is
  // added to the column here.
  auto* add = Gtk::make_managed<CadixButton>(
      "+ Add a step", [this] { controller_->addStep(); },
      CadixButtonOptions{.kind = CadixButtonKind::ghost, .enabled = !saving});
  add->set_name("approval_route_add_step");
  buttons->pack_start(*add, false, false);
  auto* save = Gtk::make_managed<CadixButton>(
      saving      ? "Saving…"
      : replacing ? "Replace route"
                  : "Create route",
      [this] { (void)controller_->saveForm(); },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !saving});
  save->set_name("approval_route_save");
  // pack_end fills from the right, so save, packed first, ends up rightmost with cancel to its
  // left.
  buttons->pack_end(*save, false, false);
  auto* cancel = Gtk::make_managed<CadixButton>(
      "Cancel", [this] { controller_->closeForm(); },
      CadixButtonOptions{.kind = CadixButtonKind::ghost, .enabled = !saving});
  cancel->set_name("approval_route_cancel");
  buttons->pack_end(*cancel, false, false);
  column->pack_start(*buttons, false, false);
  pack_start(*interceptFormPanel("approval_route_form_panel", *column, true), false, false);
  show_all();
}

// Builds the editor for one draft; `index` must be below the number of steps. The `draft`
// reference serves this call alone. Handlers look the step up by index at the time of the edit,
// because adding or removing steps can move the vector's elements. Widget names count from 0 and
// the caption from 1, so index 0 gives "approval_step_0" and "STEP 1".
Gtk::Widget* ApprovalRouteForm::stepEditor(std::size_t index, bool saving) {
  const std::string at = std::to_string(index);
  std::vector<ApprovalStepDraft>& drafts = controller_->steps;
  ApprovalStepDraft& draft = drafts[index];
  auto* editor = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  editor->set_name("approval_step_" + at);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->pack_start(*interceptCaption("STEP " + std::to_string(index + 1)), true, true);
  // The last remaining step has no remove button, so the form cannot be emptied from here. After a
  // removal the later steps move down by one, and the rebuild gives their handlers the new
  // indexes.
  if (drafts.size() > 1) {
    auto* remove = Gtk::make_managed<CadixButton>(
        "Remove", [this, index] { controller_->removeStep(index); },
        CadixButtonOptions{.kind = CadixButtonKind::ghost, .enabled = !saving});
    remove->set_name("approval_step_remove_" + at);
    header->pack_start(*remove, false, false);
  }
  editor->pack_start(*header, false, false);

  std::vector<std::string> kinds;
  std::optional<std::size_t> kindAt;
  // Labels are added in table order, so a row number in the box is also an index into
  // kApprovalApproverKinds. The handler relies on that to turn the row back into a kind.
  for (std::size_t k = 0; k < kApprovalApproverKinds.size(); ++k) {
    kinds.emplace_back(label(kApprovalApproverKinds[k]));
    if (kApprovalApproverKinds[k] == draft.kind) kindAt = k;
  }
  editor->pack_start(
      *interceptField("Who decides", *routeFormChoice("approval_step_kind_" + at, kinds, kindAt, !saving,
                                                      [this, index](std::size_t k) {
                                                        // Choosing the kind that is already set leaves the
                                                        // draft alone and causes no rebuild.
                                                        if (controller_->steps[index].kind == kApprovalApproverKinds[k])
                                                          return;
                                                        controller_->steps[index].setKind(kApprovalApproverKinds[k]);
                                                        // The field below depends on the kind: a role list,
                                                        // a member list or nothing. The draft is changed
                                                        // directly, so the form asks for its own rebuild. It
                                                        // runs later, which keeps this box alive while its
                                                        // signal is being handled.
                                                        rebuild_.request();
                                                      })),
      false, false);

  const tessarel::Assessment* project = routeFormProject(container_, projectId_);
  if (draft.kind == ApprovalApproverKind::role) {
    const std::vector<std::string> roles = approvalProjectRoles(project);
    if (roles.empty()) {
      editor->pack_start(*routeFormText("approval_step_no_roles", "This project has no roles to ask for yet.", true),
                         false, false);
    } else {
      std::optional<std::size_t> roleAt;
      // A stored role that the project does not list leaves the box without a selection. The draft
      // keeps its old value until the user chooses another.
      for (std::size_t r = 0; r < roles.size(); ++r) {
        if (draft.role == roles[r]) roleAt = r;
      }
      // The handler keeps its own copy of `roles`, so row r still means the entry the box was
      // filled with, even if the project has since been reloaded.
      editor->pack_start(*interceptField("Role", *routeFormChoice("approval_step_role_" + at, roles, roleAt, !saving,
                                                                  [this, index, roles](std::size_t r) {
                                                                    controller_->steps[index].role = roles[r];
                                                                  })),
                         false, false);
    }
  } else if (draft.kind == ApprovalApproverKind::person) {
    const std::vector<ApprovalMemberChoice> members = approvalProjectMembers(project);
    if (members.empty()) {
      editor->pack_start(*routeFormText("approval_step_no_members", "This project has no members to name yet.", true),
                         false, false);
    } else {
      std::vector<std::string> labels;
      std::optional<std::size_t> memberAt;
      for (std::size_t m = 0; m < members.size(); ++m) {
        // The label is shown but the id is stored and compared, so two members with the same label
        // remain distinct.
        labels.push_back(members[m].label);
        if (draft.person == members[m].id) memberAt = m;
      }
      editor->pack_start(
          *interceptField("Approver", *routeFormChoice("approval_step_person_" + at, labels, memberAt, !saving,
                                                       [this, index, members](std::size_t m) {
                                                         controller_->steps[index].person = members[m].id;
                                                       })),
          false, false);
    }
  }

  // Both bounds are kept in the draft as the text that was typed; nothing is parsed or checked
  // here. An empty one stays empty and means open-ended.
  auto* bounds = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bounds->set_homogeneous(true);
  bounds->pack_start(
      *interceptField("From",
                      *interceptEntry(
                          "approval_step_min_" + at, "$ any", draft.from,
                          [this, index](std::string text) { controller_->steps[index].from = std::move(text); }, true)),
      true, true);
  bounds->pack_start(
      *interceptField("Up to",
                      *interceptEntry(
                          "approval_step_max_" + at, "$ any", draft.upTo,
                          [this, index](std::string text) { controller_->steps[index].upTo = std::move(text); }, true)),
      true, true);
  editor->pack_start(*bounds, false, false);
  editor->pack_start(*routeFormText("approval_step_band_hint",
                                    "Leave a bound empty for open-ended. A step only applies to invoices inside its "
                                    "band."),
                     false, false);

  std::vector<std::string> modes;
  std::optional<std::size_t> modeAt;
  // Same scheme as the kinds: the row number is the index into the table. No other field depends
  // on the mode, so its handler requests no rebuild.
  for (std::size_t m = 0; m < kCadixFinanceApprovalModes.size(); ++m) {
    modes.emplace_back(label(kCadixFinanceApprovalModes[m]));
    if (kCadixFinanceApprovalModes[m] == draft.mode) modeAt = m;
  }
  editor->pack_start(*interceptField("Mode", *routeFormChoice("approval_step_mode_" + at, modes, modeAt, !saving,
                                                              [this, index](std::size_t m) {
                                                                controller_->steps[index].mode =
                                                                    kCadixFinanceApprovalModes[m];
                                                              })),
                     false, false);
  return editor;
}

}  // namespace cadix
