/*
 * Builds the popovers for choosing an issue's status, priority, type and assignees, and for
 * filtering and sorting lists. Each show function hands showPopover a builder, which makes the
 * content around a completion callback; the callback's value becomes the result of the future, and
 * nullopt from a Cancel button means no choice was made. Plain lists complete straight from a
 * row's click. The user picker, the custom priority view and the filter lists keep a draft in
 * their widgets until Done, Save or Apply sends it. Nothing is saved to an issue here: the caller
 * acts on the result.
 */
#include "hub/widgets/issue_pickers.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>

#include <algorithm>
#include <functional>

#include "hub/providers/cadix_company_notifier.h"
#include "hub/utils/line_item_type_rules.h"
#include "hub/utils/user_display_name.h"
#include "hub/widgets/assignee_avatars.h"
#include "hub/widgets/cadix_popover.h"
#include "hub/widgets/issue_badges.h"
#include "hub/widgets/issue_type_style.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::Color;
using tessarel::LineItemType;
using tessarel::OverlayDialogComplete;
using tessarel::ProcessingStatus;
using tessarel::ThemeData;

// Looked up on each call instead of being held, so a body rebuilt while its popover is open takes
// the theme that is current then.
const ThemeData& pickerTheme() { return tessarel::ThemeStyleProvider::currentTheme(); }

// Mixes the text colour into the surface colour up front, so the result is meant for content drawn
// on the plain surface.
Color faint(int alpha) {
  const auto& scheme = pickerTheme().colorScheme;
  return withAlpha(scheme.onSurface, alpha).over(scheme.surface);
}

// Expects Pango markup, not plain text: a raw "&" or "<" would not parse. Callers here pass the
// output of styledText or materialIconMarkup. An empty name leaves the widget's default name in
// place.
Gtk::Label* markupLabel(const std::string& markup, const std::string& name = {}) {
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup(markup);
  label->set_xalign(0);
  if (!name.empty()) label->set_name(name);
  return label;
}

Gtk::Label* header(const std::string& text) {
  auto* label = markupLabel(
      tessarel::styledText(text, pickerTheme().textTheme.labelLarge, pickerTheme().colorScheme.onSurfaceVariant),
      "picker_header");
  label->set_margin_start(12);
  label->set_margin_top(10);
  label->set_margin_bottom(8);
  return label;
}

Gtk::Widget* divider() { return Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL); }

// A dense row: the leading view, the label and, for the current choice, a primary check.
Gtk::Button* pickerRow(const std::string& name, Gtk::Widget* leading, const std::string& label, bool checked,
                       std::function<void()> onTap) {
  // The handler runs inside the row's own click signal, so one that discards the row has to put
  // that off with runLater, as "Custom…" does in the priority picker.
  auto* row = Gtk::make_managed<Gtk::Button>();
  row->set_name(name);
  row->set_relief(Gtk::RELIEF_NONE);
  // Passing false adds the selected flag to the row's other state flags; true would replace them.
  if (checked) row->set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  content->set_margin_start(4);
  content->set_margin_end(4);
  // A null leading view is allowed, and the label then starts at the row's left margin.
  if (leading) content->pack_start(*leading, Gtk::PACK_SHRINK);
  content->pack_start(
      *markupLabel(tessarel::styledText(label, pickerTheme().textTheme.bodyMedium, pickerTheme().colorScheme.onSurface),
                   name + "_label"),
      Gtk::PACK_EXPAND_WIDGET);
  if (checked) {
    auto* check =
        markupLabel(tessarel::materialIconMarkup("check", 18, pickerTheme().colorScheme.primary), name + "_check");
    content->pack_end(*check, Gtk::PACK_SHRINK);
  }
  row->add(*content);
  row->signal_clicked().connect(std::move(onTap));
  return row;
}

// Without a border the dot is a plain filled disc. The centred alignment keeps it 10 px high in a
// taller row, where the default fill would stretch it.
tessarel::DecoratedBox* dot(Color fill, std::optional<Color> border = std::nullopt) {
  auto* box = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{
      .color = fill,
      .border = border ? std::optional<tessarel::BoxBorder>(tessarel::BoxBorder{*border, 1.5}) : std::nullopt,
      .circle = true});
  box->set_size_request(10, 10);
  box->set_valign(Gtk::ALIGN_CENTER);
  return box;
}

// Returned as a unique_ptr, unlike the managed widgets above, because the list is the root of a
// popover's content and the builder passes its ownership on.
std::unique_ptr<Gtk::Box> column() {
  auto box = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  box->set_margin_bottom(6);
  return box;
}

// The user picker's content: the selection lives here while the popover is open.
class UserPickerContent : public Gtk::Box {
 public:
  // The users argument decides the source of the rows: a given list is shown at once and no
  // provider is bound, while nullopt binds companyUsersProvider and rebuilds on each state it
  // reports.
  UserPickerContent(tessarel::platform::ProviderContainer& container, UserList selected, std::optional<UserList> users,
                    OverlayDialogComplete<PickedUsers> complete)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), selection_(selected), complete_(std::move(complete)) {
    set_name("user_picker");
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    top->pack_start(*header("Assign to"), Gtk::PACK_EXPAND_WIDGET);
    clear_.set_name("user_picker_clear");
    // Shown only while something is selected, whatever shows the popover.
    clear_.set_no_show_all(true);
    clear_.set_relief(Gtk::RELIEF_NONE);
    clear_.set_margin_end(6);
    // Empties the draft, and the caller learns of it only through Done. The rebuild can run inside
    // this click because the button sits in the top bar, outside the body being discarded.
    clear_.signal_clicked().connect([this] {
      selection_.clear();
      rebuild();
    });
    top->pack_end(clear_, Gtk::PACK_SHRINK);
    pack_start(*top, Gtk::PACK_SHRINK);
    pack_start(*divider(), Gtk::PACK_SHRINK);
    pack_start(body_, Gtk::PACK_SHRINK);
    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    footer->set_margin_top(8);
    footer->set_margin_end(10);
    footer->set_margin_bottom(8);
    cancel_.set_name("user_picker_cancel");
    done_.set_name("user_picker_done");
    done_.get_style_context()->add_class("suggested-action");
    // Cancel sends nullopt, which differs from Done with nobody ticked: that sends a PickedUsers
    // with an empty list, a real choice of no assignees.
    cancel_.signal_clicked().connect([this] { complete_(std::nullopt); });
    done_.signal_clicked().connect([this] { complete_(PickedUsers{selection_.users()}); });
    footer->pack_end(done_, Gtk::PACK_SHRINK);
    footer->pack_end(cancel_, Gtk::PACK_SHRINK);
    pack_start(*divider(), Gtk::PACK_SHRINK);
    pack_start(*footer, Gtk::PACK_SHRINK);
    if (users) {
      candidates_ = std::move(*users);
      rebuild();
    } else {
      loading_ = true;
      tessarel::platform::bindProvider(
          *this, container, companyUsersProvider, [this](const tessarel::platform::AsyncValue<UserList>& state) {
            // The spinner is for a load with nothing to show yet. During a reload that still
            // carries a value, isLoading and hasValue are both true, so loading_ is false and the
            // old rows stay.
            loading_ = state.isLoading() && !state.hasValue();
            // An error left over from an earlier attempt is hidden while a new load runs. Once
            // loading has ended with an error, rebuild shows the message in place of the rows,
            // even if candidates_ still holds users.
            error_ = state.hasError() && !state.isLoading() ? std::optional(state.error()->message()) : std::nullopt;
            // A state without a value leaves the last list as it was.
            if (const UserList* value = state.value()) candidates_ = *value;
            rebuild();
          });
    }
    show_all();
  }

 private:
  // Replaces the whole body from the current fields, so callers change the state first and then
  // call this. The branch order matters: loading wins over an error, and an error wins over the
  // list. The caption and footer lie outside the body and stay.
  void rebuild() {
    tessarel::discardChildren(body_);
    if (loading_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->set_name("user_picker_loading");
      spinner->start();
      spinner->set_margin_top(16);
      spinner->set_margin_bottom(16);
      body_.pack_start(*spinner, Gtk::PACK_SHRINK);
    } else if (error_) {
      body_.pack_start(
          *message("Failed to load users: " + *error_, pickerTheme().colorScheme.error, "user_picker_error"),
          Gtk::PACK_SHRINK);
    } else if (candidates_.empty()) {
      body_.pack_start(*message("No users in your company yet. Invite users from Settings → Users.", faint(140),
                                "user_picker_empty"),
                       Gtk::PACK_SHRINK);
    } else {
      for (const auto& user : candidates_) {
        // Null entries are skipped here, as userRow reads through the pointer without a check.
        if (user) body_.pack_start(*userRow(user), Gtk::PACK_SHRINK);
      }
    }
    body_.show_all();
    // Set by hand because clear_ is left out of show_all; this is what brings the button up after
    // the first tick and hides it after the last one is gone.
    clear_.set_visible(!selection_.empty());
  }

  static Gtk::Widget* message(const std::string& text, Color color, const std::string& name) {
    auto* label = markupLabel(tessarel::styledText(text, pickerTheme().textTheme.bodySmall, color), name);
    // Wrapping lets a long error text run over several lines instead of asking for its full width
    // on one.
    label->set_line_wrap(true);
    label->set_margin_start(12);
    label->set_margin_end(12);
    label->set_margin_top(10);
    label->set_margin_bottom(10);
    return label;
  }

  // Needs a non-null user. The tick is drawn from selection_ at build time and not updated in
  // place, so each toggle has to be followed by a rebuild.
  Gtk::Widget* userRow(const std::shared_ptr<tessarel::User>& user) {
    const std::string id = user->id.value_or("");
    auto* row = Gtk::make_managed<Gtk::Button>();
    row->set_name("user_picker_row_" + id);
    row->set_relief(Gtk::RELIEF_NONE);
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    content->pack_start(
        *Gtk::make_managed<RingedBubble>(RingedBubble::Kind::avatar, userInitials(user.get(), false), 14),
        Gtk::PACK_SHRINK);
    auto* text = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    text->set_valign(Gtk::ALIGN_CENTER);
    text->pack_start(
        *markupLabel(tessarel::styledText(userDisplayName(user.get(), "Unnamed user"),
                                          pickerTheme().textTheme.bodyMedium, pickerTheme().colorScheme.onSurface)),
        Gtk::PACK_SHRINK);
    if (user->email && !user->email->empty()) {
      text->pack_start(*markupLabel(tessarel::styledText(*user->email, pickerTheme().textTheme.labelSmall, faint(140))),
                       Gtk::PACK_SHRINK);
    }
    content->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    const bool selected = selection_.contains(id);
    content->pack_end(
        *markupLabel(tessarel::materialIconMarkup(selected ? "check_box" : "check_box_outline_blank", 18,
                                                  selected ? pickerTheme().colorScheme.primary : faint(120)),
                     selected ? "user_picker_checked" : "user_picker_unchecked"),
        Gtk::PACK_SHRINK);
    row->add(*content);
    // The handler holds its own shared_ptr to the user, so the click still has a live object if a
    // provider update replaces candidates_ meanwhile.
    row->signal_clicked().connect([this, user] {
      selection_.toggle(user);
      // Rebuilt after this click's handler: the row goes with the rebuild.
      tessarel::platform::runLater(tessarel::platform::widgetScope(*this), [this] { rebuild(); });
    });
    return row;
  }

  UserSelection selection_;
  OverlayDialogComplete<PickedUsers> complete_;
  UserList candidates_;
  bool loading_ = false;
  std::optional<std::string> error_;
  // The bar buttons and this box are members, not managed widgets made per rebuild, so they keep
  // their identity and handlers while the rows inside come and go.
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Button clear_{"Clear"};
  Gtk::Button cancel_{"Cancel"};
  Gtk::Button done_{"Done"};
};

// The priority picker's content: the preset list, or the custom input.
class PriorityPickerContent : public Gtk::Box {
 public:
  // The current priority steers three things: the checked preset, the text the custom field starts
  // with, and whether "Clear" is offered. If "P0" matches no preset, the field opens with "P0", no
  // preset is checked, and "Clear" is there. With nullopt all three are absent.
  PriorityPickerContent(std::optional<std::string> current, OverlayDialogComplete<PriorityPickerResult> complete)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), current_(std::move(current)), complete_(std::move(complete)) {
    set_name("priority_picker");
    pack_start(*header("Set Priority"), Gtk::PACK_SHRINK);
    pack_start(*divider(), Gtk::PACK_SHRINK);
    pack_start(body_, Gtk::PACK_SHRINK);
    input_.set_name("priority_picker_input");
    input_.set_placeholder_text("e.g. P0, Critical");
    input_.set_text(priorityCustomText(current_));
    // Connected after set_text, so the prefilled text does not trigger it; showCustom sets the
    // button's first state itself.
    input_.signal_changed().connect([this] { save_.set_sensitive(!trimmedInput().empty()); });
    input_.signal_activate().connect([this] { submit(); });
    save_.set_name("priority_picker_save");
    save_.get_style_context()->add_class("suggested-action");
    save_.signal_clicked().connect([this] { submit(); });
    back_.set_name("priority_picker_back");
    // Labelled "Cancel", yet it goes back to the presets and leaves the picker open. It can switch
    // views within its own click because detach only takes this member button out of its parent
    // and does not destroy it.
    back_.signal_clicked().connect([this] { showPresets(); });
    showPresets();
  }

 private:
  // For "  P0 " the first kept index is 2 and the last is 3, so substr(2, 3 - 2 + 1) gives "P0";
  // spaces inside the text stay. Blank input returns early, since substr from npos would throw.
  // Cutting by bytes cannot split a UTF-8 character, whose multi-byte sequences hold no ASCII
  // bytes.
  std::string trimmedInput() const {
    const std::string text = input_.get_text();
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  }

  // Enter arrives here even when the Save button is insensitive, so the text is checked again;
  // blank input does nothing and the picker stays open.
  void submit() {
    const std::string text = trimmedInput();
    if (!text.empty()) complete_(PriorityPickerResult{text});
  }

  void showPresets() {
    detach();
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // Empty when the priority is unset or custom. An empty optional is unequal to each of the
    // values below, so in that case no preset row gets the check.
    const std::optional<std::string> preset = PriorityBadge::presetOf(current_);
    for (const char* value : {"LOW", "MEDIUM", "HIGH"}) {
      const BadgeColors colors = PriorityBadge::colorsFor(pickerTheme(), std::string(value));
      list->pack_start(*pickerRow(std::string("priority_picker_option_") + value,
                                  dot(colors.background, withAlpha(colors.foreground, 120)),
                                  PriorityBadge::labelFor(std::string(value)), preset == value,
                                  [this, value] { complete_(PriorityPickerResult{std::string(value)}); }),
                       Gtk::PACK_SHRINK);
    }
    list->pack_start(*divider(), Gtk::PACK_SHRINK);
    // The switch waits until the click has ended, because showCustom discards the list that holds
    // this very row.
    list->pack_start(
        *pickerRow(
            "priority_picker_custom", markupLabel(tessarel::materialIconMarkup("edit", 16, faint(160))), "Custom…",
            false,
            [this] { tessarel::platform::runLater(tessarel::platform::widgetScope(*this), [this] { showCustom(); }); }),
        Gtk::PACK_SHRINK);
    // Offered when there is a priority to remove. Its result is a PriorityPickerResult holding
    // nullopt, so the caller can tell "remove the priority" from a picker that gave no result at
    // all.
    if (current_) {
      list->pack_start(*divider(), Gtk::PACK_SHRINK);
      list->pack_start(
          *pickerRow("priority_picker_clear", markupLabel(tessarel::materialIconMarkup("close", 16, faint(120))),
                     "Clear", false, [this] { complete_(PriorityPickerResult{std::nullopt}); }),
          Gtk::PACK_SHRINK);
    }
    body_.pack_start(*list, Gtk::PACK_SHRINK);
    body_.show_all();
  }

  // Puts the kept field and buttons into a new layout. They must have no parent at this point,
  // which detach ensures, since a GTK widget can sit in one container at a time.
  void showCustom() {
    detach();
    auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    list->set_margin_start(12);
    list->set_margin_end(12);
    list->set_margin_top(10);
    list->pack_start(input_, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->pack_end(save_, Gtk::PACK_SHRINK);
    actions->pack_end(back_, Gtk::PACK_SHRINK);
    list->pack_start(*actions, Gtk::PACK_SHRINK);
    // Covers the prefilled text and text kept from an earlier visit, neither of which makes the
    // field emit a change now.
    save_.set_sensitive(!trimmedInput().empty());
    body_.pack_start(*list, Gtk::PACK_SHRINK);
    body_.show_all();
    // Comes last because the field has to be part of the shown window before it can take the
    // focus.
    input_.grab_focus();
  }

  // The field and its buttons outlive the view that shows them, so the typed text stays.
  void detach() {
    // The kept widgets are pulled out before the rest is discarded; otherwise they would go down
    // with the list around them. On the first call they have no parent yet and are skipped.
    for (Gtk::Widget* kept : std::initializer_list<Gtk::Widget*>{&input_, &save_, &back_}) {
      // In GTK 3 a widget's parent is a container, which is what the cast relies on.
      if (auto* parent = kept->get_parent()) static_cast<Gtk::Container*>(parent)->remove(*kept);
    }
    tessarel::discardChildren(body_);
  }

  std::optional<std::string> current_;
  OverlayDialogComplete<PriorityPickerResult> complete_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Entry input_;
  Gtk::Button back_{"Cancel"};
  Gtk::Button save_{"Save"};
};

// A list of check rows between a caption with its "Clear" and a "Cancel" / "Apply" footer; the ticks live here while
// the popover is open and go back only through "Apply".
class FilterCheckList : public Gtk::Box {
 public:
  // The ticked field is the starting state. After construction the check buttons hold the truth
  // and the rows are not updated.
  struct Row {
    std::string name;
    std::string label;
    bool ticked = false;
  };
  using Apply = std::function<void(const std::vector<bool>& ticked)>;

  // Makes one check button per row, in the same order, so ticked[i] passed to apply belongs to
  // rows[i]. Callers rely on this to map positions back to their own values.
  FilterCheckList(const std::string& prefix, const std::string& caption, std::vector<Row> rows,
                  std::function<void()> cancel, Apply apply)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), rows_(std::move(rows)) {
    set_name(prefix + "_list");
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    top->pack_start(*header(caption), Gtk::PACK_EXPAND_WIDGET);
    clear_.set_name(prefix + "_clear");
    clear_.set_no_show_all(true);
    clear_.set_relief(Gtk::RELIEF_NONE);
    clear_.set_margin_end(6);
    // Unticks the rows but neither applies nor closes. Each button that really changes emits
    // toggled, so showClear runs along the way and hides this button once the last tick is gone.
    clear_.signal_clicked().connect([this] {
      for (auto& check : checks_) check->set_active(false);
    });
    top->pack_end(clear_, Gtk::PACK_SHRINK);
    pack_start(*top, Gtk::PACK_SHRINK);
    pack_start(*divider(), Gtk::PACK_SHRINK);
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // Rows scroll vertically but not sideways. Together with the propagated natural height, a
    // short list asks for just its own height and a long one scrolls.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    for (const Row& row : rows_) {
      auto check = std::make_unique<Gtk::CheckButton>();
      check->set_name(row.name);
      check->add(*markupLabel(
          tessarel::styledText(row.label, pickerTheme().textTheme.bodyMedium, pickerTheme().colorScheme.onSurface),
          row.name + "_label"));
      // Set before toggled is connected, so the initial ticks do not call showClear for a
      // half-built list; the constructor does so once at its end.
      check->set_active(row.ticked);
      check->set_margin_start(10);
      check->set_margin_end(10);
      check->signal_toggled().connect([this] { showClear(); });
      body->pack_start(*check, Gtk::PACK_SHRINK);
      checks_.push_back(std::move(check));
    }
    scroller->add(*body);
    pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
    auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    footer->set_margin_top(8);
    footer->set_margin_end(10);
    footer->set_margin_bottom(8);
    cancel_.set_name(prefix + "_cancel");
    apply_.set_name(prefix + "_apply");
    apply_.get_style_context()->add_class("suggested-action");
    cancel_.signal_clicked().connect(std::move(cancel));
    // The ticks are read from the buttons at the moment of the click, so toggles need no
    // bookkeeping of their own.
    apply_.signal_clicked().connect([this, apply = std::move(apply)] {
      std::vector<bool> ticked;
      for (const auto& check : checks_) ticked.push_back(check->get_active());
      apply(ticked);
    });
    footer->pack_end(apply_, Gtk::PACK_SHRINK);
    footer->pack_end(cancel_, Gtk::PACK_SHRINK);
    pack_start(*divider(), Gtk::PACK_SHRINK);
    pack_start(*footer, Gtk::PACK_SHRINK);
    show_all();
    // Has to follow the building of the rows, as it looks at the finished checks_; show_all leaves
    // the Clear button alone.
    showClear();
  }

 private:
  void showClear() {
    clear_.set_visible(
        std::any_of(checks_.begin(), checks_.end(), [](const auto& check) { return check->get_active(); }));
  }

  std::vector<Row> rows_;
  // Owned here instead of managed by the box, because the Clear and Apply handlers go through
  // these buttons later.
  std::vector<std::unique_ptr<Gtk::CheckButton>> checks_;
  Gtk::Button clear_{"Clear"};
  Gtk::Button cancel_{"Cancel"};
  Gtk::Button apply_{"Apply"};
};

}  // namespace

// The result follows the order of options, not the order of clicks. With options backlog,
// notStarted, succeeded and ticks true, false, true it is backlog, succeeded. A selected status
// that is not among the options has no row and so is absent after Apply. Apply with no ticks gives
// an empty list, Cancel gives nullopt.
tessarel::platform::Future<std::optional<std::vector<ProcessingStatus>>> showStatusFilterList(
    Gtk::Widget& anchor, std::vector<ProcessingStatus> options, std::vector<ProcessingStatus> selected) {
  using Result = std::vector<ProcessingStatus>;
  return showPopover<Result>(
      anchor,
      [options = std::move(options), selected = std::move(selected)](OverlayDialogComplete<Result> complete) {
        std::vector<FilterCheckList::Row> rows;
        for (const ProcessingStatus status : options) {
          rows.push_back({.name = "status_filter_option_" + std::string(status.toJson()),
                          .label = StatusBadge::labelFor(status),
                          .ticked = std::find(selected.begin(), selected.end(), status) != selected.end()});
        }
        return std::make_unique<FilterCheckList>(
            "status_filter", "Filter by status", std::move(rows), [complete] { complete(std::nullopt); },
            [complete, options](const std::vector<bool>& ticked) {
              Result chosen;
              // Indexing ticked by i is in range because one row was made for each option.
              for (std::size_t i = 0; i < options.size(); ++i) {
                if (ticked[i]) chosen.push_back(options[i]);
              }
              complete(chosen);
            });
      },
      240, 380);
}

tessarel::platform::Future<std::optional<AssigneeFilterResult>> showAssigneeFilterList(
    Gtk::Widget& anchor, UserList options, std::set<std::string> selectedIds, bool unassigned) {
  return showPopover<AssigneeFilterResult>(
      anchor,
      [options = std::move(options), selectedIds = std::move(selectedIds),
       unassigned](OverlayDialogComplete<AssigneeFilterResult> complete) {
        // "Unassigned" takes row 0, which shifts each user's row one place behind its entry in
        // ids.
        std::vector<FilterCheckList::Row> rows{
            {.name = "assignee_filter_unassigned", .label = "Unassigned", .ticked = unassigned}};
        // Collected in step with the rows, leaving out null users, so positions still match. For
        // options A, null, B the ids are A, B and the rows Unassigned, A, B; a tick on the last
        // row is ticked[2], read at i = 1, which gives B. Indexing options instead would hit the
        // null.
        std::vector<std::string> ids;
        for (const auto& user : options) {
          if (!user) continue;
          const std::string id = user->id.value_or("");
          ids.push_back(id);
          rows.push_back({.name = "assignee_filter_option_" + id,
                          .label = userDisplayName(user.get(), "Unnamed"),
                          .ticked = selectedIds.contains(id)});
        }
        return std::make_unique<FilterCheckList>(
            "assignee_filter", "Filter by assignee", std::move(rows), [complete] { complete(std::nullopt); },
            [complete, ids](const std::vector<bool>& ticked) {
              AssigneeFilterResult result{.unassigned = ticked[0]};
              for (std::size_t i = 0; i < ids.size(); ++i) {
                if (ticked[i + 1]) result.ids.insert(ids[i]);
              }
              complete(result);
            });
      },
      280, 380);
}

tessarel::platform::Future<std::optional<SortOrder>> showSortList(Gtk::Widget& anchor, SortOrder current) {
  return showPopover<SortOrder>(
      anchor,
      [current](OverlayDialogComplete<SortOrder> complete) {
        auto list = column();
        list->set_name("sort_list");
        // Rows are named by position, so "sort_option_0" is whatever sortOrders lists first, and
        // reordering that list moves the names.
        int index = 0;
        for (const SortOrder order : sortOrders()) {
          const bool checked = order == current;
          // The other rows get an empty label of the same 16 px width, so the titles line up
          // whether or not a check stands before them.
          auto* check = checked
                            ? markupLabel(tessarel::materialIconMarkup("check", 16, pickerTheme().colorScheme.primary))
                            : Gtk::make_managed<Gtk::Label>();
          check->set_size_request(16, -1);
          // The check leads here, so the row's own trailing check is not asked for.
          Gtk::Button* row = pickerRow("sort_option_" + std::to_string(index++), check, sortOrderTitle(order), false,
                                       [complete, order] { complete(order); });
          // pickerRow was told the row is unchecked, so it did not set the selected state; it is
          // added here.
          if (checked) row->set_state_flags(Gtk::STATE_FLAG_SELECTED, false);
          list->pack_start(*row, Gtk::PACK_SHRINK);
        }
        list->show_all();
        return list;
      },
      200, 160);
}

// Drops null users and repeated ids, keeping the first of each: A, null, B, A becomes A, B. The
// other methods read through the held pointers unchecked and depend on no null getting in.
UserSelection::UserSelection(const UserList& initial) {
  for (const auto& user : initial) {
    if (user && !contains(user->id.value_or(""))) order_.push_back(user);
  }
}

// Users are compared by id and not by pointer, so a user loaded afresh as a new object still
// counts as selected. A missing id is compared as an empty string.
bool UserSelection::contains(const std::string& id) const {
  return std::any_of(order_.begin(), order_.end(), [&id](const auto& user) { return user->id.value_or("") == id; });
}

// Removing a user keeps the order of the rest, and adding one puts it at the end: toggling A in A,
// B, C gives B, C, and toggling it again gives B, C, A. Null is ignored, which keeps the held list
// free of null entries.
void UserSelection::toggle(const std::shared_ptr<tessarel::User>& user) {
  if (!user) return;
  const std::string id = user->id.value_or("");
  const auto found =
      std::find_if(order_.begin(), order_.end(), [&id](const auto& held) { return held->id.value_or("") == id; });
  if (found != order_.end()) {
    order_.erase(found);
  } else {
    order_.push_back(user);
  }
}

// Sets the order of the status picker's rows; a status left out of it cannot be picked there. The
// list is built on the first call and lives until the program ends, so the reference may be kept.
const std::vector<ProcessingStatus>& statusPickerOrder() {
  static const std::vector<ProcessingStatus> order = {
      ProcessingStatus::backlog,    ProcessingStatus::notStarted,  ProcessingStatus::todayActive,
      ProcessingStatus::inProgress, ProcessingStatus::underReview, ProcessingStatus::succeeded,
      ProcessingStatus::cancelled,  ProcessingStatus::rejected,    ProcessingStatus::archived};
  return order;
}

// The current type is added at the end when the rules do not allow it under this parent, so the
// picker still has a row to carry the check. If the rules give X and Y and the current type is Z,
// the options are X, Y, Z.
std::vector<LineItemType> typePickerOptions(LineItemType current, std::optional<LineItemType> parent) {
  std::vector<LineItemType> options = LineItemTypeRules::childrenFor(parent);
  if (std::find(options.begin(), options.end(), current) == options.end()) options.push_back(current);
  return options;
}

// Gives text only for a custom value. For a preset or an unset priority the field starts blank, so
// the user does not have to delete a preset's name first.
std::string priorityCustomText(const std::optional<std::string>& current) {
  if (!current || PriorityBadge::presetOf(current)) return {};
  return *current;
}

// The container is captured by reference, so it must live at least until the content is built, and
// longer when users is nullopt and the content binds a provider from it. The lists are held by the
// builder and copied into the content.
tessarel::platform::Future<std::optional<PickedUsers>> showUserPicker(Gtk::Widget& anchor,
                                                                      tessarel::platform::ProviderContainer& container,
                                                                      UserList selected,
                                                                      std::optional<UserList> users) {
  return showPopover<PickedUsers>(
      anchor,
      [&container, selected = std::move(selected),
       users = std::move(users)](OverlayDialogComplete<PickedUsers> complete) {
        return std::make_unique<UserPickerContent>(container, selected, users, std::move(complete));
      },
      320, 440);
}

tessarel::platform::Future<std::optional<ProcessingStatus>> showStatusPicker(Gtk::Widget& anchor,
                                                                             std::optional<ProcessingStatus> current) {
  return showPopover<ProcessingStatus>(
      anchor,
      [current](OverlayDialogComplete<ProcessingStatus> complete) {
        auto list = column();
        list->set_name("status_picker");
        list->pack_start(*header("Set Status"), Gtk::PACK_SHRINK);
        list->pack_start(*divider(), Gtk::PACK_SHRINK);
        for (const ProcessingStatus status : statusPickerOrder()) {
          const BadgeColors colors = StatusBadge::colorsFor(pickerTheme(), status);
          list->pack_start(
              *pickerRow("status_picker_option_" + std::string(status.toJson()),
                         dot(colors.foreground.over(pickerTheme().colorScheme.surface)), StatusBadge::labelFor(status),
                         current && *current == status, [complete, status] { complete(status); }),
              Gtk::PACK_SHRINK);
        }
        list->show_all();
        return list;
      },
      220, 400);
}

// Two levels of optional come back: the outer one says whether a result was chosen, the one inside
// PriorityPickerResult whether a priority is set or removed.
tessarel::platform::Future<std::optional<PriorityPickerResult>> showPriorityPicker(Gtk::Widget& anchor,
                                                                                   std::optional<std::string> current) {
  return showPopover<PriorityPickerResult>(
      anchor,
      [current](OverlayDialogComplete<PriorityPickerResult> complete) {
        auto content = std::make_unique<PriorityPickerContent>(current, std::move(complete));
        content->show_all();
        return content;
      },
      240, 420);
}

tessarel::platform::Future<std::optional<LineItemType>> showTypePicker(Gtk::Widget& anchor, LineItemType current,
                                                                       std::optional<LineItemType> parent) {
  return showTypeOptions(anchor, typePickerOptions(current, parent), current, TypeOptionsLook{.header = "Change Type"});
}

tessarel::platform::Future<std::optional<LineItemType>> showTypeOptions(Gtk::Widget& anchor,
                                                                        std::vector<LineItemType> options,
                                                                        std::optional<LineItemType> current,
                                                                        TypeOptionsLook look) {
  // Read before look is moved into the lambda: the order in which a call's arguments are evaluated
  // is not fixed, so reading it there could touch a moved-from object.
  const double width = look.width;
  return showPopover<LineItemType>(
      anchor,
      [options = std::move(options), current, look = std::move(look)](OverlayDialogComplete<LineItemType> complete) {
        auto list = column();
        list->set_name("type_options");
        // Without a header the list starts straight with its rows, with no divider either.
        if (look.header) {
          list->pack_start(*header(*look.header), Gtk::PACK_SHRINK);
          list->pack_start(*divider(), Gtk::PACK_SHRINK);
        }
        for (const LineItemType type : options) {
          // The type's JSON name serves as the suffix of the row's widget name and as the key for
          // its icon and colour, while the visible label is looked up from the enum value.
          const std::string wire(type.toJson());
          list->pack_start(*pickerRow(look.rowPrefix + wire,
                                      markupLabel(tessarel::materialIconMarkup(IssueTypeStyle::iconFor(wire), 16,
                                                                               IssueTypeStyle::colorFor(wire))),
                                      IssueTypeStyle::labelFor(type), current && *current == type,
                                      [complete, type] { complete(type); }),
                           Gtk::PACK_SHRINK);
        }
        list->show_all();
        return list;
      },
      width, 400);
}

}  // namespace cadix
