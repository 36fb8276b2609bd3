/*
 * Checks the mailbox's small rules as plain function calls: the width that selects the wide
 * layout, the address shown first, the delete warning and the search delay. The address rule runs
 * in two steps, with mailboxInitialAlias cleaning the wanted name before mailboxDefaultAlias looks
 * it up. The delay is measured on a virtual clock, so no real time has to pass.
 */
#include "shared/src/mailbox/state/mailbox_view_rules.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace tessarel {
namespace {

using std::chrono::milliseconds;

EmailAliasView alias(std::string localPart, EmailAliasStatus status) {
  return {.address = localPart + "@t.example", .localPart = localPart, .status = status};
}

TEST(MailboxViewRulesTest, NineHundredEightyIsWideAndAHairLessIsTheDrawer) {
  EXPECT_TRUE(mailboxUsesWideLayout(980));
  EXPECT_TRUE(mailboxUsesWideLayout(1280));
  EXPECT_FALSE(mailboxUsesWideLayout(979.9));
  EXPECT_EQ(kMailboxRailWidth, 260);
  EXPECT_EQ(kMailboxListWidth, 380);
  EXPECT_EQ(kMailboxDrawerWidth, 284);
}

TEST(MailboxViewRulesTest, TheAddressIsTheTrimmedAliasElseTheFirstActiveElseTheFirst) {
  // The revoked alias stands first, so a result of "enquiries" proves that the first active one
  // was chosen and not simply the first. With no active alias the first is used whatever its
  // status, and an empty list gives no address even when one is wanted.
  const std::vector<EmailAliasView> aliases{alias("old", EmailAliasStatus::revoked),
                                            alias("enquiries", EmailAliasStatus::active),
                                            alias("accounts", EmailAliasStatus::active)};
  const struct {
    std::optional<std::string> initial;
    std::vector<EmailAliasView> aliases;
    std::optional<std::string> shown;
  } cases[] = {
      {"  accounts ", aliases, "accounts"},
      {"nobody", aliases, "enquiries"},
      {std::nullopt, aliases, "enquiries"},
      {"", aliases, "enquiries"},
      {std::nullopt, {alias("old", EmailAliasStatus::revoked), alias("older", EmailAliasStatus::unknown)}, "old"},
      {"accounts", {}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mailboxDefaultAlias(c.aliases, mailboxInitialAlias(c.initial)), c.shown) << c.initial.value_or("-");
  }
  EXPECT_EQ(mailboxInitialAlias(std::nullopt), std::nullopt);
}

TEST(MailboxViewRulesTest, DeletingForeverCountsTheMessages) {
  EXPECT_EQ(mailboxDeleteForeverText(1), "1 message will be permanently deleted. This cannot be undone.");
  EXPECT_EQ(mailboxDeleteForeverText(3), "3 messages will be permanently deleted. This cannot be undone.");
}

TEST(MailboxViewRulesTest, FiveQuickKeysReloadOnce350MillisecondsAfterTheLast) {
  platform::VirtualClock clock;
  platform::ScopedClock installed(clock);
  int reloads = 0;
  MailboxSearchDebounce debounce([&reloads] { ++reloads; });
  // Keys fall at 0, 100, 200, 300 and 400 ms and the loop ends at 500. Adding 249 makes 349 ms
  // since the last key, and one more reaches 350, where the single reload is due.
  for (int key = 0; key < 5; ++key) {
    debounce.changed();
    clock.advance(milliseconds(100));
  }
  EXPECT_EQ(reloads, 0);
  clock.advance(milliseconds(249));
  EXPECT_EQ(reloads, 0);
  clock.advance(milliseconds(1));
  EXPECT_EQ(reloads, 1);
  clock.advance(milliseconds(1000));
  EXPECT_EQ(reloads, 1);
}

}  // namespace
}  // namespace tessarel
