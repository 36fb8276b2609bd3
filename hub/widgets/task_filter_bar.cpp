/*
 * Shows a list's search field and filter chips and hands the user's changes to the callbacks in
 * TaskFilterBarOptions. A chip tap opens a list anchored at that chip; the choice comes back
 * through the reporting coroutine to the matching callback, while a chip's clear target calls that
 * callback directly. Nothing here stores the new choice: the chips change when the owner calls
 * update, which replaces options_ and builds them again. Separately, an allocation compares the
 * width with fitsOneRow and, when the answer differs from the current layout, asks for a later
 * relayout.
 */
#include "hub/widgets/task_filter_bar.h"

#include <gtkmm/button.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <utility>

#include "hub/utils/user_display_name.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"
#include "shared/src/widgets/wrap_box.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ProcessingStatus;
using tessarel::SpanStyle;
using tessarel::ThemeData;

// The room fitsOneRow counts for each chip: a fixed estimate, not a measured width.
constexpr int kChipWidth = 198;
constexpr int kSearchRoom = 180;
constexpr int kPadX = 12;

// Waits for a picker's future and passes its value on. No value means no report, while an empty
// selection is still a value and is reported. The parameters are taken by value so that the
// coroutine keeps its own copies across the wait; the callback is thus the one in force when the
// list opened, even if update replaces options_ meanwhile.
template <class T>
tessarel::platform::Future<void> reporting(tessarel::platform::Future<std::optional<T>> picked,
                                           tessarel::platform::CancellationToken token, std::function<void(T)> report) {
  std::optional<T> value = co_await picked;
  if (token.isCancelled() || !value || !report) co_return;
  report(std::move(*value));
}

// The common chip: icon and label, primary on a primary tint while active, with its own clear target when given.
class FilterChip : public Gtk::EventBox {
 public:
  FilterChip(const std::string& name, const std::string& icon, const std::string& label, bool active,
             std::function<void(Gtk::Widget&)> onTap, std::function<void()> onClear)
      : face_(BoxDecoration{}), onTap_(std::move(onTap)) {
    set_name(name);
    set_visible_window(false);
    set_valign(Gtk::ALIGN_CENTER);
    row_.set_margin_start(10);
    row_.set_margin_end(active && onClear ? 6 : 10);
    row_.set_margin_top(6);
    row_.set_margin_bottom(6);
    label_.set_name(name + "_label");
    label_.set_ellipsize(Pango::ELLIPSIZE_END);
    // Together with the ellipsis this bounds the label, so a long user name cannot widen the chip
    // without limit.
    label_.set_max_width_chars(18);
    row_.pack_start(icon_, Gtk::PACK_SHRINK);
    row_.pack_start(label_, Gtk::PACK_SHRINK);
    // An inactive chip gets no clear target even when onClear is given, and clear_ stays null. The
    // handler takes onClear by move, so any test of it has to come before that.
    if (active && onClear) {
      clear_ = std::make_unique<Gtk::EventBox>();
      clear_->set_name(name + "_clear");
      clear_->set_visible_window(false);
      clear_->set_margin_start(4);
      clear_->add(clearIcon_);
      clear_->signal_button_release_event().connect([onClear = std::move(onClear)](GdkEventButton* event) {
        if (event->button != 1) return false;
        onClear();
        // Returning true ends the event here; passed on, it would reach the chip's own release
        // handler and open the list as well.
        return true;
      });
      tessarel::nameIconControl(*clear_, "Clear");
      row_.pack_start(*clear_, Gtk::PACK_SHRINK);
    }
    face_.pack_start(row_, true, true);
    add(face_);
    // The label and the active state are captured once, so only the colours follow the theme; a
    // new label or state needs a new chip.
    tessarel::followScreenTheme(*this, [this, icon, label, active](const ThemeData& theme) {
      const auto& scheme = theme.colorScheme;
      const Color ink = active ? scheme.primary : withAlpha(scheme.onSurface, 200);
      icon_.set_markup(tessarel::materialIconMarkup(icon, 16, ink));
      label_.set_markup(tessarel::textSpan(label, SpanStyle{.color = ink, .points = pointsOf(13), .weight = 500}));
      clearIcon_.set_markup(tessarel::materialIconMarkup("close", 12, scheme.primary));
      face_.setDecoration(
          BoxDecoration{.color = active ? withAlpha(scheme.primary, 30) : scheme.surfaceContainerHighest,
                        .radius = tessarel::BorderRadius::circular(16)});
    });
  }

 protected:
  bool on_button_release_event(GdkEventButton* event) override {
    if (event->button != 1 || !onTap_) return false;
    onTap_(*this);
    return true;
  }

 private:
  tessarel::DecoratedBox face_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Label icon_;
  Gtk::Label label_;
  Gtk::Label clearIcon_;
  std::unique_ptr<Gtk::EventBox> clear_;
  std::function<void(Gtk::Widget&)> onTap_;
};

std::string shortName(const tessarel::User* user) { return userDisplayName(user, "User"); }

}  // namespace

TaskFilterBar::TaskFilterBar(TaskFilterBarOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), options_(std::move(options)) {
  set_name("task_filter_bar");
  lines_.set_margin_start(kPadX);
  lines_.set_margin_end(kPadX);
  lines_.set_margin_top(4);
  lines_.set_margin_bottom(4);
  search_.set_name("task_filter_search");
  search_.set_placeholder_text(options_.hintText);
  search_.set_icon_from_icon_name("edit-find-symbolic", Gtk::ENTRY_ICON_PRIMARY);
  search_.set_input_purpose(Gtk::INPUT_PURPOSE_FREE_FORM);
  // Set before the changed handler is connected, so the first query is not reported back as an
  // edit.
  search_.set_text(options_.query);
  search_.set_size_request(-1, 36);
  search_.signal_changed().connect([this] {
    if (updatingText_ || !options_.onQueryChanged) return;
    options_.onQueryChanged(search_.get_text());
  });
  auto* clear = Gtk::make_managed<Gtk::Button>();
  clear->set_name("task_filter_search_clear");
  clear->set_relief(Gtk::RELIEF_NONE);
  clear->set_size_request(28, 28);
  clear->set_valign(Gtk::ALIGN_CENTER);
  auto* cross = Gtk::make_managed<Gtk::Label>();
  clear->add(*cross);
  tessarel::nameIconControl(*clear, "Clear search");
  tessarel::hideIconGlyph(*cross);
  // Keeps the show_all below from revealing the button, whose visibility follows the query
  // instead.
  clear->set_no_show_all(true);
  clear->signal_clicked().connect([this] {
    // The flag silences the changed handler during set_text, so the clearing reaches the list
    // once, through the explicit call below.
    updatingText_ = true;
    search_.set_text("");
    updatingText_ = false;
    if (options_.onQueryChanged) options_.onQueryChanged("");
  });
  field_.pack_start(search_, true, true);
  field_.pack_start(*clear, Gtk::PACK_SHRINK);
  lines_.pack_start(field_, true, true);
  pack_start(lines_, true, true);
  tessarel::followScreenTheme(*this, [cross](const ThemeData& theme) {
    cross->set_markup(tessarel::materialIconMarkup("close", 14, withAlpha(theme.colorScheme.onSurface, 160)));
  });
  buildChips();
  show_all();
  clear->set_visible(!options_.query.empty());
}

// Defined here, where WrapBox is a complete type; the header only declares it, and the
// unique_ptr's deleter needs the full class.
TaskFilterBar::~TaskFilterBar() = default;

void TaskFilterBar::update(TaskFilterBarOptions options) {
  options_ = std::move(options);
  if (search_.get_text() != options_.query) {
    // The list's own value must not go back to it through onQueryChanged.
    updatingText_ = true;
    search_.set_text(options_.query);
    search_.set_position(-1);
    updatingText_ = false;
  }
  // The clear button is found as the last child of field_, so it has to remain the last one packed
  // there.
  if (auto* clear = dynamic_cast<Gtk::Button*>(field_.get_children().back()))
    clear->set_visible(!options_.query.empty());
  buildChips();
}

// With three chips the inner width must be at least 3 × 198 + 8 + 180 = 782 px, which is 806 px
// with the padding of 12 on both sides; with two chips it is 584 and 608.
bool TaskFilterBar::fitsOneRow(double innerWidth, int chipCount) {
  return innerWidth - (chipCount * kChipWidth + 8) >= kSearchRoom;
}

std::string TaskFilterBar::statusChipLabel(const std::vector<ProcessingStatus>& selected) {
  if (selected.empty()) return "Status";
  if (selected.size() == 1) return StatusBadge::labelFor(selected.front());
  return std::to_string(selected.size()) + " statuses";
}

std::string TaskFilterBar::assigneeChipLabel(const std::vector<std::shared_ptr<tessarel::User>>& options,
                                             const std::set<std::string>& ids, bool unassigned) {
  // Unassigned counts as one more choice: one id together with unassigned gives "2 assignees".
  const std::size_t count = ids.size() + (unassigned ? 1 : 0);
  if (count == 0) return "Assignee";
  if (count > 1) return std::to_string(count) + " assignees";
  if (unassigned) return "Unassigned";
  // At this point the count is 1 and unassigned is false, so ids holds exactly one id and begin()
  // can be read.
  for (const auto& user : options) {
    if (user && user->id == *ids.begin()) return shortName(user.get());
  }
  return shortName(options.empty() ? nullptr : options.front().get());
}

std::string TaskFilterBar::sortChipLabel(SortOrder order) {
  switch (order) {
    case SortOrder::updatedAtNewest:
      return "Updated";
    case SortOrder::defaultOrder:
      return "Sort";
    case SortOrder::nameAZ:
      return "A\u2192Z";
    case SortOrder::nameZA:
      return "Z\u2192A";
    // Leaves the switch for the return below, as a value without a case of its own would too.
    case SortOrder::starredFirst:
      break;
  }
  return "Starred";
}

void TaskFilterBar::buildChips() {
  // chips_ owns the box, so it is taken out of lines_ before it is destroyed; the managed chips
  // inside go with it.
  if (chips_) {
    lines_.remove(*chips_);
    chips_.reset();
  }
  chips_ = std::make_unique<tessarel::WrapBox>(4, 4);
  chips_->set_name("task_filter_chips");
  chips_->set_valign(Gtk::ALIGN_CENTER);
  const bool statusActive = !options_.selectedStatuses.empty();
  chips_->add(*Gtk::make_managed<FilterChip>(
      "task_filter_status", "tune", statusChipLabel(options_.selectedStatuses), statusActive,
      [this](Gtk::Widget& anchor) { openStatuses(anchor); },
      [this] {
        if (options_.onStatusesChanged) options_.onStatusesChanged({});
      }));
  if (!options_.assigneeOptions.empty()) {
    const bool active = !options_.selectedAssigneeIds.empty() || options_.includeUnassigned;
    chips_->add(*Gtk::make_managed<FilterChip>(
        "task_filter_assignee", "person_outline",
        assigneeChipLabel(options_.assigneeOptions, options_.selectedAssigneeIds, options_.includeUnassigned), active,
        [this](Gtk::Widget& anchor) { openAssignees(anchor); },
        [this] {
          if (options_.onAssigneesChanged) options_.onAssigneesChanged({}, false);
        }));
  }
  // Here updatedAtNewest is the neutral order: defaultOrder shows "Sort" as an active chip, and
  // clearing it reports updatedAtNewest, not defaultOrder.
  chips_->add(*Gtk::make_managed<FilterChip>(
      "task_filter_sort", "sort", sortChipLabel(options_.sortOrder), options_.sortOrder != SortOrder::updatedAtNewest,
      [this](Gtk::Widget& anchor) { openSort(anchor); },
      [this] {
        if (options_.onSortChanged) options_.onSortChanged(SortOrder::updatedAtNewest);
      }));
  lines_.pack_start(*chips_, Gtk::PACK_SHRINK);
  chips_->show_all();
  // Before its first allocation a GTK widget reports a width of 1, and the choice is left to
  // on_size_allocate. Later on, the assignee chip may have come or gone, which moves the threshold
  // between 584 and 782 px although the width is the same.
  const int width = get_allocated_width();
  if (width > 1) {
    wantOneRow_ = fitsOneRow(width - 2 * kPadX, options_.assigneeOptions.empty() ? 2 : 3);
    if (wantOneRow_ != oneRow_) relayout();
  }
}

void TaskFilterBar::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  wantOneRow_ = fitsOneRow(allocation.get_width() - 2 * kPadX, options_.assigneeOptions.empty() ? 2 : 3);
  // The orientation changes after this allocation, not inside it.
  if (wantOneRow_ != oneRow_) relayoutLater_.request();
}

void TaskFilterBar::relayout() {
  // A deferred call may find that the width has changed back in the meantime, and then there is
  // nothing to do.
  if (wantOneRow_ == oneRow_) return;
  oneRow_ = wantOneRow_;
  lines_.set_orientation(oneRow_ ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  lines_.set_spacing(oneRow_ ? 8 : 4);
  // In one row the field expands and takes the width the chips leave. In the vertical form
  // expanding would stretch its height instead, so it is turned off.
  gtk_box_set_child_packing(lines_.gobj(), GTK_WIDGET(field_.gobj()), oneRow_, TRUE, 0, GTK_PACK_START);
  chips_->set_halign(oneRow_ ? Gtk::ALIGN_END : Gtk::ALIGN_FILL);
}

void TaskFilterBar::openStatuses(Gtk::Widget& anchor) {
  tessarel::platform::spawn(scope_, reporting<std::vector<ProcessingStatus>>(
                                        showStatusFilterList(anchor, options_.statusOptions, options_.selectedStatuses),
                                        scope_.token(), options_.onStatusesChanged));
}

void TaskFilterBar::openAssignees(Gtk::Widget& anchor) {
  // Splits the picker's single result into the two arguments of onAssigneesChanged. The wrapper
  // itself is never empty, so the callback test in reporting cannot notice an absent
  // onAssigneesChanged; the wrapper has to test it.
  std::function<void(AssigneeFilterResult)> report = [changed = options_.onAssigneesChanged](AssigneeFilterResult r) {
    if (changed) changed(std::move(r.ids), r.unassigned);
  };
  tessarel::platform::spawn(
      scope_,
      reporting<AssigneeFilterResult>(showAssigneeFilterList(anchor, options_.assigneeOptions,
                                                             options_.selectedAssigneeIds, options_.includeUnassigned),
                                      scope_.token(), std::move(report)));
}

void TaskFilterBar::openSort(Gtk::Widget& anchor) {
  tessarel::platform::spawn(
      scope_, reporting<SortOrder>(showSortList(anchor, options_.sortOrder), scope_.token(), options_.onSortChanged));
}

}  // namespace cadix
