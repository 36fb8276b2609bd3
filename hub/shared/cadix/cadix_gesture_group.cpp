#include "hub/shared/cadix/cadix_gesture_group.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/editable.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"

#include <utility>

#include "hub/shared/cadix/cadix_primitives.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {

// Decides from its arguments alone and runs nothing. Caps Lock is not among the refused modifiers
// and the key is lower-cased, so A typed with Caps Lock approves, while Shift+A gives none. A key
// whose action is disabled also gives none and is left to other handlers.
CadixGestureKey cadixGestureKeyFor(const CadixGesture& gesture, guint keyval, GdkModifierType state,
                                   bool focusInTextField) {
  constexpr auto kModifiers =
      GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK | GDK_MOD1_MASK | GDK_META_MASK | GDK_SUPER_MASK);
  if (focusInTextField || (state & kModifiers) != 0) return CadixGestureKey::none;
  const guint key = gdk_keyval_to_lower(keyval);
  if (key == GDK_KEY_a && gesture.approveEnabled()) return CadixGestureKey::approve;
  if (key == GDK_KEY_i && gesture.interceptEnabled()) return CadixGestureKey::intercept;
  return CadixGestureKey::none;
}

CadixGestureGroup::CadixGestureGroup(CadixGesture gesture, bool claimFocus)
    : gesture_(std::move(gesture)), claimFocus_(claimFocus) {
  set_name("cadix_gesture_group");
  set_can_focus(true);
  set_visible_window(false);
  add_events(Gdk::KEY_PRESS_MASK | Gdk::FOCUS_CHANGE_MASK);
  add(column_);
  column_.show();
  rebuild();
}

// The handler captures `this`, and the window can outlive the group.
CadixGestureGroup::~CadixGestureGroup() { windowFocus_.disconnect(); }

// Claims only when the flag turns from false to true, so repeated updates with it set do not take
// the focus again. An unmapped group is left to on_map.
void CadixGestureGroup::setGesture(CadixGesture gesture, bool claimFocus) {
  const bool claimTurnedOn = claimFocus && !claimFocus_;
  gesture_ = std::move(gesture);
  claimFocus_ = claimFocus;
  rebuild();
  if (claimTurnedOn && get_mapped()) claimFocusAfterDraw();
}

void CadixGestureGroup::rebuild() {
  // The focused button goes with the old row: keep the focus in the group.
  const bool refocus = hasFocus_ && !has_focus();
  // Cleared before the old row is removed: removing a focused button can move the window's focus,
  // which calls followFocus, and that would otherwise reach a button on its way out.
  approve_ = nullptr;
  intercept_ = nullptr;
  if (row_) column_.remove(*row_);
  if (reason_) column_.remove(*reason_);
  buttons_.clear();
  reason_.reset();
  row_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  // `buttons_` owns the button and the caller gets a borrowed pointer, which stays valid as the
  // vector grows but not past the next rebuild.
  const auto addButton = [this](const char* name, std::string label, const std::function<void()>& action,
                                CadixButtonOptions options) {
    auto button = std::make_unique<CadixButton>(std::move(label), action, options);
    button->set_name(name);
    row_->pack_start(*button, Gtk::PACK_SHRINK);
    buttons_.push_back(std::move(button));
    return buttons_.back().get();
  };
  const bool approve = gesture_.approveEnabled();
  approve_ = addButton("cadix_gesture_primary", gesture_.primaryLabel, gesture_.onApprove,
                       {.kind = CadixButtonKind::primary, .hint = hasFocus_ ? "A" : "", .enabled = approve});
  // Adjust is enabled together with approval, while Intercept and Reject follow the gesture's
  // plain `enabled` flag.
  if (gesture_.onAdjust) {
    addButton("cadix_gesture_adjust", "Adjust", gesture_.onAdjust,
              {.kind = CadixButtonKind::defaultKind, .enabled = approve});
  }
  if (gesture_.onIntercept) {
    intercept_ =
        addButton("cadix_gesture_intercept", "Intercept", gesture_.onIntercept,
                  {.kind = CadixButtonKind::intercept, .hint = hasFocus_ ? "I" : "", .enabled = gesture_.enabled});
  }
  if (gesture_.onReject) {
    addButton("cadix_gesture_reject", "Reject", gesture_.onReject,
              {.kind = CadixButtonKind::ghost, .enabled = gesture_.enabled});
  }
  column_.pack_start(*row_, Gtk::PACK_SHRINK);
  row_->show_all();
  if (!gesture_.committable && !gesture_.blockedReason.empty()) {
    reason_ = std::make_unique<Gtk::Label>();
    reason_->set_name("cadix_gesture_blocked_reason");
    reason_->set_halign(Gtk::ALIGN_START);
    reason_->set_xalign(0);
    reason_->set_line_wrap(true);
    const std::string reason = gesture_.blockedReason;
    tessarel::followScreenTheme(*reason_, [label = reason_.get(), reason](const tessarel::ThemeData& theme) {
      label->set_markup(tessarel::textSpan(reason, {.color = theme.colorScheme.onSurfaceVariant, .points = 10}));
    });
    column_.pack_start(*reason_, Gtk::PACK_SHRINK);
    reason_->show();
  }
  // Done last, on the group and not on a new button. If the focus left during the removal, this
  // brings it back and followFocus restores the hints.
  if (refocus) grab_focus();
}

// Outside a window get_toplevel gives a widget that is no Gtk::Window, so the cast yields null and
// the answer is false.
bool CadixGestureGroup::focusInTextField() const {
  const auto* window = dynamic_cast<const Gtk::Window*>(get_toplevel());
  const Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  return focus && (dynamic_cast<const Gtk::Editable*>(focus) || dynamic_cast<const Gtk::TextView*>(focus));
}

bool CadixGestureGroup::on_key_press_event(GdkEventKey* event) {
  if (hasFocus_) {
    switch (cadixGestureKeyFor(gesture_, event->keyval, GdkModifierType(event->state), focusInTextField())) {
      case CadixGestureKey::approve:
        // The action may destroy the group: nothing of it is touched afterwards.
        if (auto action = gesture_.onApprove) action();
        return true;
      case CadixGestureKey::intercept:
        // The local copy keeps the callable alive even if it replaces the gesture or destroys the
        // group while running.
        if (auto action = gesture_.onIntercept) action();
        return true;
      case CadixGestureKey::none:
        break;
    }
  }
  return Gtk::EventBox::on_key_press_event(event);
}

void CadixGestureGroup::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::EventBox::on_hierarchy_changed(previousToplevel);
  // The group may have moved to another window, so the old one's signal is dropped before the new
  // one is followed; without a window the group counts as unfocused.
  windowFocus_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    windowFocus_ = window->signal_set_focus().connect([this](Gtk::Widget* focus) { followFocus(focus); });
    followFocus(window->get_focus());
  } else {
    followFocus(nullptr);
  }
}

void CadixGestureGroup::followFocus(Gtk::Widget* focus) {
  const bool inside = focus && (focus == this || focus->is_ancestor(*this));
  // Moving between two buttons of the group changes nothing here.
  if (inside == hasFocus_) return;
  hasFocus_ = inside;
  // Only the hints change: a button being pressed must stay.
  if (approve_) approve_->setHint(hasFocus_ ? "A" : "");
  if (intercept_) intercept_->setHint(hasFocus_ ? "I" : "");
}

void CadixGestureGroup::on_map() {
  Gtk::EventBox::on_map();
  if (claimFocus_) claimFocusAfterDraw();
}

// Waits one frame per call and checks again, since the group may have been unmapped or a text
// field focused meanwhile. An unallocated group retries until `framesLeft` reaches 0, then takes
// the focus without the view test: starting from 2, that is the third callback.
void CadixGestureGroup::claimFocusAfterDraw(int framesLeft) {
  tessarel::platform::runAfterFrame(tessarel::platform::widgetScope(*this), [this, framesLeft] {
    if (!get_mapped() || focusInTextField()) return;
    // Not laid out yet, its place in the page is unknown: the next frame knows it.
    if (get_allocated_height() <= 1 && framesLeft > 0) {
      claimFocusAfterDraw(framesLeft - 1);
      return;
    }
    if (get_allocated_height() <= 1 || partlyInView()) grab_focus();
  });
}

// Taking the focus scrolls a scrolled window to the focused widget: a group the user has scrolled away from must not
// pull the page back to it whenever it is rebuilt.
bool CadixGestureGroup::partlyInView() {
  // Only the nearest scrolled window and the vertical direction count, and whatever cannot be
  // measured passes as in view. With a page of 400 and a height of 40, y = -50 is out of view (-10
  // is not above 0), while y = 380 is partly in.
  auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
  if (!scroller || !scroller->get_child()) return true;
  int x = 0;
  int y = 0;
  if (!translate_coordinates(*scroller->get_child(), 0, 0, x, y)) return true;
  const Glib::RefPtr<Gtk::Adjustment> shown = scroller->get_vadjustment();
  if (shown->get_page_size() <= 0) return true;
  // Measured from the top of the part in view.
  return y + get_allocated_height() > 0 && y < shown->get_page_size();
}

}  // namespace cadix
