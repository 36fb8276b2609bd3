#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gdk/gdk.h>

namespace Gtk {
class Window;
}

namespace cadix {

class CadixButton;

// The configuration of one gesture group. `onApprove` is always there; each other action shows its button only when
// given. `enabled` is false once the subject is decided or while the caller is busy; `committable` and
// `blockedReason` come from the proposal (true and "" for subjects that are no proposals).
struct CadixGesture {
  std::string primaryLabel = "Approve";
  std::function<void()> onApprove;
  std::function<void()> onAdjust;
  std::function<void()> onIntercept;
  std::function<void()> onReject;
  bool enabled = true;
  bool committable = true;
  std::string blockedReason;

  // Approve and Adjust: enabled and committable.
  [[nodiscard]] bool approveEnabled() const { return enabled && committable; }
  // Intercept and the I key: enabled with an intercept action (a blocked or lapsed draft can still be intercepted).
  [[nodiscard]] bool interceptEnabled() const { return enabled && static_cast<bool>(onIntercept); }
};

// What a key press in the group does: plain A approves and plain I intercepts (key repeat too), each only while
// its gesture is enabled; any Control, Shift, Alt or Meta, and a focus in a text field, do nothing.
enum class CadixGestureKey { none, approve, intercept };
[[nodiscard]] CadixGestureKey cadixGestureKeyFor(const CadixGesture& gesture, guint keyval, GdkModifierType state,
                                                 bool focusInTextField);

// The row of decision gestures Approve / Adjust / Intercept / Reject ("cadix_gesture_primary", "cadix_gesture_adjust",
// "cadix_gesture_intercept", "cadix_gesture_reject"), with the reason it may not be committed under it
// ("cadix_gesture_blocked_reason"). The whole group is one focusable region: while the focus is in it the A and I
// keys act and the buttons show their hints "A" and "I" (the buttons stay; only their hints change). With `claimFocus`
// it takes the focus once it has been drawn, unless it is no longer shown, lies outside the part of its scrolled
// window in view, or the user is typing in a text field. Named
// "cadix_gesture_group". Main loop only; the actions run on it and may destroy the group.
class CadixGestureGroup : public Gtk::EventBox {
 public:
  explicit CadixGestureGroup(CadixGesture gesture, bool claimFocus = false);
  ~CadixGestureGroup() override;

  // A new configuration, the focus kept; turning `claimFocus` on claims again.
  void setGesture(CadixGesture gesture, bool claimFocus);
  [[nodiscard]] bool groupHasFocus() const { return hasFocus_; }

 protected:
  bool on_key_press_event(GdkEventKey* event) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  void on_map() override;

 private:
  void rebuild();
  void followFocus(Gtk::Widget* focus);
  void claimFocusAfterDraw(int framesLeft = 3);
  [[nodiscard]] bool partlyInView();
  [[nodiscard]] bool focusInTextField() const;

  CadixGesture gesture_;
  bool claimFocus_ = false;
  bool hasFocus_ = false;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 6};
  std::unique_ptr<Gtk::Box> row_;
  std::vector<std::unique_ptr<CadixButton>> buttons_;
  CadixButton* approve_ = nullptr;
  CadixButton* intercept_ = nullptr;
  std::unique_ptr<Gtk::Label> reason_;
  sigc::connection windowFocus_;
};

}  // namespace cadix
