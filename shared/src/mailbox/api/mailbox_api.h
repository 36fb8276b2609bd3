#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/mailbox/models/mailbox_draft_input.h"
#include "shared/src/mailbox/models/mailbox_folder.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class HttpClientWrapper;
class HttpResponse;

// One page of a mailbox list.
struct MailboxMessagePage {
  std::vector<MailboxMessage> messages;
  std::string nextCursor;  // empty: no further page
};

// What a send answers.
struct MailboxSendResult {
  std::optional<MailboxMessage> message;
  // The backend's "status", else "sent" or "scheduled" as the returned message's status says.
  std::string status;
};

// What a send whose outcome is unknown is (NotConfirmedError's message).
inline constexpr std::string_view kSendNotConfirmed = "Sending the message was not confirmed";

// The client of one inbound address's mailbox: the address paths "/go-api/email-aliases/<local part>/..." and the
// message paths "/go-api/email-messages/<message id>/...", each value written as one path segment (the component
// rule of web clients; empty, "." and ".." refused with ArgumentError before anything is sent). Holds only its
// client and catches nothing: the client's ApiErrors and the decoding errors (JsonTypeError for a body that is empty
// or no object, or a mistyped field) reach the caller. Unless stated otherwise a call has the client's default
// retries and 30 s limit; a POST is repeated only when it surely did no work. Main loop only.
class MailboxApi {
 public:
  explicit MailboxApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // GET ".../messages" with the query "folder", then "label" (trimmed), "unread=true", "q" (trimmed) and "after" (the
  // cursor as given), each only when it is not empty or false.
  [[nodiscard]] platform::Future<MailboxMessagePage> listMessages(std::string localPart, std::string cursor,
                                                                  MailboxFolder folder, std::string label,
                                                                  std::string query, bool unreadOnly) const;
  [[nodiscard]] platform::Future<MailboxMessage> getMessage(std::string messageId) const;
  // The messages under "messages".
  [[nodiscard]] platform::Future<std::vector<MailboxMessage>> getThread(std::string messageId) const;
  // POST ".../read" {"read": true}; any 2xx answer, whatever its body, is success.
  [[nodiscard]] platform::Future<void> markRead(std::string messageId) const;
  // The labels under "labels", without those whose name is empty.
  [[nodiscard]] platform::Future<std::vector<MailboxLabel>> labels(std::string localPart) const;
  [[nodiscard]] platform::Future<MailboxCounts> counts(std::string localPart) const;
  // POST ".../messages/batch" {"messageIds", "op"[, "label" when given and not empty, as given]}: the "updated"
  // count, 0 when the answer has none.
  [[nodiscard]] platform::Future<std::int64_t> batch(std::string localPart, std::vector<std::string> messageIds,
                                                     MailboxBatchOp op,
                                                     std::optional<std::string> label = std::nullopt) const;
  // The draft under "message", or the body itself when it has none. A 2xx body that refuses ("success": false, an
  // "error") is a RefusedError; a lost answer a NotConfirmedError (write_outcome.h).
  [[nodiscard]] platform::Future<MailboxMessage> createDraft(std::string localPart, MailboxDraftInput input) const;
  // PUT ".../draft"; a body that refuses is a RefusedError.
  [[nodiscard]] platform::Future<MailboxMessage> updateDraft(std::string messageId, MailboxDraftInput input) const;
  // POST ".../send" {} or {"scheduledAt": UTC with milliseconds}: one attempt whatever the failure, 90 s. A 2xx body
  // that refuses is a RefusedError; a lost answer, or one that names no status and returns no sent or scheduled
  // message, is a NotConfirmedError (kSendNotConfirmed): whether it went, a read of the message finds out.
  [[nodiscard]] platform::Future<MailboxSendResult> sendDraft(std::string messageId,
                                                              std::optional<DateTime> scheduledAt = std::nullopt) const;

  // The page in a list answer: "messages" (object entries only) and "nextCursor". Throws as the calls do.
  [[nodiscard]] static MailboxMessagePage decodePage(const HttpResponse& response);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
