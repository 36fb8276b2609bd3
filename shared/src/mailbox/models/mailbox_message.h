#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// The mailbox's records as the backend sends them. Every fromJson reads text, integer and boolean keys strictly
// (absent and null give "", 0 and false; another JSON type throws JsonTypeError and makes no record), keeps the text
// entries of a text list and the object entries of a record list, and reads unknown keys not at all. Records carry
// no equality: the state compares messages by messageId.

// An attachment of a received or stored message.
struct MailboxAttachment {
  [[nodiscard]] static MailboxAttachment fromJson(const Json& object);

  std::string id;
  std::string name;
  std::string contentType;
  std::int64_t size = 0;  // bytes
  std::string downloadUrl;

  bool operator==(const MailboxAttachment&) const = default;
};

// A label of an address and how many messages carry it.
struct MailboxLabel {
  [[nodiscard]] static MailboxLabel fromJson(const Json& object);

  std::string name;
  std::int64_t count = 0;
};

// The counters beside the inbox, drafts and scheduled folders.
struct MailboxCounts {
  [[nodiscard]] static MailboxCounts fromJson(const Json& object);

  std::int64_t inboxUnread = 0;
  std::int64_t drafts = 0;
  std::int64_t scheduled = 0;
};

// One e-mail of an inbound address's mailbox.
struct MailboxMessage {
  // The dates are ISO-8601 texts read leniently: "receivedAt" that is absent, null or no date is the epoch in local
  // time, "createdAt" and "scheduledAt" none; a date key holding no text is a JsonTypeError all the same.
  [[nodiscard]] static MailboxMessage fromJson(const Json& object);

  // The message with the given fields replaced: the only change a message ever sees.
  [[nodiscard]] MailboxMessage copyWith(std::optional<std::string> status = std::nullopt,
                                        std::optional<bool> isStarred = std::nullopt,
                                        std::optional<bool> isArchived = std::nullopt,
                                        std::optional<std::vector<std::string>> labels = std::nullopt) const;

  // The statuses compare exactly: "unread" is not unread.
  [[nodiscard]] bool isUnread() const { return status == "UNREAD"; }
  [[nodiscard]] bool isDraft() const { return status == "DRAFT"; }
  [[nodiscard]] bool isScheduled() const { return status == "SCHEDULED"; }
  [[nodiscard]] bool hasAttachments() const {
    return attachmentCount > 0 || !attachmentIds.empty() || !attachments.empty();
  }

  std::string messageId;
  std::string localPart;  // of the inbound address the message belongs to
  std::string direction;
  std::string fromAddress;
  std::string fromName;
  std::vector<std::string> toAddresses;
  std::string subject;
  std::string snippet;
  std::string assessmentId;
  std::vector<std::string> attachmentIds;
  std::vector<MailboxAttachment> attachments;
  std::int64_t attachmentCount = 0;
  std::string status;  // "UNREAD", "READ", "DRAFT", "SCHEDULED", ...
  DateTime receivedAt = DateTime::fromMicrosecondsSinceEpoch(0, false);
  std::optional<DateTime> createdAt;
  std::string textBody;
  std::string htmlUrl;  // where the HTML body is fetched from
  std::string rawS3Key;
  std::string inReplyTo;
  std::string references;
  bool isStarred = false;
  bool isArchived = false;
  std::vector<std::string> labels;
  std::vector<std::string> ccAddresses;
  std::string threadId;  // empty: the message is in no thread
  std::optional<DateTime> scheduledAt;

  bool operator==(const MailboxMessage&) const = default;
};

}  // namespace tessarel
