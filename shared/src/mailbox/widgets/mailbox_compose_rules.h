#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/mailbox/models/email_alias_view.h"
#include "shared/src/mailbox/models/mailbox_draft_input.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/models/sending_identity_view.h"
#include "shared/src/mailbox/widgets/mailbox_compose_prefill.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The composer's rules, without the toolkit: what it starts with, who it sends from, which recipients pass, what it
// posts, what it may attach and when it may be scheduled. The dialog binds them; main loop only where a date is read.

// "MailboxComposeResult.sent".
[[nodiscard]] std::string toString(MailboxComposeResult result);

// What the composer opens on; of several, the draft wins, then the forward, the reply, the prefill.
struct MailboxComposeSource {
  std::optional<MailboxMessage> draft;
  std::optional<MailboxMessage> forwardOf;
  std::optional<MailboxMessage> replyTo;
  std::optional<MailboxComposePrefill> prefill;
};

// The composer's editable texts and the choices they start with.
struct MailboxComposeFields {
  std::string to;
  std::string cc;
  std::string bcc;
  std::string subject;
  std::string body;
  std::optional<std::string> fromLocalPart;
  bool showCcBcc = false;
};

// A file to attach: a device file carries its bytes, a library file its id and no bytes.
struct MailboxPickedAttachment {
  std::string name;
  std::string contentType;
  std::int64_t size = 0;
  std::optional<std::vector<std::uint8_t>> bytes;
  std::string assessmentFileId;  // not empty: a library reference
};

// 10 MiB for all attachments of one message together.
inline constexpr std::int64_t kMailboxAttachmentLimit = 10'485'760;

[[nodiscard]] MailboxComposeFields composeInitialFields(const MailboxComposeSource& source);
// The trimmed subject after "Re: ", unless it starts with "re:" in any case.
[[nodiscard]] std::string mailboxReplySubject(std::string_view subject);
// The trimmed subject after "Fwd: ", unless it starts with exactly "Fwd:".
[[nodiscard]] std::string mailboxForwardSubject(std::string_view subject);

// The addresses of a field split at "," and ";", trimmed, empty ones dropped.
[[nodiscard]] std::vector<std::string> parseMailboxAddresses(std::string_view text);
// Something before an "@", something after it and a "." after it that does not follow it directly; never a
// control character or blank inside, which the server would take as a second header line.
[[nodiscard]] bool looksLikeMailboxAddress(std::string_view address);
// "Add at least one recipient.", "Check the recipient address: " and the first malformed one, or none.
[[nodiscard]] std::optional<std::string> composeRecipientsWarning(const MailboxComposeFields& fields);

// One entry of the From field: "identity:<id>" or "alias:<local part>".
struct MailboxFromEntry {
  std::string value;
  std::string text;
};

// Who the composer sends from, for the addresses and identities known now.
struct MailboxComposeSender {
  std::vector<MailboxFromEntry> entries;  // usable identities, then active addresses
  std::optional<std::string> value;       // none: no From field
  std::optional<std::string> localPart;   // the inbound address a new draft is made for
  bool hasActiveAddress = false;
};

// `identityId` is the user's pick: none until one was made, "" for an inbound address.
[[nodiscard]] MailboxComposeSender composeSender(const std::vector<EmailAliasView>& aliases,
                                                 const std::vector<SendingIdentityView>& identities,
                                                 const std::optional<std::string>& fromLocalPart,
                                                 const std::string& mailboxLocalPart,
                                                 const std::optional<std::string>& identityId);
// "billing@x.example · needs reconnect"; the address alone when active.
[[nodiscard]] std::string mailboxSendFromLabel(const SendingIdentityView& identity);
// A From entry picked: the identity id it records ("" for an address) and the local part it switches to.
struct MailboxFromPick {
  std::string identityId;
  std::optional<std::string> fromLocalPart;
};
[[nodiscard]] std::optional<MailboxFromPick> pickMailboxFromEntry(std::string_view value);

// What a draft is created or updated with: the fields parsed, the subject trimmed, the body as typed, device files
// inline as Base64, library files by reference, answering the draft's message or the one replied to.
[[nodiscard]] MailboxDraftInput buildComposeInput(const MailboxComposeFields& fields,
                                                  const std::vector<MailboxPickedAttachment>& attachments,
                                                  const MailboxComposeSource& source,
                                                  const std::optional<std::string>& identityId);

// The content type of a file by its lower-cased extension; "application/octet-stream" for any other.
[[nodiscard]] std::string mailboxContentTypeFor(std::string_view fileName);
// Appends `picked` in order while the total stays within the limit; the first file over it and those after it are
// left out, and the warning "Attachments are limited to 10 MB in total." is returned.
[[nodiscard]] std::optional<std::string> appendWithinAttachmentLimit(std::vector<MailboxPickedAttachment>& attachments,
                                                                     std::vector<MailboxPickedAttachment> picked);
[[nodiscard]] std::int64_t totalAttachmentBytes(const std::vector<MailboxPickedAttachment>& attachments);

// Whether closing asks first: a field with text or an attachment.
[[nodiscard]] bool isComposeDirty(const MailboxComposeFields& fields,
                                  const std::vector<MailboxPickedAttachment>& attachments);
// Send and the menu: always for a draft being edited, else only with an active inbound address.
[[nodiscard]] bool composeCanSend(bool editingDraft, bool hasActiveAddress);

// The dates a send may be scheduled on: today to 365 days from now, tomorrow first offered, at 09:00.
struct MailboxScheduleChoice {
  DateTime firstDay;
  DateTime initialDay;
  DateTime lastDay;
};
[[nodiscard]] MailboxScheduleChoice mailboxScheduleChoice(const DateTime& now);
// The local time of the picked day and time, or the warning "Pick a time in the future." when it has passed.
[[nodiscard]] std::optional<std::string> scheduledTimeWarning(const DateTime& picked, const DateTime& now);

}  // namespace tessarel
