#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/mailbox/models/mailbox_folder.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/state/mailbox_controller.h"
#include "shared/src/mailbox/state/mailbox_view_rules.h"
#include "shared/src/theme/theme_data.h"

namespace Gtk {
class Overlay;
class Stack;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class EmailThreadView;
class MailboxMessageListPane;
class MailboxNavRail;
struct MailboxComposeSource;

// The whole mailbox as one screen body: the rail of addresses, folders and labels, the message list and the open
// thread. From 980 px on the three stand side by side; below, the rail is a drawer of 284 px, the thread replaces
// the list while a message is open and "Compose" floats ("mailbox_compose_fab"). The browsing choices (address,
// folder, label, unread filter, search text) and the work on the messages are its controller's in `container`
// (keyed by the route's address), so a view made again shows the mailbox as it was left; it shows the mailbox
// notifier's state, without the drafts whose send runs, and opens the composer and the dialogs. A failure ends in a
// notice through the config. Main loop only. Named "mailbox_view".
class MailboxView : public Gtk::Box {
 public:
  // `initialAlias`: the local part to open first, as the route gave it.
  MailboxView(platform::ProviderContainer& container, std::optional<std::string> initialAlias, MailboxConfig config);
  ~MailboxView() override;

  [[nodiscard]] const std::optional<std::string>& alias() const { return controller_.alias(); }
  [[nodiscard]] MailboxFolder folder() const { return controller_.folder(); }
  [[nodiscard]] bool isWide() const { return wide_.value_or(true); }

 private:
  void chooseAlias();
  void openCompose(std::optional<MailboxMessage> forwardOf, std::optional<MailboxMessage> replyTo);
  void editDraft();
  void pickLabelAction();
  void confirmDeleteForever();
  void setDrawerOpen(bool open);
  [[nodiscard]] static platform::Future<void> composing(MailboxView* self, platform::CancellationToken token,
                                                        MailboxComposeSource source);
  [[nodiscard]] static platform::Future<void> picking(MailboxView* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> confirming(MailboxView* self, platform::CancellationToken token);

  // Lays the parts out for the width, or the host's empty state.
  void arrange();
  void showState();
  void showRail();

  platform::ProviderContainer& container_;
  MailboxConfig config_;
  ThemeData theme_;
  MailboxController& controller_;
  std::optional<bool> wide_;
  bool showingEmptyState_ = false;
  bool drawerOpen_ = false;
  std::unique_ptr<Gtk::Box> railSlot_;
  std::unique_ptr<MailboxMessageListPane> pane_;
  std::unique_ptr<EmailThreadView> thread_;
  std::unique_ptr<Gtk::Stack> narrowBody_;
  // The narrow layout's Compose, over the list only: an open thread has its own Reply where it would sit.
  Gtk::Widget* composeFab_ = nullptr;
  Gtk::Box* drawer_ = nullptr;
  std::unique_ptr<MailboxNavRail> rail_;
  std::vector<std::unique_ptr<MailboxNavRail>> retiredRails_;
  platform::CancellationScope scope_;
  platform::CoalescedLater retire_;
};

}  // namespace tessarel
