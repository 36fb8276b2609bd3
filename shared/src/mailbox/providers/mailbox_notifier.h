#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"
#include "shared/src/mailbox/models/mailbox_draft_input.h"
#include "shared/src/mailbox/providers/mailbox_state.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class MailboxApi;

// The state of the inbound address the mailbox shows, and every change to it. Each operation makes a MailboxApi over
// the signed-in user's client (read from httpClientProvider, waited for while it is being made) at its first server
// call, so without a user it fails with AuthRequiredException. Loads and sends are pessimistic: a failure is
// logged, recorded with the central error handler under "mailboxProvider.<operation>", its busy flag lowered, and
// rethrown for the view to report. Batches change the lists first and put the whole earlier state back when the
// server refuses. Operations are not serialised: each applies its answer to the state current when it arrives, except
// a list answer that a newer list request has overtaken, which is dropped. A cancellation is rethrown unlogged.
// Main loop only; after disposal an answer changes nothing and the operation completes as it would have.
class MailboxNotifier : public platform::Notifier<MailboxState>, public std::enable_shared_from_this<MailboxNotifier> {
 public:
  [[nodiscard]] MailboxState build() override { return {}; }

  // Loads the first page of a list (append false: the open message, its thread, the cursor and the ticks go) or the
  // next one (append true, while nextCursor is not empty), then the counts and labels after a first page. A blank
  // local part changes nothing; a blank label is no label filter.
  [[nodiscard]] platform::Future<void> listMessages(std::string localPart, bool append, MailboxFolder folder,
                                                    std::string labelName, std::string query, bool unreadOnly);
  // Opens a message or draft: it becomes the open message and replaces its entries in the list. Blank: nothing.
  [[nodiscard]] platform::Future<void> getMessage(std::string messageId);
  // Opens a message with its thread (a message in no thread is a thread of one). Blank: nothing.
  [[nodiscard]] platform::Future<void> loadThread(std::string messageId);
  // Marks the message read on the server, then everywhere in the state. A failure passes unlogged.
  [[nodiscard]] platform::Future<void> markRead(std::string messageId);
  // The counts and labels of the shown address again; their failures are warnings only.
  [[nodiscard]] platform::Future<void> refreshMetadata();
  // The operation on the given messages, else on the ticked ones (nothing when there are none), whose ticks go once
  // it succeeded.
  [[nodiscard]] platform::Future<void> batchApply(MailboxBatchOp op,
                                                  std::optional<std::vector<std::string>> messageIds = std::nullopt,
                                                  std::optional<std::string> label = std::nullopt);
  // Stars or unstars one message; the ticks stay.
  [[nodiscard]] platform::Future<void> toggleStar(MailboxMessage message);

  void toggleMessageSelection(const std::string& messageId);
  void selectAllMessages();
  void clearMessageSelection();
  // Closes the open message; the ticks stay.
  void clearSelection();

  // A draft for the given address, else the shown one; fails with StateError "An active sender address is
  // required." before any request when there is neither. A new draft of the shown address goes on top of Drafts.
  // Failures pass unlogged.
  [[nodiscard]] platform::Future<MailboxMessage> createDraft(MailboxDraftInput input,
                                                             std::optional<std::string> localPart = std::nullopt);
  // Stores the draft and replaces its entries in the list. Failures pass unlogged.
  [[nodiscard]] platform::Future<MailboxMessage> updateDraft(std::string messageId, MailboxDraftInput input);
  // Sends the draft now, or at `scheduledAt`; it leaves the list, and the sent or scheduled message goes on top of
  // Sent or Scheduled when that is shown. Answers the server's status ("sent" when it names none).
  [[nodiscard]] platform::Future<std::string> sendDraft(std::string messageId,
                                                        std::optional<DateTime> scheduledAt = std::nullopt);
  // After a send whose outcome is unknown, a read of the message: "sent" or "scheduled" when it went (it leaves the
  // list then, as a send does), none while it is still a draft. Failures pass unlogged.
  [[nodiscard]] platform::Future<std::optional<std::string>> findSent(std::string messageId);

  // The list with the operation applied to the messages of `ids` (`prune`: dropping them when the operation takes
  // them out of the list shown in `view`), in the same order.
  [[nodiscard]] static std::vector<MailboxMessage> applyOpToList(const std::vector<MailboxMessage>& list,
                                                                 const std::vector<std::string>& ids, MailboxBatchOp op,
                                                                 const std::optional<std::string>& label,
                                                                 const MailboxState& view, bool prune = true);
  [[nodiscard]] static MailboxMessage applyOpToMessage(const MailboxMessage& message, MailboxBatchOp op,
                                                       const std::optional<std::string>& label);
  // Whether the operation takes its messages out of the list of that folder and label filter.
  [[nodiscard]] static bool leavesCurrentView(MailboxBatchOp op, MailboxFolder folder,
                                              const std::optional<std::string>& labelName,
                                              const std::optional<std::string>& label);

 private:
  using Self = std::weak_ptr<MailboxNotifier>;

  [[nodiscard]] static platform::Future<void> listing(Self self, platform::Ref ref, std::string localPart, bool append,
                                                      MailboxFolder folder, std::string labelName, std::string query,
                                                      bool unreadOnly);
  [[nodiscard]] static platform::Future<void> opening(Self self, platform::Ref ref, std::string messageId);
  [[nodiscard]] static platform::Future<void> threading(Self self, platform::Ref ref, std::string messageId);
  [[nodiscard]] static platform::Future<void> marking(Self self, platform::Ref ref, std::string messageId);
  [[nodiscard]] static platform::Future<void> refreshingMetadata(Self self, MailboxApi api, std::string localPart);
  [[nodiscard]] static platform::Future<void> runBatch(Self self, platform::Ref ref, std::vector<std::string> ids,
                                                       MailboxBatchOp op, std::optional<std::string> label,
                                                       bool clearSelectionOnSuccess);
  [[nodiscard]] static platform::Future<MailboxMessage> creatingDraft(Self self, platform::Ref ref,
                                                                      MailboxDraftInput input, std::string address);
  [[nodiscard]] static platform::Future<MailboxMessage> updatingDraft(Self self, platform::Ref ref,
                                                                      std::string messageId, MailboxDraftInput input);
  [[nodiscard]] static platform::Future<std::string> sending(Self self, platform::Ref ref, std::string messageId,
                                                             std::optional<DateTime> scheduledAt);
  [[nodiscard]] static platform::Future<std::optional<std::string>> findingSent(Self self, platform::Ref ref,
                                                                                std::string messageId);

  // Replaces the state when the notifier is still there and mounted.
  static void update(const Self& self, MailboxStateChanges changes);
  [[nodiscard]] static std::shared_ptr<MailboxNotifier> live(const Self& self);
  // An answer that a newer list request overtook belongs to a list no longer shown.
  [[nodiscard]] static bool listOvertaken(const Self& self, std::uint64_t generation);

  // Raised by every list request, so that an answer knows whether a newer one began after it.
  std::uint64_t listGeneration_ = 0;
};

// Disposed when nothing listens: the next reader starts from the empty state.
extern const platform::NotifierProvider<MailboxNotifier> mailboxProvider;

}  // namespace tessarel
