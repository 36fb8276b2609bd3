/*
 * Tests ChatComposerController from the outside: what a send posts, what it clears or keeps, and
 * what the user is told. Text and keys go in through a recording host that stands for the view,
 * and the results are read from the bodies the fake service received, the host's notices, the
 * session state and the log. A send takes one of several routes, depending on the text and the
 * delivery choice: a plain message, a trigger, a slash command or a compaction. The last tests
 * hold a response open to see how a running send and its controller fare when views come and go.
 */
#include "shared/src/widgets/chat/state/chat_composer_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/async/owned_work.h"
#include "shared/src/providers/chat/chat_delivery_selection_controller.h"
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/providers/chat/go_agent_triggers_controller.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/chat/state/chat_composer_test_host.h"
#include "tests/support/run_loop.h"

namespace tessarel::chat_composer_controller_test {
namespace {

using Level = ChatNotifyLevel;

class ChatComposerControllerTest : public test::GoAgentSessionTest {
 protected:
  ChatComposerControllerTest() {
    init();
    composer_ = &host_.bind(container_, test::kChatKey);
  }
  static std::string path(const std::string& tail) { return test::FakeAgentService::sessionPath("s1", tail); }
  std::vector<nlohmann::ordered_json> posts(const std::string& tail) { return agent_.bodies("POST", "s1", tail); }
  // Stores the delivery choice for this chat and settles, so that providers derived from it have
  // caught up before a send reads them.
  void select(ChatDeliverySelection selection) {
    container_.notifier(chatDeliverySelectionControllerProvider(test::kChatKey)).select(std::move(selection));
    settle();
  }
  std::optional<ChatDeliverySelection> selection() {
    return container_.read(chatDeliverySelectionControllerProvider(test::kChatKey));
  }
  // Runs the send to its end. A test that has to act while a send is running calls sendMessage()
  // itself.
  void send() {
    test::runUntilComplete(composer_->sendMessage());
    settle();
  }
  // The picker passed in is already complete, so the attachments are in the composer when this
  // returns.
  void attach(std::vector<ChatAttachment> attachments) {
    test::runUntilComplete(composer_->pickAttachments(
        [attachments] { return platform::Future<std::vector<ChatAttachment>>::ready(attachments); }));
  }
  // Replaces the session's messages. Each id is taken from the list size before the push, which
  // gives m0, m1 and so on.
  void userMessages(const std::vector<std::string>& texts) {
    std::vector<ChatMessage> messages;
    for (const std::string& text : texts) {
      messages.push_back({.id = "m" + std::to_string(messages.size()), .role = "user", .content = text});
    }
    setState({.messages = SharedList<ChatMessage>(std::move(messages))});
  }

  test::RecordingComposerHost host_;
  ChatComposerController* composer_ = nullptr;
  // Owns the sends that a test starts with spawn() and leaves running.
  platform::CancellationScope scope_;
  // Keeps the triggers and effective delivery providers listened to for the whole test; the
  // callbacks do nothing. As member initializers, both subscriptions are made before the
  // constructor body calls init().
  platform::ProviderSubscription triggers_ =
      container_.listen(goAgentTriggersControllerProvider(test::kChatKey), [](auto, const auto&) {});
  platform::ProviderSubscription delivery_ =
      container_.listen(effectiveChatDeliveryProvider(test::kChatKey), [](auto, const auto&) {});
};

TEST_F(ChatComposerControllerTest, ABlankComposerSendsNothingAndAttachmentsAloneSendAnEmptyText) {
  // Three spaces count as blank, so no request is made at all. With attachments the same empty
  // text is allowed, and the message carries their uids in the order they were attached.
  host_.type("   ");
  send();
  EXPECT_TRUE(posts("/messages").empty());

  attach({{.uid = "f1", .name = "plan.pdf", .isImage = false}, {.uid = "i1", .name = "roof.png", .isImage = true}});
  send();
  ASSERT_EQ(posts("/messages").size(), 1U);
  const nlohmann::ordered_json body = posts("/messages")[0];
  // The fallback "?" differs from the expected empty string, so a body without "content" fails
  // here and does not pass as empty.
  EXPECT_EQ(body.value("content", "?"), "") << body.dump();
  EXPECT_EQ(body.value("metadata", nlohmann::ordered_json::object()).value("attachment_uids", nlohmann::ordered_json()),
            (nlohmann::ordered_json{"f1", "i1"}))
      << body.dump();
  EXPECT_TRUE(composer_->attachments().empty());
}

TEST_F(ChatComposerControllerTest, ASentMessageClearsTextAttachmentsAndChoiceAndEnterTwiceSendsOnce) {
  select(ChatDeliveryAfterCurrentTurn{});
  attach({{.uid = "f1", .name = "plan.pdf"}});
  host_.type("Price the roof");
  // The two Enter presses come with no settling between them, so the second meets a send already
  // under way. It returns false, meaning the key was not consumed, and one message is posted.
  EXPECT_TRUE(composer_->handleKey({ComposerKey::enter}));
  EXPECT_TRUE(composer_->isSending());
  EXPECT_FALSE(composer_->handleKey({ComposerKey::enter})) << "no second send; the disabled field takes it";
  settle();
  EXPECT_EQ(posts("/messages").size(), 1U);
  EXPECT_EQ(composer_->text(), "");
  EXPECT_TRUE(composer_->attachments().empty());
  // The delivery choice is spent with the message, so the next one does not inherit it.
  EXPECT_EQ(selection(), std::nullopt);
  EXPECT_FALSE(composer_->isSending());
}

TEST_F(ChatComposerControllerTest, SlashCommandsRefuseAttachmentsAndAnyDeliveryChoice) {
  attach({{.uid = "f1", .name = "plan.pdf"}});
  host_.type("/status");
  send();
  // A refusal is a warning that leaves text and attachments in place, so the user can correct the
  // draft.
  EXPECT_EQ(host_.notices.back(),
            std::make_pair(Level::warning, std::string("Slash commands cannot include attachments.")));
  EXPECT_EQ(composer_->text(), "/status");
  EXPECT_EQ(composer_->attachments().size(), 1U);

  // The attachment is removed first; otherwise its refusal could hide the one about triggers that
  // is tested next.
  composer_->removeAttachment(0);
  select(ChatDeliveryAfterCurrentTurn{});  // idle, so it would fall back to sending now
  send();
  EXPECT_EQ(host_.notices.back(),
            std::make_pair(Level::warning, std::string("Slash commands cannot use message triggers.")));
  EXPECT_EQ(composer_->text(), "/status");
  EXPECT_TRUE(posts("/slash-command").empty());
}

TEST_F(ChatComposerControllerTest, FileIndexAndDelayChoicesCreateTriggers) {
  backend_.respond("POST", path("/triggers"), 200, test::FakeAgentService::triggerJson("t1").dump());
  // A delay of 5 minutes turns the send into a trigger: value and unit go to "/triggers" with the
  // text as the message content, and nothing is posted to "/messages". The composer is emptied as
  // after a normal send.
  select(ChatDeliveryDelay{{5, AgentTriggerDelayUnit::minutes}});
  host_.type("Later, please");
  send();
  ASSERT_EQ(posts("/triggers").size(), 1U);
  EXPECT_EQ(posts("/triggers")[0]["type"], "delay");
  EXPECT_EQ(posts("/triggers")[0]["delay"], (nlohmann::ordered_json{{"value", 5}, {"unit", "minutes"}}));
  EXPECT_EQ(posts("/triggers")[0]["message"]["content"], "Later, please");
  EXPECT_TRUE(posts("/messages").empty());
  EXPECT_EQ(composer_->text(), "");
}

TEST_F(ChatComposerControllerTest, AConflictKeepsEverythingAndNamesTheMovedCondition) {
  // A 409 gets its own wording instead of the general failure text. Text, attachment and delivery
  // choice all stay, so the user can choose again and resend, and the host is told once to clear
  // its activity.
  backend_.respond("POST", path("/triggers"), 409, R"({"error":"already fired"})");
  select(ChatDeliveryDelay{{5, AgentTriggerDelayUnit::minutes}});
  attach({{.uid = "f1", .name = "plan.pdf"}});
  host_.type("Later, please");
  send();
  EXPECT_EQ(host_.notices.back(),
            std::make_pair(Level::error, std::string("The trigger condition has already been reached or changed.")));
  EXPECT_EQ(composer_->text(), "Later, please");
  EXPECT_EQ(composer_->attachments().size(), 1U);
  EXPECT_TRUE(selection().has_value());
  EXPECT_EQ(host_.activityCleared, 1);
  // The log still carries the general "Failed to send message" line, although the notice shown to
  // the user is worded differently.
  const std::vector<std::string> lines = loggedMessages();
  EXPECT_TRUE(std::ranges::any_of(
      lines, [](const std::string& line) { return line.starts_with("Chat send error: Failed to send message: "); }));
}

TEST_F(ChatComposerControllerTest, TheHistoryStepsBackThroughSentMessagesAndReturnsToTheDraft) {
  // The five messages give three entries: " b " is trimmed and merges with the "b" after it, and
  // the blank one is dropped.
  userMessages({"a", " b ", "b", "c", "  "});
  EXPECT_EQ(composer_->historyItems(), (std::vector<std::string>{"a", "b", "c"}));
  host_.type("draft");
  std::vector<std::string> seen;
  // Four presses over three entries: the walk goes c, b, a and then stays at the oldest. The last
  // press is still consumed.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(composer_->handleKey({ComposerKey::up}));
    seen.push_back(composer_->text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"c", "b", "a", "a"}));
  seen.clear();
  // Coming back from "a" gives b, c and then the unsent "draft", which was set aside when the
  // navigation began. After that Down is no longer consumed.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(composer_->handleKey({ComposerKey::down}));
    seen.push_back(composer_->text());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"b", "c", "draft"}));
  EXPECT_FALSE(composer_->handleKey({ComposerKey::down})) << "not navigating: the caret moves";

  // Editing the recalled "c" ends the navigation, so the next Up starts from the newest entry and
  // gives "c" again, not "b".
  composer_->handleKey({ComposerKey::up});
  host_.type("cx");
  EXPECT_FALSE(composer_->navigatingHistory()) << "typing ends the navigation";
  composer_->handleKey({ComposerKey::up});
  EXPECT_EQ(composer_->text(), "c");
}

TEST_F(ChatComposerControllerTest, CtrlCEmptiesTheComposer) {
  host_.type("some text");
  // The third value is the control flag; the second says that this is a press.
  EXPECT_TRUE(composer_->handleKey({ComposerKey::c, ComposerKeyPhase::press, true}));
  EXPECT_EQ(composer_->text(), "");
  EXPECT_TRUE(host_.focused);
}

TEST_F(ChatComposerControllerTest, ServerCommandRepliesGoIntoTheTranscript) {
  // The reply becomes readable text in the transcript: 45,000 of 200,000 tokens is 22.5%. It
  // carries no usage figures, so the token line says so.
  backend_.respond("POST", path("/slash-command"), 200,
                   R"({"success":true,"command":"context","data":{"last_input_tokens":45000,"context_limit":200000}})");
  host_.type("/context");
  send();
  EXPECT_EQ(composer_->text(), "") << "emptied before the command runs";
  ASSERT_FALSE(state().messages.empty());
  EXPECT_EQ(state().messages.back().content,
            "Context usage\nContext: 45,000 / 200,000 (22.5%)\nTokens: no usage data yet");
  EXPECT_FALSE(composer_->isSending());
}

TEST_F(ChatComposerControllerTest, AFailedCommandIsAddedToastedAndGivenBackToTheComposer) {
  // First case: the request itself fails. The same text goes to the notice and the transcript, and
  // the command returns to the focused composer.
  backend_.respond("POST", path("/slash-command"), 400, R"({"error":"unknown"})");
  host_.type("/nope");
  send();
  ASSERT_FALSE(host_.notices.empty());
  EXPECT_EQ(host_.notices.back().first, Level::error);
  EXPECT_TRUE(host_.notices.back().second.starts_with("Failed to run slash command: ")) << host_.notices.back().second;
  EXPECT_EQ(state().messages.back().content, host_.notices.back().second);
  EXPECT_EQ(composer_->text(), "/nope") << "to be mended and sent again";
  EXPECT_TRUE(host_.focused);

  // Second case: the request succeeds but the body says success false. The service's own message
  // goes into the transcript.
  backend_.respond("POST", path("/slash-command"), 200,
                   R"({"success":false,"command":"loop","message":"No such job"})");
  host_.type("/loop stop 7");
  send();
  EXPECT_EQ(state().messages.back().content, "No such job");
  EXPECT_EQ(composer_->text(), "/loop stop 7") << "a command the service refused comes back too";

  // Third case: the failure is held back so that the user can type in the meantime. Giving the
  // command back must not overwrite the new text.
  test::FakeHold hold;
  backend_.script("POST", path("/slash-command"),
                  {test::FakeResponse{.status = 400, .body = R"({"error":"unknown"})", .hold = hold}});
  host_.type("/nope");
  // send() would wait for the end, so the future is kept here and finished after the typing and
  // the release.
  platform::Future<void> running = composer_->sendMessage();
  settle();
  host_.type("Something else");
  hold.release();
  test::runUntilComplete(running);
  EXPECT_EQ(composer_->text(), "Something else") << "what was typed meanwhile stays";
}

TEST_F(ChatComposerControllerTest, CompactAloneRunsHereAndWithWordsGoesToTheService) {
  backend_.respond("POST", path("/command"), 200, R"({"success":true,"compacted":true,"message":"Compacted."})");
  // The bare command posts to "/command". With words after it, the whole line goes to
  // "/slash-command" as input, and the earlier count of 1 on "/command" is not asked about again.
  host_.type("/compact");
  send();
  EXPECT_EQ(posts("/command").size(), 1U);
  EXPECT_TRUE(posts("/slash-command").empty());
  EXPECT_FALSE(composer_->isCompacting());

  host_.type("/compact keep the prices");
  send();
  EXPECT_EQ(posts("/slash-command").size(), 1U);
  EXPECT_EQ(posts("/slash-command")[0]["input"], "/compact keep the prices");
}

TEST_F(ChatComposerControllerTest, AViewMadeAgainMidSendFindsTheDraftBusyAndShowsTheOutcomeOnce) {
  // The held 500 keeps the first send running while the view is replaced, and makes it fail once
  // released.
  test::FakeHold hold;
  backend_.on("POST", path("/messages"), [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.status = 500;
    response.body = R"({"error":"late"})";
    response.hold = hold;
    return response;
  });
  host_.type("Price the roof");
  // Spawned and not awaited, because the send cannot finish before the hold is released.
  platform::spawn(scope_, composer_->sendMessage());
  settle();
  ASSERT_EQ(hold.held(), 1U);
  // The panel makes its composer again, as a new width or theme does: the old view goes, a new one binds.
  host_.unbind();
  // A second host, so that notices shown in the new view can be told apart from any that reach the
  // old one.
  test::RecordingComposerHost again;
  ChatComposerController& rebound = again.bind(container_, test::kChatKey);
  EXPECT_EQ(&rebound, composer_) << "the same controller";
  EXPECT_TRUE(rebound.isSending());
  EXPECT_EQ(rebound.text(), "Price the roof");
  // This has to complete while the first response is still held: a second send neither waits for
  // the running one nor posts.
  test::runUntilComplete(rebound.sendMessage());
  EXPECT_EQ(posts("/messages").size(), 1U) << "a press on the new view sends nothing while the first runs";
  hold.release();
  settle();
  EXPECT_FALSE(rebound.isSending());
  EXPECT_EQ(again.notices.size(), 1U) << "the failure shows once, in the view there now";
  EXPECT_EQ(again.activityCleared, 1);
  EXPECT_TRUE(host_.notices.empty());
  EXPECT_EQ(rebound.text(), "Price the roof") << "a failed message stays to be sent again";
}

TEST_F(ChatComposerControllerTest, ASendWhoseViewsAllWentStillEndsInItsControllerWhichGoesAfter) {
  test::FakeHold hold;
  backend_.on("POST", path("/messages"), [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.status = 500;
    response.body = R"({"error":"late"})";
    response.hold = hold;
    return response;
  });
  host_.type("Price the roof");
  platform::spawn(scope_, composer_->sendMessage());
  settle();
  ASSERT_EQ(hold.held(), 1U);
  // No view is bound after this, yet the running send keeps the controller in the container.
  // Without that, the failure would have no one left to handle it.
  host_.unbind();
  settle();
  EXPECT_TRUE(container_.exists(chatComposerControllerProvider(test::kChatKey))) << "the send holds its controller";
  hold.release();
  settle();
  // With no host left to receive a notice, the log is where the handled failure can be seen.
  const std::vector<std::string> lines = loggedMessages();
  EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) { return line.starts_with("Chat send error"); }));
  // The controller is released some time after the send ends, so the loop runs until it is gone
  // instead of checking once.
  EXPECT_TRUE(test::runLoopUntil([&] { return !container_.exists(chatComposerControllerProvider(test::kChatKey)); }));
}

}  // namespace
}  // namespace tessarel::chat_composer_controller_test
