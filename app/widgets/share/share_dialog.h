#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>

#include "app/widgets/share/share_config.h"
#include "app/widgets/share/share_dialog_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Button;
class ComboBoxText;
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

// The one share dialog ("share_dialog"), at most 560 by 720: the header Share "<title>" with a close button
// ("share_dialog_close", tooltip "Close"); the access section's panel in a box of clamp(0.38 × height, 140, 360)
// ("share_dialog_access"); the link section with the mode menu ("share_dialog_mode", only when the mode may
// change), the mode's help text ("share_dialog_link_description"), the public link when known
// ("share_dialog_link") and "Copy link" ("share_dialog_copy"); the e-mail section with the address
// ("share_dialog_email"), the message ("share_dialog_message") and "Send" ("share_dialog_send"). It loads the link
// state when it opens. Work it started dies with it. Main loop only.
class ShareDialog : public Gtk::Box {
 public:
  static constexpr int kMaxWidth = 560;
  static constexpr int kMaxHeight = 720;

  ShareDialog(ShareConfig config, int height, std::function<void()> close);
  ~ShareDialog() override;

  // Shows the dialog over `context` and completes when it closes.
  [[nodiscard]] static platform::Future<void> show(Gtk::Widget& context, ShareConfig config);

  [[nodiscard]] ShareDialogController& controller() { return controller_; }

 private:
  void sync();
  void copyLink();
  void sendEmail();
  [[nodiscard]] static platform::Future<void> runCopy(ShareDialog* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runSend(ShareDialog* self, platform::CancellationToken token);

  ShareDialogController controller_;
  std::function<void()> close_;
  Gtk::ComboBoxText* mode_ = nullptr;
  Gtk::Label* description_ = nullptr;
  Gtk::Label* link_ = nullptr;
  Gtk::Button* copy_ = nullptr;
  Gtk::Entry* email_ = nullptr;
  Gtk::Entry* message_ = nullptr;
  Gtk::Button* send_ = nullptr;
  bool syncing_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
