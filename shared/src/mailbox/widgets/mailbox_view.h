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
#include "shared/src/mailbox/widgets/mailbox_config.h"
#include "shared/src/mailbox/widgets/mailbox_view_rules.h"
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
// the list while a message is open and "Compose" floats ("mailbox_compose_fab"). It owns the browsing choices
// (address, folder, label, unread filter, search text) and turns every pick into a call on the mailbox notifier of
// `container`, whose state it shows; a failure ends in a notice through the config. Main loop only. Named
// "mailbox_view".
class MailboxView : public Gtk::Box {
 public:
  // `initialAlias`: the local part to open first, as the route gave it.
  MailboxView(platform::ProviderContainer& container, std::optional<std::string> initialAlias, MailboxConfig config);
  ~MailboxView() override;

  [[nodiscard]] const std::optional<std::string>& alias() const { return alias_; }
  [[nodiscard]] MailboxFolder folder() const { return folder_; }
  [[nodiscard]] bool isWide() const { return wide_.value_or(true); }

 private:
  void selectDefaultAlias();
  void setAlias(const std::string& localPart);
  void onFolderSelected(MailboxFolder folder);
  void onLabelSelected(const std::string& label);
  void reload();
  void loadMessages(bool append);
  void openCompose(std::optional<MailboxMessage> forwardOf, std::optional<MailboxMessage> replyTo);
  void openMessage(const MailboxMessage& message);
  void trashMessage(const MailboxMessage& message);
  void runBatch(MailboxBatchOp op, std::optional<std::string> label = std::nullopt);
  void pickLabelAction();
  void confirmDeleteForever();
  void setDrawerOpen(bool open);
  [[nodiscard]] static platform::Future<void> composing(MailboxView* self, platform::CancellationToken token,
                                                        MailboxComposeSource source);
  [[nodiscard]] static platform::Future<void> opening(MailboxView* self, platform::CancellationToken token,
                                                      MailboxMessage message);
  [[nodiscard]] static platform::Future<void> trashing(MailboxView* self, platform::CancellationToken token,
                                                       std::string id);
  [[nodiscard]] static platform::Future<void> picking(MailboxView* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> confirming(MailboxView* self, platform::CancellationToken token);

  // Lays the parts out for the width, or the host's empty state.
  void arrange();
  void showState();
  void showRail();

  platform::ProviderContainer& container_;
  MailboxConfig config_;
  ThemeData theme_;
  std::optional<std::string> alias_;
  MailboxFolder folder_ = MailboxFolder::inbox;
  std::optional<std::string> label_;
  bool unreadOnly_ = false;
  std::optional<bool> wide_;
  bool showingEmptyState_ = false;
  bool drawerOpen_ = false;
  std::unique_ptr<Gtk::Box> railSlot_;
  std::unique_ptr<MailboxMessageListPane> pane_;
  std::unique_ptr<EmailThreadView> thread_;
  std::unique_ptr<Gtk::Stack> narrowBody_;
  Gtk::Box* drawer_ = nullptr;
  std::unique_ptr<MailboxNavRail> rail_;
  std::vector<std::unique_ptr<MailboxNavRail>> retiredRails_;
  MailboxSearchDebounce debounce_;
  platform::CancellationScope scope_;
  platform::CoalescedLater retire_;
};

}  // namespace tessarel
