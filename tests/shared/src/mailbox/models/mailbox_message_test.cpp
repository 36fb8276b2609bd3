/*
 * Pins down both directions of the mailbox's JSON. Reading goes through the fromJson functions,
 * where an absent key or a null becomes a default, a value of the wrong JSON type throws
 * JsonTypeError, and a list drops entries of the wrong type. Writing goes through
 * MailboxDraftInput::toJson, whose output is compared as exact text. The folder and batch
 * operation names are checked in the order in which values() lists them. Nothing here needs a
 * backend or a provider container.
 */
#include "shared/src/mailbox/models/mailbox_message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/mailbox/models/mailbox_draft_input.h"
#include "shared/src/mailbox/models/mailbox_folder.h"

namespace tessarel {
namespace {

MailboxMessage decoded(const char* text) { return MailboxMessage::fromJson(Json::parse(text)); }

TEST(MailboxMessageTest, AnEmptyObjectReadsAsAnEmptyMessageReceivedAtTheEpoch) {
  const MailboxMessage message = decoded("{}");
  // Pointers to the fields let one loop check them all; a new text field of the message has to be
  // added to this list to be covered.
  for (const std::string* text :
       {&message.messageId, &message.localPart, &message.direction, &message.fromAddress, &message.fromName,
        &message.subject, &message.snippet, &message.assessmentId, &message.status, &message.textBody, &message.htmlUrl,
        &message.rawS3Key, &message.inReplyTo, &message.references, &message.threadId}) {
    EXPECT_EQ(*text, "");
  }
  for (const auto* list : {&message.toAddresses, &message.attachmentIds, &message.labels, &message.ccAddresses}) {
    EXPECT_TRUE(list->empty());
  }
  EXPECT_TRUE(message.attachments.empty());
  EXPECT_EQ(message.attachmentCount, 0);
  // The flags are joined with "or", so a single one that is true fails the check.
  EXPECT_FALSE(message.isStarred || message.isArchived || message.isUnread() || message.isDraft() ||
               message.isScheduled() || message.hasAttachments());
  EXPECT_EQ(message.receivedAt, DateTime::fromMicrosecondsSinceEpoch(0, false));
  EXPECT_FALSE(message.createdAt);
  EXPECT_FALSE(message.scheduledAt);
}

TEST(MailboxMessageTest, ListsKeepTheirEntriesOfTheRightTypeAndFlagsCompareExactly) {
  // Each list mixes good and bad entries: 3 and null fall out of toAddresses, "x" out of
  // attachments, the object out of labels. "yesterday" has the right JSON type but is no date, so
  // it reads like an absent value and does not throw, unlike the number 5 in the next test.
  const MailboxMessage message = decoded(
      R"({"toAddresses": ["a", 3, null], "attachments": [{"id": "att-1", "size": 12}, "x"], "attachmentCount": 0,
          "attachmentIds": ["att-1"], "status": "unread", "receivedAt": "yesterday", "createdAt": "yesterday",
          "scheduledAt": "2025-03-05T01:07:00Z", "isStarred": true, "labels": ["Quotes", {"name": "x"}]})");
  EXPECT_EQ(message.toAddresses, std::vector<std::string>{"a"});
  // Fatal on a wrong size, because the next two lines index the first entry.
  ASSERT_EQ(message.attachments.size(), 1u);
  EXPECT_EQ(message.attachments[0].id, "att-1");
  EXPECT_EQ(message.attachments[0].size, 12);
  EXPECT_TRUE(message.hasAttachments()) << "ids count although the counter says 0";
  EXPECT_FALSE(message.isUnread()) << "\"unread\" is not \"UNREAD\"";
  EXPECT_EQ(message.receivedAt, DateTime::fromMicrosecondsSinceEpoch(0, false));
  EXPECT_FALSE(message.createdAt);
  EXPECT_EQ(message.scheduledAt, DateTime::utc(2025, 3, 5, 1, 7));
  EXPECT_TRUE(message.isStarred);
  EXPECT_EQ(message.labels, std::vector<std::string>{"Quotes"});
  // Each round replaces the status of the same message, so exactly one of the three predicates may
  // hold per round.
  for (const char* status : {"UNREAD", "DRAFT", "SCHEDULED"}) {
    const MailboxMessage marked = message.copyWith(status);
    EXPECT_EQ(marked.isUnread(), std::string(status) == "UNREAD") << status;
    EXPECT_EQ(marked.isDraft(), std::string(status) == "DRAFT") << status;
    EXPECT_EQ(marked.isScheduled(), std::string(status) == "SCHEDULED") << status;
    EXPECT_EQ(marked.toAddresses, message.toAddresses) << "the other fields are carried over";
  }
}

TEST(MailboxMessageTest, AWronglyTypedValueFailsTheWholeDecode) {
  // Each row pairs a JSON text with the field the error must name. Nothing is converted: 1 is no
  // bool, 1.5 is no integer and "a" is no list of one. In the last row the error names the inner
  // "size", not the "attachments" list around it.
  const std::vector<std::pair<const char*, const char*>> refused = {
      {R"({"createdAt": 5})", "createdAt"},      {R"({"subject": 3})", "subject"},
      {R"({"receivedAt": 5})", "receivedAt"},    {R"({"attachmentCount": 1.5})", "attachmentCount"},
      {R"({"isStarred": 1})", "isStarred"},      {R"({"toAddresses": "a"})", "toAddresses"},
      {R"({"attachments": {}})", "attachments"}, {R"({"attachments": [{"size": "1"}]})", "size"},
  };
  for (const auto& [text, field] : refused) {
    try {
      (void)decoded(text);
      // Without this line a decode that did not throw would pass unnoticed. It is not fatal, so
      // the remaining rows still run.
      ADD_FAILURE() << "read " << text;
    } catch (const JsonTypeError& error) {
      EXPECT_EQ(error.field(), field) << text;
    }
  }
  // The top level has to be an object too; an empty array is refused and not read as an empty
  // message.
  EXPECT_THROW((void)MailboxMessage::fromJson(Json::array()), JsonTypeError);
}

TEST(MailboxMessageTest, LabelsAndCountsDefaultToNothing) {
  EXPECT_EQ(MailboxLabel::fromJson(Json::parse(R"({"name": "Quotes"})")).count, 0);
  // Covers the two ways a count can be missing: drafts is null and scheduled is absent, and both
  // give 0. A count sent as the text "2" is an error below, not 2.
  const MailboxCounts counts = MailboxCounts::fromJson(Json::parse(R"({"inboxUnread": 4, "drafts": null})"));
  EXPECT_EQ(counts.inboxUnread, 4);
  EXPECT_EQ(counts.drafts, 0);
  EXPECT_EQ(counts.scheduled, 0);
  EXPECT_THROW((void)MailboxCounts::fromJson(Json::parse(R"({"scheduled": "2"})")), JsonTypeError);
}

TEST(MailboxDraftInputTest, DraftsAreWrittenInTheirExactWireForm) {
  MailboxDraftInput reply;
  reply.toAddresses = {"priya@example.com"};
  reply.subject = "Re: Gutters";
  reply.bodyText = "Thanks";
  reply.inReplyTo = "msg-1";
  // The reply's expected text still has "bodyHtml":"", which shows that the key is written but
  // this value is not.
  reply.bodyHtml = "<p>never sent</p>";
  MailboxDraftInput fromAlias;
  // Set but empty differs from not set: here the expected text ends in "sendingIdentityId":"",
  // while the new draft and the reply have no such key at all.
  fromAlias.sendingIdentityId = "";
  MailboxDraftInput withFiles;
  // The first file refers to the library by id, so its contentBase64 is written as an empty
  // string. The second carries its content and has no assessmentFileId key in the output.
  withFiles.attachments = {{.filename = "quote.pdf", .contentType = "application/pdf", .assessmentFileId = "file-9"},
                           {.filename = "a.txt", .contentBase64 = "aGk=", .contentType = "text/plain"}};
  // The comparison is on text, so the order of the keys and the absence of spaces count as well as
  // the values. Lists are written even when empty, whereas inReplyTo appears only in the row that
  // sets it.
  const std::vector<std::pair<const char*, std::pair<MailboxDraftInput, const char*>>> cases = {
      {"a new draft",
       {MailboxDraftInput{},
        R"({"toAddresses":[],"ccAddresses":[],"bccAddresses":[],"replyToAddresses":[],"subject":"","bodyText":"",)"
        R"("bodyHtml":"","attachments":[]})"}},
      {"a reply without a chosen sender",
       {reply, R"({"toAddresses":["priya@example.com"],"ccAddresses":[],"bccAddresses":[],"replyToAddresses":[],)"
               R"("subject":"Re: Gutters","bodyText":"Thanks","bodyHtml":"","attachments":[],"inReplyTo":"msg-1"})"}},
      {"the inbound address as sender",
       {fromAlias,
        R"({"toAddresses":[],"ccAddresses":[],"bccAddresses":[],"replyToAddresses":[],"subject":"","bodyText":"",)"
        R"("bodyHtml":"","attachments":[],"sendingIdentityId":""})"}},
      {"a library file and a disk file",
       {withFiles,
        R"({"toAddresses":[],"ccAddresses":[],"bccAddresses":[],"replyToAddresses":[],"subject":"","bodyText":"",)"
        R"("bodyHtml":"","attachments":[{"filename":"quote.pdf","contentBase64":"","contentType":"application/pdf",)"
        R"("assessmentFileId":"file-9"},{"filename":"a.txt","contentBase64":"aGk=","contentType":"text/plain"}]})"}},
  };
  for (const auto& [label, row] : cases) EXPECT_EQ(row.first.toJson().dump(), row.second) << label;
}

TEST(MailboxFolderTest, FoldersAndOperationsTravelAsTheirNames) {
  std::string folders;
  // Every name is followed by a space, so the expected text ends in one. Joining the names also
  // fixes their order and catches an added or a missing folder.
  for (const MailboxFolder folder : MailboxFolder::values()) folders += std::string(folder.name()) + " ";
  EXPECT_EQ(folders, "inbox starred scheduled drafts sent trash all ");
  std::string ops;
  for (const MailboxBatchOp op : MailboxBatchOp::values()) ops += std::string(op.op()) + " ";
  EXPECT_EQ(ops,
            "markRead markUnread star unstar archive unarchive trash restore deletePermanent addLabel removeLabel "
            "unschedule ");
  // toString puts the class name in front, whereas op() and name() above give the bare name.
  EXPECT_EQ(MailboxBatchOp(MailboxBatchOp::markRead).toString(), "MailboxBatchOp.markRead");
  EXPECT_EQ(MailboxFolder(MailboxFolder::trash).toString(), "MailboxFolder.trash");
}

}  // namespace
}  // namespace tessarel
