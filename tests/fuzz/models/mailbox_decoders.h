#pragma once

// Every decoder of the mailbox's wire over one input: the fuzz target and the replay of the crash cases through them
// (tests/shared/src/mailbox/models/mailbox_decoder_crash_cases_test.cpp) run the same code. As in record_decoders.h,
// decoders may only fail with exceptions derived from std::exception.

#include <string_view>

#include "shared/src/mailbox/models/email_alias_view.h"
#include "shared/src/mailbox/models/email_blocklist.h"
#include "shared/src/mailbox/models/mailbox_message.h"
#include "shared/src/mailbox/models/sending_identity_view.h"
#include "tests/fuzz/models/record_decoders.h"

namespace tessarel::fuzz {

inline void decodeMailboxRecords(const Json& json) {
  guarded([&] {
    const MailboxMessage message = MailboxMessage::fromJson(json);
    (void)message.hasAttachments();
    (void)message.copyWith("READ", true, true, message.labels).isUnread();
  });
  guarded([&] { (void)MailboxAttachment::fromJson(json); });
  guarded([&] { (void)MailboxLabel::fromJson(json); });
  guarded([&] { (void)MailboxCounts::fromJson(json); });
  guarded([&] { (void)EmailAliasView::fromJson(json).target.description(); });
  guarded([&] { (void)SendingIdentityView::fromJson(json).copyWith(true).status.toString(); });
  guarded([&] { (void)SmtpPreset::fromJson(json); });
}

// One input as decodeInput takes it: the text, then the JSON value and each element of a list.
inline void decodeMailboxInput(std::string_view bytes) {
  (void)EmailBlocklist::validateSenderEntry(bytes);
  (void)EmailBlocklist::normalizeSenderEntry(bytes);
  (void)EmailAliasTarget::fromWire(bytes);
  const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return;
  decodeMailboxRecords(json);
  if (json.is_array()) {
    for (const Json& element : json) decodeMailboxRecords(element);
  }
}

}  // namespace tessarel::fuzz
