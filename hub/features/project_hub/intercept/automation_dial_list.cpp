/*
 * Draws a project's automation dials and sends the user's changes to a controller. The constructor
 * binds the controller and two providers, and a change in one of them asks for a rebuild, which
 * discards all rows and makes new ones from the provider's current value. Choices and typed limits
 * therefore live in the controller and not in the widgets. The rows read them back from there, and
 * their handlers hold copies of the dial because the reference they were built from does not last.
 */
#include "hub/features/project_hub/intercept/automation_dial_list.h"

#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <utility>
#include <vector>

#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/models/proposals/cadix_intercept_format.h"
#include "hub/models/proposals/cadix_intercept_records.h"
#include "hub/providers/automation_dials_controller.h"
#include "hub/providers/cadix_intercept_providers.h"
#include "hub/providers/project_notifier.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// The enum value is compared with the index that the level control shows, so it must equal the
// position of "Under a limit" among the three labels in dialRow, which is 1 counting from 0.
constexpr int kUnderLimit = static_cast<int>(CadixAutomationLevel::autoCommitUnderLimit);

}  // namespace

AutomationDialList::AutomationDialList(tessarel::platform::ProviderContainer& container, std::string projectId,
                                       bool showLocked)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 10),
      container_(container),
      projectId_(std::move(projectId)),
      showLocked_(showLocked) {
  set_name("AutomationDialList");
  // The controller is bound before the first build because build() and the row methods dereference
  // controller_. Its changes go through rebuild_ and do not call build() directly, since build()
  // discards every child, including a control whose own handler may have led to the change.
  controller_ = &tessarel::platform::bindController(*this, container_, automationDialsControllerProvider(projectId_),
                                                    [this](AutomationDialsController&) { rebuild_.request(); });
  tessarel::platform::bindProvider(*this, container_, cadixAutomationDialsProvider(projectId_),
                                   [this](const auto& list) {
                                     if (interceptListChanged(list)) rebuild_.request();
                                   });
  tessarel::platform::bindProvider(*this, container_, projectProvider, [this](const auto& list) {
    if (interceptListChanged(list)) rebuild_.request();
  });
  build();
}

AutomationDialList::~AutomationDialList() = default;

// Runs once from the constructor and again for each rebuild. The old children go first, otherwise
// the rows would pile up under the previous ones.
void AutomationDialList::build() {
  tessarel::discardChildren(*this);
  const auto& dials = container_.read(cadixAutomationDialsProvider(projectId_));
  // The error is tested before the value, so a state that carries both shows the error and no
  // rows. With neither an error nor a value the list counts as loading.
  if (dials.hasError()) {
    pack_start(
        *interceptListError("automation_dials_error", "Automation settings unavailable: " + dials.error()->message()),
        false, false);
  } else if (!dials.value()) {
    pack_start(*interceptListLoading("automation_dials_loading"), false, false);
  } else {
    // These pointers refer to the dials inside the provider's value and serve only within this
    // call. Whatever must last longer is copied in the row methods.
    std::vector<const CadixAutomationDial*> shown;
    for (const CadixAutomationDial& dial : *dials.value())
      if (showLocked_ || !dial.locked) shown.push_back(&dial);
    // The test is on the filtered list. Two locked dials with showLocked_ off leave nothing to
    // show, so the empty text appears although the provider did return dials.
    if (shown.empty()) {
      pack_start(*interceptListEmpty("automation_dials_empty", "No automation dials are configured for this project."),
                 false, false);
    }
    const std::string symbol = controller_->currencySymbol();
    for (const CadixAutomationDial* dial : shown) pack_start(*dialRow(*dial, symbol), false, false);
  }
  // GTK 3 widgets start hidden, so the children packed above need this call after each rebuild.
  show_all();
}

Gtk::Widget* AutomationDialList::dialRow(const CadixAutomationDial& dial, const std::string& symbol) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  row->set_name("automation_dial_" + dial.jobKey);
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  // The label is copied into the styling callback, which may run again after the dial reference
  // has gone.
  const std::string label = automationJobLabel(dial.jobKey);
  heading->pack_start(*interceptLabel("automation_dial_label",
                                      [label](const ThemeData& theme) {
                                        return tessarel::textSpan(
                                            label, {.color = theme.colorScheme.onSurface, .weight = 600});
                                      }),
                      false, false);
  if (dial.locked) {
    auto* lock = Gtk::make_managed<Gtk::Image>();
    lock->set_from_icon_name("changes-prevent-symbolic", Gtk::ICON_SIZE_MENU);
    lock->set_name("automation_dial_lock");
    heading->pack_start(*lock, false, false);
  }
  left->pack_start(*heading, false, false);
  if (dial.locked && !dial.lockReason.empty()) {
    const std::string reason = dial.lockReason;
    left->pack_start(*interceptLabel("automation_dial_lock_reason",
                                     [reason](const ThemeData& theme) {
                                       return tessarel::textSpan(
                                           reason, {.color = theme.colorScheme.onSurfaceVariant, .points = 11});
                                     }),
                     false, false);
  }
  line->pack_start(*left, true, true);

  CadixSegmentedControl* control = nullptr;
  // A locked dial shows index 0, "Ask me", whatever level it stores. The empty callback and the
  // insensitive state both keep a click from reaching the controller.
  if (dial.locked) {
    control = Gtk::make_managed<CadixSegmentedControl>(std::vector<std::string>{"Ask me", "—", "—"}, 0, [](int) {});
    control->set_opacity(0.45);
    control->set_sensitive(false);
  } else {
    // The selected index comes from the controller and not from the dial, so a choice that is
    // still pending survives a rebuild. The cast to void drops the result of changeLevel, so the
    // handler does not wait for the change to end.
    control = Gtk::make_managed<CadixSegmentedControl>(
        std::vector<std::string>{"Ask me", "Under a limit", "Run it"}, controller_->shownLevel(dial),
        [controller = controller_, dial](int index) { (void)controller->changeLevel(dial, index); });
  }
  control->set_name("automation_dial_level_" + dial.jobKey);
  control->set_valign(Gtk::ALIGN_CENTER);
  line->pack_start(*control, false, false);
  row->pack_start(*line, false, false);
  // This uses the same shown level as the control, so the two agree while a change is pending:
  // index 1 brings the limit line, while 0 and 2 leave it out.
  if (!dial.locked && controller_->shownLevel(dial) == kUnderLimit)
    row->pack_start(*limitLine(dial, symbol), false, false);
  return row;
}

Gtk::Widget* AutomationDialList::limitLine(const CadixAutomationDial& dial, const std::string& symbol) {
  auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  line->set_name("automation_limit_line_" + dial.jobKey);
  line->pack_start(*interceptLabel("automation_limit_caption",
                                   [](const ThemeData& theme) {
                                     return interceptMono("Release without asking under", theme, 10, 0.7);
                                   }),
                   false, false);
  auto* prefix = interceptLabel("automation_limit_prefix",
                                [symbol](const ThemeData& theme) { return interceptMono(symbol, theme, 11); });
  prefix->set_valign(Gtk::ALIGN_CENTER);
  line->pack_start(*prefix, false, false);
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_name("automation_limit_" + dial.jobKey);
  field->set_size_request(130, -1);
  field->set_width_chars(10);
  field->set_input_purpose(Gtk::INPUT_PURPOSE_NUMBER);
  // The text is set before the changed handler is connected, so filling the field is not taken for
  // typing and does not write back to the controller.
  field->set_text(controller_->limitText(dial));
  // Each edit is stored under the job key, which lets a rebuilt field get its text back from
  // limitText.
  field->signal_changed().connect(
      [controller = controller_, key = dial.jobKey, field] { controller->setLimitText(key, field->get_text()); });
  // Enter and the "Set" button do the same thing. Neither passes the text along: saveLimit
  // receives only the dial, so the controller must already have the limit from the changed handler
  // above.
  field->signal_activate().connect([controller = controller_, dial] { (void)controller->saveLimit(dial); });
  line->pack_start(*field, false, false);
  // The enabled state is read once, when the button is made. It follows the pending state only
  // because a controller change rebuilds the row.
  auto* set = Gtk::make_managed<CadixButton>(
      "Set", [controller = controller_, dial] { (void)controller->saveLimit(dial); },
      CadixButtonOptions{.enabled = !controller_->pending(dial.jobKey)});
  set->set_name("automation_limit_set_" + dial.jobKey);
  line->pack_start(*set, false, false);
  return line;
}

}  // namespace cadix
