/*
 * Checks which messages of a mail thread are open, using a layout fetched from a provider
 * container under the thread's key. Each opened message is a freshly built MailboxState, while one
 * layout object keeps what was expanded, unfolded or scrolled by hand. A second key in the same
 * container then shows that none of this carries over.
 */
#include "shared/src/mailbox/state/mailbox_thread_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/provider_container.h"

namespace tessarel {
namespace {

MailboxMessage message(std::string id, std::string thread) {
  return {.messageId = std::move(id), .threadId = std::move(thread)};
}

MailboxState threadOf(const std::vector<MailboxMessage>& messages, const MailboxMessage& opened) {
  MailboxState state;
  state.threadMessages = messages;
  state.selectedMessage = opened;
  return state;
}

TEST(MailboxThreadLayoutTest, TheLatestTheOpenedAndHandExpandedOpenAndAnotherThreadStartsAfresh) {
  platform::ProviderContainer container;
  const std::vector<MailboxMessage> thread{message("a", "t1"), message("b", "t1"), message("c", "t1"),
                                           message("d", "t1")};
  const auto keep = [&container](const std::string& key) {
    return container.listen(mailboxThreadLayoutProvider(key), [](const std::uint64_t*, const std::uint64_t&) {});
  };
  const platform::ProviderSubscription first = keep("t1");
  MailboxThreadLayout& layout = container.notifier(mailboxThreadLayoutProvider("t1"));
  MailboxState state = threadOf(thread, thread[1]);
  // With b opened out of a, b, c and d, only b and the latest, d, are open.
  EXPECT_FALSE(layout.isExpanded(state, "a"));
  EXPECT_TRUE(layout.isExpanded(state, "b"));
  EXPECT_FALSE(layout.isExpanded(state, "c"));
  EXPECT_TRUE(layout.isExpanded(state, "d"));
  layout.expand("a");
  layout.expand("c");
  // Now c is opened, so a is neither opened nor latest and stays open only through the earlier
  // expand call.
  state = threadOf(thread, thread[2]);
  EXPECT_TRUE(layout.isExpanded(state, "a")) << "another message of the same thread keeps the hand-expanded";
  layout.setRecipientsUnfolded("b", true);
  layout.rememberScroll(120);
  EXPECT_TRUE(layout.recipientsUnfolded("b"));
  EXPECT_EQ(layout.scroll(), 120);

  const platform::ProviderSubscription second = keep("t2");
  const std::vector<MailboxMessage> other{message("a", "t2"), message("x", "t2")};
  MailboxThreadLayout& next = container.notifier(mailboxThreadLayoutProvider("t2"));
  // The id a was expanded under t1; here x is both opened and latest, so a must be closed.
  EXPECT_FALSE(next.isExpanded(threadOf(other, other[1]), "a"));
  EXPECT_FALSE(next.recipientsUnfolded("b"));
  EXPECT_EQ(next.scroll(), 0);
  // An empty thread id falls back to the message id.
  EXPECT_EQ(MailboxThreadLayout::threadKeyOf(message("m", "")), "m");
  EXPECT_EQ(MailboxThreadLayout::threadKeyOf(message("m", "t9")), "t9");
  EXPECT_EQ(MailboxThreadLayout::threadKeyOf(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tessarel
