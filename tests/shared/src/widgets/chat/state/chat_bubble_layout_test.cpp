/*
 * Tests chatBubbleLayoutFor(), which turns one ChatMessage into the facts a bubble is drawn from:
 * whose side it is on, which parts show, and the finished texts. No widgets are involved: each
 * test builds a message, changes the fields it cares about and compares the returned layout. The
 * role decides most of the outcome, while metadata, parts and timestamp add to it.
 */
#include "shared/src/widgets/chat/state/chat_bubble_layout.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tessarel::chat_bubble_layout_test {
namespace {

// The id is the same for each message made here; a test that depends on it, as the timestamp key
// does, sets its own.
ChatMessage message(std::string role, std::string content, std::optional<Json> metadata = std::nullopt) {
  return ChatMessage{.id = "m1", .role = std::move(role), .content = std::move(content), .metadata = metadata};
}

std::vector<Part> reasoning(const std::string& text) {
  return {Part{.id = "p1", .type = PartType::reasoning, .text = text}};
}

TEST(ChatBubbleLayoutTest, ASystemMessageIsANoteWithoutAvatarCopyButtonReasoningOrTimestamp) {
  // The note is given side-answer metadata, a timestamp and reasoning on purpose. Their absence
  // from the layout then comes from the system role and not from missing data.
  ChatMessage note = message("system", "Context compacted", Json{{"btw", true}});
  note.timestamp = DateTime::utc(2024, 3, 5, 14, 7);
  note.parts = reasoning("why");
  const ChatBubbleLayout layout = chatBubbleLayoutFor(note);
  EXPECT_TRUE(layout.isNote);
  EXPECT_TRUE(layout.showsText);
  EXPECT_FALSE(layout.showsAvatar || layout.showsCopyButton);
  EXPECT_FALSE(layout.timestampText || layout.reasoningText || layout.sideAnswerHeader);
}

TEST(ChatBubbleLayoutTest, OnlyTheUserRoleDrawsAsTheUserAndOnlyTheAssistantShowsItsReasoning) {
  struct Case {
    const char* role;
    bool isUser;
    bool reasoning;
  };
  // An unknown or empty role is laid out like the assistant: on the other side from the user, with
  // its reasoning shown. The spaces around the reasoning text check that it is trimmed.
  for (const Case& c :
       {Case{"user", true, false}, Case{"assistant", false, true}, Case{"tool", false, true}, Case{"", false, true}}) {
    ChatMessage entry = message(c.role, "Hello");
    entry.parts = reasoning("  First I look.  ");
    const ChatBubbleLayout layout = chatBubbleLayoutFor(entry);
    EXPECT_EQ(layout.isUser, c.isUser) << c.role;
    EXPECT_EQ(layout.reasoningText.has_value(), c.reasoning) << c.role;
    if (layout.reasoningText) {
      EXPECT_EQ(*layout.reasoningText, "First I look.") << c.role;
    }
    EXPECT_TRUE(layout.showsAvatar && layout.showsCopyButton && layout.showsText) << c.role;
  }
}

TEST(ChatBubbleLayoutTest, TheUsersAnchoredEditShowsTheirInstructionAndAnyOtherTextShowsAsItIs) {
  // The layout drops the wrapper up to and including "nowhere else: " and keeps "Make it shorter".
  // The same string under the assistant role has to come through whole.
  const std::string prompt =
      "Anchored edit on report \"Roof\" (r1). The user pointed at the pinned block \"block-4\" \u2014 read that "
      "anchor first, then apply this instruction inside it and nowhere else: Make it shorter";
  EXPECT_EQ(chatBubbleLayoutFor(message("user", prompt)).text, "Make it shorter");
  EXPECT_EQ(chatBubbleLayoutFor(message("assistant", prompt)).text, prompt)
      << "only the user's own words are unwrapped";
  EXPECT_EQ(chatBubbleLayoutFor(message("user", "Price the roof")).text, "Price the roof");
  EXPECT_EQ(chatBubbleLayoutFor(message("system", "Context compacted")).text, "Context compacted");
}

TEST(ChatBubbleLayoutTest, ASideAnswerShowsItsQuestionAndOtherMetadataShowsNone) {
  struct Case {
    const char* label;
    Json metadata;
    std::optional<std::string> header;
  };
  // Just a JSON true under "btw" makes a side answer; the text "true" does not. When the question
  // is missing or is not a string, the header is still there but ends after "/btw ", trailing
  // space included.
  const Case cases[] = {
      {"with a question", Json{{"btw", true}, {"question", "what is the excess?"}}, "/btw what is the excess?"},
      {"without one", Json{{"btw", true}}, "/btw "},
      {"a question that is no text", Json{{"btw", true}, {"question", 3}}, "/btw "},
      {"btw false", Json{{"btw", false}, {"question", "q"}}, std::nullopt},
      {"btw as text", Json{{"btw", "true"}}, std::nullopt},
      {"no btw", Json::object(), std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chatBubbleLayoutFor(message("assistant", "Answer", c.metadata)).sideAnswerHeader, c.header) << c.label;
  }
  EXPECT_STREQ(ChatBubbleLayout::kSideAnswerFooter, "Side answer — not saved to the conversation");
}

TEST(ChatBubbleLayoutTest, TheTimestampReadsInLocalTimeUnderItsKeyAndEmptyContentHasNoCopyButton) {
  // POSIX zone offsets count westward, so "<+01>-1" is a zone named +01 that is one hour ahead of
  // UTC. 14:07 UTC therefore reads 15:07, whatever zone the machine is in.
  setenv("TZ", "<+01>-1", 1);
  ChatMessage entry = message("assistant", "");
  entry.id = "m42";
  entry.timestamp = DateTime::utc(2024, 3, 5, 14, 7);
  const ChatBubbleLayout layout = chatBubbleLayoutFor(entry);
  EXPECT_EQ(layout.timestampText, "5 Mar 2024, 15:07");
  // The key ends in the message's id, which keeps the timestamps of different messages apart.
  EXPECT_EQ(layout.timestampKey, "chat_message_timestamp_m42");
  EXPECT_FALSE(layout.showsCopyButton || layout.showsText);
  EXPECT_TRUE(chatBubbleLayoutFor(message("user", " ")).showsCopyButton) << "a length test, not trimmed";
}

}  // namespace
}  // namespace tessarel::chat_bubble_layout_test
