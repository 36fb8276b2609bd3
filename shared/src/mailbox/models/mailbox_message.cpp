/*
 * Turns the backend's JSON into the mailbox's records by way of field tables. Each table pairs a
 * JSON key with a member and the rule that reads it, and each fromJson starts from a default
 * record, checks that the value is an object and lets readFields fill the record from its table. A
 * message nests attachments, which are read through MailboxAttachment's own fromJson table. Once
 * read, a message is changed by copying it with copyWith.
 */
#include "shared/src/mailbox/models/mailbox_message.h"

#include <utility>

#include "shared/src/models/record_fields.h"

namespace tessarel {
namespace {

// A date that is always there: absent, null and a text that is no date read as the epoch in local time; a value
// that is no text is a type error.
struct EpochDateRule {
  using Type = DateTime;
  static constexpr std::string_view kExpected = "text";

  // The flag makes a text that is no date come back as none instead of failing, and for none the
  // rule's fallback() stands in.
  [[nodiscard]] std::optional<DateTime> get(const Json& object, std::string_view key) const {
    return readDateField(object, key, {.badTextIsNone = true});
  }
  // The false asks for local time instead of UTC. It is the same value the header gives receivedAt
  // as its default, so a message built by hand and one read without the key agree; change both
  // together.
  [[nodiscard]] DateTime fallback() const { return DateTime::fromMicrosecondsSinceEpoch(0, false); }
  // Writing changes the zone, not the instant: a local time goes out as the same moment in UTC.
  [[nodiscard]] Json put(const DateTime& value, std::string_view) const { return value.toIso8601Utc(); }
};
constexpr EpochDateRule epochDate{};

constexpr auto kAttachmentFields = recordFields(
    field("id", &MailboxAttachment::id, text), field("name", &MailboxAttachment::name, text),
    field("contentType", &MailboxAttachment::contentType, text), field("size", &MailboxAttachment::size, integer),
    field("downloadUrl", &MailboxAttachment::downloadUrl, text));

constexpr auto kLabelFields =
    recordFields(field("name", &MailboxLabel::name, text), field("count", &MailboxLabel::count, integer));

constexpr auto kCountsFields = recordFields(field("inboxUnread", &MailboxCounts::inboxUnread, integer),
                                            field("drafts", &MailboxCounts::drafts, integer),
                                            field("scheduled", &MailboxCounts::scheduled, integer));

// receivedAt is a plain DateTime and needs epochDate to have a value at all times; createdAt and
// scheduledAt are optional and take lenientDateText, so a missing date stays none. attachmentCount
// is read as sent and not checked against attachmentIds or attachments, which is why
// hasAttachments() asks all three.
constexpr auto kMessageFields = recordFields(
    field("messageId", &MailboxMessage::messageId, text), field("localPart", &MailboxMessage::localPart, text),
    field("direction", &MailboxMessage::direction, text), field("fromAddress", &MailboxMessage::fromAddress, text),
    field("fromName", &MailboxMessage::fromName, text), field("toAddresses", &MailboxMessage::toAddresses, textEntries),
    field("subject", &MailboxMessage::subject, text), field("snippet", &MailboxMessage::snippet, text),
    field("assessmentId", &MailboxMessage::assessmentId, text),
    field("attachmentIds", &MailboxMessage::attachmentIds, textEntries),
    field("attachments", &MailboxMessage::attachments, objectEntries<MailboxAttachment>),
    field("attachmentCount", &MailboxMessage::attachmentCount, integer), field("status", &MailboxMessage::status, text),
    field("receivedAt", &MailboxMessage::receivedAt, epochDate),
    field("createdAt", &MailboxMessage::createdAt, lenientDateText), field("textBody", &MailboxMessage::textBody, text),
    field("htmlUrl", &MailboxMessage::htmlUrl, text), field("rawS3Key", &MailboxMessage::rawS3Key, text),
    field("inReplyTo", &MailboxMessage::inReplyTo, text), field("references", &MailboxMessage::references, text),
    field("isStarred", &MailboxMessage::isStarred, flag), field("isArchived", &MailboxMessage::isArchived, flag),
    field("labels", &MailboxMessage::labels, textEntries),
    field("ccAddresses", &MailboxMessage::ccAddresses, textEntries), field("threadId", &MailboxMessage::threadId, text),
    field("scheduledAt", &MailboxMessage::scheduledAt, lenientDateText));

}  // namespace

MailboxAttachment MailboxAttachment::fromJson(const Json& object) {
  MailboxAttachment attachment;
  // A mistyped value throws out of this call, and the half-filled local record goes with it: the
  // caller gets a whole record or none. The name passed to expectObject is the record's own.
  readFields<kAttachmentFields>(attachment, expectObject(object, "MailboxAttachment"));
  return attachment;
}

MailboxLabel MailboxLabel::fromJson(const Json& object) {
  MailboxLabel label;
  readFields<kLabelFields>(label, expectObject(object, "MailboxLabel"));
  return label;
}

MailboxCounts MailboxCounts::fromJson(const Json& object) {
  MailboxCounts counts;
  readFields<kCountsFields>(counts, expectObject(object, "MailboxCounts"));
  return counts;
}

MailboxMessage MailboxMessage::fromJson(const Json& object) {
  MailboxMessage message;
  readFields<kMessageFields>(message, expectObject(object, "MailboxMessage"));
  return message;
}

// An argument left out means "keep", so copyWith("READ") changes the status and nothing else.
// There is no way to ask for clearing through none; an empty list of labels does that.
MailboxMessage MailboxMessage::copyWith(std::optional<std::string> status, std::optional<bool> isStarred,
                                        std::optional<bool> isArchived,
                                        std::optional<std::vector<std::string>> labels) const {
  MailboxMessage copy = *this;
  if (status) copy.status = std::move(*status);
  // The test asks whether a flag was given, not whether it is true: an optional holding false
  // passes it and takes the star away.
  if (isStarred) copy.isStarred = *isStarred;
  if (isArchived) copy.isArchived = *isArchived;
  if (labels) copy.labels = std::move(*labels);
  return copy;
}

}  // namespace tessarel
