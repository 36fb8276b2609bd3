/*
 * Lays one sprint out as a scrolling column of sections and swaps the name, goal and description
 * between a reading view and an editor in place. Two things drive the redraws: a new record
 * through update(), and a change in the bound controller through follow(). Clicks only tell the
 * controller what to do; the section is rebuilt when the controller reports back, so the open
 * sections and their drafts live there and not in the widgets. A section's "Save" pointer doubles
 * as the note of which mode is on screen: set for an editor, null for reading. Every rebuild
 * clears the section's box and fills it again.
 */
#include "hub/screens/issue_detail/sprint_overview_tab.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/levelbar.h>

#include <functional>
#include <string>
#include <utility>

#include "hub/providers/issue_detail_controller.h"
#include "hub/screens/issue_detail/issue_detail_parts.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/utils/issue_metadata.h"
#include "hub/utils/issue_rollup.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/attachment_section.h"
#include "hub/widgets/comment_thread.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/date_range_rules.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/markdown_editor.h"
#include "hub/widgets/progress_chip.h"
#include "hub/widgets/timer_controls.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Role = IssueText::Role;

// The save's outcome handed on while the tab lives: true closes the section.
// A bordered pill around `content`, for the facts that are no badge of their own.
tessarel::DecoratedBox* sprintFactPill(Gtk::Widget& content) {
  // The decoration starts empty because the outline colour belongs to the theme; the theme
  // callback sets border and radius together.
  auto* pill = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  content.set_margin_start(8);
  content.set_margin_end(8);
  content.set_margin_top(2);
  content.set_margin_bottom(2);
  pill->pack_start(content, false, false);
  tessarel::followScreenTheme(*pill, [pill](const tessarel::ThemeData& theme) {
    pill->setDecoration(tessarel::BoxDecoration{.border = tessarel::BoxBorder{theme.colorScheme.outlineVariant, 1},
                                                .radius = tessarel::AppShape::pillBorder});
  });
  return pill;
}

// The goal is no field of its own: it is parsed out of the metadata in the description, so a new
// description can also change the goal. No goal gives an empty string, which showTextSection turns
// into the placeholder.
std::string sprintGoalOf(const tessarel::LineItem& issue) {
  return IssueMetadata::parse(issue.description).sprintGoal.value_or("");
}

// Stem of the section's widget names: "sprint_goal" plus "_save" gives "sprint_goal_save".
// Renaming it renames the label, text, editor and buttons together.
const char* sprintSectionKey(bool goal) { return goal ? "sprint_goal" : "sprint_description"; }

}  // namespace

SprintOverviewTab::SprintOverviewTab(platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                                     std::string projectId)
    : container_(container), issue_(std::move(issue)), projectId_(std::move(projectId)) {
  set_name("sprint_overview");
  set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The callback may run before controller_ is assigned, hence its null check: notices are shown
  // even then, while follow() would go through the null pointer. The key takes an issue without an
  // id as "".
  controller_ = &platform::bindController(
      *this, container_, issueDetailControllerProvider(ProjectIssueKey{projectId_, issue_->id.value_or("")}),
      [this](IssueDetailController& detail) {
        for (const ControllerNotice& notice : detail.takeNotices()) showErrorToast(*this, notice.text);
        // The first show is the build below.
        if (controller_) follow();
      });
  column_.set_border_width(24);
  // The order of this list is the order on the page.
  for (Gtk::Box* section : {&name_, &facts_, &goal_, &progress_, &description_}) {
    column_.pack_start(*section, false, false);
  }
  // The attachments and comments are built once from this id, and the controller is bound to it
  // once too. update() renews none of them, so it must be given a record of the same issue.
  const std::string issueId = issue_->id.value_or("");
  column_.pack_start(*Gtk::make_managed<AttachmentSection>(container_, issueId), false, false);
  column_.pack_start(*Gtk::make_managed<CommentThread>(container_, issueId), false, false);
  add(column_);
  // These need controller_ bound, since they ask it which sections are open. A section the
  // controller already holds open is built as an editor right away.
  showName();
  showFacts();
  showGoal();
  showProgress();
  showDescription();
  show_all();
}

// scope_ is declared last and therefore destroyed first, ahead of the boxes and pointers that
// deferred work would reach through `this`.
SprintOverviewTab::~SprintOverviewTab() = default;

// The record is replaced first, as every show method reads issue_. Facts and progress have no
// editor and are redrawn each time; an open section is skipped, because a rebuild would take away
// the entry the user is typing in.
void SprintOverviewTab::update(std::shared_ptr<tessarel::LineItem> issue) {
  issue_ = std::move(issue);
  if (!controller_->editing(Section::name)) showName();
  showFacts();
  if (!controller_->editing(Section::goal)) showGoal();
  showProgress();
  if (!controller_->editing(Section::description)) showDescription();
}

// Rebuilds a section only when the controller's mode differs from the one on screen. Goal just
// opened: editing is true, goalSave_ is null, so true != false and the editor is built. Next
// notification: true != true is false, and the editor keeps its cursor and focus.
void SprintOverviewTab::follow() {
  if (controller_->editing(Section::name) != (nameSave_ != nullptr)) showName();
  if (controller_->editing(Section::goal) != (goalSave_ != nullptr)) showGoal();
  if (controller_->editing(Section::description) != (descriptionSave_ != nullptr)) showDescription();
  // Also reaches the sections not rebuilt above: a save starting or ending changes their buttons
  // without changing their mode.
  showSaves();
}

// One running save turns off "Save" in all open sections. Only the name must hold text: a draft of
// two spaces trims to nothing and keeps its button off, while an empty goal or description may be
// saved.
void SprintOverviewTab::showSaves() {
  const bool idle = !controller_->saving();
  if (nameSave_) nameSave_->set_sensitive(idle && !tessarel::trimText(controller_->draft(Section::name)).empty());
  if (goalSave_) goalSave_->set_sensitive(idle);
  if (descriptionSave_) descriptionSave_->set_sensitive(idle);
}

void SprintOverviewTab::showName() {
  clearIssueBox(name_);
  // The old button went with the cleared box. Left set, the pointer would dangle in showSaves()
  // and make follow() believe the editor is still open.
  nameSave_ = nullptr;
  if (!controller_->editing(Section::name)) {
    const std::string name = issue_->name.value_or("");
    auto* label =
        Gtk::make_managed<IssueText>(name.empty() ? "Unnamed sprint" : name, Role::headline, "sprint_name_text");
    label->set_line_wrap(true);
    Gtk::Button* tap = makeIssueTapTarget(*label, "sprint_name");
    // The button goes with the section it rebuilds: not inside its own handler.
    tap->signal_clicked().connect(
        [this] { platform::runLater(scope_, [this] { controller_->startEditing(Section::name); }); });
    name_.pack_start(*tap, false, false);
    name_.show_all();
    return;
  }
  // Put off like the tap in the reading view: closing the section destroys the widget whose signal
  // would still be running.
  const auto saving = [this] { platform::runLater(scope_, [this] { save(Section::name); }); };
  nameSave_ = buildNameEditor(
      name_, "sprint_name", "Sprint name", controller_->draft(Section::name),
      {.typed =
           [this](const std::string& text) {
             // Typing changes no mode, so it runs at once. The draft is stored before the buttons
             // are checked, so deleting the last letter turns "Save" off immediately.
             controller_->type(Section::name, text);
             showSaves();
           },
       .cancel = [this] { platform::runLater(scope_, [this] { controller_->cancelEditing(Section::name); }); },
       .save = saving});
  // A new button starts out enabled; this applies the draft and a save that may already be running
  // elsewhere in the tab.
  showSaves();
}

// Rebuilt whole for each record, so the chips that are handed values or the issue pointer here
// never keep those of an older record.
void SprintOverviewTab::showFacts() {
  clearIssueBox(facts_);
  auto* row = Gtk::make_managed<tessarel::WrapBox>(8, 8);
  row->set_name("sprint_facts");
  Gtk::Button* status = makeIssueTapTarget(*Gtk::make_managed<StatusBadge>(issue_->status, 11), "sprint_status");
  status->signal_clicked().connect([this, status] { pickStatus(*status); });
  row->add(*status);
  auto* typeText = Gtk::make_managed<Gtk::Label>();
  typeText->set_name("sprint_type_pill_text");
  // The pill falls back to "SPRINT" for a missing type, while `kind` further down reads the same
  // missing value as MATERIAL. The text is copied into the theme callback, which runs again after
  // this method has returned.
  const std::string type = issue_->lineItemType.value_or("SPRINT");
  tessarel::followScreenTheme(*typeText, [typeText, type](const tessarel::ThemeData& theme) {
    typeText->set_markup(tessarel::textSpan(
        type, tessarel::SpanStyle{.color = theme.colorScheme.onSurface, .points = pointsOf(11), .weight = 700}));
  });
  tessarel::DecoratedBox* typePill = sprintFactPill(*typeText);
  typePill->set_name("sprint_type_pill");
  row->add(*typePill);
  auto* people = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  // Both forms sit inside the same tap target, so the picker opens whether or not anyone is
  // assigned yet.
  if (issue_->assignedUser.empty()) {
    auto* icon = Gtk::make_managed<Gtk::Label>();
    tessarel::followScreenTheme(*icon, [icon](const tessarel::ThemeData& theme) {
      icon->set_markup(tessarel::materialIconMarkup("person_add_alt", 14, theme.colorScheme.onSurfaceVariant));
    });
    people->pack_start(*icon, false, false);
    people->pack_start(*Gtk::make_managed<IssueText>("Assign", Role::muted, "sprint_assign_text"), false, false);
  } else {
    people->pack_start(*Gtk::make_managed<AssigneeInline>(issue_->assignedUser, 9), false, false);
  }
  Gtk::Button* assignees = makeIssueTapTarget(*sprintFactPill(*people), "sprint_assignee_chip");
  assignees->signal_clicked().connect([this, assignees] { pickAssignees(*assignees); });
  row->add(*assignees);
  // The chip's edit is turned into one set part and one remove part, written in a single call. The
  // result of saveDates goes back to the chip.
  row->add(*Gtk::make_managed<DateRangeChip>(issue_->timeStart, issue_->timeEnd, [this](DateRangeEditResult result) {
    const DateRangeUpdatePayload payload = dateRangeUpdatePayload(result);
    return controller_->saveDates(payload.set, payload.remove);
  }));
  // A missing or unknown type reads as MATERIAL here: neither chip.
  const tessarel::LineItemType kind = tessarel::LineItemType::fromString(issue_->lineItemType);
  if (kind == tessarel::LineItemType::TASK || kind == tessarel::LineItemType::BUG) {
    auto* timer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    timer->pack_start(*tessarel::makeMaterialIcon("timer", 14), false, false);
    timer->pack_start(*Gtk::make_managed<TimerDisplay>(container_, issue_), false, false);
    timer->pack_start(*Gtk::make_managed<TimerControls>(container_, issue_, false), false, false);
    tessarel::DecoratedBox* chip = sprintFactPill(*timer);
    chip->set_name("sprint_timer_chip");
    row->add(*chip);
  }
  // Only agile containers get the chip in this row; the progress section below shows the same
  // rollup for any type.
  if (kind.isAgileContainer()) row->add(*Gtk::make_managed<ProgressChip>(IssueRollup::of(*issue_)));
  facts_.pack_start(*row, false, false);
  facts_.show_all();
}

void SprintOverviewTab::showGoal() { showTextSection(Section::goal); }

void SprintOverviewTab::showDescription() { showTextSection(Section::description); }

// Goal and description share one path; `section` selects the box, names, caption, text source and
// "Save" pointer. All of these must switch together, or one section would write into the other.
void SprintOverviewTab::showTextSection(Section section) {
  const bool goal = section == Section::goal;
  Gtk::Box& box = goal ? goal_ : description_;
  const bool editing = controller_->editing(section);
  const std::string key = sprintSectionKey(goal);
  const std::string caption = goal ? "Sprint goal" : "Description";
  clearIssueBox(box);
  (goal ? goalSave_ : descriptionSave_) = nullptr;
  if (!editing) {
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    content->pack_start(*Gtk::make_managed<SectionLabel>(caption, key + "_label"), false, false);
    // The metadata is cut from the description, so the goal stored there does not appear twice. A
    // description with nothing left after the cut counts as empty and gets the placeholder.
    const std::string text = goal ? sprintGoalOf(*issue_) : IssueMetadata::stripMeta(issue_->description);
    if (text.empty()) {
      content->pack_start(*Gtk::make_managed<IssueText>(goal ? "Add a sprint goal…" : "Add description…",
                                                        Role::mutedItalic, key + "_empty"),
                          false, false);
    } else {
      auto* view = Gtk::make_managed<tessarel::MarkdownView>();
      view->set_name(key + "_text");
      view->setMarkdown(text);
      content->pack_start(*view, false, false);
    }
    Gtk::Button* tap = makeIssueTapTarget(*content, key);
    tap->signal_clicked().connect(
        [this, section] { platform::runLater(scope_, [this, section] { controller_->startEditing(section); }); });
    box.pack_start(*tap, false, false);
    box.show_all();
    return;
  }
  box.pack_start(*Gtk::make_managed<SectionLabel>(caption, key + "_label"), false, false);
  // Starts from the controller's draft and not from the record, so a tab rebuilt in the middle of
  // an edit resumes with the typed text.
  auto* editor = Gtk::make_managed<MarkdownEditor>(
      controller_->draft(section),
      goal ? MarkdownEditor::Options{.placeholder = "What is this sprint trying to achieve?",
                                     .minLines = 2,
                                     .maxLines = 6,
                                     .autofocus = true}
           : MarkdownEditor::Options{
                 .placeholder = "Add a description...", .minLines = 4, .maxLines = 10, .autofocus = true});
  // No showSaves() here, unlike the name: the text of these two sections has no say in whether
  // they can be saved.
  editor->signalChanged().connect([this, section](const std::string& text) { controller_->type(section, text); });
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  holder->set_name(key + "_editor");
  holder->pack_start(*editor, false, false);
  box.pack_start(*holder, false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name(key + "_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  auto* saveButton = Gtk::make_managed<Gtk::Button>("Save");
  saveButton->set_name(key + "_save");
  saveButton->get_style_context()->add_class("suggested-action");
  (goal ? goalSave_ : descriptionSave_) = saveButton;
  cancel->signal_clicked().connect(
      [this, section] { platform::runLater(scope_, [this, section] { controller_->cancelEditing(section); }); });
  saveButton->signal_clicked().connect(
      [this, section] { platform::runLater(scope_, [this, section] { save(section); }); });
  // pack_end fills from the right edge, so "Save" ends up rightmost with "Cancel" to its left.
  actions->pack_end(*saveButton, false, false);
  actions->pack_end(*cancel, false, false);
  box.pack_start(*actions, false, false);
  // Must come after the "Save" pointer is set, or the new button would miss a save already
  // running.
  showSaves();
  box.show_all();
}

// Chip and bar are fed from one rollup, so they cannot disagree. The bar's range of 0 to 1 fits
// the fraction it is given.
void SprintOverviewTab::showProgress() {
  clearIssueBox(progress_);
  const IssueRollup rollup = IssueRollup::of(*issue_);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->pack_start(*Gtk::make_managed<SectionLabel>("Progress", "sprint_progress_label"), false, false);
  row->pack_end(*Gtk::make_managed<ProgressChip>(rollup), false, false);
  progress_.pack_start(*row, false, false);
  auto* bar = Gtk::make_managed<Gtk::LevelBar>();
  bar->set_name("sprint_progress_bar");
  bar->set_min_value(0);
  bar->set_max_value(1);
  bar->set_value(progressChipFraction(rollup));
  bar->set_size_request(-1, 6);
  progress_.pack_start(*bar, false, false);
  progress_.show_all();
}

// The result is not looked at here. A closed section or an error notice comes back through the
// controller's binding instead.
void SprintOverviewTab::save(Section section) { platform::spawn(scope_, controller_->save(section)); }

// The status is written only after a pick. The scope's token goes along because the picker may
// outlast the tab, and the callback uses `this`.
void SprintOverviewTab::pickStatus(Gtk::Widget& anchor) {
  platform::spawn(scope_,
                  afterIssuePick(showStatusPicker(anchor, issue_->status), scope_.token(),
                                 [this](tessarel::ProcessingStatus status) { return controller_->setStatus(status); }));
}

// Same path as the status. The picker starts from the current assignees, and the picked list is
// handed over whole, not as additions and removals.
void SprintOverviewTab::pickAssignees(Gtk::Widget& anchor) {
  platform::spawn(scope_, afterIssuePick(showUserPicker(anchor, container_, issue_->assignedUser), scope_.token(),
                                         [this](PickedUsers picked) {
                                           return controller_->setAssignees(std::move(picked.users));
                                         }));
}

}  // namespace cadix
