#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/mailbox/models/email_alias_view.h"
#include "shared/src/mailbox/models/mailbox_folder.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/state/mailbox_config.h"
#include "shared/src/mailbox/state/mailbox_view_rules.h"

namespace tessarel {

// The mailbox screen's browsing and its work on the messages: the address, folder, label and unread filter picked,
// the search as typed (applied 350 ms after its last change), and the loads, opens, marks, batches and stars its
// list and thread ask for. It turns each into a call on the mailbox notifier, whose state the views show, and reports
// a failure through the config the asking view gave. Keyed by the address the route named (empty for none), so a
// rebuilt screen finds its picks and its open thread as it left them; disposed with the last view of it, once its
// requests have ended. Main loop only.
class MailboxController final : public platform::ControllerNotifier {
 public:
  explicit MailboxController(std::string initialAlias);

  [[nodiscard]] const std::optional<std::string>& alias() const { return alias_; }
  [[nodiscard]] MailboxFolder folder() const { return folder_; }
  [[nodiscard]] const std::optional<std::string>& label() const { return label_; }
  [[nodiscard]] bool unreadOnly() const { return unreadOnly_; }
  [[nodiscard]] const std::string& query() const { return query_; }

  // The address to show once the addresses are known: the chosen one while it is among them, else the first active.
  // Loads its list the first time and whenever the address shown changes; otherwise nothing happens.
  void chooseAlias(const std::vector<EmailAliasView>& aliases, const MailboxConfig& config);
  void setAlias(const std::string& localPart, const MailboxConfig& config);
  void selectFolder(MailboxFolder folder, const MailboxConfig& config);
  void selectLabel(const std::string& label, const MailboxConfig& config);
  void setUnreadOnly(bool unreadOnly, const MailboxConfig& config);
  // The search text as typed; the list follows once typing pauses.
  void typeSearch(std::string text, const MailboxConfig& config);
  void reload(const MailboxConfig& config);
  void loadMore(const MailboxConfig& config);

  // A message opens with its thread and is marked read; a draft is read again and waits in draftToEdit() for the
  // view to open the composer on it.
  void open(const MailboxMessage& message, const MailboxConfig& config);
  // The draft opened for editing, taken once by the view that opens the composer.
  [[nodiscard]] bool hasDraftToEdit() const { return draftToEdit_.has_value(); }
  [[nodiscard]] std::optional<MailboxMessage> takeDraftToEdit();
  // After the composer closed: its draft closes and the list is read again.
  void composerClosed(const MailboxConfig& config);
  void closeThread();
  void toggleSelection(const std::string& messageId);
  void selectAll();
  void clearSelection();
  // Trash, or restore in Trash, with "Moved to trash." or "Message restored."; the thread it showed closes.
  void trash(const MailboxMessage& message, const MailboxConfig& config);
  // On the ticked messages.
  void batch(MailboxBatchOp op, std::optional<std::string> label, const MailboxConfig& config);
  void toggleStar(const MailboxMessage& message);

 private:
  void load(bool append, const MailboxConfig& config);
  [[nodiscard]] static platform::Future<void> opening(std::shared_ptr<MailboxController> self, MailboxMessage message,
                                                      bool draft, MailboxConfig config);
  [[nodiscard]] static platform::Future<void> trashing(std::shared_ptr<MailboxController> self, std::string id,
                                                       bool restoring, MailboxConfig config);

  std::optional<std::string> alias_;
  bool loaded_ = false;
  MailboxFolder folder_ = MailboxFolder::inbox;
  std::optional<std::string> label_;
  bool unreadOnly_ = false;
  std::string query_;
  MailboxConfig searchConfig_;
  MailboxSearchDebounce debounce_;
  std::optional<MailboxMessage> draftToEdit_;
};

extern const platform::NotifierProviderFamily<MailboxController, std::string> mailboxControllerProvider;

}  // namespace tessarel
