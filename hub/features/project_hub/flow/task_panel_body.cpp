/*
 * Shows one task for editing, looked up again at each rebuild, and hands every edit to the
 * controller. Changes of the issue list, the task's details, the company users, the theme or the
 * controller do no more than request a rebuild through rebuildLater_. The name and description
 * fields live as long as the body and are brought up to date in place, while the sections below
 * them are discarded and built anew. Menus, the date editor and the delete question are coroutines
 * that keep the task they were opened for and check their token before touching the body again.
 */
#include "hub/features/project_hub/flow/task_panel_body.h"

#include <gtkmm/button.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "hub/features/project_hub/flow/flow_functions.h"
#include "hub/features/project_hub/flow/task_panel_links.h"
#include "hub/providers/cadix_company_notifier.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/finance_markup.h"
#include "hub/utils/user_display_name.h"
#include "hub/widgets/cadix_popover_menu.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/issue_badges.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using tessarel::ThemeData;

// Positions carry the meaning: taskStatusSegmentIndex names the one to light and setStatus
// receives the one pressed. Reordering the labels alone would change what a press does.
constexpr const char* kStatusSegmentLabels[] = {"Backlog", "In progress", "Today", "Done"};
// The same string is the menu's label, the value sent to setPriority and what the task's priority
// is compared with for the check mark.
constexpr const char* kPriorityChoices[] = {"LOW", "MEDIUM", "HIGH"};
// The value the priority menu gives for "Clear priority".
constexpr const char* kClearPriority = "";
constexpr int kDescriptionLineHeight = 18;

// The builders below write these colours into markup and decorations, so a change of theme reaches
// them only through a rebuild.
const ThemeData& inspectorTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

// Shows `box` (which the body keeps out of a show_all from above) and everything in it.
void showInspectorPart(Gtk::Box& box) {
  // The box carries the no-show-all flag, which makes show_all on the box itself do nothing. Its
  // children are shown one by one and the box by a plain show.
  for (Gtk::Widget* child : box.get_children()) child->show_all();
  box.show();
}

// Glib::ustring changes case by character and not by byte, so "é" becomes "É" and UTF-8 text stays
// valid.
std::string inspectorUpperCased(const std::string& text) { return Glib::ustring(text).uppercase(); }

Gtk::Label* inspectorSectionLabel(const std::string& text) {
  const ThemeData& theme = inspectorTheme();
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(financeEyebrowMarkup(theme, inspectorUpperCased(text), theme.colorScheme.onSurfaceVariant));
  label->set_xalign(0);
  label->set_margin_top(8);
  return label;
}

Gtk::Label* inspectorIcon(const char* icon, int size, tessarel::Color color) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(tessarel::materialIconMarkup(icon, size, color));
  return label;
}

// A flat button around `content`, named `name`.
Gtk::Button* inspectorFlatButton(const std::string& name, Gtk::Widget& content, const std::string& tooltip = {}) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_CENTER);
  // Without a tooltip text the property is left untouched.
  if (!tooltip.empty()) button->set_tooltip_text(tooltip);
  button->add(content);
  return button;
}

// A date row: "START" or "END" in a fixed column, the date box and, while set, "Clear date".
Gtk::Widget* inspectorDateRow(const std::string& label, const std::string& name,
                              const std::optional<tessarel::DateTime>& date, bool overdue, std::function<void()> onTap,
                              std::function<void()> onClear) {
  const ThemeData& theme = inspectorTheme();
  // When overdue, the text, the icon and the border share the error colour. Otherwise the text
  // takes the normal ink and the other two keep quieter colours.
  const tessarel::Color ink = overdue ? theme.colorScheme.error : theme.colorScheme.onSurface;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* caption = Gtk::make_managed<Gtk::Label>();
  caption->set_markup(financeMonoMarkup(inspectorUpperCased(label), theme.colorScheme.onSurfaceVariant, 10, 600, 1.0));
  caption->set_xalign(0);
  caption->set_size_request(48, -1);
  row->pack_start(*caption, Gtk::PACK_SHRINK);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  content->set_margin_start(8);
  content->set_margin_end(8);
  content->set_margin_top(4);
  content->set_margin_bottom(4);
  content->pack_start(*inspectorIcon("calendar_today", 14, overdue ? ink : theme.colorScheme.onSurfaceVariant),
                      Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name(name + "_label");
  // Without a date the row reads "Not set" and is still a button, so a first date is entered the
  // same way as a later one.
  text->set_markup(tessarel::styledText(date ? formatCadixDayYear(*date) : "Not set", theme.textTheme.bodyMedium, ink));
  content->pack_start(*text, Gtk::PACK_SHRINK);
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(
      tessarel::BoxDecoration{.border = tessarel::BoxBorder{overdue ? ink : theme.colorScheme.outlineVariant, 1},
                              .radius = tessarel::AppShape::xsBorder});
  box->add(*content);
  auto* tap = inspectorFlatButton(name, *box);
  if (overdue) tap->get_style_context()->add_class("task_inspector_overdue");
  tap->signal_clicked().connect(std::move(onTap));
  row->pack_start(*tap, Gtk::PACK_SHRINK);
  // A date that is not set cannot be cleared, so the button and its handler exist only with a
  // date. For the start row it is named "task_inspector_start_date_clear".
  if (date) {
    auto* clear = inspectorFlatButton(name + "_clear", *inspectorIcon("close", 14, theme.colorScheme.onSurfaceVariant),
                                      "Clear date");
    clear->signal_clicked().connect(std::move(onClear));
    row->pack_start(*clear, Gtk::PACK_SHRINK);
  }
  return row;
}

// An assignee: the initials, the name (else the e-mail, else "user") and the mark that removes them.
Gtk::Widget* inspectorAssigneeChip(const tessarel::User& user, std::function<void()> onRemove) {
  const ThemeData& theme = inspectorTheme();
  // The id ends the names of the chip, its label and its remove button; a user without an id
  // leaves that ending blank.
  const std::string id = user.id.value_or("");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  content->set_margin_start(8);
  content->set_margin_top(2);
  content->set_margin_bottom(2);
  auto* initials = Gtk::make_managed<Gtk::Label>();
  initials->set_markup(financeMonoMarkup(userInitials(&user), theme.colorScheme.primary, 10, 600));
  content->pack_start(*initials, Gtk::PACK_SHRINK);
  auto* name = Gtk::make_managed<Gtk::Label>();
  name->set_name("task_inspector_assignee_name_" + id);
  name->set_markup(
      tessarel::styledText(userDisplayName(&user, "user"), theme.textTheme.bodySmall, theme.colorScheme.onSurface));
  content->pack_start(*name, Gtk::PACK_SHRINK);
  auto* remove =
      inspectorFlatButton("task_inspector_assignee_remove_" + id,
                          *inspectorIcon("close", 12, theme.colorScheme.onSurfaceVariant), "Remove assignee");
  remove->signal_clicked().connect(std::move(onRemove));
  content->pack_start(*remove, Gtk::PACK_SHRINK);
  auto* chip = Gtk::make_managed<tessarel::DecoratedBox>(
      tessarel::BoxDecoration{.color = withAlpha(theme.colorScheme.primary, 18), .radius = cadixChromeRadius(theme)});
  chip->set_name("task_inspector_assignee_" + id);
  chip->add(*content);
  return chip;
}

// A button with an icon and a short upper-case text in the primary colour.
Gtk::Button* inspectorAddControl(const std::string& name, const char* icon, const std::string& text,
                                 const std::string& tooltip) {
  const ThemeData& theme = inspectorTheme();
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  content->pack_start(*inspectorIcon(icon, 14, theme.colorScheme.primary), Gtk::PACK_SHRINK);
  auto* label = Gtk::make_managed<Gtk::Label>();
  // The text is shown as it is passed in, so callers give it in capitals themselves, as "ADD"
  // does.
  label->set_markup(financeMonoMarkup(text, theme.colorScheme.primary, 10, 600, 0.8));
  content->pack_start(*label, Gtk::PACK_SHRINK);
  return inspectorFlatButton(name, *content, tooltip);
}

}  // namespace

TaskPanelBody::TaskPanelBody(platform::ProviderContainer& container, TaskPanel request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), request_(std::move(request)) {
  set_name("TaskPanelBody");
  // The callback can run before this assignment has happened. It therefore works on its parameter,
  // and the null check on controller_ at its end recognises that first run.
  controller_ = &platform::bindController(
      *this, container_, taskPanelControllerProvider(ProjectIssueKey{request_.projectId, request_.taskId}),
      [this](TaskPanelController& inspector) {
        // The events are taken over from the controller here, which is why their texts can be
        // moved out.
        for (CadixToastEvent& toast : inspector.takeToasts()) {
          showCadixToast(container_, std::move(toast.title), std::move(toast.subtitle));
        }
        // Closing the inspectors takes this body: not inside its own binding.
        if (inspector.takeDeleted()) {
          platform::runLater(scope_, [this] { container_.notifier(panelControllerProvider).closeInspector(); });
        }
        // The first show is the constructor's build.
        if (controller_) rebuildLater_.request();
      });
  state_.set_name("task_inspector_state");
  form_.set_name("task_inspector_form");
  // Both state_ and form_ are left out of show_all, because rebuild shows one and hides the other.
  state_.set_no_show_all(true);
  pack_start(state_, Gtk::PACK_SHRINK);

  name_.set_name("task_inspector_name");
  name_.set_placeholder_text("Task name");
  name_.set_has_frame(false);
  Pango::AttrList bold;
  Pango::Attribute weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_BOLD);
  bold.insert(weight);
  Pango::Attribute scale = Pango::Attribute::create_attr_scale(1.2);
  bold.insert(scale);
  name_.set_attributes(bold);
  // What the user types (into the field with the focus) is kept through a rebuild; a text set from outside is not.
  nameTyped_ = name_.signal_changed().connect([this] {
    if (name_.is_focus()) controller_->typeName(name_.get_text());
  });
  // Enter saves the name, and so does leaving the field; saveName can thus be handed the same text
  // twice in a row.
  name_.signal_activate().connect([this] { saveName(); });
  nameFocusOut_ = name_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    saveName();
    // Returning false lets GTK's own handling of the focus change run as well.
    return false;
  });
  form_.pack_start(name_, Gtk::PACK_SHRINK);

  description_.set_name("task_inspector_description");
  description_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  description_.set_top_margin(4);
  description_.set_bottom_margin(4);
  description_.get_buffer()->signal_changed().connect(
      [this] { descriptionHint_.set_visible(description_.get_buffer()->size() == 0); });
  // The connection is kept so that syncFields can silence it. The handler above, which shows or
  // hides the hint, is a separate one and goes on running, so the hint also follows text set by
  // code.
  descriptionTyped_ = description_.get_buffer()->signal_changed().connect([this] {
    if (description_.is_focus()) controller_->typeDescription(descriptionText());
  });
  descriptionFocusOut_ = description_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    saveDescription();
    return false;
  });
  // A multi-line field takes Enter as a new line; Ctrl+Enter submits it.
  description_.signal_key_press_event().connect(
      [this](GdkEventKey* key) {
        // The Enter key of the number pad counts too. Returning true for Ctrl+Enter ends the event
        // here, while plain Enter goes on to the text view. This handler is connected to run
        // before the default one, which would otherwise have used the key already.
        const bool enter = key->keyval == GDK_KEY_Return || key->keyval == GDK_KEY_KP_Enter;
        if (!enter || !(key->state & GDK_CONTROL_MASK)) return false;
        saveDescription();
        return true;
      },
      false);
  descriptionScroll_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Two lines make 2 * 18 + 8 = 44 pixels, and the six lines below 6 * 18 + 8 = 116; the 8 are the
  // top and bottom margins of 4 set above. Between these the field grows with its text, and beyond
  // them it scrolls.
  descriptionScroll_.set_min_content_height(2 * kDescriptionLineHeight + 8);
  descriptionScroll_.set_max_content_height(6 * kDescriptionLineHeight + 8);
  descriptionScroll_.set_propagate_natural_height(true);
  descriptionScroll_.add(description_);
  descriptionHint_.set_name("task_inspector_description_hint");
  descriptionHint_.set_halign(Gtk::ALIGN_START);
  descriptionHint_.set_valign(Gtk::ALIGN_START);
  descriptionHint_.set_margin_top(4);
  descriptionHint_.set_margin_start(2);
  descriptionOverlay_.add(descriptionScroll_);
  descriptionOverlay_.add_overlay(descriptionHint_);
  // Presses on the hint have to reach the text view under it, or the empty field could not be
  // clicked where the hint lies.
  descriptionOverlay_.set_overlay_pass_through(descriptionHint_, true);
  form_.pack_start(descriptionOverlay_, Gtk::PACK_SHRINK);
  form_.pack_start(sections_, Gtk::PACK_SHRINK);
  form_.set_no_show_all(true);
  pack_start(form_, Gtk::PACK_SHRINK);

  // These callbacks ignore the value they are given. rebuild reads the providers itself, so it
  // sees the newest state however many of them fired.
  platform::bindProvider(*this, container_, issueProvider(request_.projectId),
                         [this](const auto&) { rebuildLater_.request(); });
  platform::bindProvider(*this, container_, issueDetailProvider(request_.taskId),
                         [this](const auto&) { rebuildLater_.request(); });
  platform::bindProvider(*this, container_, companyUsersProvider, [this](const auto&) { rebuildLater_.request(); });
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { rebuildLater_.request(); });
  // The first build is done directly, so the body has its content when the constructor returns and
  // does not wait for a later turn.
  rebuild();
}

TaskPanelBody::~TaskPanelBody() {
  // The fields go after the scope: a focus change while they are taken down must not save through it.
  nameFocusOut_.disconnect();
  descriptionFocusOut_.disconnect();
}

// Shows either the form or the state box, never both. It is the one place that sets shown_, the
// task that the two text fields save to.
void TaskPanelBody::rebuild() {
  const TaskLookup found = findPanelTask(container_, request_.projectId, request_.taskId);
  shown_ = found.task;
  if (!shown_) {
    // shown_ is already empty at this point. If hiding the form takes the focus from a field, the
    // save that follows finds no task and does nothing.
    form_.hide();
    showState(found.loading);
    return;
  }
  tessarel::discardChildren(state_);
  state_.hide();
  const ThemeData& theme = inspectorTheme();
  // Set at each rebuild because the colour of the theme is part of the markup.
  descriptionHint_.set_markup(
      "<i>" +
      tessarel::styledText("Add a description\u2026", theme.textTheme.bodyMedium, theme.colorScheme.onSurfaceVariant) +
      "</i>");
  syncFields(*shown_);
  // The task is passed as a shared pointer, so the handlers built from it can keep their own hold
  // on it.
  buildSections(shown_);
  const bool busy = controller_->busy();
  // While the controller is busy the form is dimmed and takes no input, but stays readable.
  form_.set_opacity(busy ? 0.6 : 1.0);
  form_.set_sensitive(!busy);
  showInspectorPart(form_);
  // Showing the form has just shown everything in it, the hint included, so the hint must be
  // hidden again when there is text.
  descriptionHint_.set_visible(description_.get_buffer()->size() == 0);
}

// Without a task there are two cases: the lookup is still loading, or it is done and found
// nothing. Only the second offers "Retry".
void TaskPanelBody::showState(bool loading) {
  tessarel::discardChildren(state_);
  if (loading) {
    state_.pack_start(*Gtk::make_managed<CadixInlineLoading>(), Gtk::PACK_SHRINK);
  } else {
    const ThemeData& theme = inspectorTheme();
    auto* message = Gtk::make_managed<Gtk::Label>();
    message->set_name("task_inspector_not_found");
    message->set_markup(tessarel::styledText("This task could not be found.", theme.textTheme.bodyMedium,
                                             theme.colorScheme.onSurfaceVariant));
    message->set_margin_top(24);
    state_.pack_start(*message, Gtk::PACK_SHRINK);
    auto* retry = Gtk::make_managed<CadixButton>("Retry", [this] {
      // Both the project's list and the task's own details are fetched again. The body is bound to
      // both, so their changes bring the rebuild.
      platform::spawn(scope_, container_.notifier(issueProvider(request_.projectId)).refresh());
      platform::spawn(scope_, container_.notifier(issueDetailProvider(request_.taskId)).refresh());
    });
    retry->set_name("task_inspector_retry");
    retry->set_halign(Gtk::ALIGN_CENTER);
    state_.pack_start(*retry, Gtk::PACK_SHRINK);
  }
  showInspectorPart(state_);
}

// A draft of typed text wins over the stored one. With "Pour slab" stored and "Pour slab L2" as
// the draft, the field keeps the latter; without a draft it shows the stored name.
void TaskPanelBody::syncFields(const tessarel::LineItem& task) {
  const auto wanted = [this](const tessarel::LineItem& shown) {
    return std::pair{controller_->nameDraft().value_or(shown.name.value_or("")),
                     controller_->descriptionDraft().value_or(shown.description.value_or(""))};
  };
  const auto [name, description] = wanted(task);
  // Equal texts are left alone, since setting a text again would disturb the cursor and the
  // selection.
  if (name_.get_text() == name && descriptionText() == description) return;
  // After the frame, so that a build never edits the fields it lays out; the scope keeps it to the body's life.
  platform::runAfterFrame(scope_, [this, wanted] {
    // The task can have disappeared between the request and the end of the frame.
    if (!shown_) return;
    // Worked out again from the present task and drafts, as more may have been typed since the
    // comparison above.
    const auto [storedName, storedDescription] = wanted(*shown_);
    // The focus check in those handlers is not enough here: a field can have the focus while code
    // sets its text, which would then be stored as something typed. The copies refer to the same
    // connections, so blocking a copy blocks the original.
    const sigc::connection typed[] = {nameTyped_, descriptionTyped_};
    for (sigc::connection connection : typed) connection.block();
    if (name_.get_text() != storedName) name_.set_text(storedName);
    if (descriptionText() != storedDescription) description_.get_buffer()->set_text(storedDescription);
    for (sigc::connection connection : typed) connection.unblock();
  });
}

std::string TaskPanelBody::descriptionText() const { return description_.get_buffer()->get_text(); }

// Reached by Enter and by leaving the field. With no task shown there is nothing to save to, and
// the text is ignored.
void TaskPanelBody::saveName() {
  if (shown_) platform::spawn(scope_, controller_->saveName(shown_, name_.get_text()));
}

void TaskPanelBody::saveDescription() {
  if (shown_) platform::spawn(scope_, controller_->saveDescription(shown_, descriptionText()));
}

void TaskPanelBody::openTask(const std::string& taskId) {
  // On a later turn: opening replaces the inspector stack, which may take this body, whose row is being tapped.
  platform::runLater(scope_, [this, taskId] {
    container_.notifier(panelControllerProvider).open(std::make_shared<TaskPanel>(request_.projectId, taskId));
  });
}

// Each handler below holds its own copy of the task pointer. It therefore acts on the task as
// drawn, and that task stays alive even after a rebuild has moved shown_ on to another object.
void TaskPanelBody::buildSections(const PanelTask& task) {
  tessarel::discardChildren(sections_);
  const ThemeData& theme = inspectorTheme();

  sections_.pack_start(*inspectorSectionLabel("Status"), Gtk::PACK_SHRINK);
  // A negative index means that the status fits none of the four segments.
  const int segment = taskStatusSegmentIndex(task->status);
  auto* statusRow = Gtk::make_managed<tessarel::WrapBox>(8, 6);
  auto* status = Gtk::make_managed<CadixSegmentedControl>(
      std::vector<std::string>(std::begin(kStatusSegmentLabels), std::end(kStatusSegmentLabels)), segment,
      [this, task](int picked) { platform::spawn(scope_, controller_->setStatus(task, picked)); });
  status->set_name("task_inspector_status");
  // Locked while a status change is running, so that a second one cannot be started over it.
  status->set_sensitive(!controller_->settingStatus());
  statusRow->add(*status);
  // With no segment to light, a chip names the real status. A task that has no status at all gets
  // neither.
  if (segment < 0 && task->status) {
    auto* current = Gtk::make_managed<CadixChip>("CURRENTLY: " + inspectorUpperCased(statusLabel(*task->status)),
                                                 statusChipVariant(*task->status));
    current->set_name("task_inspector_status_current");
    current->set_valign(Gtk::ALIGN_CENTER);
    statusRow->add(*current);
  }
  sections_.pack_start(*statusRow, Gtk::PACK_SHRINK);

  sections_.pack_start(*inspectorSectionLabel("Priority"), Gtk::PACK_SHRINK);
  auto* priorityContent = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  priorityContent->set_margin_start(8);
  priorityContent->set_margin_top(2);
  priorityContent->set_margin_bottom(2);
  auto* priorityText = Gtk::make_managed<Gtk::Label>();
  priorityText->set_name("task_inspector_priority_label");
  // A stored priority is shown word for word, even one that the menu does not offer; a missing one
  // reads "No priority" in the muted colour.
  priorityText->set_markup(
      financeMonoMarkup(task->priority.value_or("No priority"),
                        task->priority ? theme.colorScheme.onSurface : theme.colorScheme.onSurfaceVariant, 11, 600));
  priorityContent->pack_start(*priorityText, Gtk::PACK_SHRINK);
  priorityContent->pack_start(*inspectorIcon("arrow_drop_down", 16, theme.colorScheme.onSurfaceVariant),
                              Gtk::PACK_SHRINK);
  auto* priorityChip = Gtk::make_managed<tessarel::DecoratedBox>(
      tessarel::BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest, .radius = cadixChromeRadius(theme)});
  priorityChip->add(*priorityContent);
  auto* priority = inspectorFlatButton("task_inspector_priority", *priorityChip, "Set priority");
  priority->set_halign(Gtk::ALIGN_START);
  // The button is also the anchor that the menu is opened on.
  priority->signal_clicked().connect(
      [this, task, priority] { platform::spawn(scope_, pickingPriority(this, scope_.token(), task, priority)); });
  sections_.pack_start(*priority, Gtk::PACK_SHRINK);

  sections_.pack_start(*inspectorSectionLabel("Assignees"), Gtk::PACK_SHRINK);
  auto* assignees = Gtk::make_managed<tessarel::WrapBox>(6, 6);
  assignees->set_name("task_inspector_assignees");
  for (const auto& user : task->assignedUser) {
    if (!user) continue;
    assignees->add(*inspectorAssigneeChip(*user, [this, task, id = user->id] {
      // The controller is given the whole new list and not just the one removed: with A, B and C
      // assigned, removing B sends A and C. Empty entries are dropped along the way.
      TaskPanelController::Users left;
      for (const auto& other : task->assignedUser) {
        if (other && other->id != id) left.push_back(other);
      }
      platform::spawn(scope_, controller_->setAssignees(task, std::move(left)));
    }));
  }
  auto* add = inspectorAddControl("task_inspector_assignee_add", "add", "ADD", "Add assignee");
  add->signal_clicked().connect(
      [this, task, add] { platform::spawn(scope_, pickingAssignee(this, scope_.token(), task, add)); });
  assignees->add(*add);
  sections_.pack_start(*assignees, Gtk::PACK_SHRINK);

  sections_.pack_start(*inspectorSectionLabel("Dates"), Gtk::PACK_SHRINK);
  // Both date rows open the same range editor, so either of them can change start and end
  // together. Clearing is separate for each.
  const auto editDates = [this, task] { platform::spawn(scope_, editingDates(this, scope_.token(), task)); };
  sections_.pack_start(*inspectorDateRow("Start", "task_inspector_start_date", task->timeStart, false, editDates,
                                         [this, task] { platform::spawn(scope_, controller_->clearStart(task)); }),
                       Gtk::PACK_SHRINK);
  // Only the end date can be overdue, judged against the start of today; the start row above
  // passes false.
  sections_.pack_start(
      *inspectorDateRow("End", "task_inspector_end_date", task->timeEnd, isTaskOverdue(*task, startOfToday()),
                        editDates, [this, task] { platform::spawn(scope_, controller_->clearEnd(task)); }),
      Gtk::PACK_SHRINK);

  // Shared by both link sections: tapping a task there opens its panel through openTask.
  const auto open = [this](const std::string& id) { openTask(id); };
  sections_.pack_start(*inspectorSectionLabel("Blocked by (upstream)"), Gtk::PACK_SHRINK);
  sections_.pack_start(
      *buildTaskUpstreamSection(
          *task, TaskUpstreamActions{.open = open,
                                     .remove =
                                         [this, task](const std::string& id) {
                                           platform::spawn(scope_, controller_->removeDependency(task, id));
                                         },
                                     .link =
                                         [this, task](Gtk::Widget& anchor) {
                                           platform::spawn(scope_, pickingLink(this, scope_.token(), task, &anchor));
                                         }}),
      Gtk::PACK_SHRINK);
  sections_.pack_start(*inspectorSectionLabel("Blocks (downstream)"), Gtk::PACK_SHRINK);
  // Null until the project's list has a value. The section is then built with no tasks, and the
  // binding to that list requests a rebuild once it arrives.
  const auto* projectTasks = container_.read(issueProvider(request_.projectId)).value();
  sections_.pack_start(
      *buildTaskDownstreamSection(projectTasks ? downstreamTasks(*task, *projectTasks) : PanelTasks{}, open),
      Gtk::PACK_SHRINK);

  // A press only asks for confirmation; the deletion itself starts in confirmingDelete.
  auto* remove = Gtk::make_managed<CadixButton>(
      "Delete task", [this, task] { platform::spawn(scope_, confirmingDelete(this, scope_.token(), task)); },
      CadixButtonOptions{.kind = CadixButtonKind::intercept, .enabled = !controller_->busy()});
  remove->set_name("task_inspector_delete");
  remove->set_halign(Gtk::ALIGN_START);
  remove->set_margin_top(16);
  sections_.pack_start(*remove, Gtk::PACK_SHRINK);
}

// Gets the body as a pointer and the task by value, so the task lives in the coroutine's frame
// while the menu is open. Until the token has been checked after the wait, self must not be used.
Future<void> TaskPanelBody::pickingPriority(TaskPanelBody* self, platform::CancellationToken alive, PanelTask task,
                                            Gtk::Widget* anchor) {
  std::vector<CadixMenuEntry> entries;
  for (const char* choice : kPriorityChoices) {
    entries.push_back({.name = std::string("task_inspector_priority_") + choice,
                       .label = choice,
                       .value = choice,
                       .checked = task->priority == choice});
  }
  entries.push_back({.name = "task_inspector_priority_clear", .label = "Clear priority", .value = kClearPriority});
  Future<std::optional<std::string>> picking = showCadixMenu(*anchor, "task_inspector_priority_menu", entries, 200);
  const std::optional<std::string> picked = co_await picking;
  // Cancelled means that the body may be gone, so this test comes before any use of self. The
  // anchor is not used after the wait either, as a rebuild may have discarded the button
  // meanwhile.
  if (alive.isCancelled() || !picked) co_return;
  // Stays without a value for "Clear priority", which is how setPriority is told to clear; picking
  // "HIGH" passes "HIGH".
  std::optional<std::string> priority;
  if (*picked != kClearPriority) priority = *picked;
  platform::spawn(self->scope_, self->controller_->setPriority(task, std::move(priority)));
}

// The menu gives back only an id, so the users offered are kept in candidates to find the whole
// user again after the wait, even if the provider's list has changed by then.
Future<void> TaskPanelBody::pickingAssignee(TaskPanelBody* self, platform::CancellationToken alive, PanelTask task,
                                            Gtk::Widget* anchor) {
  std::vector<CadixMenuEntry> entries;
  TaskPanelController::Users candidates;
  if (const auto* users = self->container_.read(companyUsersProvider).value()) {
    for (const auto& user : *users) {
      if (!user) continue;
      // Users already on the task are not offered, so a pick cannot add the same person twice to
      // the list as it was when the menu opened.
      const bool assigned = std::ranges::any_of(task->assignedUser,
                                                [&user](const auto& other) { return other && other->id == user->id; });
      if (assigned) continue;
      const std::string id = user->id.value_or("");
      entries.push_back({.name = "task_inspector_assignee_option_" + id,
                         .label = userDisplayName(user.get(), "Unnamed user"),
                         .value = id});
      candidates.push_back(user);
    }
  }
  // A disabled entry explains the empty menu. It appears when everyone is assigned, and also while
  // the users have not loaded.
  if (entries.empty()) {
    entries.push_back({.name = "task_inspector_assignee_none", .label = "No other team members", .enabled = false});
  }
  Future<std::optional<std::string>> picking = showCadixMenu(*anchor, "task_inspector_assignee_menu", entries, 260);
  const std::optional<std::string> picked = co_await picking;
  if (alive.isCancelled() || !picked) co_return;
  for (const auto& user : candidates) {
    if (user->id != *picked) continue;
    // The full list is sent again: with A assigned, picking B sends A and B. It starts from the
    // task as it was when the menu was opened.
    TaskPanelController::Users next = task->assignedUser;
    next.push_back(user);
    platform::spawn(self->scope_, self->controller_->setAssignees(task, std::move(next)));
    co_return;
  }
}

// Offers the project's tasks that taskLinkCandidates allows and makes the picked one a dependency
// of this task, which puts it in the upstream section.
Future<void> TaskPanelBody::pickingLink(TaskPanelBody* self, platform::CancellationToken alive, PanelTask task,
                                        Gtk::Widget* anchor) {
  std::vector<CadixMenuEntry> entries;
  if (const auto* projectTasks = self->container_.read(issueProvider(self->request_.projectId)).value()) {
    for (const PanelTask& candidate : taskLinkCandidates(*task, *projectTasks)) {
      const std::string id = candidate->id.value_or("");
      entries.push_back(
          {.name = "task_inspector_link_option_" + id, .label = taskNameOrUntitled(*candidate), .value = id});
    }
  }
  // Also covers a project list that has no value yet, where the loop above did not run.
  if (entries.empty()) {
    entries.push_back({.name = "task_inspector_link_none", .label = "No other tasks to link", .enabled = false});
  }
  Future<std::optional<std::string>> picking = showCadixMenu(*anchor, "task_inspector_link_menu", entries, 280, 360);
  const std::optional<std::string> picked = co_await picking;
  if (alive.isCancelled() || !picked) co_return;
  platform::spawn(self->scope_, self->controller_->addDependency(task, *picked));
}

Future<void> TaskPanelBody::editingDates(TaskPanelBody* self, platform::CancellationToken alive, PanelTask task) {
  Future<std::optional<DateRangeEditResult>> editing =
      showDateRangeEditor(*self, task->timeEnd,
                          DateRangeEditorOptions{.initialStart = task->timeStart, .mode = DateRangeEditorMode::range});
  const std::optional<DateRangeEditResult> result = co_await editing;
  // Closing the editor, or confirming it with both dates unchanged, saves nothing.
  if (alive.isCancelled() || !result || !(result->startChanged || result->endChanged)) co_return;
  // The payload keeps the dates to set apart from those to remove, and saveDates receives them as
  // two arguments.
  DateRangeUpdatePayload payload = dateRangeUpdatePayload(*result);
  platform::spawn(self->scope_, self->controller_->saveDates(task, std::move(payload.set), std::move(payload.remove)));
}

// Asks with the task's name in the question and deletes only on a clear yes.
Future<void> TaskPanelBody::confirmingDelete(TaskPanelBody* self, platform::CancellationToken alive, PanelTask task) {
  Future<bool> asking =
      tessarel::confirm(*self, tessarel::ConfirmOptions{.title = "Delete this task?",
                                                        .message = "\u201c" + taskNameOrUntitled(*task) +
                                                                   "\u201d will be removed. This cannot be undone.",
                                                        .confirmLabel = "Delete",
                                                        .cancelLabel = "Cancel",
                                                        .destructive = true,
                                                        .name = "task_inspector_delete_confirm"});
  const bool confirmed = co_await asking;
  if (alive.isCancelled() || !confirmed) co_return;
  // The panel is not closed here. The binding made in the constructor closes it once the
  // controller reports the task as deleted, so it stays open until then.
  platform::spawn(self->scope_, self->controller_->deleteTask(task));
}

}  // namespace cadix
