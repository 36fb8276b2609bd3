/*
 * Lays out one issue as a card of one or more lines and connects its controls to the controller
 * that saves changes. Building waits until GTK first measures or allocates the card, because the
 * width decides between the compact, wide and wide-inline layouts. After that, a new layout, a
 * controller change or a timer change asks for a rebuild, which drops the content's children and
 * makes them again from the issue and the controller's state. The picker coroutines and the writes
 * they start run in the card's scope, and each checks its token after waiting, before it uses the
 * card again.
 */
#include "hub/widgets/issue_card.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <initializer_list>
#include <optional>
#include <utility>

#include "hub/providers/issue_card_controller.h"
#include "hub/services/timer_notifier.h"
#include "hub/utils/issue_rollup.h"
#include "hub/utils/line_item_type_rules.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/create_task_dialog.h"
#include "hub/widgets/custom_field_chip_row.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/date_range_rules.h"
#include "hub/widgets/indent_guidelines_painter.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_row_views.h"
#include "hub/widgets/postpone_menu_button.h"
#include "hub/widgets/progress_chip.h"
#include "hub/widgets/timer_controls.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// Limits for the inner width, which is the card's width less its border, inset and end margin, not
// the allocated width.
constexpr double kWideFrom = 560;
constexpr double kInlineFrom = 1200;
// Start margin shared by the lines below the first.
constexpr int kLineIndent = 50;
constexpr double kBorder = 2;

}  // namespace

// The tint is stronger on a dark theme: alpha 72 of 255 is about 28 percent, against 44, about 17
// percent, on a light one.
tessarel::Color rowHoverBackground(const tessarel::ThemeData& theme) {
  return withAlpha(theme.colorScheme.primary, theme.brightness == tessarel::Brightness::dark ? 72 : 44);
}

// Each limit belongs to the larger layout: 559 is compact, 560 and 1199 are wide, 1200 is
// wideInline.
IssueCardLayout issueCardLayoutFor(double innerWidth) {
  if (innerWidth < kWideFrom) return IssueCardLayout::compact;
  return innerWidth < kInlineFrom ? IssueCardLayout::wide : IssueCardLayout::wideInline;
}

// The issue must not be null, as it is dereferenced from the first line on. Nothing is built here;
// only the margins and bindings are set.
IssueCard::IssueCard(platform::ProviderContainer& container, IssueCardOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), options_(std::move(options)) {
  set_name("issue_card_" + options_.issue->id.value_or(""));
  content_.set_name("issue_card_content");
  // This inset and the end margin of 12 are subtracted again in layoutForWidth and reported by the
  // unbuilt card's width request, so the three places have to change together.
  content_.set_margin_start(IndentGuidelinesPainter::contentInset(options_.depth));
  content_.set_margin_end(12);
  content_.set_margin_top(8);
  content_.set_margin_bottom(8);
  pack_start(content_, true, true);
  // controller_ is still null while this call runs, so a callback made during it shows notices but
  // asks for no rebuild.
  controller_ = &platform::bindController(
      *this, container_,
      issueCardControllerProvider(ProjectIssueKey{options_.projectId, options_.issue->id.value_or("")}),
      [this](IssueCardController& card) {
        for (const ControllerNotice& notice : card.takeNotices()) {
          // Past the row's own overlay (its drop marks), so that without a toast host the bar spans the window.
          Gtk::Widget* place = tessarel::detail::outermostOverlay(*this);
          (void)tessarel::showToast(place ? *place : *this, notice.text, {.severity = notice.severity});
        }
        // The first show is the constructor's build.
        if (controller_) showChange();
      });
  // Only whether the one running timer is this issue's counts, so other ticks rebuild nothing.
  tessarel::platform::bindProvider(*this, container_, timerProvider, [this](const TimerState& state) {
    const bool mine = timerRunsFor(state, options_.issue->id);
    if (mine == timerMine_) return;
    timerMine_ = mine;
    // Only the compact layout shows or hides its timer by this flag; the wide ones show it either
    // way. An unbuilt card needs no request, since its first build reads the flag.
    if (builds_ > 0 && layout_ == IssueCardLayout::compact) rebuildLater_.request();
  });
}

IssueCard::~IssueCard() = default;

// A deeper card turns compact sooner. At width 590, depth 0 leaves 590 - 2 - 16 - 12 = 560, which
// is wide, while depth 1 leaves 544, which is compact.
IssueCardLayout IssueCard::layoutForWidth(int width) const {
  return issueCardLayoutFor(width - kBorder - IndentGuidelinesPainter::contentInset(options_.depth) - 12);
}

// GTK may measure many times, so only the first call builds. Without a width the layout keeps the
// value it has, and on_size_allocate corrects it once the width is known.
void IssueCard::buildOnce(std::optional<int> width) {
  if (builds_ > 0) return;
  if (width) layout_ = layoutForWidth(*width);
  build();
}

// Its rows wrap or not by its width, and an owner asks a child for a height at a width only when the child says so:
// unbuilt, the card has no children to say it.
Gtk::SizeRequestMode IssueCard::get_request_mode_vfunc() const { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }

// GTK measures through const members; the first measure is where the card learns its width, so it builds there.
void IssueCard::get_preferred_width_vfunc(int& minimum, int& natural) const {
  if (builds_ > 0) {
    Gtk::Box::get_preferred_width_vfunc(minimum, natural);
    return;
  }
  // Unbuilt, it asks for no more than its inset: its owner's width then decides its layout.
  minimum = natural = IndentGuidelinesPainter::contentInset(options_.depth) + 12;
}

void IssueCard::get_preferred_height_vfunc(int& minimum, int& natural) const {
  const_cast<IssueCard*>(this)->buildOnce(std::nullopt);
  Gtk::Box::get_preferred_height_vfunc(minimum, natural);
}

// The build has to come before the base class measures, or the height would be that of an empty
// box.
void IssueCard::get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const {
  const_cast<IssueCard*>(this)->buildOnce(width);
  Gtk::Box::get_preferred_height_for_width_vfunc(width, minimum, natural);
}

void IssueCard::on_size_allocate(Gtk::Allocation& allocation) {
  buildOnce(allocation.get_width());
  Gtk::Box::on_size_allocate(allocation);
  const IssueCardLayout wanted = layoutForWidth(allocation.get_width());
  // Differs when the width has crossed a limit since the last build, or when that build had no
  // width to go by. The layout is stored at once, so further allocations at this width ask for
  // nothing more, and the rebuild is requested rather than run because children should not be
  // replaced in the middle of an allocation.
  if (wanted != layout_) {
    layout_ = wanted;
    rebuildLater_.request();
  }
}

// The guides are painted before the base class draws, so the children lie over them. The colour is
// read at each draw and therefore follows the current theme.
bool IssueCard::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  IndentGuidelinesPainter(options_.depth, IndentGuidelinesPainter::colorFor(theme)).paint(cr, get_allocated_height());
  return Gtk::Box::on_draw(cr);
}

// An unbuilt card can skip the request: its first build reads the current state anyway.
void IssueCard::showChange() {
  if (builds_ > 0) rebuildLater_.request();
}

// Asks for a rebuild twice, once now for the state while writing and once when the write has
// ended.
void IssueCard::followField(platform::Future<void> writing) {
  showChange();
  // The lambda captures nothing on purpose. The closure is a temporary that is gone after this
  // statement, while its parameters are kept in the coroutine's frame, so a captured `this` would
  // dangle after the first wait.
  platform::spawn(
      scope_,
      [](IssueCard* self, platform::CancellationToken alive, platform::Future<void> written) -> platform::Future<void> {
        co_await written;
        // `self` may be used only after this check, as the card can be destroyed while the write
        // is running.
        if (!alive.isCancelled()) self->showChange();
      }(this, scope_.token(), std::move(writing)));
}

void IssueCard::build() {
  ++builds_;
  // From here until they are set again below, the anchor members point at discarded widgets; each
  // build must therefore assign all four.
  tessarel::discardChildren(content_);
  const tessarel::LineItem& issue = *options_.issue;
  const tessarel::ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const bool compact = layout_ == IssueCardLayout::compact;

  auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* chevron = Gtk::make_managed<Gtk::Label>();
  // The fixed size holds the chevron's place on cards without children too, so the type icons line
  // up at one depth.
  chevron->set_size_request(16, 16);
  if (options_.hasChildren && options_.onToggleExpanded) {
    chevron->set_markup(tessarel::materialIconMarkup(options_.isExpanded ? "expand_more" : "chevron_right", 16,
                                                     theme.colorScheme.onSurfaceVariant));
    first->pack_start(*issueTapTarget(*chevron, "issue_card_chevron", options_.onToggleExpanded), Gtk::PACK_SHRINK);
  } else {
    first->pack_start(*chevron, Gtk::PACK_SHRINK);
  }
  // The tile gets an empty action because the tap target around it takes the click.
  auto* type =
      Gtk::make_managed<TypeIconTile>(tessarel::LineItemType::fromString(issue.lineItemType), std::function<void()>{});
  auto* typeTap =
      issueTapTarget(*type, "issue_card_type", [this] { platform::spawn(scope_, pickType(this, scope_.token())); });
  // As with the other fields, the control is disabled while its own field is being written, so a
  // second change cannot start from it.
  typeTap->set_sensitive(!controller_->writing(IssueCardController::Field::type));
  typeAnchor_ = typeTap;
  first->pack_start(*typeTap, Gtk::PACK_SHRINK);
  auto* name = Gtk::make_managed<IssueNameBlock>(issue);
  name->set_valign(Gtk::ALIGN_CENTER);
  first->pack_start(*name, true, true);

  using Field = IssueCardController::Field;
  // The payload holds only changes: moving just the due day puts "timeEnd" in the set map and
  // leaves the remove map empty. Both resulting days are passed beside it.
  auto* dates = Gtk::make_managed<DateRangeChip>(issue.timeStart, issue.timeEnd, [this](DateRangeEditResult result) {
    DateRangeUpdatePayload payload = dateRangeUpdatePayload(result);
    return controller_->saveDates(options_.issue, std::move(payload.set), std::move(payload.remove), result.start,
                                  result.end);
  });
  dates->set_sensitive(!controller_->writing(Field::dates));
  auto* postpone = Gtk::make_managed<PostponeMenuButton>(
      [this](int days) { platform::spawn(scope_, controller_->postpone(options_.issue, days)); });
  // Postponing is locked together with the dates chip, by the same field.
  postpone->set_sensitive(!controller_->writing(Field::dates));
  auto* pill = Gtk::make_managed<StatusPill>(issue.status, StatusPill::colorFor(theme, issue.status));
  auto* status =
      issueTapTarget(*pill, "issue_card_status", [this] { platform::spawn(scope_, pickStatus(this, scope_.token())); });
  status->set_sensitive(!controller_->writing(Field::status));
  statusAnchor_ = status;
  auto* priority = Gtk::make_managed<PriorityBadge>(
      issue.priority, 10, [this] { platform::spawn(scope_, pickPriority(this, scope_.token())); });
  priority->set_valign(Gtk::ALIGN_CENTER);
  priority->set_sensitive(!controller_->writing(Field::priority));
  priorityAnchor_ = priority;
  auto* stack = Gtk::make_managed<AssigneeAvatarStack>(issue.assignedUser, 11);
  auto* assignees = issueTapTarget(*stack, "issue_card_assignees",
                                   [this] { platform::spawn(scope_, pickAssignees(this, scope_.token())); });
  assignees->set_sensitive(!controller_->writing(Field::assignees));
  assigneeAnchor_ = assignees;
  // Null without a creator; both layouts below test for it before packing.
  Gtk::Widget* creator = issue.createdBy ? Gtk::make_managed<CreatedByAvatar>(issue.createdBy.get()) : nullptr;

  const bool container = tessarel::LineItemType::fromString(issue.lineItemType).isAgileContainer();
  // A container type shows its rolled-up progress, and only outside the compact layout. Any other
  // type shows the timer: always in the wide layouts, but in the compact one only while the
  // running timer is this issue's.
  Gtk::Widget* timerSlot = nullptr;
  if (!compact && container) {
    timerSlot = Gtk::make_managed<ProgressChip>(IssueRollup::of(issue));
  } else if (!container && (!compact || timerMine_)) {
    auto* slot = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    slot->set_name("issue_card_timer");
    slot->pack_start(*Gtk::make_managed<TimerDisplay>(container_, options_.issue), Gtk::PACK_SHRINK);
    // The compact layout shows the running time without its controls.
    if (!compact)
      slot->pack_start(*Gtk::make_managed<TimerControls>(container_, options_.issue, true), Gtk::PACK_SHRINK);
    timerSlot = slot;
  }
  if (timerSlot) timerSlot->set_valign(Gtk::ALIGN_CENTER);
  Gtk::Widget* addSubtask = nullptr;
  if (LineItemTypeRules::canHaveChildren(tessarel::LineItemType::fromString(issue.lineItemType))) {
    // A bare tap target like the card's other controls, so it adds no padding of its own.
    const int side = compact ? 36 : 28;
    auto* glyph = tessarel::makeMaterialIcon("add_task", compact ? 18 : 16);
    tessarel::hideIconGlyph(*glyph);
    glyph->set_size_request(side, side);
    addSubtask = issueTapTarget(*glyph, "issue_card_add_subtask", [this] {
      // The project's list takes the created child in, so the tree shows it without a refetch.
      (void)showCreateTaskDialog(container_, *this, options_.projectId, options_.issue);
    });
    tessarel::nameIconControl(*addSubtask, "Add subtask");
    addSubtask->set_valign(Gtk::ALIGN_CENTER);
  }

  // The first line is packed now but filled further by the branches below. The packing order is
  // the order from top to bottom, so the custom fields come directly under it.
  content_.pack_start(*first, Gtk::PACK_SHRINK);
  auto* chips = Gtk::make_managed<CustomFieldChipRow>(container_, options_.projectId, options_.issue,
                                                      [this](platform::Future<void> writing) { followField(writing); });
  chips->set_margin_start(kLineIndent);
  content_.pack_start(*chips, Gtk::PACK_SHRINK);
  // Each control made above has to be packed in both branches: a managed widget is freed by its
  // parent, so one left without a parent would leak.
  if (!compact) {
    if (layout_ == IssueCardLayout::wideInline) {
      first->pack_start(*Gtk::make_managed<UpdatedAtLabel>(issue.updatedAt), Gtk::PACK_SHRINK);
    }
    // The order in this list is the order on screen, from left to right.
    for (Gtk::Widget* control : std::initializer_list<Gtk::Widget*>{dates, postpone, status, priority}) {
      first->pack_start(*control, Gtk::PACK_SHRINK);
    }
    if (creator) first->pack_start(*creator, Gtk::PACK_SHRINK);
    first->pack_start(*assignees, Gtk::PACK_SHRINK);
    if (timerSlot) first->pack_start(*timerSlot, Gtk::PACK_SHRINK);
    // Below 1200 the first line has no room to spare: one more control there would hold a narrow list's cards at
    // the wide width, so the add button ends the second line instead.
    if (addSubtask && layout_ == IssueCardLayout::wideInline) first->pack_start(*addSubtask, Gtk::PACK_SHRINK);
    // The second line is made only when it has something to hold.
    if (layout_ == IssueCardLayout::wide && (issue.updatedAt || addSubtask)) {
      auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
      second->set_margin_start(kLineIndent);
      if (issue.updatedAt) second->pack_start(*Gtk::make_managed<UpdatedAtLabel>(issue.updatedAt), Gtk::PACK_SHRINK);
      // Packed from the end, so the button keeps to the right edge whether or not the updated
      // label is there.
      if (addSubtask) second->pack_end(*addSubtask, Gtk::PACK_SHRINK);
      content_.pack_start(*second, Gtk::PACK_SHRINK);
    }
  } else {
    // The compact layout spreads the controls over lines of their own: status, priority and dates
    // on one, people, update time and actions on the next.
    if (timerSlot) first->pack_start(*timerSlot, Gtk::PACK_SHRINK);
    auto* second = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    second->set_margin_start(kLineIndent);
    second->pack_start(*status, Gtk::PACK_SHRINK);
    second->pack_start(*priority, Gtk::PACK_SHRINK);
    second->pack_start(*dates, Gtk::PACK_SHRINK);
    content_.pack_start(*second, Gtk::PACK_SHRINK);
    auto* third = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    third->set_margin_start(kLineIndent);
    if (creator) third->pack_start(*creator, Gtk::PACK_SHRINK);
    third->pack_start(*assignees, Gtk::PACK_SHRINK);
    // The label takes the spare width and so pushes the postpone and add buttons to the right
    // edge.
    third->pack_start(*Gtk::make_managed<UpdatedAtLabel>(issue.updatedAt, true), true, true);
    third->pack_start(*postpone, Gtk::PACK_SHRINK);
    if (addSubtask) third->pack_start(*addSubtask, Gtk::PACK_SHRINK);
    content_.pack_start(*third, Gtk::PACK_SHRINK);
  }
  // New GTK widgets start hidden, so each rebuild has to show its children again.
  show_all();
}

// A static coroutine that is given the card and a token, because the card may be destroyed while
// the picker is open. The anchor and the current value are read before the wait; after it, nothing
// of `self` is touched until the token has been checked.
platform::Future<void> IssueCard::pickStatus(IssueCard* self, platform::CancellationToken alive) {
  platform::Future<std::optional<tessarel::ProcessingStatus>> picking =
      showStatusPicker(*self->statusAnchor_, self->options_.issue->status);
  const std::optional<tessarel::ProcessingStatus> status = co_await picking;
  if (alive.isCancelled() || !status) co_return;
  platform::spawn(self->scope_, self->controller_->setStatus(self->options_.issue, *status));
}

platform::Future<void> IssueCard::pickPriority(IssueCard* self, platform::CancellationToken alive) {
  platform::Future<std::optional<PriorityPickerResult>> picking =
      showPriorityPicker(*self->priorityAnchor_, self->options_.issue->priority);
  const std::optional<PriorityPickerResult> picked = co_await picking;
  // The outer optional tells whether a choice was made at all; the chosen priority is a separate
  // value inside it.
  if (alive.isCancelled() || !picked) co_return;
  platform::spawn(self->scope_, self->controller_->setPriority(self->options_.issue, picked->priority));
}

platform::Future<void> IssueCard::pickType(IssueCard* self, platform::CancellationToken alive) {
  // The picker is given the parent's type as well as the current one, both read before the wait.
  platform::Future<std::optional<tessarel::LineItemType>> picking =
      showTypePicker(*self->typeAnchor_, tessarel::LineItemType::fromString(self->options_.issue->lineItemType),
                     self->controller_->parentType(*self->options_.issue));
  const std::optional<tessarel::LineItemType> type = co_await picking;
  if (alive.isCancelled() || !type) co_return;
  platform::spawn(self->scope_, self->controller_->setType(self->options_.issue, *type));
}

platform::Future<void> IssueCard::pickAssignees(IssueCard* self, platform::CancellationToken alive) {
  platform::Future<std::optional<PickedUsers>> picking =
      showUserPicker(*self->assigneeAnchor_, self->container_, self->options_.issue->assignedUser);
  const std::optional<PickedUsers> picked = co_await picking;
  if (alive.isCancelled() || !picked) co_return;
  // Passes on the whole picked list, not the difference from the users assigned before.
  platform::spawn(self->scope_, self->controller_->setAssignees(self->options_.issue, picked->users));
}

}  // namespace cadix
