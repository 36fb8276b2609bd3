/*
 * Shows an inline form for adding a sub-task, made of a type menu, a title field, an add button
 * and two date chips. What the user types or picks goes to the controller, whose change callback
 * has the row schedule showState(), and that writes the controller's state back into the widgets.
 * The menu and chips hold fixed values: for a new state they are thrown away and built again, not
 * updated. Pickers are awaited in coroutines on the opening widget's scope, which drop the answer
 * once that scope's token is cancelled.
 */
#include "hub/widgets/quick_add_views.h"

#include <algorithm>
#include <cctype>

#include <glibmm/ustring.h>

#include "hub/providers/quick_add_subtask_controller.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/date_range_rules.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_pickers.h"
#include "hub/widgets/issue_type_style.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxBorder;
using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::SpanStyle;
using tessarel::ThemeData;

// Called from the theme callbacks of both chips, which start with an empty decoration and get
// their border here.
BoxDecoration chipFace(const ThemeData& theme) {
  return BoxDecoration{.border = BoxBorder{theme.colorScheme.outlineVariant, 1},
                       .radius = tessarel::AppShape::smBorder};
}

void padChip(Gtk::Box& row) {
  row.set_margin_start(8);
  row.set_margin_end(6);
  row.set_margin_top(3);
  row.set_margin_bottom(3);
}

// The parameters are taken by value so that they live in the coroutine's frame through the wait.
// The token is tested before onSelect, whose captures may point at a row that is gone; a closed
// picker gives no type and calls nothing.
tessarel::platform::Future<void> choosing(tessarel::platform::Future<std::optional<tessarel::LineItemType>> picked,
                                          tessarel::platform::CancellationToken token,
                                          std::function<void(tessarel::LineItemType)> onSelect) {
  const std::optional<tessarel::LineItemType> type = co_await picked;
  if (token.isCancelled() || !type || !onSelect) co_return;
  onSelect(*type);
}

}  // namespace

QuickAddTypeMenu::QuickAddTypeMenu(std::vector<tessarel::LineItemType> allowed, tessarel::LineItemType chosen,
                                   bool enabled, std::function<void(tessarel::LineItemType)> onSelect)
    : allowed_(std::move(allowed)),
      chosen_(chosen),
      enabled_(enabled),
      onSelect_(std::move(onSelect)),
      chip_(BoxDecoration{}) {
  set_name("quick_add_subtask_type_menu");
  set_valign(Gtk::ALIGN_CENTER);
  // Without a visible window the event box still receives clicks but paints no background of its
  // own behind the chip.
  set_visible_window(false);
  set_tooltip_text("Type");
  set_halign(Gtk::ALIGN_START);
  padChip(row_);
  label_.set_name("quick_add_subtask_type_menu_label");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  row_.pack_start(arrow_, Gtk::PACK_SHRINK);
  chip_.add(row_);
  add(chip_);
  // Icons and text are set in the callback because their colours come with the theme. The icon's
  // own colour follows the type instead, looked up by its wire name.
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    const std::string wire(chosen_.toJson());
    const Color color = IssueTypeStyle::colorFor(wire);
    icon_.set_markup(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(wire), 14, color));
    label_.set_markup(
        tessarel::textSpan(IssueTypeStyle::labelFor(chosen_),
                           SpanStyle{.color = theme.colorScheme.onSurface, .points = pointsOf(12), .weight = 500}));
    arrow_.set_markup(tessarel::materialIconMarkup("arrow_drop_down", 16, theme.colorScheme.onSurfaceVariant));
    chip_.setDecoration(chipFace(theme));
  });
}

// Does nothing when disabled or when there is no second type to choose. The handler is copied into
// the coroutine, so the wait does not depend on this menu's member.
void QuickAddTypeMenu::open() {
  if (!opens()) return;
  auto picked = showTypeOptions(*this, allowed_, chosen_, TypeOptionsLook{.rowPrefix = "quick_add_subtask_type_"});
  tessarel::platform::spawn(scope_, choosing(std::move(picked), scope_.token(), onSelect_));
}

// Other buttons return false and pass on to the parents. The primary one is consumed even when
// open() does nothing, so a click on a disabled menu does not act on what lies around it.
bool QuickAddTypeMenu::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  open();
  return true;
}

// The lower-cased placeholder makes the widget names: "Due" gives "quick_date_chip_due", with
// "_label" and "_clear" added for the parts.
QuickDateChip::QuickDateChip(std::string placeholder, std::optional<tessarel::DateTime> date, bool enabled,
                             std::function<void()> onPick, std::function<void()> onClear)
    : enabled_(enabled), onPick_(std::move(onPick)), onClear_(std::move(onClear)), chip_(BoxDecoration{}) {
  std::string name = placeholder;
  // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
  // can hold.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  set_name("quick_date_chip_" + name);
  set_valign(Gtk::ALIGN_CENTER);
  set_visible_window(false);
  set_halign(Gtk::ALIGN_START);
  padChip(row_);
  label_.set_name("quick_date_chip_" + name + "_label");
  row_.pack_start(icon_, Gtk::PACK_SHRINK);
  row_.pack_start(label_, Gtk::PACK_SHRINK);
  // Tests the member, since the parameter of nearly the same name has been moved from by now.
  if (date && onClear_) {
    clear_ = std::make_unique<Gtk::EventBox>();
    clear_->set_name("quick_date_chip_" + name + "_clear");
    clear_->set_visible_window(false);
    clear_->add(clearIcon_);
    // The cross lies inside the chip, so its release must be consumed, even when disabled: passed
    // on, it would reach the chip's own handler and open the picker.
    clear_->signal_button_release_event().connect([this](GdkEventButton* event) {
      if (event->button != 1) return false;
      if (enabled_ && onClear_) onClear_();
      return true;
    });
    row_.pack_start(*clear_, Gtk::PACK_SHRINK);
  }
  chip_.add(row_);
  add(chip_);
  // The placeholder and date are copied into the callback, because it runs again on theme changes,
  // long after the constructor's parameters are gone.
  tessarel::followScreenTheme(*this, [this, placeholder, date](const ThemeData& theme) {
    const auto& scheme = theme.colorScheme;
    const Color color = date ? scheme.onSurface : scheme.onSurfaceVariant;
    icon_.set_markup(tessarel::materialIconMarkup("event", 14, color));
    const std::string text = tessarel::textSpan(date ? formatShortDate(*date) : placeholder,
                                                SpanStyle{.color = color, .points = pointsOf(12)});
    label_.set_markup(date ? text : "<i>" + text + "</i>");
    clearIcon_.set_markup(tessarel::materialIconMarkup("close", 14, scheme.onSurfaceVariant));
    chip_.setDecoration(chipFace(theme));
  });
}

bool QuickDateChip::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  if (enabled_ && onPick_) onPick_();
  return true;
}

QuickAddSubtaskRow::QuickAddSubtaskRow(tessarel::platform::ProviderContainer& container,
                                       std::shared_ptr<tessarel::LineItem> parent, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6) {
  const std::string id = parent->id.value_or("");
  // The callback can run before this assignment is done, while controller_ is still null; it then
  // takes the notices and the created flag but schedules nothing.
  controller_ = &tessarel::platform::bindController(
      *this, container, quickAddSubtaskControllerProvider(ProjectIssueKey{std::move(projectId), id}),
      [this](QuickAddSubtaskController& adding) {
        for (const ControllerNotice& notice : adding.takeNotices()) showErrorToast(*this, notice.text);
        // Taken now and carried into the deferred call as a plain value, so later callbacks do not
        // affect what this one does.
        const bool created = adding.takeCreated();
        // The first show is the constructor's. The menu and the chips are rebuilt: never inside one of their own
        // handlers.
        if (controller_) {
          // showState() comes before the focus: the field is insensitive while creating, and an
          // insensitive widget cannot take the focus.
          tessarel::platform::runLater(scope_, [this, created] {
            showState();
            if (created) field_.grab_focus();
          });
        }
      });
  controller_->follow(std::move(parent));
  set_name("quick_add_subtask_row");
  // Set before the early return, so that a row without allowed types stays hidden through a
  // parent's show_all(). The flag is lifted below once the row is filled.
  set_no_show_all(true);
  if (controller_->allowedTypes().empty()) return;
  firstLine_.pack_start(typeHolder_, false, false);
  field_.set_name("quick_add_subtask_field_" + id);
  // The connection is kept so that showState() can block it while it fills the field.
  typed_ = field_.signal_changed().connect([this] { controller_->typeTitle(field_.get_text()); });
  field_.signal_activate().connect([this] { submit(); });
  firstLine_.pack_start(field_, true, true);
  submit_.set_name("quick_add_subtask_submit_" + id);
  submit_.set_relief(Gtk::RELIEF_NONE);
  tessarel::nameControl(submit_, "Add subtask");
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  Gtk::Label* plus = tessarel::makeMaterialIcon("add", 18);
  plus->set_name("quick_add_subtask_plus");
  tessarel::hideIconGlyph(*plus);
  content->pack_start(*plus, false, false);
  spinner_.set_size_request(16, 16);
  spinner_.set_name("quick_add_subtask_spinner");
  // Keeps show_all_children() below from showing the spinner; showState() alone decides on it.
  spinner_.set_no_show_all(true);
  content->pack_start(spinner_, false, false);
  submit_.add(*content);
  submit_.signal_clicked().connect([this] { submit(); });
  firstLine_.pack_start(submit_, false, false);
  pack_start(firstLine_, false, false);
  pack_start(chips_, false, false);
  show_all_children();
  set_no_show_all(false);
  show();
  showState();
  // Deferred because the row has no parent yet while its constructor runs, so there is no window
  // to give it the focus.
  if (controller_->readyForNext()) tessarel::platform::runLater(scope_, [this] { field_.grab_focus(); });
}

QuickAddSubtaskRow::~QuickAddSubtaskRow() = default;

// Brings the widgets in line with the controller and may be called at any time outside the menu's
// and chips' own handlers, which it destroys.
void QuickAddSubtaskRow::showState() {
  const bool idle = !controller_->submitting();
  const tessarel::LineItemType type = controller_->type();
  tessarel::discardChildren(typeHolder_);
  typeHolder_.pack_start(
      *Gtk::make_managed<QuickAddTypeMenu>(controller_->allowedTypes(), type, idle,
                                           [this](tessarel::LineItemType chosen) { controller_->chooseType(chosen); }),
      false, false);
  typeHolder_.show_all();
  field_.set_placeholder_text(controller_->hint());
  // While the user types, field and title agree and the text is left alone, since setting it would
  // move the cursor. After a success the title is empty and the field is cleared, with typeTitle()
  // blocked from hearing it.
  if (field_.get_text() != controller_->title()) {
    typed_.block();
    field_.set_text(controller_->title());
    typed_.unblock();
  }
  field_.set_sensitive(idle);
  submit_.set_sensitive(idle);
  submit_.set_tooltip_text("Add " + Glib::ustring(IssueTypeStyle::labelFor(type)).lowercase());
  // The button's child is the box the constructor put there. Icon and spinner swap places: one is
  // visible when idle, the other while creating.
  for (Gtk::Widget* child : dynamic_cast<Gtk::Box*>(submit_.get_child())->get_children()) {
    if (child != &spinner_) child->set_visible(idle);
  }
  spinner_.set_visible(!idle);
  if (idle) {
    spinner_.stop();
  } else {
    spinner_.start();
  }
  tessarel::discardChildren(chips_);
  for (const bool start : {true, false}) {
    const std::optional<tessarel::DateTime>& date = start ? controller_->startDate() : controller_->dueDate();
    // Stays empty without a date, and the chip then builds no cross.
    std::function<void()> onClear;
    if (date) onClear = [this, start] { controller_->clear(start); };
    chips_.pack_start(*Gtk::make_managed<QuickDateChip>(
                          start ? "Start" : "Due", date, idle, [this, start] { pick(start); }, std::move(onClear)),
                      false, false);
  }
  chips_.show_all();
}

// Enter and the button both come here. The result is not read: it returns through the
// constructor's callback as a notice or as takeCreated().
void QuickAddSubtaskRow::submit() { tessarel::platform::spawn(scope_, controller_->submit()); }

// Opens the editor at the date the controller proposes for this chip, given today. The answer goes
// to the controller, whose callback then rebuilds the chips.
void QuickAddSubtaskRow::pick(bool start) {
  const tessarel::DateTime today =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, false);
  tessarel::platform::Future<std::optional<DateRangeEditResult>> picking = showDateRangeEditor(
      *this, controller_->pickerDate(start, today), DateRangeEditorOptions{.mode = DateRangeEditorMode::single});
  // The lambda captures nothing and gets the row as a parameter, which stays in the coroutine's
  // frame; `self` is used after the token check and not before.
  tessarel::platform::spawn(
      scope_,
      [](QuickAddSubtaskRow* self, tessarel::platform::CancellationToken alive, bool start,
         tessarel::platform::Future<std::optional<DateRangeEditResult>> picking) -> tessarel::platform::Future<void> {
        const std::optional<DateRangeEditResult> result = co_await picking;
        // Save without a date is a cancel here: the chip's own cross clears.
        if (alive.isCancelled() || !result || !result->end) co_return;
        self->controller_->picked(start, *result->end);
      }(this, scope_.token(), start, std::move(picking)));
}

}  // namespace cadix
