/*
 * Checks how the delivery a user chose becomes the delivery that applies right now. The choice,
 * the session's runtime status and the pending state reported by the key's adapter each live in a
 * provider of one container, and the effective provider combines them. Tests set these inputs
 * through the fixture's helpers and read the result as text. A parameterised table covers the
 * combinations, and the two tests after it change the inputs while a listener is active, to show
 * that the result follows without a new choice.
 */
#include "shared/src/providers/chat/effective_chat_delivery_provider.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "platform/state/state_provider.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "tests/support/run_loop.h"

namespace tessarel::effective_chat_delivery_provider_test {
namespace {

// Used for all the providers here; it also appears in their names, as in
// "effectiveChatDeliveryProvider(a1)".
constexpr const char* kKey = "a1";

// Whether the test's files are still being indexed.
const auto pendingFilesProvider =
    platform::StateProvider<bool>("pendingFilesProvider", [](platform::Ref&) { return false; });

// Answers what pendingFilesProvider holds, watched through the ref it is given, as the assessment adapter watches
// its files.
class IndexingAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return kKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {}; }
  [[nodiscard]] bool eventTriggerPending(const platform::Ref& ref) const override {
    // Watching instead of reading ties the calling provider to the flag, so a change of the flag
    // alone recomputes what was derived from it.
    return ref.watch(pendingFilesProvider);
  }
};

// An adapter that keeps the contract's default.
class PlainAdapter final : public ChatDomainAdapter {
 public:
  // Leaves eventTriggerPending alone, so the base class gives the answer.
  [[nodiscard]] std::string sessionKey() const override { return kKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {}; }
};

class ChatDeliveryTest : public testing::Test {
 protected:
  // Sets the stored choice directly; an empty optional stands for no choice.
  void choose(std::optional<ChatDeliverySelection> choice) {
    container_.notifier(chatDeliverySelectionControllerProvider(kKey)).setState(std::move(choice));
  }
  void run(SessionRuntimeStatus status) {
    auto& controller = container_.notifier(goAgentSessionControllerProvider(kKey));
    // Copies the current state and changes only the runtime status, so the rest of the session
    // state stays as the controller built it.
    controller.setState(controller.state().copyWith({.runtimeStatus = status}));
  }
  void filesPending(bool pending) { container_.notifier(pendingFilesProvider).setState(pending); }
  void registerIndexingAdapter() {
    // Registered under the key that the delivery providers look up; without it the pending flag
    // has no way to reach them.
    container_.read(chatAdapterRegistryProvider)->registerAdapter(kKey, std::make_shared<IndexingAdapter>());
  }
  // Compared as text so that a delay shows its amount and unit, and a failure is readable.
  std::string effective() { return toString(container_.read(effectiveChatDeliveryProvider(kKey))); }
  // Keeps the effective delivery built and records each value it takes.
  void watchEffective() {
    watching_ = container_.listen(
        effectiveChatDeliveryProvider(kKey),
        [this](const ChatDeliverySelection*, const ChatDeliverySelection& next) { seen.push_back(toString(next)); });
  }

  platform::ProviderContainer container_;
  // Declared after the container, so it is destroyed first and the subscription ends while its
  // container still exists.
  platform::ProviderSubscription watching_;
  // Holds the values in the order they were announced; the tests look at the last one, so steps in
  // between do not matter.
  std::vector<std::string> seen;
};

TEST_F(ChatDeliveryTest, TheProvidersHaveTheirNamesAndTheChoiceOutlivesItsViews) {
  EXPECT_EQ(chatDeliverySelectionControllerProvider(kKey).name(), "chatDeliverySelectionControllerProvider(a1)");
  // The user's choice has to survive when no view is watching it, whereas the two derived values
  // can be rebuilt at any time.
  EXPECT_FALSE(chatDeliverySelectionControllerProvider(kKey).isAutoDispose());
  EXPECT_EQ(chatFileIndexPendingProvider(kKey).name(), "chatFileIndexPendingProvider(a1)");
  EXPECT_TRUE(chatFileIndexPendingProvider(kKey).isAutoDispose());
  EXPECT_EQ(effectiveChatDeliveryProvider(kKey).name(), "effectiveChatDeliveryProvider(a1)");
  EXPECT_TRUE(effectiveChatDeliveryProvider(kKey).isAutoDispose());
  EXPECT_FALSE(container_.read(chatDeliverySelectionControllerProvider(kKey))) << "none at first: send now";
}

TEST_F(ChatDeliveryTest, FilesArePendingOnlyWhenTheKeysAdapterSaysSo) {
  EXPECT_FALSE(container_.read(chatFileIndexPendingProvider(kKey))) << "no adapter";
  container_.read(chatAdapterRegistryProvider)->registerAdapter(kKey, std::make_shared<PlainAdapter>());
  // The flag is raised while the plain adapter is registered, so the false below comes from the
  // contract's default and not from a lowered flag.
  filesPending(true);
  // Discards the value computed before the registration, so the next read asks the adapter
  // registered now.
  container_.invalidate(chatFileIndexPendingProvider(kKey));
  EXPECT_FALSE(container_.read(chatFileIndexPendingProvider(kKey))) << "the contract's default";
  // Registered later under the same key, so it answers in place of the plain adapter, and the flag
  // raised earlier now counts.
  registerIndexingAdapter();
  container_.invalidate(chatFileIndexPendingProvider(kKey));
  EXPECT_TRUE(container_.read(chatFileIndexPendingProvider(kKey)));
}

struct DeliveryCase {
  // Empty when the user has chosen nothing, which is treated like an immediate delivery.
  std::optional<ChatDeliverySelection> choice;
  // Whether the session is running; the test turns false into the idle status.
  bool processing;
  bool pending;
  const char* effective;
};

// GoogleTest finds this by its name and argument type and uses it to print a parameter, which
// would otherwise be shown as raw bytes.
void PrintTo(const DeliveryCase& c, std::ostream* out) {
  *out << (c.choice ? toString(*c.choice) : "no choice") << ", processing " << c.processing << ", pending "
       << c.pending;
}

// Joins the fixture's helpers with access to the row through GetParam.
class EffectiveDeliveryTest : public ChatDeliveryTest, public testing::WithParamInterface<DeliveryCase> {};

TEST_P(EffectiveDeliveryTest, TheChoiceAppliesOnlyWhileItsConditionCanOccur) {
  const DeliveryCase& row = GetParam();
  // Needed in every row: without this adapter, pending would read as false and the file index row
  // could not pass.
  registerIndexingAdapter();
  choose(row.choice);
  run(row.processing ? SessionRuntimeStatus::running : SessionRuntimeStatus::idle);
  filesPending(row.pending);
  EXPECT_EQ(effective(), row.effective) << (row.choice ? toString(*row.choice) : "no choice") << ", processing "
                                        << row.processing << ", pending " << row.pending;
}

// A delay depends on neither condition, so the table expects it unchanged with both off and with
// both on.
const ChatDeliverySelection kDelay = ChatDeliveryDelay{{5, AgentTriggerDelayUnit::minutes}};

// Each conditional choice is tried with its own condition off and the other one on.
// After-current-turn with processing false and pending true gives immediate, and file-index with
// processing true and pending false does too, so a mix-up of the two conditions would fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, EffectiveDeliveryTest,
    testing::Values(DeliveryCase{std::nullopt, true, true, "ChatDeliveryImmediate"},
                    DeliveryCase{ChatDeliveryImmediate{}, true, true, "ChatDeliveryImmediate"},
                    DeliveryCase{ChatDeliveryAfterCurrentTurn{}, false, true, "ChatDeliveryImmediate"},
                    DeliveryCase{ChatDeliveryAfterCurrentTurn{}, true, false, "ChatDeliveryAfterCurrentTurn"},
                    DeliveryCase{ChatDeliveryFileIndex{}, true, false, "ChatDeliveryImmediate"},
                    DeliveryCase{ChatDeliveryFileIndex{}, false, true, "ChatDeliveryFileIndex"},
                    DeliveryCase{kDelay, false, false, "ChatDeliveryDelay(5 minutes)"},
                    DeliveryCase{kDelay, true, true, "ChatDeliveryDelay(5 minutes)"}));

TEST_F(ChatDeliveryTest, AfterCurrentTurnAppliesAsSoonAsTheSessionRuns) {
  // Listening starts before the choice is made, so the values that follow reach the list.
  watchEffective();
  choose(ChatDeliveryAfterCurrentTurn{});
  // Chosen while nothing runs, so there is no turn to wait for and the message would go at once.
  EXPECT_EQ(effective(), "ChatDeliveryImmediate");
  run(SessionRuntimeStatus::running);
  // Lets queued notifications arrive before the recorded values are checked.
  test::runPendingEvents();
  // An ASSERT, because back() on an empty vector is undefined behaviour.
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "ChatDeliveryAfterCurrentTurn") << "the watchers are told, without choosing again";
  // The end of the turn brings immediate delivery back without touching the stored choice.
  run(SessionRuntimeStatus::idle);
  EXPECT_EQ(effective(), "ChatDeliveryImmediate");
}

TEST_F(ChatDeliveryTest, TheFileIndexChoiceFallsBackWhenTheLastFileIsIndexedAndStaysChosen) {
  registerIndexingAdapter();
  filesPending(true);
  watchEffective();
  choose(ChatDeliveryFileIndex{});
  EXPECT_EQ(effective(), "ChatDeliveryFileIndex");
  // Only the flag changes here; the new value reaches the listener through the adapter's watch.
  filesPending(false);
  test::runPendingEvents();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), "ChatDeliveryImmediate");
  // The fallback affects the effective value alone. The stored choice remains, so it would apply
  // again if files became pending.
  EXPECT_EQ(container_.read(chatDeliverySelectionControllerProvider(kKey)),
            std::optional<ChatDeliverySelection>(ChatDeliveryFileIndex{}));
  // Clearing is what removes the choice, and it leaves an empty optional, as at the start.
  container_.notifier(chatDeliverySelectionControllerProvider(kKey)).clear();
  EXPECT_FALSE(container_.read(chatDeliverySelectionControllerProvider(kKey)));
}

}  // namespace
}  // namespace tessarel::effective_chat_delivery_provider_test
