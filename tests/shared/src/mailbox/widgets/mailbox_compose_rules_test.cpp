/*
 * Checks the rules behind the compose window as plain functions, without widgets or a backend.
 * They cover the whole path of a message: initial fields from a draft, reply, forward or prefill,
 * the choice of sender, the checks on recipients, attachments and schedule, and finally the input
 * built for the backend. An optional identity id runs through the sender rules, where no value and
 * an empty string mean different things. Tables are used where many small inputs share one rule.
 */
#include "shared/src/mailbox/widgets/mailbox_compose_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "shared/src/mailbox/widgets/mailbox_dates.h"

namespace tessarel {
namespace {

// Active and aimed at enquiries by default, so a test names only what differs. The address is
// derived from the local part.
EmailAliasView alias(std::string localPart, EmailAliasStatus status = EmailAliasStatus::active,
                     EmailAliasTarget target = EmailAliasTarget::enquiry) {
  return {.address = localPart + "@tessarel.example", .localPart = localPart, .status = status, .target = target};
}

// The from address is built from the id, which lets the expected labels be read straight off the
// ids.
SendingIdentityView identity(std::string id, SendingIdentityStatus status, bool isDefault = false) {
  return {.id = id, .fromAddress = id + "@mail.example", .status = status, .isDefault = isDefault};
}

// The subject is trimmed first. An existing "re:" is recognised in any case and without a
// following space, but the forward prefix only in the exact spelling "Fwd:", so "FWD: Roof" gets a
// second one. Replying to a forward, or forwarding a reply, still adds the other prefix.
TEST(MailboxComposeRulesTest, ReplyAndForwardSubjectsArePrefixedOnce) {
  const struct {
    const char* subject;
    const char* reply;
    const char* forward;
  } cases[] = {
      {"Roof survey", "Re: Roof survey", "Fwd: Roof survey"},
      {"  Roof survey  ", "Re: Roof survey", "Fwd: Roof survey"},
      {"re: Roof", "re: Roof", "Fwd: re: Roof"},
      {"RE:Roof", "RE:Roof", "Fwd: RE:Roof"},
      {"Fwd: Roof", "Re: Fwd: Roof", "Fwd: Roof"},
      {"FWD: Roof", "Re: FWD: Roof", "Fwd: FWD: Roof"},
      {"", "Re: ", "Fwd: "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mailboxReplySubject(c.subject), c.reply) << c.subject;
    EXPECT_EQ(mailboxForwardSubject(c.subject), c.forward) << c.subject;
  }
}

TEST(MailboxComposeRulesTest, RepliesAndForwardsQuoteTheMessage) {
  // The received time is a local one, so the zone is pinned to keep the test independent of the
  // machine it runs on.
  setenv("TZ", "UTC", 1);
  const MailboxMessage message{.messageId = "m1",
                               .localPart = "enquiries",
                               .fromAddress = "ops@harbor.example",
                               .fromName = " ",
                               .subject = "Roof survey ",
                               .receivedAt = DateTime::local(2024, 3, 1, 9, 30),
                               .textBody = "\nFirst line\nSecond line\n"};
  // The expected date comes from the same formatter the quotes are compared against, so this test
  // fixes where the date stands and not how it looks.
  const std::string date = formatMailboxDetailDate(message.receivedAt);
  // A reply fills in the sender as recipient and keeps the address the message arrived at. The
  // outer newlines of the body are dropped before each line gets its "> ".
  const MailboxComposeFields reply = composeInitialFields({.replyTo = message});
  EXPECT_EQ(reply.to, "ops@harbor.example");
  EXPECT_EQ(reply.fromLocalPart, "enquiries");
  EXPECT_EQ(reply.body, "\n\nOn " + date + ", ops@harbor.example wrote:\n> First line\n> Second line");
  // A forward leaves both the recipient and the from address open. The blank sender name is
  // replaced by the address, which is why it appears twice, and the subject is quoted untrimmed.
  const MailboxComposeFields forward = composeInitialFields({.forwardOf = message});
  EXPECT_EQ(forward.to, "");
  EXPECT_EQ(forward.fromLocalPart, std::nullopt);
  EXPECT_EQ(forward.body,
            "\n\n---------- Forwarded message ----------\nFrom: ops@harbor.example <ops@harbor.example>\nDate: " +
                date + "\nSubject: Roof survey \n\n> First line\n> Second line");

  // An empty body still yields one quoted line, "> ", in both forms.
  MailboxMessage empty = message;
  empty.textBody = "";
  EXPECT_TRUE(composeInitialFields({.replyTo = empty}).body.ends_with("wrote:\n> "));
  EXPECT_TRUE(composeInitialFields({.forwardOf = empty}).body.ends_with("\n\n> "));
}

// Also covers when the fields count as changed, which is judged against a blank form.
TEST(MailboxComposeRulesTest, ADraftWinsAndAPrefillFillsTheFields) {
  const MailboxMessage draft{.localPart = "accounts",
                             .toAddresses = {"a@x.example", "b@y.example"},
                             .subject = "Quote",
                             .textBody = "Body",
                             .ccAddresses = {"c@z.example"}};
  const MailboxComposeFields fields =
      composeInitialFields({.draft = draft, .replyTo = MailboxMessage{.fromAddress = "r@x.example"}});
  EXPECT_EQ(fields.to, "a@x.example, b@y.example");
  EXPECT_EQ(fields.cc, "c@z.example");
  // The draft has a cc address, so the cc and bcc rows open at once and it is not hidden from the
  // user.
  EXPECT_TRUE(fields.showCcBcc);
  EXPECT_EQ(fields.fromLocalPart, "accounts");
  const MailboxComposeFields prefilled =
      composeInitialFields({.prefill = MailboxComposePrefill{.to = {"a@x.example"}, .subject = "S", .body = "B"}});
  EXPECT_EQ(prefilled.to, "a@x.example");
  EXPECT_FALSE(prefilled.showCcBcc);
  EXPECT_FALSE(isComposeDirty({}, {}));
  // A reply nobody has edited is already dirty, because its recipient and quote are filled in.
  EXPECT_TRUE(isComposeDirty(composeInitialFields({.replyTo = MailboxMessage{.fromAddress = "r@x.example"}}), {}));
  EXPECT_TRUE(isComposeDirty({}, {MailboxPickedAttachment{.name = "a"}}));
  // Fields holding only spaces or newlines count as empty.
  EXPECT_FALSE(isComposeDirty({.to = "  ", .body = "\n"}, {}));
}

TEST(MailboxComposeRulesTest, RecipientsAreSplitTrimmedAndChecked) {
  // Both commas and semicolons separate addresses, and empty pieces between them are dropped.
  EXPECT_EQ(parseMailboxAddresses(" a@x.example; ,b@y.example,"),
            (std::vector<std::string>{"a@x.example", "b@y.example"}));
  // A bcc alone is enough to send. An address needs text before the @ and a dot inside the domain,
  // so a.b@example fails, and so does a domain starting with a dot. A newline is no separator: the
  // text around it stays one address and is refused. The \x01 literals are split because a hex
  // escape would otherwise swallow the "a" of "ample".
  const struct {
    MailboxComposeFields fields;
    std::optional<std::string> warning;
  } cases[] = {
      {{}, "Add at least one recipient."},
      {{.to = " ; , "}, "Add at least one recipient."},
      {{.to = "a@x.example; b@y.example,"}, std::nullopt},
      {{.bcc = "hidden@x.example"}, std::nullopt},
      {{.to = "a@x.example, x@y"}, "Check the recipient address: x@y"},
      {{.to = "@x.example"}, "Check the recipient address: @x.example"},
      {{.to = "a@"}, "Check the recipient address: a@"},
      {{.to = "a@.example"}, "Check the recipient address: a@.example"},
      {{.to = "a.b@example"}, "Check the recipient address: a.b@example"},
      {{.to = "a@x.example\nBcc: b@y.example"}, "Check the recipient address: a@x.example\nBcc: b@y.example"},
      {{.to = std::string("a@x.ex\x01"
                          "ample")},
       std::string("Check the recipient address: a@x.ex\x01"
                   "ample")},
      {{.to = "a@x.example", .cc = "bad"}, "Check the recipient address: bad"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(composeRecipientsWarning(c.fields), c.warning) << c.fields.to << "|" << c.fields.cc;
  }
}

// Identities come before addresses. The pending identity and the revoked address are left out,
// while the identity in error stays listed with a note.
TEST(MailboxComposeRulesTest, FromListsUsableIdentitiesThenActiveAddresses) {
  const std::vector<EmailAliasView> aliases{alias("old", EmailAliasStatus::revoked), alias("enquiries"),
                                            alias("accounts", EmailAliasStatus::active, EmailAliasTarget::invoice)};
  const std::vector<SendingIdentityView> identities{identity("broken", SendingIdentityStatus::error, true),
                                                    identity("fresh", SendingIdentityStatus::pending),
                                                    identity("live", SendingIdentityStatus::active)};
  // No address was asked for and no identity picked, so the default identity is displayed while
  // the local part falls back to the second address argument, accounts.
  const MailboxComposeSender sender = composeSender(aliases, identities, std::nullopt, "accounts", std::nullopt);
  std::vector<std::string> texts;
  for (const MailboxFromEntry& entry : sender.entries) texts.push_back(entry.value + " = " + entry.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "identity:broken = broken@mail.example · needs reconnect",
                       "identity:live = live@mail.example",
                       "alias:enquiries = enquiries@tessarel.example · Enquiries",
                       "alias:accounts = accounts@tessarel.example · Invoices",
                   }));
  // The default identity shows without being sent; an address picked sends "".
  EXPECT_EQ(sender.value, "identity:broken");
  EXPECT_EQ(sender.localPart, "accounts");
  // No value means the user made no choice, and it is passed on as no value.
  EXPECT_EQ(buildComposeInput({}, {}, {}, std::nullopt).sendingIdentityId, std::nullopt);
  const std::optional<MailboxFromPick> pick = pickMailboxFromEntry("alias:enquiries");
  ASSERT_TRUE(pick);
  // The empty string records that an address was picked over any identity, which keeps the default
  // identity from being selected again.
  EXPECT_EQ(pick->identityId, "");
  EXPECT_EQ(pick->fromLocalPart, "enquiries");
  // Passing the pick back in selects the alias entry, although broken is still marked as default.
  const MailboxComposeSender picked = composeSender(aliases, identities, pick->fromLocalPart, "accounts", "");
  EXPECT_EQ(picked.value, "alias:enquiries");
  EXPECT_EQ(buildComposeInput({}, {}, {}, pick->identityId).sendingIdentityId, "");
  EXPECT_EQ(pickMailboxFromEntry("identity:live")->identityId, "live");

  // These two statuses are checked on the label function directly, since the list above contains
  // neither.
  EXPECT_EQ(mailboxSendFromLabel(identity("x", SendingIdentityStatus::revoked)), "x@mail.example · disconnected");
  EXPECT_EQ(mailboxSendFromLabel(identity("x", SendingIdentityStatus::unknown)), "x@mail.example · not tested yet");
}

// The revoked address is both the wanted and the shown one, yet it is not chosen: only active
// addresses qualify.
TEST(MailboxComposeRulesTest, WithoutAnActiveAddressThereIsNoFromAndNoSendUnlessEditingADraft) {
  const MailboxComposeSender sender =
      composeSender({alias("old", EmailAliasStatus::revoked)}, {}, "old", "old", std::nullopt);
  EXPECT_FALSE(sender.value);
  EXPECT_FALSE(sender.localPart);
  EXPECT_FALSE(sender.hasActiveAddress);
  // The first argument says whether a draft is being edited; that alone allows sending without an
  // active address.
  EXPECT_FALSE(composeCanSend(false, sender.hasActiveAddress));
  EXPECT_TRUE(composeCanSend(true, sender.hasActiveAddress));
  // An unknown wanted address falls back to the shown one, then to the first active.
  EXPECT_EQ(composeSender({alias("a"), alias("b")}, {}, " nope ", " b ", std::nullopt).localPart, "b");
  // With nothing wanted and an empty shown address, the first active one is taken.
  EXPECT_EQ(composeSender({alias("a"), alias("b")}, {}, std::nullopt, "", std::nullopt).localPart, "a");
}

// The subject is trimmed but the body is passed on exactly as typed.
TEST(MailboxComposeRulesTest, TheInputParsesTrimsAndCarriesFilesInlineOrByReference) {
  const MailboxComposeFields fields{.to = "a@x.example;b@y.example", .subject = "  Quote  ", .body = " Body \n"};
  const std::vector<MailboxPickedAttachment> files{
      {.name = "a.txt", .contentType = "text/plain", .size = 3, .bytes = std::vector<std::uint8_t>{'a', 'b', 'c'}},
      {.name = "plan.pdf", .contentType = "application/pdf", .size = 9, .assessmentFileId = "file-7"},
  };
  // The first file is sent inline: the three bytes "abc" encode to "YWJj" without padding. The
  // second has an assessmentFileId and no bytes, so only its id is sent and the inline content
  // stays empty.
  const MailboxDraftInput input =
      buildComposeInput(fields, files, {.replyTo = MailboxMessage{.messageId = "m9"}}, "live");
  EXPECT_EQ(input.toAddresses, (std::vector<std::string>{"a@x.example", "b@y.example"}));
  EXPECT_EQ(input.subject, "Quote");
  EXPECT_EQ(input.bodyText, " Body \n");
  ASSERT_EQ(input.attachments.size(), 2U);
  EXPECT_EQ(input.attachments[0].contentBase64, "YWJj");
  EXPECT_EQ(input.attachments[0].assessmentFileId, "");
  EXPECT_EQ(input.attachments[1].contentBase64, "");
  EXPECT_EQ(input.attachments[1].assessmentFileId, "file-7");
  EXPECT_EQ(input.inReplyTo, "m9");
  // A draft that was itself a reply keeps its own inReplyTo, whereas a new reply takes the id of
  // the message it answers.
  EXPECT_EQ(buildComposeInput(fields, {}, {.draft = MailboxMessage{.inReplyTo = "m3"}}, std::nullopt).inReplyTo, "m3");
}

TEST(MailboxComposeRulesTest, AttachmentsStopAtTenMegabytesKeepingEarlierFiles) {
  // Starts 10 bytes below the limit, so adding 10 reaches exactly 10 * 1024 * 1024 = 10485760
  // bytes, which is still allowed.
  std::vector<MailboxPickedAttachment> attachments{{.name = "a", .size = kMailboxAttachmentLimit - 10}};
  EXPECT_EQ(appendWithinAttachmentLimit(attachments, {{.name = "b", .size = 10}}), std::nullopt);
  EXPECT_EQ(totalAttachmentBytes(attachments), 10'485'760);
  std::vector<MailboxPickedAttachment> more{{.name = "c", .size = 4}};
  // Adding stops at the first file that does not fit: d is kept (4 + 6 = 10 bytes), e is refused,
  // and f is not added either, although its single byte would fit.
  EXPECT_EQ(
      appendWithinAttachmentLimit(
          more, {{.name = "d", .size = 6}, {.name = "e", .size = kMailboxAttachmentLimit}, {.name = "f", .size = 1}}),
      "Attachments are limited to 10 MB in total.");
  ASSERT_EQ(more.size(), 2U);
  EXPECT_EQ(more[1].name, "d");
  EXPECT_EQ(appendWithinAttachmentLimit(attachments, {{.name = "g", .size = 1}}),
            "Attachments are limited to 10 MB in total.");
}

// The extension is matched in any case but the name is not trimmed, so "a.pdf " gets the generic
// type, as do unknown or missing extensions.
TEST(MailboxComposeRulesTest, ContentTypesGoByTheExtension) {
  const struct {
    const char* name;
    const char* type;
  } cases[] = {
      {"a.PDF", "application/pdf"},
      {"a.jpeg", "image/jpeg"},
      {"a.md", "text/plain"},
      {"a.csv", "text/csv"},
      {"a.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
      {"a.xls", "application/vnd.ms-excel"},
      {"notes", "application/octet-stream"},
      {"a.dwg", "application/octet-stream"},
      {"a.pdf ", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(mailboxContentTypeFor(c.name), c.type) << c.name;
}

// All three days keep the time of now. 2030 has no leap day, so a calendar year and 365 days both
// end on 1 January 2031.
TEST(MailboxComposeRulesTest, SchedulingRunsFromTodayToAYearAheadAndNeverIntoThePast) {
  const DateTime now = DateTime::utc(2030, 1, 1, 12, 0);
  const MailboxScheduleChoice choice = mailboxScheduleChoice(now);
  EXPECT_TRUE(choice.firstDay.isAtSameMomentAs(now));
  EXPECT_TRUE(choice.initialDay.isAtSameMomentAs(DateTime::utc(2030, 1, 2, 12, 0)));
  EXPECT_TRUE(choice.lastDay.isAtSameMomentAs(DateTime::utc(2031, 1, 1, 12, 0)));
  // Today can be picked as a day, but 9:00 is already past at noon, so the time needs this check
  // of its own.
  EXPECT_EQ(scheduledTimeWarning(DateTime::utc(2030, 1, 1, 9, 0), now), "Pick a time in the future.");
  EXPECT_EQ(scheduledTimeWarning(DateTime::utc(2030, 1, 2, 9, 0), now), std::nullopt);
}

TEST(MailboxComposeRulesTest, TheResultPrintsWithItsTypeName) {
  // The text is the type name, a dot and the value name, the same form the delivery alerts show
  // for their level.
  EXPECT_EQ(toString(MailboxComposeResult::draftSaved), "MailboxComposeResult.draftSaved");
}

}  // namespace
}  // namespace tessarel
