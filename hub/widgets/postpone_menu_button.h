#pragma once

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace cadix {

// The snooze button of issue and board cards ("Postpone due date", named "postpone_menu_button"): a menu of
// "+1 day", "+3 days", "+1 week" and "+2 weeks" ("postpone_option_<days>", 48 px high rows) whose choice goes to
// `onChoose` with the day count; a dismissed menu does nothing. Main loop only.
class PostponeMenuButton : public Gtk::Button {
 public:
  explicit PostponeMenuButton(std::function<void(int days)> onChoose);

 private:
  [[nodiscard]] static tessarel::platform::Future<void> choosing(PostponeMenuButton* self,
                                                                 tessarel::platform::CancellationToken alive);

  std::function<void(int)> onChoose_;
  Gtk::Label glyph_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
