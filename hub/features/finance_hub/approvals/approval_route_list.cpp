/*
 * Shows a project's approval routes as rows that can be renamed, replaced or deleted, with the add
 * button or the open form below them. Clicks and typing go to the approvals controller; its
 * changes and those of the routes provider come back through the bindings and request rebuilds.
 * Rows and the form are owned by the list while also being children of its boxes, so they are
 * detached before those boxes are emptied. Rows are matched by route id and the form by the route
 * it replaces, which lets both survive a rebuild.
 */
#include "hub/features/finance_hub/approvals/approval_route_list.h"

#include <gtkmm/label.h>

#include <utility>
#include <vector>

#include "hub/features/finance_hub/approvals/approval_route_form.h"
#include "hub/features/finance_hub/approvals/approval_step_summary.h"
#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/providers/approvals_controller.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/shared/cadix/cadix_confirm_action.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// The button is managed, so it belongs to the line it is packed into and is made anew by the next
// build().
CadixButton* routeRowButton(const std::string& name, const std::string& label, std::function<void()> action,
                            CadixButtonKind kind, bool enabled = true) {
  auto* button =
      Gtk::make_managed<CadixButton>(label, std::move(action), CadixButtonOptions{.kind = kind, .enabled = enabled});
  button->set_name(name);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

}  // namespace

ApprovalRouteRow::ApprovalRouteRow(tessarel::platform::ProviderContainer& container, std::string projectId,
                                   CadixFinanceApprovalRoute route,
                                   std::function<void(const CadixFinanceApprovalRoute&)> replace)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      container_(container),
      projectId_(std::move(projectId)),
      route_(std::move(route)),
      replace_(std::move(replace)) {
  set_name("approval_route_" + route_.id);
  nameField_.set_name("approval_route_name_" + route_.id);
  nameField_.set_placeholder_text("Route name");
  // Must come before build(), which reads controller_ at once. Changes go through rebuild_ instead
  // of calling build() here, because build() discards the row's buttons and one of them may be the
  // one whose click made the change.
  controller_ = &tessarel::platform::bindController(*this, container_,
                                                    approvalsControllerProvider(CadixApprovalsKey{projectId_, {}}),
                                                    [this](ApprovalsController&) { rebuild_.request(); });
  // "changed" also fires when build() sets the text. Without the check, filling in the name of a
  // route that nobody is renaming would be passed on as typing.
  nameField_.signal_changed().connect([this] {
    if (controller_->renames().contains(route_.id)) controller_->typeRename(route_.id, nameField_.get_text());
  });
  build();
}

ApprovalRouteRow::~ApprovalRouteRow() = default;

void ApprovalRouteRow::setRoute(CadixFinanceApprovalRoute route) {
  route_ = std::move(route);
  rebuild_.request();
}

void ApprovalRouteRow::build() {
  // The field is a member and not a managed child, so it is taken out of its old parent before
  // that parent is discarded. It has no parent on the first build or after one that did not show
  // it.
  if (nameField_.get_parent() != nullptr) nameField_.get_parent()->remove(nameField_);
  tessarel::discardChildren(*this);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  const std::string& id = route_.id;
  const bool saving = controller_->busy();
  const auto renamed = controller_->renames().find(id);
  const bool editing = renamed != controller_->renames().end();
  // A copy, since set_text below fires the handler that calls typeRename, which may write to the
  // very entry this came from.
  const std::string typed = editing ? renamed->second : route_.name;
  // Setting equal text would still move the cursor, so a rebuild caused by the user's own typing
  // leaves the field alone.
  if (nameField_.get_text() != typed) nameField_.set_text(typed);
  if (editing) {
    auto* field = interceptField("Route name", nameField_);
    line->pack_start(*field, true, true);
    line->pack_start(*routeRowButton(
                         "approval_route_cancel_rename_" + id, "Cancel",
                         [this] { controller_->cancelRename(route_.id); }, CadixButtonKind::ghost, !saving),
                     false, false);
    line->pack_start(*routeRowButton(
                         "approval_route_save_name_" + id, saving ? "Saving…" : "Save name",
                         [this] {
                           // Looked up again at the click: the iterator from build() may be
                           // outdated by then, and the entry may be gone, in which case there is
                           // nothing to save.
                           const auto typedName = controller_->renames().find(route_.id);
                           if (typedName != controller_->renames().end()) {
                             (void)controller_->renameRoute(route_.id, typedName->second);
                           }
                         },
                         CadixButtonKind::primary, !saving),
                     false, false);
  } else {
    // The label's closure keeps its own copy of the name, as setRoute can replace route_ while the
    // label is still there.
    const std::string name = route_.name;
    line->pack_start(*interceptLabel("approval_route_title",
                                     [name](const ThemeData& theme) {
                                       return tessarel::textSpan(name,
                                                                 {.color = theme.colorScheme.onSurface, .weight = 600});
                                     }),
                     true, true);
    line->pack_start(*routeRowButton(
                         "approval_route_rename_" + id, "Rename", [this] { controller_->startRename(route_); },
                         CadixButtonKind::ghost),
                     false, false);
    line->pack_start(
        *routeRowButton(
            "approval_route_replace_" + id, "Replace…", [this] { replace_(route_); }, CadixButtonKind::ghost),
        false, false);
    // The confirm callback holds the controller and the id by value, not the row, so it does not
    // depend on this row still being there when the user confirms.
    auto* remove = Gtk::make_managed<CadixConfirmAction>(
        container_,
        CadixConfirmActionOptions{
            .label = "Delete",
            .title = "Delete \u201c" + route_.name + "\u201d?",
            .message = "Invoices already sent down this route keep the ladder they were sent with. New invoices "
                       "will have one fewer route to choose from.",
            .onConfirm = [controller = controller_, routeId = route_.id] { return controller->deleteRoute(routeId); },
            .cancelLabel = "Keep it"});
    remove->set_name("approval_route_delete_" + id);
    remove->set_valign(Gtk::ALIGN_CENTER);
    line->pack_start(*remove, false, false);
  }
  pack_start(*line, false, false);
  if (route_.steps.empty()) {
    pack_start(*interceptListError("approval_route_no_steps",
                                   "No steps \u2014 an invoice on this route can never be fully approved."),
               false, false);
  }
  for (std::size_t i = 0; i < route_.steps.size(); ++i) {
    // Numbered from 1 in ladder order: index 0 with no approver, no role and no bounds reads "1.
    // any project member · any amount · " and then the mode label.
    const std::string text = std::to_string(i + 1) + ". " + approvalStepSummary(route_.steps[i]);
    pack_start(*interceptLabel("approval_route_step",
                               [text](const ThemeData& theme) { return interceptMono(text, theme, 10); }),
               false, false);
  }
  show_all();
  // Taking the field out of its parent costs it the keyboard focus, so it is given back last, once
  // the field is packed and shown.
  if (editing) nameField_.grab_focus();
}

ApprovalRouteList::ApprovalRouteList(tessarel::platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), container_(container), projectId_(std::move(projectId)) {
  set_name("ApprovalRouteList");
  pack_start(routes_, false, false);
  pack_start(footer_, false, false);
  // A controller change redoes only the footer here; the rows have their own binding to the
  // controller for renames and saving.
  controller_ = &tessarel::platform::bindController(*this, container_,
                                                    approvalsControllerProvider(CadixApprovalsKey{projectId_, {}}),
                                                    [this](ApprovalsController&) { refooter_.request(); });
  tessarel::platform::bindProvider(*this, container_, cadixFinanceApprovalRoutesProvider(projectId_),
                                   [this](const auto& routes) {
                                     if (interceptListChanged(routes)) rebuild_.request();
                                   });
  // The first build fills both boxes, as it ends with buildFooter(); it needs controller_ to be
  // set.
  build();
}

ApprovalRouteList::~ApprovalRouteList() {
  // The rows and the form belong to unique_ptrs, so they leave their boxes before the members are
  // destroyed.
  for (auto& [id, row] : rows_) routes_.remove(*row);
  if (form_) footer_.remove(*form_);
}

void ApprovalRouteList::build() {
  // Every row leaves the box first, so that discardChildren meets only the notices and not rows
  // that may be used again.
  for (auto& [id, row] : rows_) routes_.remove(*row);
  tessarel::discardChildren(routes_);
  const auto& routes = container_.read(cadixFinanceApprovalRoutesProvider(projectId_));
  // Stays empty in the error, loading and empty cases, so all rows are then dropped. Names being
  // typed are not lost with them, as the controller holds them.
  std::map<std::string, std::unique_ptr<ApprovalRouteRow>> kept;
  if (routes.hasError()) {
    const std::string text = tessarel::describeException(routes.error()->exception).text;
    tessarel::logError("Approval routes unavailable for " + projectId_ + ": " + text);
    routes_.pack_start(*interceptListError("approval_routes_error", "Approval routes unavailable: " + text), false,
                       false);
  } else if (!routes.value()) {
    routes_.pack_start(*interceptListLoading("approval_routes_loading"), false, false);
  } else if (routes.value()->empty()) {
    routes_.pack_start(
        *interceptListEmpty("approval_routes_empty",
                            "No approval routes. Invoices post as soon as they are approved by whoever opens them."),
        false, false);
  } else {
    // Packing follows the order of the routes, not of the map. With rows A and B shown and routes
    // B, C arriving, B's row is moved over and given its new record, C's is made, and A's is left
    // behind in rows_ for the loop below.
    for (const CadixFinanceApprovalRoute& route : *routes.value()) {
      auto found = rows_.find(route.id);
      std::unique_ptr<ApprovalRouteRow> row;
      if (found != rows_.end()) {
        row = std::move(found->second);
        row->setRoute(route);
      } else {
        row = std::make_unique<ApprovalRouteRow>(
            container_, projectId_, route,
            [this](const CadixFinanceApprovalRoute& replaced) { controller_->openForm(replaced); });
      }
      // Packed before the move into kept, which leaves `row` empty.
      routes_.pack_start(*row, false, false);
      kept.emplace(route.id, std::move(row));
    }
  }
  // A row that went may be running its own click; let it finish first.
  for (auto& [id, row] : rows_) {
    // Rows that were taken over left a null pointer behind, so what is still set here belongs to
    // routes no longer listed.
    if (row) tessarel::platform::destroyLater(std::move(row));
  }
  rows_ = std::move(kept);
  routes_.show_all();

  buildFooter();
}

void ApprovalRouteList::buildFooter() {
  std::optional<std::string> formFor;
  // No value means the form is for a new route and replaces none.
  if (controller_->replacing()) formFor = controller_->replacing()->id;
  // An open form for the same target is kept with its widgets. If it was made for "r1" and the
  // controller now replaces "r2", the ids differ and it is dropped, then made again below.
  if (!controller_->formOpen() || formFor != formFor_) dropForm();
  // A form that stays is detached so that discardChildren does not take it along with the old
  // button.
  if (form_) footer_.remove(*form_);
  tessarel::discardChildren(footer_);
  if (controller_->formOpen()) {
    if (!form_) {
      form_ = std::make_unique<ApprovalRouteForm>(container_, projectId_);
      formFor_ = formFor;
    }
    footer_.pack_start(*form_, false, false);
  } else {
    auto* add = Gtk::make_managed<CadixButton>(
        "+ Add an approval route", [this] { controller_->openForm(std::nullopt); },
        CadixButtonOptions{.kind = CadixButtonKind::ghost});
    add->set_name("approval_route_open_form");
    add->set_halign(Gtk::ALIGN_START);
    footer_.pack_start(*add, false, false);
  }
  footer_.show_all();
}

void ApprovalRouteList::dropForm() {
  if (!form_) return;
  // The form may be running its own click (its Cancel); let it finish first.
  footer_.remove(*form_);
  // The move leaves form_ null, so buildFooter() can make a new form at once while the old one
  // waits to be destroyed.
  tessarel::platform::destroyLater(std::move(form_));
  formFor_.reset();
}

}  // namespace cadix
