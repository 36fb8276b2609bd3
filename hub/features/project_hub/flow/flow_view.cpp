/*
 * Shows a project's tasks in one of three modes, inside a frame that is thrown away and built
 * again at each switch. A press on the segmented control reaches setMode one turn later; it stores
 * the mode and calls build, which chooses the body and the introductory text from mode_. A body
 * receives just the container and the project id, so this view carries nothing over from one mode
 * to the next. New tasks go through the panel controller.
 */
#include "hub/features/project_hub/flow/flow_view.h"

#include <memory>
#include <utility>

#include "hub/features/project_hub/list/list_tab.h"
#include "hub/models/panel_request.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/screens/project/tabs/board_tab.h"
#include "hub/screens/project/tabs/flow_tab.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

// The order must match the Mode enum, since positions are cast both ways: pressing "List", at
// position 2, gives Mode::list.
constexpr const char* kModeLabels[] = {"Flow", "Board", "List"};
constexpr int kControlGap = 8;

}  // namespace

FlowView::FlowView(tessarel::platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("FlowView");
  // The modes' bodies show the list's loading and failure; the section only records a failure.
  tessarel::platform::bindProvider(*this, container_, issueProvider(projectId_), [id = projectId_](const auto& issues) {
    // Called for each change of the list; only a failed state is of interest here.
    if (!issues.hasError()) return;
    tessarel::logError("Task flow failed to load for project " + id + ": " + issues.error()->message());
  });
  build();
}

const char* FlowView::ledeOf(Mode mode) {
  switch (mode) {
    case Mode::board:
      return "Every task in its status column. Drag a card sideways to move it to another status; scroll a column "
             "for the rest of its cards.";
    case Mode::list:
      return "Every task as an indented tree. Filter by status or assignee, drag to re-parent and reorder, and open "
             "one for full detail.";
    case Mode::flow:
      break;
  }
  // The flow text stands after the switch, so the function returns a string on every path.
  return "Scheduled work on a date timeline, newest anchor first. Tasks without a start or end date sit in Schedule, "
         "not here.";
}

void FlowView::build() {
  // Destroys the old frame together with the segmented control in it, so this must not run inside
  // that control's own handler.
  tessarel::discardChildren(*this);
  const int index = static_cast<int>(mode_);
  auto* controls = Gtk::make_managed<tessarel::WrapBox>(kControlGap, kControlGap);
  controls->set_name("flow_controls");
  controls->set_halign(Gtk::ALIGN_END);
  // The segment's own press runs inside its toggle handler: the rebuild that replaces it waits for the next turn.
  controls->add(*Gtk::make_managed<CadixSegmentedControl>(
      std::vector<std::string>(std::begin(kModeLabels), std::end(kModeLabels)), index,
      [this](int picked) { tessarel::platform::runLater(scope_, [this, picked] { setMode(picked); }); }));
  auto* add = Gtk::make_managed<CadixButton>(
      "+ Add a task", [this] { addTask(); }, CadixButtonOptions{.kind = CadixButtonKind::defaultKind});
  add->set_name("flow_add_task");
  controls->add(*add);
  // Each case creates a fresh body, so whatever a body kept in its widgets ends with a switch of
  // mode.
  Gtk::Widget* body = nullptr;
  switch (mode_) {
    case Mode::list:
      body = Gtk::make_managed<ListTab>(container_, projectId_);
      break;
    case Mode::board:
      body = Gtk::make_managed<BoardTab>(container_, projectId_);
      break;
    case Mode::flow:
      body = Gtk::make_managed<FlowTab>(container_, projectId_);
      break;
  }
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 02 \u2014 Task flow",
                                                                        .title = "The whole job, in sequence",
                                                                        .lede = ledeOf(mode_),
                                                                        .child = body,
                                                                        .trailing = controls,
                                                                        .fill = true,
                                                                        .contentReserve = 96});
  pack_start(*frame, true, true);
  // The frame is often added long after the view itself was shown, and new widgets are hidden
  // until told otherwise.
  frame->show_all();
}

// With three labels just 0, 1 and 2 get through. Pressing the mode already shown changes nothing,
// which spares its body a needless rebuild.
void FlowView::setMode(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kModeLabels)) || index == static_cast<int>(mode_)) return;
  mode_ = static_cast<Mode>(index);
  build();
}

// The project id travels in the request, so the sheet is tied to this project.
void FlowView::addTask() {
  container_.notifier(panelControllerProvider).open(std::make_shared<CaptureSheet>(projectId_));
}

}  // namespace cadix
