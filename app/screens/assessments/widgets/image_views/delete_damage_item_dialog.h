#pragma once

#include <gdk/gdk.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>

#include "app/screens/assessments/widgets/image_views/dialog_entry_card.h"
#include "app/services/images/damage_tag.h"
#include "app/services/images/delete_damage_item_state.h"
#include "platform/async/future.h"

namespace tessarel {

// The question before a damage item goes: its name, type and severity, what goes with it, "Cancel" and "Delete".
// Enter confirms once; once deleting, Escape and "Cancel" do nothing. A confirm closes at once; a cancel runs the
// entry back from where it is first. `close` takes the dialog away with the answer (true for delete). Widget
// names: "delete_damage_item_dialog" and its "_title", "_subtitle", "_name", "_summary", "_question",
// "_consequence_N", "_cancel", "_delete", "_delete_label", "_spinner". Main loop only.
class DeleteDamageItemDialog : public DialogEntryCard {
 public:
  DeleteDamageItemDialog(const DamageTag& tag, std::function<void(bool confirmed)> close);

  void confirm();
  void cancel();
  [[nodiscard]] bool deleting() const { return state_.deleting(); }

 protected:
  bool on_key_press_event(GdkEventKey* event) override;

 private:
  DeleteDamageItemState state_;
  std::function<void(bool)> close_;
  Gtk::Button* cancelButton_ = nullptr;
  Gtk::Button* deleteButton_ = nullptr;
  Gtk::Label* deleteLabel_ = nullptr;
  Gtk::Widget* deleteIcon_ = nullptr;
  Gtk::Spinner* spinner_ = nullptr;
};

// Shows the dialog over the nearest overlay above `context`; a tap outside does not close it. Completes after it
// has closed: true on confirm, false on cancel (and when its window goes). Fails as showOverlayDialog without an
// overlay.
[[nodiscard]] platform::Future<bool> showDeleteDamageItemDialog(Gtk::Widget& context, const DamageTag& tag);

}  // namespace tessarel
