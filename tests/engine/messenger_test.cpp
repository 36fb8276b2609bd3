/*
 * Runs messages through a Messenger on the real run loop, first as bare bytes and then as method
 * calls through MethodChannel and PluginRegistrar. A send only queues the message; the handler and
 * the reply callback run in later iterations, so each test keeps its answer in a local and runs
 * the loop until it is there.
 */
#include "engine/messenger.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "engine/method_channel.h"
#include "engine/view.h"
#include "tests/support/run_loop.h"

namespace engine {
namespace {

using tessarel::test::runLoopUntil;

TEST(Messenger, DeliversInALaterLoopIterationAndAnswersTheSender) {
  Messenger messenger;
  bool handled = false;
  messenger.setHandler("echo", [&](Bytes message, Responder responder) {
    handled = true;
    responder.respond(message);
  });
  std::optional<Bytes> answer;
  messenger.send("echo", {1, 2, 3}, [&](Bytes reply) { answer = reply; });
  EXPECT_FALSE(handled) << "delivery must not run inside send";
  ASSERT_TRUE(runLoopUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, (Bytes{1, 2, 3}));
}

// A sender is always answered, so it never waits in vain. The "silent" handler lets its Responder
// go without using it, and that alone has to produce the empty answer.
TEST(Messenger, AnUnhandledChannelOrAnUnansweredMessageGetsAnEmptyAnswer) {
  Messenger messenger;
  messenger.setHandler("silent", [](Bytes, Responder) {});
  std::optional<Bytes> unhandled, unanswered;
  messenger.send("nobody", {1}, [&](Bytes reply) { unhandled = reply; });
  messenger.send("silent", {1}, [&](Bytes reply) { unanswered = reply; });
  ASSERT_TRUE(runLoopUntil([&] { return unhandled && unanswered; }));
  EXPECT_TRUE(unhandled->empty());
  EXPECT_TRUE(unanswered->empty());
}

TEST(Messenger, OnlyTheFirstAnswerCounts) {
  Messenger messenger;
  messenger.setHandler("twice", [](Bytes, Responder responder) {
    responder.respond({1});
    responder.respond({2});
  });
  int answers = 0;
  Bytes first;
  messenger.send("twice", {}, [&](Bytes reply) {
    ++answers;
    first = reply;
  });
  ASSERT_TRUE(runLoopUntil([&] { return answers > 0; }));
  // The condition is never true, so the loop runs for the full 500 ms. Stopping at the first
  // answer would miss a second one still on its way.
  runLoopUntil([] { return false; }, std::chrono::milliseconds(500));  // time for a second answer to come
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(first, Bytes{1});
}

TEST(MethodChannel, CallsReachTheHandlerAndErrorsComeBackWithTheirCode) {
  Messenger messenger;
  // Server and caller are separate channel objects; only the messenger and the name they share
  // connect them.
  MethodChannel server(messenger, "tessarel/test");
  server.setMethodCallHandler([](MethodCall call, MethodResult result) {
    if (call.method == "add") {
      result.success(call.arguments["a"].get<int>() + call.arguments["b"].get<int>());
    } else if (call.method == "fail") {
      result.error("bad", "went wrong", {{"why", "test"}});
    } else {
      result.notImplemented();
    }
  });
  std::optional<MethodResponse> sum, failure, unknown;
  MethodChannel caller(messenger, "tessarel/test");
  caller.invokeMethod("add", {{"a", 2}, {"b", 3}}, [&](MethodResponse r) { sum = r; });
  caller.invokeMethod("fail", nullptr, [&](MethodResponse r) { failure = r; });
  caller.invokeMethod("other", nullptr, [&](MethodResponse r) { unknown = r; });
  // Waits for all three, so the test does not depend on the order in which the answers come.
  ASSERT_TRUE(runLoopUntil([&] { return sum && failure && unknown; }));
  EXPECT_EQ(sum->result, 5);
  EXPECT_EQ(failure->kind, MethodResponse::Kind::error);
  EXPECT_EQ(failure->code, "bad");
  EXPECT_EQ(failure->details["why"], "test");
  EXPECT_EQ(unknown->kind, MethodResponse::Kind::notImplemented);
}

// The registrar puts one entry into `kept` for the added channel. The call is encoded and sent by
// hand, as there is no MethodChannel on the sending side to do it.
TEST(PluginRegistrar, AnAddedChannelAnswersNotImplementedUntilItGetsAHandler) {
  Messenger messenger;
  std::vector<std::shared_ptr<void>> kept;
  PluginRegistrar registrar("TestPlugin", nullptr, messenger, kept);
  registrar.addChannel("tessarel/stub");
  EXPECT_EQ(kept.size(), 1u);
  std::optional<MethodResponse> response;
  messenger.send("tessarel/stub", JsonMethodCodec::encodeCall({"anything", nullptr}),
                 [&](Bytes reply) { response = JsonMethodCodec::decodeResponse(reply); });
  ASSERT_TRUE(runLoopUntil([&] { return response.has_value(); }));
  EXPECT_EQ(response->kind, MethodResponse::Kind::notImplemented);
}

}  // namespace
}  // namespace engine
