/*
 * Builds the buttons, check box, menus and turning chevron of the line-item rows. A control is
 * constructed once and then rebound: bind stores the new values, and the click handlers read what
 * is stored at the moment they fire. Handlers copy a stored callback before calling it, because
 * the callback may rebind the control and so replace the std::function that is still running. The
 * overflow menu works differently: it is rebuilt at each click from the entries of the last bind.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"

#include <glibmm/markup.h>
#include <gtkmm/label.h>
#include <gtkmm/menuitem.h>
#include <pangomm/layout.h>

#include <cmath>

#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/menu_popup.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

struct ActionIcon {
  const char* icon;
  bool error;
};

// A value not listed, such as "details", falls through to the info glyph in the ordinary colour.
ActionIcon actionIcon(const std::string& value) {
  if (value == "edit") return {"edit", false};
  if (value == "create_child") return {"add", false};
  if (value == "cost_explanation") return {"receipt_long", false};
  if (value == "delete") return {"delete_outline", true};
  return {"info_outline", false};
}

}  // namespace

LineItemIconButton::LineItemIconButton(const std::string& icon, int iconSize, int size) : iconSize_(iconSize) {
  get_style_context()->add_class("line-item-icon-button");
  set_relief(Gtk::RELIEF_NONE);
  set_focus_on_click(false);
  set_size_request(size, size);
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  // The transparent colour skips the override in bind, so the glyph keeps the theme's colour until
  // a caller binds a visible one.
  bind(icon, kTransparent, 1, "");
  sealLineItemView(*this);
}

// Touches only what differs from the last bind. The order matters: a change of icon first clears
// the remembered colour and opacity, so that the two comparisons after it apply both again.
void LineItemIconButton::bind(const std::string& icon, Color color, double opacity, const std::string& tooltip) {
  if (!glyph_) {
    glyph_ = makeMaterialIcon(icon, iconSize_);
    add(*glyph_);
    glyph_->show();
  }
  // Another icon takes the same label, from the theme's colour as a new label would.
  if (icon != icon_) {
    if (color_) glyph_->unset_color();
    icon_ = icon;
    color_.reset();
    // No real opacity equals -1, so the comparison below fails and setMaterialIcon runs for the
    // new icon even when the opacity is the same as before.
    opacity_ = -1;
  }
  // With an unchanged icon, a fully transparent colour leaves the earlier override in place rather
  // than removing it.
  if (color.alpha() > 0 && color != color_) {
    glyph_->override_color(Gdk::RGBA(color.css()));
    color_ = color;
  }
  if (opacity != opacity_) {
    setMaterialIcon(*glyph_, icon, iconSize_, opacity);
    opacity_ = opacity;
  }
  // tooltip_ starts without a value, so the first bind gets past this test even with an empty
  // text. As this returns, it has to stay the last step.
  if (tooltip == tooltip_) return;
  tooltip_ = tooltip;
  if (tooltip.empty()) {
    set_has_tooltip(false);
  } else {
    nameIconControl(*this, tooltip);
  }
}

LineItemSelectionBox::LineItemSelectionBox() {
  get_style_context()->add_class("line-item-check");
  set_size_request(24, 24);
  set_valign(Gtk::ALIGN_CENTER);
  set_focus_on_click(false);
  sealLineItemView(*this);
}

void LineItemSelectionBox::bind(std::optional<bool> state, bool tristate, bool fallback,
                                std::function<void(bool)> onChanged) {
  state_ = state;
  tristate_ = tristate;
  fallback_ = fallback;
  onChanged_ = std::move(onChanged);
  // With no state, a three-state box gets (false, true) and looks partly ticked, while a two-state
  // box with a true fallback gets (true, false) and looks ticked.
  show(state_.value_or(tristate_ ? false : fallback_), tristate_ && !state_);
}

void LineItemSelectionBox::show(bool active, bool inconsistent) {
  // set_active emits the toggled signal when the value changes, which leads back into on_toggled;
  // the flag makes that call return early, so a bind is not taken for a user's click.
  binding_ = true;
  set_inconsistent(inconsistent);
  set_active(active);
  binding_ = false;
}

void LineItemSelectionBox::on_toggled() {
  Gtk::CheckButton::on_toggled();
  if (binding_) return;
  // Worked out before show() below, which puts the bound state back and would make get_active()
  // return that instead of the user's click.
  const bool raised = lineItemSelectionToRaise(tristate_, state_, get_active());
  // The owner decides the state; until it binds it, the box shows what it was given.
  show(state_.value_or(tristate_ ? false : fallback_), tristate_ && !state_);
  if (onChanged_) {
    std::function<void(bool)> onChanged = onChanged_;
    onChanged(raised);
  }
}

LineItemRowMenuButton::LineItemRowMenuButton() : LineItemIconButton("more_vert", 18, 28) {}

// The menu is attached to this button, so it is taken off before the button goes. GTK allows
// detaching only while there is an attach widget, hence the test.
LineItemRowMenuButton::~LineItemRowMenuButton() {
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
}

void LineItemRowMenuButton::bind(std::vector<LineItemRowAction> entries, const ThemeData& theme,
                                 std::function<void(std::string)> onChoose) {
  entries_ = std::move(entries);
  errorColor_ = theme.colorScheme.error;
  onChoose_ = std::move(onChoose);
  LineItemIconButton::bind("more_vert", theme.colorScheme.onSurfaceVariant, 1, "More actions");
}

void LineItemRowMenuButton::on_clicked() {
  // The assignment below destroys the previous menu with its items, so that menu is detached
  // first.
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
  menu_ = std::make_unique<Gtk::Menu>();
  menu_->set_name("line_item_row_menu");
  for (const LineItemRowAction& entry : entries_) {
    std::string markup = Glib::Markup::escape_text(entry.label);
    if (entry.value == "copy_uid") {
      // Pango reads a numeric font_size in 1024ths of a point: 11 px × 0.75 is 8.25 pt at 96 dpi,
      // and × 1024 gives 8448.
      markup = "<span font_family=\"monospace\" font_size=\"" + std::to_string(static_cast<int>(11 * 0.75 * 1024)) +
               "\">" + markup + "</span>";
    } else if (entry.value == "delete") {
      // Starts again from the raw label, because the function escapes it itself; passing the text
      // escaped above would escape it twice.
      markup = lineItemErrorMenuMarkup(entry.label, errorColor_);
    }
    // Each item holds its own copy of the value, so a bind that replaces entries_ while the menu
    // is open does not change what an item raises.
    appendLineItemMenuEntry(*menu_, {.name = "line_item_row_menu_" + entry.value, .markup = std::move(markup)},
                            [this, value = entry.value] {
                              if (!onChoose_) return;
                              std::function<void(std::string)> onChoose = onChoose_;
                              onChoose(value);
                            });
  }
  popupLineItemMenu(*menu_, *this);
}

// Takes the label as plain text and escapes it here. The colour is made opaque, so any
// translucency of the theme's error colour is dropped.
std::string lineItemErrorMenuMarkup(const std::string& label, Color error) {
  return "<span foreground=\"" + error.withOpacity(1).css() + "\">" + Glib::Markup::escape_text(label) + "</span>";
}

// look.markup is parsed as markup, so the caller must have escaped any plain text in it. The item
// and its label are managed and go with the menu, and choose lives in the item's signal
// connection.
void appendLineItemMenuEntry(Gtk::Menu& menu, const LineItemMenuEntryLook& look, std::function<void()> choose) {
  auto* item = Gtk::make_managed<Gtk::MenuItem>();
  item->set_name(look.name);
  item->set_sensitive(look.enabled);
  if (look.height > 0) item->set_size_request(-1, look.height);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_xalign(0);
  if (look.ellipsize) label->set_ellipsize(Pango::ELLIPSIZE_END);
  label->set_markup(look.markup);
  item->add(*label);
  item->signal_activate().connect(std::move(choose));
  menu.append(*item);
}

// The menu must not be attached to a widget yet, since GTK refuses a second attachment; on_clicked
// meets this with a fresh menu each time.
void popupLineItemMenu(Gtk::Menu& menu, Gtk::Widget& anchor) {
  menu.attach_to_widget(anchor);
  menu.show_all();
  popUpMenuAt(menu, anchor, Gdk::GRAVITY_SOUTH_EAST, Gdk::GRAVITY_NORTH_EAST);
}

LineItemRowActionButtons::LineItemRowActionButtons(int iconSize, double opacity, std::string namePrefix)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 2),
      iconSize_(iconSize),
      opacity_(opacity),
      namePrefix_(std::move(namePrefix)) {
  set_valign(Gtk::ALIGN_CENTER);
  sealLineItemView(*this);
}

// Buttons are added up to the longest list bound so far and never removed. After three actions and
// then one, three buttons exist and only the first is visible.
void LineItemRowActionButtons::bind(const std::vector<LineItemRowAction>& actions, const ThemeData& theme,
                                    std::function<void(std::string)> onChoose) {
  onChoose_ = std::move(onChoose);
  while (buttons_.size() < actions.size()) {
    const std::size_t index = buttons_.size();
    auto* button = Gtk::make_managed<LineItemIconButton>("info_outline", iconSize_, iconSize_ + 10);
    // Captures the position rather than the value, so this one connection serves whatever action a
    // later bind puts there.
    button->signal_clicked().connect([this, index] {
      if (index < values_.size() && onChoose_) {
        std::function<void(std::string)> onChoose = onChoose_;
        // The argument is passed by value, so the callback keeps its text even if it rebinds the
        // row and values_ is cleared meanwhile.
        onChoose(values_[index]);
      }
    });
    pack_start(*button, Gtk::PACK_SHRINK);
    buttons_.push_back(button);
  }
  // Refilled for the shown buttons only, so values_[i] belongs to buttons_[i] and hidden buttons
  // have no value.
  values_.clear();
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    LineItemIconButton& button = *buttons_[i];
    button.set_visible(i < actions.size());
    if (i >= actions.size()) continue;
    const ActionIcon icon = actionIcon(actions[i].value);
    button.set_name(namePrefix_ + actions[i].value);
    button.bind(icon.icon, icon.error ? theme.colorScheme.error : theme.colorScheme.primary, opacity_,
                actions[i].label);
    values_.push_back(actions[i].value);
  }
}

std::vector<std::string> LineItemRowActionButtons::labels() const {
  std::vector<std::string> labels;
  for (const LineItemIconButton* button : buttons_) {
    if (button->get_visible()) labels.push_back(button->get_tooltip_text());
  }
  return labels;
}

LineItemExpandToggle::LineItemExpandToggle() : LineItemIconButton("chevron_right", 18, 26) {}

void LineItemExpandToggle::bind(const std::string& id, bool expanded, const ThemeData& theme) {
  set_name("line_item_expand_" + id);
  LineItemIconButton::bind(expanded ? "expand_more" : "chevron_right", theme.colorScheme.onSurfaceVariant, 1,
                           expanded ? "Collapse line item" : "Expand line item");
}

LineItemGroupToggle::Chevron::Chevron(LineItemGroupToggle& toggle) : toggle_(toggle) { set_size_request(26, 26); }

// Turns the glyph about its own middle: the origin moves to the centre of the area, the axes
// rotate, and the text starts half its size back. At 0.25 turns the angle is π/2, which is
// clockwise because y points down, so the right-pointing chevron points down.
bool LineItemGroupToggle::Chevron::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  ensureIconFont();
  Glib::RefPtr<Pango::Layout> layout = create_pango_layout("chevron_right");
  Pango::FontDescription font;
  font.set_family(kMaterialIconsFamily);
  // An absolute size is in device units, so the glyph is 18 px whatever the font resolution.
  font.set_absolute_size(18 * PANGO_SCALE);
  layout->set_font_description(font);
  int width = 0;
  int height = 0;
  layout->get_pixel_size(width, height);
  cr->translate(get_allocated_width() / 2.0, get_allocated_height() / 2.0);
  cr->rotate(toggle_.turns() * 2 * M_PI);
  cr->move_to(-width / 2.0, -height / 2.0);
  setColorSource(cr, toggle_.accent_);
  layout->show_in_cairo_context(cr);
  return true;
}

// turn_ is given chevron_, so the chevron has to stay declared before it in the class: it is then
// built first and destroyed last.
LineItemGroupToggle::LineItemGroupToggle()
    : chevron_(*this), turn_(chevron_, kTurn, [this](double) { chevron_.queue_draw(); }) {
  get_style_context()->add_class("line-item-icon-button");
  set_relief(Gtk::RELIEF_NONE);
  set_focus_on_click(false);
  set_size_request(26, 26);
  set_valign(Gtk::ALIGN_CENTER);
  add(chevron_);
  chevron_.show();
  sealLineItemView(*this);
}

void LineItemGroupToggle::bind(const std::string& id, bool expanded, Color accent) {
  const double target = expanded ? 0.25 : 0;
  const bool sameItem = bound_ && id == id_;
  accent_ = accent;
  const std::string tooltip = expanded ? "Collapse group" : "Expand group";
  if (get_tooltip_text() != tooltip) {
    nameIconControl(*this, tooltip);
  }
  // Rows are reused, so another item's state must not appear as a turn. With from_ equal to to_,
  // turns() gives the target whatever the progress is.
  if (!sameItem) {
    turn_.stop();
    from_ = to_ = target;
  } else if (target != to_) {
    // Read before to_ changes, while turns() still describes the running turn. If the item is
    // collapsed again at 0.125, the new turn starts from 0.125 instead of jumping to 0.25.
    from_ = turns();
    to_ = target;
    turn_.start();
  }
  id_ = id;
  bound_ = true;
  // Needed even when nothing turns, because the accent colour may have changed.
  chevron_.queue_draw();
}

// Interpolates linearly: from 0 to 0.25 at progress 0.5 gives 0.125.
double LineItemGroupToggle::turns() const {
  const double t = turn_.progress();
  return from_ + (to_ - from_) * t;
}

}  // namespace tessarel
