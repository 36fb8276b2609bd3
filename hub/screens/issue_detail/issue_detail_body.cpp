/*
 * Lays out one issue in two forms, chosen by width: a wide one with a sidebar, and a compact one
 * with the same facts inline above and below the main column. update() swaps in a new issue and
 * rebuild() remakes the parts that show its fields, while the task body, custom fields,
 * attachments and comments are made once and kept. Edits go through the controller: a tap opens a
 * picker, and its answer is passed to a controller method in a coroutine owned by scope_. The name
 * has its own small state machine in showName(), driven by the controller. After show_all(),
 * showLayout() has to run, because the parts that depend on width opt out of it.
 */
#include "hub/screens/issue_detail/issue_detail_body.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/levelbar.h>
#include <gtkmm/separator.h>

#include <initializer_list>
#include <utility>

#include "hub/providers/issue_detail_controller.h"
#include "hub/providers/issue_notifier.h"
#include "hub/screens/issue_detail/issue_detail_parts.h"
#include "hub/screens/issue_detail/issue_detail_rules.h"
#include "hub/screens/issue_detail/issue_relation_lists.h"
#include "hub/screens/issue_detail/task_detail_body.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/utils/format_updated_at.h"
#include "hub/utils/issue_rollup.h"
#include "hub/utils/user_display_name.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/attachment_section.h"
#include "hub/widgets/comment_thread.h"
#include "hub/widgets/custom_field_section.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_type_style.h"
#include "hub/widgets/progress_chip.h"
#include "hub/widgets/timer_controls.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using Role = IssueText::Role;

// One width for the labels of all rows, so that the values line up in a column.
constexpr int kSidebarLabelWidth = 80;

Gtk::Widget* sidebarRow(const std::string& label, Gtk::Widget& value, const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name(name);
  auto* text = Gtk::make_managed<IssueText>(label, Role::muted);
  text->set_size_request(kSidebarLabelWidth, -1);
  row->pack_start(*text, false, false);
  // Aligned to the start so that a badge or button keeps its natural width, although the row gives
  // the value all the space left.
  value.set_halign(Gtk::ALIGN_START);
  row->pack_start(value, true, true);
  return row;
}

Gtk::Widget* thinDivider() {
  auto* line = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  line->set_margin_top(8);
  line->set_margin_bottom(8);
  return line;
}

Gtk::Widget* reporterCompact(const tessarel::User* user) {
  // A missing reporter gets its own widget name and italic text, so it does not look like a user
  // called "Unknown".
  if (!user) return Gtk::make_managed<IssueText>("Unknown", Role::mutedItalic, "issue_reporter_unknown");
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->set_name("issue_reporter");
  row->pack_start(*Gtk::make_managed<RingedBubble>(RingedBubble::Kind::avatar, userInitials(user), 11), false, false);
  auto* name = Gtk::make_managed<IssueText>(userDisplayName(user, "Unknown"), Role::muted, "issue_reporter_name");
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  row->pack_start(*name, true, true);
  return row;
}

tessarel::DateTime nowOnClock() {
  // Milliseconds times 1000 gives the microseconds asked for: 1,500 ms becomes 1,500,000. Reading
  // the platform clock keeps relative times on the same clock as the rest of the platform code.
  return tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
}

}  // namespace

IssueDetailBody::IssueDetailBody(platform::ProviderContainer& container, std::shared_ptr<tessarel::LineItem> issue,
                                 std::string issueId, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 0),
      container_(container),
      issue_(std::move(issue)),
      issueId_(std::move(issueId)),
      projectId_(std::move(projectId)) {
  set_name("issue_detail_body");
  main_.set_border_width(24);
  main_.pack_start(crumbs_, false, false);
  main_.pack_start(name_, false, false);
  compactMeta_.set_name("issue_detail_inline_meta");
  // Which form shows is the width's choice alone: a show_all from above must not bring the other back.
  for (Gtk::Widget* part :
       std::initializer_list<Gtk::Widget*>{&compactMeta_, &compactFooter_, &sidebarLine_, &sidebarScroller_})
    part->set_no_show_all(true);
  main_.pack_start(compactMeta_, false, false);
  // The slot for the custom fields follows the width as well, so show_all() must skip it like the
  // parts above.
  compactFieldsSlot_.set_no_show_all(true);
  main_.pack_start(compactFieldsSlot_, false, false);
  // The task body, attachments and comments are made here once and are not part of rebuild(), so a
  // new version of the issue does not throw away what they hold.
  taskBody_ = Gtk::make_managed<TaskDetailBody>(container_, issue_, projectId_);
  main_.pack_start(*taskBody_, false, false);
  main_.pack_start(dependencies_, false, false);
  main_.pack_start(*Gtk::make_managed<AttachmentSection>(container_, issueId_), false, false);
  main_.pack_start(*Gtk::make_managed<CommentThread>(container_, issueId_), false, false);
  main_.pack_start(compactFooter_, false, false);
  mainScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  mainScroller_.add(main_);
  pack_start(mainScroller_, true, true);
  sidebarLine_.pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_VERTICAL), true, true);
  pack_start(sidebarLine_, false, false);
  sidebar_.set_border_width(16);
  sidebarScroller_.set_name("issue_detail_sidebar");
  sidebarScroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  sidebarScroller_.set_size_request(kIssueSidebarWidth, -1);
  auto* tinted = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  // The colour comes from the theme, so the box starts undecorated and gets its background from
  // the callback.
  tessarel::followScreenTheme(*tinted, [tinted](const tessarel::ThemeData& theme) {
    tinted->setDecoration(tessarel::BoxDecoration{.color = theme.colorScheme.surfaceContainerLow});
  });
  tinted->pack_start(sidebar_, false, false);
  sideFieldsSlot_.set_border_width(16);
  tinted->pack_start(sideFieldsSlot_, false, false);
  // Owned by the body and not managed: showLayout() takes the section out of one slot and puts it
  // into the other, and a managed widget would be destroyed on removal. It has no parent until the
  // first showLayout().
  fields_ = std::make_unique<CustomFieldSection>(container_, projectId_, issue_);
  sidebarScroller_.add(*tinted);
  pack_start(sidebarScroller_, false, false);
  // The callback can run while the binding is still being made, when controller_ is null; that is
  // why it reads its notices from `detail` and tests controller_ before showing the name.
  controller_ =
      &platform::bindController(*this, container_, issueDetailControllerProvider(ProjectIssueKey{projectId_, issueId_}),
                                [this](IssueDetailController& detail) {
                                  for (const ControllerNotice& notice : detail.takeNotices())
                                    showErrorToast(*this, notice.text);
                                  // The first show is the build below.
                                  if (controller_) showName();
                                });
  // rebuild() needs controller_, so it cannot come before the binding. showLayout() goes last, as
  // it shows the parts that show_all() skips.
  rebuild();
  show_all();
  showLayout();
  // The dependency picker offers the project's issues: kept loaded while the body is shown.
  platform::bindProvider(dependencies_, container_, issueProvider(projectId_), [](const auto&) {});
}

IssueDetailBody::~IssueDetailBody() = default;

// The kept children get the new issue first, then the rebuilt parts are made from it. New widgets
// start hidden, hence show_all() and showLayout() again.
void IssueDetailBody::update(std::shared_ptr<tessarel::LineItem> issue) {
  issue_ = std::move(issue);
  taskBody_->update(issue_);
  fields_->update(issue_);
  rebuild();
  show_all();
  showLayout();
}

// Acts just when the width crosses the limit between the forms. The switch is put off with
// runLater() because showing, hiding and moving children asks for a new layout, which must not
// happen inside the current one; scope_ owns the delayed call.
void IssueDetailBody::on_size_allocate(Gtk::Allocation& allocation) {
  const bool wide = issueDetailIsWide(allocation.get_width());
  Gtk::Box::on_size_allocate(allocation);
  if (wide == wide_) return;
  wide_ = wide;
  platform::runLater(scope_, [this] { showLayout(); });
}

// Puts the visible form in line with wide_. The parts marked no-show-all are skipped by
// show_all(), so their children are shown here one by one before the parts themselves are switched
// on or off. Calling it again without a change of form is fine: the custom fields move just when
// their parent is the wrong slot.
void IssueDetailBody::showLayout() {
  for (Gtk::Box* part : {&compactMeta_, &compactFooter_, &sidebarLine_}) {
    for (Gtk::Widget* child : part->get_children()) child->show_all();
  }
  sidebarScroller_.show_all_children();
  sidebarLine_.set_visible(wide_);
  sidebarScroller_.set_visible(wide_);
  compactMeta_.set_visible(!wide_);
  compactFooter_.set_visible(!wide_);
  compactFieldsSlot_.set_visible(!wide_);
  Gtk::Box& fieldsSlot = wide_ ? sideFieldsSlot_ : compactFieldsSlot_;
  if (fields_->get_parent() != &fieldsSlot) {
    // There is no parent on the first call. Later the section must leave its old slot before it is
    // packed, since a GTK widget can have one parent at a time.
    if (auto* parent = dynamic_cast<Gtk::Container*>(fields_->get_parent())) parent->remove(*fields_);
    fieldsSlot.pack_start(*fields_, false, false);
  }
}

// Remakes the parts that are plain views of issue_, for both forms, so a change of width needs no
// rebuild. The new widgets stay hidden until the caller runs show_all() and showLayout().
void IssueDetailBody::rebuild() {
  clearIssueBox(crumbs_);
  // buildCrumbs() returns null for an empty trail, and the box then stays empty.
  if (Gtk::Widget* crumbs = buildCrumbs()) crumbs_.pack_start(*crumbs, false, false);
  // An editor already shown is left as it is; one the controller holds open is built again.
  showName();
  clearIssueBox(compactMeta_);
  compactMeta_.pack_start(*buildInlineMeta(), false, false);
  compactMeta_.pack_start(*sidebarRow("Reporter", *reporterCompact(issue_->createdBy.get()), "issue_inline_reporter"),
                          false, false);
  clearIssueBox(dependencies_);
  dependencies_.pack_start(
      *Gtk::make_managed<DependenciesSection>(
          issue_->dependencyLineItems, projectId_,
          DependenciesSection::Actions{
              .add = [this] { addDependency(); },
              .remove =
                  [this](std::string id) { platform::spawn(scope_, controller_->removeDependency(std::move(id))); }}),
      false, false);
  clearIssueBox(compactFooter_);
  compactFooter_.pack_start(*buildDateFooter(), false, false);
  clearIssueBox(sidebar_);
  sidebar_.pack_start(*buildSidebar(), false, false);
}

Gtk::Widget* IssueDetailBody::buildCrumbs() {
  const auto crumbs = issueBreadcrumb(*issue_);
  if (crumbs.empty()) return nullptr;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  row->set_name("issue_breadcrumb");
  for (std::size_t i = 0; i < crumbs.size(); ++i) {
    const auto& crumb = crumbs[i];
    // The separator goes before each crumb but the first, so three crumbs get two separators.
    if (i > 0) row->pack_start(*Gtk::make_managed<IssueText>("›", Role::muted), false, false);
    const std::string id = crumb->id.value_or("");
    const std::string type = issueTypeText(*crumb);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto* icon = Gtk::make_managed<Gtk::Label>();
    icon->set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(type), 14, IssueTypeStyle::colorFor(type)));
    content->pack_start(*icon, false, false);
    // A crumb without a name shows its id, and is blank if it has neither.
    content->pack_start(*Gtk::make_managed<IssueText>(crumb->name.value_or(id), Role::link), false, false);
    Gtk::Button* tap = makeIssueTapTarget(*content, "issue_crumb_" + id);
    // The ids are captured by value because the handler runs long after the loop. `tap` can be a
    // raw pointer, as the handler belongs to that button's own signal.
    tap->signal_clicked().connect([tap, projectId = projectId_, id] { openIssuePage(*tap, projectId, id); });
    row->pack_start(*tap, false, false);
  }
  return row;
}

// Brings the name area in line with the controller. There are three cases: an open editor just has
// its "Save" refreshed, no editing shows the name as a button, and editing without an editor on
// screen builds one. nameSave_ tells the first from the third, so it must be non-null exactly
// while an editor is shown.
void IssueDetailBody::showName() {
  using Section = IssueDetailController::Section;
  const bool editing = controller_->editing(Section::name);
  // An editor already shown keeps its text, its cursor and its focus: only its "Save" follows the controller.
  if (editing && nameSave_) {
    const std::string& text = controller_->draft(Section::name);
    // "Save" needs some visible text and no save in progress: a draft of "  " leaves it off.
    nameSave_->set_sensitive(!controller_->saving() && text.find_first_not_of(" \t\n\r") != std::string::npos);
    return;
  }
  clearIssueBox(name_);
  // The button it pointed to went with the cleared box; a stale pointer would make the next call
  // take the first case.
  nameSave_ = nullptr;
  if (!editing) {
    auto* label = Gtk::make_managed<IssueText>(issueNameText(*issue_), Role::headline, "issue_name_text");
    Gtk::Button* tap = makeIssueTapTarget(*label, "issue_name");
    tap->signal_clicked().connect(
        [this] { platform::runLater(scope_, [this] { controller_->startEditing(Section::name); }); });
    name_.pack_start(*tap, false, false);
    name_.show_all();
    return;
  }
  // Put off for the same reason: the editor that raised the signal can be taken away once the save
  // changes the controller's state.
  const auto saving = [this] {
    platform::runLater(scope_, [this] { platform::spawn(scope_, controller_->save(Section::name)); });
  };
  nameSave_ = buildNameEditor(
      name_, "issue_name", "Issue name", controller_->draft(Section::name),
      {.typed =
           [this](const std::string& text) {
             // The draft lives in the controller, so an editor that has to be built again starts
             // from the text typed so far. The showName() call refreshes "Save" for the new text
             // without touching the entry.
             controller_->type(Section::name, text);
             showName();
           },
       .cancel = [this] { platform::runLater(scope_, [this] { controller_->cancelEditing(Section::name); }); },
       .save = saving});
  // Runs once more, now with nameSave_ set, so it takes the first case and gives the new "Save"
  // its right state.
  showName();
}

// Makes a new pill on each call, since the inline row and the sidebar each need their own widget.
// The type is copied into the theme callback, which can run again after issue_ has been replaced.
Gtk::Widget* IssueDetailBody::buildTypePill() {
  const std::string type = issueTypeText(*issue_);
  auto* pill = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  pill->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  pill->set_spacing(4);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  icon->set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(type), 14, IssueTypeStyle::colorFor(type)));
  icon->set_margin_start(8);
  pill->pack_start(*icon, false, false);
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name("issue_type_pill_text");
  text->set_margin_end(8);
  text->set_margin_top(2);
  text->set_margin_bottom(2);
  pill->pack_start(*text, false, false);
  tessarel::followScreenTheme(*pill, [pill, text, type](const tessarel::ThemeData& theme) {
    pill->setDecoration(tessarel::BoxDecoration{.border = tessarel::BoxBorder{theme.colorScheme.outlineVariant, 1},
                                                .radius = tessarel::AppShape::smBorder});
    // The text colour is part of the markup, so the whole label is written again when the theme
    // changes.
    text->set_markup(tessarel::textSpan(
        type, tessarel::SpanStyle{.color = theme.colorScheme.onSurface, .points = pointsOf(11), .weight = 700}));
  });
  return pill;
}

Gtk::Widget* IssueDetailBody::buildDateCell(bool due) {
  const std::optional<tessarel::DateTime> date = due ? issue_->timeEnd : issue_->timeStart;
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* icon = Gtk::make_managed<Gtk::Label>();
  auto* text = Gtk::make_managed<Gtk::Label>();
  text->set_name(due ? "issue_due_text" : "issue_start_text");
  row->pack_start(*icon, false, false);
  row->pack_start(*text, false, false);
  // Just a due date can be tinted; a start date in the past stays normal. The tone is worked out
  // when the cell is built, so it changes with the next rebuild and not at midnight.
  const DueTone tone = due && date ? dueToneOf(date) : DueTone::normal;
  // Captures the date and tone by value, not through issue_, so a later theme change redraws the
  // same cell it was built for.
  tessarel::followScreenTheme(*row, [icon, text, date, tone](const tessarel::ThemeData& theme) {
    const auto& colors = theme.colorScheme;
    if (!date) {
      icon->set_markup(tessarel::materialIconMarkup("calendar_today", 14, colors.onSurfaceVariant));
      text->set_markup(
          "<i>" + tessarel::textSpan("Set date", {.color = colors.onSurfaceVariant, .points = pointsOf(12)}) + "</i>");
      return;
    }
    // Overdue takes the error colour and due today takes amber; both are also set in weight 600,
    // so the tone does not rest on colour alone.
    const tessarel::Color color = tone == DueTone::overdue    ? colors.error
                                  : tone == DueTone::dueToday ? tessarel::semanticColors(theme).amber
                                                              : colors.onSurface;
    const std::optional<int> weight = tone == DueTone::normal ? std::nullopt : std::optional<int>(600);
    icon->set_markup(tessarel::materialIconMarkup("event", 14, color));
    text->set_markup(
        tessarel::textSpan(formatShortDate(*date), {.color = color, .points = pointsOf(12), .weight = weight}));
  });
  Gtk::Button* tap = makeIssueTapTarget(*row, due ? "issue_due_cell" : "issue_start_cell");
  tap->signal_clicked().connect([this, tap] { openDates(*tap); });
  return tap;
}

Gtk::Widget* IssueDetailBody::buildInlineMeta() {
  auto* row = Gtk::make_managed<Gtk::FlowBox>();
  row->set_selection_mode(Gtk::SELECTION_NONE);
  row->set_halign(Gtk::ALIGN_START);
  // At most seven items are added below, so this limit is not reached and the row wraps by width
  // alone.
  row->set_max_children_per_line(12);
  row->set_column_spacing(8);
  row->set_row_spacing(8);
  auto* status = Gtk::make_managed<StatusBadge>(issue_->status);
  Gtk::Button* statusTap = makeIssueTapTarget(*status, "issue_inline_status");
  statusTap->signal_clicked().connect([this, statusTap] { pickStatus(*statusTap); });
  row->add(*statusTap);
  auto* priority = Gtk::make_managed<PriorityBadge>(issue_->priority, 11);
  Gtk::Button* priorityTap = makeIssueTapTarget(*priority, "issue_inline_priority");
  priorityTap->signal_clicked().connect([this, priorityTap] { pickPriority(*priorityTap); });
  row->add(*priorityTap);
  Gtk::Button* typeTap = makeIssueTapTarget(*buildTypePill(), "issue_inline_type");
  typeTap->signal_clicked().connect([this, typeTap] { pickType(*typeTap); });
  row->add(*typeTap);
  // An empty list would leave nothing to tap, so the word "Assign" stands in. The cast gives both
  // branches of the conditional one type.
  Gtk::Widget* assignees = issue_->assignedUser.empty()
                               ? static_cast<Gtk::Widget*>(Gtk::make_managed<IssueText>("Assign", Role::muted))
                               : Gtk::make_managed<AssigneeInline>(issue_->assignedUser, 9);
  Gtk::Button* assigneeTap = makeIssueTapTarget(*assignees, "issue_inline_assignee");
  assigneeTap->signal_clicked().connect([this, assigneeTap] { pickAssignees(*assigneeTap); });
  row->add(*assigneeTap);
  row->add(*Gtk::make_managed<DateRangeChip>(issue_->timeStart, issue_->timeEnd, [this](DateRangeEditResult result) {
    const DateRangeUpdatePayload payload = dateRangeUpdatePayload(result);
    return controller_->saveDates(payload.set, payload.remove);
  }));
  if (issueTracksTime(*issue_)) {
    auto* timer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    timer->set_name("issue_timer_chip");
    timer->pack_start(*tessarel::makeMaterialIcon("timer", 14), false, false);
    timer->pack_start(*Gtk::make_managed<TimerDisplay>(container_, issue_), false, false);
    timer->pack_start(*Gtk::make_managed<TimerControls>(container_, issue_, false), false, false);
    row->add(*timer);
  }
  // Tested apart from the time tracking above, so this row can show both the timer and the
  // progress; the sidebar shows one or the other.
  if (issueShowsProgress(*issue_)) row->add(*Gtk::make_managed<ProgressChip>(IssueRollup::of(*issue_)));
  // A FlowBox wraps what it is given in FlowBoxChild widgets, and those are what get_children()
  // returns. Aligning them to the start keeps them from stretching over their cells.
  for (Gtk::Widget* child : row->get_children()) child->set_halign(Gtk::ALIGN_START);
  return row;
}

// Builds the wide form's column from top to bottom: the detail rows, then time tracking or
// progress, then the dates. Taps lead to the same pick methods as in the inline row, each with its
// own button as the anchor.
Gtk::Widget* IssueDetailBody::buildSidebar() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->pack_start(*Gtk::make_managed<IssueText>("Details", Role::sidebarTitle, "issue_sidebar_details"), false,
                     false);
  column->pack_start(*thinDivider(), false, false);
  // Each row brings the divider below it, so a row that is added or removed takes its line along.
  const auto addRow = [column](const std::string& label, Gtk::Widget& value, const std::string& name) {
    column->pack_start(*sidebarRow(label, value, name), false, false);
    column->pack_start(*thinDivider(), false, false);
  };
  auto* status = Gtk::make_managed<StatusBadge>(issue_->status);
  Gtk::Button* statusTap = makeIssueTapTarget(*status, "issue_sidebar_status");
  statusTap->signal_clicked().connect([this, statusTap] { pickStatus(*statusTap); });
  addRow("Status", *statusTap, "issue_sidebar_row_status");
  Gtk::Button* typeTap = makeIssueTapTarget(*buildTypePill(), "issue_sidebar_type");
  typeTap->signal_clicked().connect([this, typeTap] { pickType(*typeTap); });
  addRow("Type", *typeTap, "issue_sidebar_row_type");
  auto* priority = Gtk::make_managed<PriorityBadge>(issue_->priority, 11);
  Gtk::Button* priorityTap = makeIssueTapTarget(*priority, "issue_sidebar_priority");
  priorityTap->signal_clicked().connect([this, priorityTap] { pickPriority(*priorityTap); });
  addRow("Priority", *priorityTap, "issue_sidebar_row_priority");
  Gtk::Button* assigneeTap =
      makeIssueTapTarget(*Gtk::make_managed<AssigneeInline>(issue_->assignedUser, 11), "issue_sidebar_assignee");
  assigneeTap->signal_clicked().connect([this, assigneeTap] { pickAssignees(*assigneeTap); });
  addRow("Assignee", *assigneeTap, "issue_sidebar_row_assignee");
  addRow("Reporter", *reporterCompact(issue_->createdBy.get()), "issue_sidebar_row_reporter");
  addRow("Start", *buildDateCell(false), "issue_sidebar_row_start");
  addRow("Due", *buildDateCell(true), "issue_sidebar_row_due");
  if (issueTracksTime(*issue_)) {
    column->pack_start(*Gtk::make_managed<IssueText>("Time tracking", Role::sidebarTitle, "issue_sidebar_time"), false,
                       false);
    auto* elapsed = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    elapsed->set_name("issue_elapsed");
    elapsed->set_margin_top(8);
    elapsed->pack_start(*tessarel::makeMaterialIcon("timer", 14), false, false);
    elapsed->pack_start(*Gtk::make_managed<IssueText>("Elapsed", Role::muted), false, false);
    elapsed->pack_end(*Gtk::make_managed<TimerDisplay>(container_, issue_), false, false);
    column->pack_start(*elapsed, false, false);
    auto* controls = Gtk::make_managed<TimerControls>(container_, issue_, false);
    controls->set_halign(Gtk::ALIGN_END);
    column->pack_start(*controls, false, false);
    // Elapsed time shows for any issue that tracks time; the estimate is optional and has no row
    // when unset.
    if (issue_->timeEstimated) {
      auto* estimated = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      estimated->set_name("issue_estimated");
      estimated->pack_start(*tessarel::makeMaterialIcon("schedule", 14), false, false);
      estimated->pack_start(*Gtk::make_managed<IssueText>("Estimated", Role::muted), false, false);
      estimated->pack_end(
          *Gtk::make_managed<IssueText>(formatHours(*issue_->timeEstimated), Role::muted, "issue_estimated_text"),
          false, false);
      column->pack_start(*estimated, false, false);
    }
    column->pack_start(*thinDivider(), false, false);
  } else if (issueShowsProgress(*issue_)) {
    column->pack_start(*Gtk::make_managed<IssueText>("Progress", Role::sidebarTitle, "issue_sidebar_progress"), false,
                       false);
    const IssueRollup rollup = IssueRollup::of(*issue_);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_margin_top(8);
    auto* bar = Gtk::make_managed<Gtk::LevelBar>();
    bar->set_name("issue_progress_bar");
    bar->set_min_value(0);
    bar->set_max_value(1);
    // The check for a total of 0 avoids a division by zero and shows an empty bar. The cast keeps
    // the fraction: 3 of 4 gives 0.75, where whole numbers would give 0.
    bar->set_value(rollup.total == 0 ? 0.0 : static_cast<double>(rollup.done) / rollup.total);
    bar->set_size_request(-1, 6);
    bar->set_valign(Gtk::ALIGN_CENTER);
    row->pack_start(*bar, true, true);
    row->pack_start(*Gtk::make_managed<ProgressChip>(rollup), false, false);
    column->pack_start(*row, false, false);
    column->pack_start(*thinDivider(), false, false);
  }
  column->pack_start(*buildDateFooter(), false, false);
  return column;
}

// Used twice, at the end of the sidebar and as the compact footer. A date that is missing leaves
// out its line, so the column can be empty.
Gtk::Widget* IssueDetailBody::buildDateFooter() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  column->set_name("issue_date_footer");
  const auto addLine = [column](const std::string& label, const std::string& value, const std::string& name) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->pack_start(*Gtk::make_managed<IssueText>(label, Role::muted), false, false);
    auto* text = Gtk::make_managed<IssueText>(value, Role::muted, name);
    text->set_xalign(1);
    text->set_ellipsize(Pango::ELLIPSIZE_END);
    row->pack_end(*text, true, true);
    column->pack_start(*row, false, false);
  };
  if (issue_->createdAt) {
    std::string created = formatDayMonthYear(*issue_->createdAt);
    if (issue_->createdBy) {
      // The empty fallback tells a user without a usable name from a named one: then just the date
      // shows, without the dot.
      const std::string by = userDisplayName(issue_->createdBy.get(), "");
      if (!by.empty()) created += " · " + by;
    }
    addLine("Created", created, "issue_created_text");
  }
  // The relative time is worked out once, when the footer is built, and does not tick on while the
  // page stays open.
  if (issue_->updatedAt) addLine("Updated", formatRelativeTime(*issue_->updatedAt, nowOnClock()), "issue_updated_text");
  return column;
}

// The shape all the picks share: the picker's future, scope_'s token and a callback that hands the
// answer to the controller go into one coroutine. The token goes along because the answer can come
// after the body is gone, and the callback uses `this`. Nothing is changed on screen here; the new
// value shows once update() brings the changed issue.
void IssueDetailBody::pickStatus(Gtk::Widget& anchor) {
  platform::spawn(scope_,
                  afterIssuePick(showStatusPicker(anchor, issue_->status), scope_.token(),
                                 [this](tessarel::ProcessingStatus status) { return controller_->setStatus(status); }));
}

void IssueDetailBody::pickType(Gtk::Widget& anchor) {
  // Goes through the same text the type pill shows, so the picker starts from the type the user
  // sees.
  const tessarel::LineItemType current = tessarel::LineItemType::fromString(issueTypeText(*issue_));
  platform::spawn(scope_, afterIssuePick(showTypePicker(anchor, current, controller_->parentType()), scope_.token(),
                                         [this](tessarel::LineItemType type) { return controller_->setType(type); }));
}

void IssueDetailBody::pickPriority(Gtk::Widget& anchor) {
  platform::spawn(scope_, afterIssuePick(showPriorityPicker(anchor, issue_->priority), scope_.token(),
                                         [this](PriorityPickerResult result) {
                                           return controller_->setPriority(std::move(result.priority));
                                         }));
}

void IssueDetailBody::pickAssignees(Gtk::Widget& anchor) {
  platform::spawn(scope_, afterIssuePick(showUserPicker(anchor, container_, issue_->assignedUser), scope_.token(),
                                         [this](PickedUsers picked) {
                                           // The picked users are sent as one whole list, not as
                                           // additions and removals.
                                           return controller_->setAssignees(std::move(picked.users));
                                         }));
}

// Opens one editor for both dates, whichever date cell was tapped; the cell serves as the anchor.
void IssueDetailBody::openDates(Gtk::Widget& anchor) {
  DateRangeEditorOptions options{.initialStart = issue_->timeStart};
  platform::spawn(scope_, afterIssuePick(showDateRangeEditor(anchor, issue_->timeEnd, options), scope_.token(),
                                         [this](DateRangeEditResult result) {
                                           // Closing the editor without touching either date
                                           // returns a finished future, so no save is sent.
                                           if (!result.startChanged && !result.endChanged) return Future<void>::ready();
                                           // The result is split into fields to set and fields to
                                           // remove, so that a cleared date is taken off the issue
                                           // instead of being left as it was.
                                           const DateRangeUpdatePayload payload = dateRangeUpdatePayload(result);
                                           return controller_->saveDates(payload.set, payload.remove);
                                         }));
}

// Anchored to the whole body, as there is no button at hand here. The candidates are read at the
// click; the constructor's binding to the project's issues keeps them loaded for this.
void IssueDetailBody::addDependency() {
  platform::spawn(scope_, afterIssuePick(showDependencyPicker(*this, controller_->dependencyCandidates()),
                                         scope_.token(), [this](std::shared_ptr<tessarel::LineItem> chosen) {
                                           return controller_->addDependency(std::move(chosen));
                                         }));
}

}  // namespace cadix
