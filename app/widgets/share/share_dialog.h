#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>

#include "app/services/share/share_dialog_controller.h"
#include "app/widgets/share/share_config.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"

namespace Gtk {
class Button;
class Entry;
class Label;
class MenuButton;
class Spinner;
class TextView;
}  // namespace Gtk

namespace tessarel {

struct BorderRadius;

class DecoratedBox;

// The one share dialog ("share_dialog"), at most 560 by 720: the header Share "<title>" with a close button
// ("share_dialog_close", tooltip "Close"); the access section's panel in a box of clamp(0.38 × height, 140, 360)
// ("share_dialog_access"), inside the `ShareCommitScope` through which its panels take part in "Done"; the link
// section ("share_dialog_link_section"), a spinner while its state loads ("share_dialog_link_loading"), with the
// mode ("share_dialog_mode_label"), its help text ("share_dialog_link_description"), the public link when known
// ("share_dialog_link") and, when the mode may change, the "Change" pill ("share_dialog_mode") whose menu offers
// "share_dialog_mode_restricted" and "share_dialog_mode_public"; the e-mail section ("share_dialog_email_section")
// with the recipient ("share_dialog_email"), the send button ("share_dialog_send") and "Add a message"
// ("share_dialog_add_message") revealing "Message" ("share_dialog_message"); a divider above each section that has
// one above it; the footer with the copy button ("share_dialog_copy") and "Done" ("share_dialog_done"), which
// commits and closes only on true. It loads the link state when it opens. Its work (the link, the e-mail being
// written and sent, the copy, Done) is the ShareDialogController's in the container, which tells each outcome to the
// dialog shown then. Main loop only.
class ShareDialog : public Gtk::Box {
 public:
  static constexpr int kMaxWidth = 560;
  static constexpr int kMaxHeight = 720;
  static constexpr int kWindowMargin = 24;

  // A window narrower than the tablet width (`windowWidth` below 768) takes the dialog as a full-window page.
  ShareDialog(platform::ProviderContainer& container, ShareConfig config, int windowWidth, int height,
              std::function<void()> close);
  ~ShareDialog() override;

  // Shows the dialog over `context` and completes when it closes.
  [[nodiscard]] static platform::Future<void> show(Gtk::Widget& context, ShareConfig config);

  [[nodiscard]] ShareDialogController& controller() { return *controller_; }
  // The height of the access box for a dialog content of `height`: clamp(0.38 × height, 140, 360).
  [[nodiscard]] static int accessHeightFor(int height);
  [[nodiscard]] bool fullWindow() const { return fullWindow_; }

 private:
  [[nodiscard]] BorderRadius cardRadius() const;
  void sync();
  // Repaints the parts whose colours do not follow the dialog's state, then the rest.
  void restyle();
  void copyLink();
  void sendEmail();
  void done();
  void chooseMode(ShareLinkMode mode);

  bool fullWindow_ = false;
  // What the dialog shows; its work is the controller's.
  ShareConfig config_;
  ShareDialogController* controller_ = nullptr;
  std::function<void()> close_;
  DecoratedBox* card_ = nullptr;
  Gtk::Label* title_ = nullptr;
  Gtk::Label* entryIcon_[2] = {nullptr, nullptr};
  Gtk::Label* entrySubtitle_[2] = {nullptr, nullptr};
  Gtk::Label* messageLabel_ = nullptr;
  Gtk::Widget* linkBody_ = nullptr;
  Gtk::Widget* linkLoading_ = nullptr;
  DecoratedBox* modeBox_ = nullptr;
  Gtk::Label* modeIcon_ = nullptr;
  Gtk::Label* modeLabel_ = nullptr;
  Gtk::Label* description_ = nullptr;
  Gtk::Label* link_ = nullptr;
  Gtk::MenuButton* mode_ = nullptr;
  Gtk::Label* modePill_ = nullptr;
  Gtk::Label* entryLabel_[2] = {nullptr, nullptr};
  Gtk::Label* entryCheck_[2] = {nullptr, nullptr};
  Gtk::Button* copy_ = nullptr;
  Gtk::Label* copyIcon_ = nullptr;
  Gtk::Label* copyLabel_ = nullptr;
  Gtk::Spinner* copySpinner_ = nullptr;
  Gtk::Label* emailIcon_ = nullptr;
  Gtk::Label* emailTitle_ = nullptr;
  Gtk::Label* emailNote_ = nullptr;
  Gtk::Entry* email_ = nullptr;
  Gtk::TextView* message_ = nullptr;
  Gtk::Widget* messageBox_ = nullptr;
  Gtk::Button* addMessage_ = nullptr;
  Gtk::Button* send_ = nullptr;
  Gtk::Label* sendLabel_ = nullptr;
  Gtk::Spinner* sendSpinner_ = nullptr;
  Gtk::Button* done_ = nullptr;
  Gtk::Label* doneLabel_ = nullptr;
  Gtk::Spinner* doneSpinner_ = nullptr;
  sigc::connection theme_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
