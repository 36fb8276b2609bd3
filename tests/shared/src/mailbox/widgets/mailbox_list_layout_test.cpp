/*
 * Checks the rules that turn mailbox state into rows, captions, toolbar actions and menu entries,
 * without creating a widget. Small helpers flatten the results into strings or key lists, so one
 * comparison covers content and order together. A failure therefore points at a rule rather than
 * at the drawing.
 */
#include "shared/src/mailbox/widgets/mailbox_list_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

// Ids follow the position in the input, m0 for the first status, so an expected row text shows at
// once which messages were moved.
MailboxState stateOf(MailboxFolder folder, const std::vector<std::string>& statuses) {
  MailboxState state;
  state.folder = folder;
  for (std::size_t i = 0; i < statuses.size(); ++i) {
    state.messages.push_back({.messageId = "m" + std::to_string(i), .status = statuses[i]});
  }
  return state;
}

// Joins the rows into one line, a message as its id and any other row as its caption. The indexes
// in the rows point into state.messages, so this must be the same state the rows were made from.
std::string describe(const MailboxState& state, const std::vector<MailboxListRow>& rows) {
  std::string text;
  for (const MailboxListRow& row : rows) {
    if (!text.empty()) text += ", ";
    text += row.kind == MailboxListRow::Kind::message ? state.messages[row.messageIndex].messageId : row.caption;
  }
  return text;
}

TEST(MailboxListLayoutTest, TheInboxSplitsUnreadFromEarlierOnlyWhenItHasBoth) {
  // Only the exact status UNREAD counts: READ, an empty one and lower-case unread together give no
  // headings. In the first case m1 and m3 move up under Unread and the rest keep their order
  // below. A browsed label or another folder leaves the given order alone, while Load more is
  // added with or without sections.
  const struct {
    MailboxFolder folder;
    std::vector<std::string> statuses;
    std::optional<std::string> label;
    bool hasMore;
    std::string rows;
  } cases[] = {
      {MailboxFolder::inbox,
       {"READ", "UNREAD", "READ", "UNREAD", "READ"},
       std::nullopt,
       true,
       "Unread, m1, m3, Earlier, m0, m2, m4, Load more"},
      {MailboxFolder::inbox, {"UNREAD", "UNREAD"}, std::nullopt, false, "m0, m1"},
      {MailboxFolder::inbox, {"READ", "", "unread"}, std::nullopt, false, "m0, m1, m2"},
      {MailboxFolder::inbox, {"UNREAD", "READ"}, "Quotes", false, "m0, m1"},
      {MailboxFolder::sent, {"UNREAD", "READ"}, std::nullopt, true, "m0, m1, Load more"},
      {MailboxFolder::inbox, {}, std::nullopt, false, ""},
  };
  for (const auto& c : cases) {
    const MailboxState state = stateOf(c.folder, c.statuses);
    EXPECT_EQ(describe(state, mailboxListRows(state, c.label, c.hasMore)), c.rows) << c.rows;
  }
}

TEST(MailboxListLayoutTest, EmptyListsSayWhatWillAppear) {
  // The unread filter wins over the folder: trash with the filter on gets the filter's text, and
  // its own text further down with it off.
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::trash, true), "No unread messages match your filters.");
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::inbox, false), "Messages sent to this address will appear here.");
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::starred, false), "Star messages to find them here.");
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::scheduled, false), "Scheduled messages will appear here.");
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::drafts, false), "Drafts you save will appear here.");
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::sent, false), "Messages you send will appear here.");
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::trash, false), "Trashed messages will appear here.");
  EXPECT_EQ(mailboxEmptySubtitle(MailboxFolder::all, false), "No messages match this filter.");
}

std::vector<std::string> keys(const std::vector<MailboxBatchAction>& actions) {
  std::vector<std::string> out;
  for (const MailboxBatchAction& action : actions) out.push_back(action.key);
  return out;
}

TEST(MailboxListLayoutTest, TheBatchToolbarFitsTheFolder) {
  // The numbers are the ticked messages and the messages listed. With 1 of 3 ticked there is more
  // to select; with 3 of 3 the select-all action drops out.
  EXPECT_EQ(keys(mailboxBatchActions(MailboxFolder::trash, 1, 3)),
            (std::vector<std::string>{"batch_select_all", "batch_restore", "batch_delete_forever"}));
  EXPECT_EQ(keys(mailboxBatchActions(MailboxFolder::trash, 3, 3)),
            (std::vector<std::string>{"batch_restore", "batch_delete_forever"}));
  EXPECT_EQ(keys(mailboxBatchActions(MailboxFolder::inbox, 3, 3)),
            (std::vector<std::string>{"batch_mark_read", "batch_mark_unread", "batch_archive", "batch_star",
                                      "batch_label", "batch_move_to", "batch_trash"}));
  const std::vector<MailboxBatchAction> scheduled = mailboxBatchActions(MailboxFolder::scheduled, 1, 1);
  // Searched by key through a projection, so the place of the action among the others is left open
  // here.
  const auto unschedule = std::ranges::find(scheduled, std::string("batch_unschedule"), &MailboxBatchAction::key);
  ASSERT_NE(unschedule, scheduled.end());
  EXPECT_EQ(unschedule->caption, "Cancel schedule (move to drafts)");
  EXPECT_EQ(unschedule->op, MailboxBatchOp::unschedule);
  EXPECT_EQ(mailboxMoveToOp("archive"), MailboxBatchOp::archive);
  // Moving to the inbox is the reverse of archiving, not an operation of its own.
  EXPECT_EQ(mailboxMoveToOp("inbox"), MailboxBatchOp::unarchive);
}

TEST(MailboxListLayoutTest, ALabelIsAppliedTrimmedAndABlankOneNotAtAll) {
  EXPECT_EQ(mailboxLabelToApply("  Quotes  "), "Quotes");
  // Blank input gives no value rather than an empty name, so a caller can tell that there is
  // nothing to apply.
  EXPECT_EQ(mailboxLabelToApply("   "), std::nullopt);
  EXPECT_EQ(mailboxLabelToApply(""), std::nullopt);
}

TEST(MailboxListLayoutTest, FolderRowsCountOnlyWhereTheyShouldAndYieldToABrowsedLabel) {
  const std::vector<MailboxFolderRow> rows = mailboxFolderRows(
      MailboxFolder::inbox, std::nullopt, MailboxCounts{.inboxUnread = 4, .drafts = 0, .scheduled = 2});
  std::vector<std::string> shown;
  for (const MailboxFolderRow& row : rows) {
    // Packs a row into one string: "Inbox:4!*" is a count of 4, emphasized, in the selected row.
    shown.push_back(row.title + ":" + std::to_string(row.count) + (row.emphasizeCount ? "!" : "") +
                    (row.selected ? "*" : ""));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"Inbox:4!*", "Starred:0", "Scheduled:2", "Drafts:0", "Sent:0", "Trash:0",
                                             "All mail:0"}));
  // While a label is browsed no folder is selected, not even the one passed in, and missing counts
  // read as zero.
  for (const MailboxFolderRow& row : mailboxFolderRows(MailboxFolder::all, "Quotes", std::nullopt)) {
    EXPECT_FALSE(row.selected) << row.title;
    EXPECT_EQ(row.count, 0) << row.title;
  }
}

TEST(MailboxListLayoutTest, TheSwitcherShowsForTwoAddressesAndNamesTheCurrentOne) {
  const std::vector<EmailAliasView> one{{.address = "enquiries@t.example", .localPart = "enquiries"}};
  std::vector<EmailAliasView> two = one;
  two.push_back({.address = "accounts@t.example", .localPart = "accounts"});
  EXPECT_FALSE(mailboxShowsAliasSwitcher(one));
  EXPECT_TRUE(mailboxShowsAliasSwitcher(two));
  EXPECT_EQ(mailboxAliasSwitcherText(two, "accounts"), "accounts@t.example");
  // A local part that matches no address falls back to the same prompt as having none.
  EXPECT_EQ(mailboxAliasSwitcherText(two, "nobody"), "Select address");
  EXPECT_EQ(mailboxAliasSwitcherText(two, std::nullopt), "Select address");
}

}  // namespace
}  // namespace tessarel
