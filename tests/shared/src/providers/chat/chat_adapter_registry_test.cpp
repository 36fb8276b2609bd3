/*
 * Checks which adapter answers for a key when screens and owners register and leave in different
 * orders. Both kinds draw their numbers from one counter and the highest number still registered
 * wins, so most tests come down to a short script of registrations followed by a look at the
 * answer. Adapters carry a name so that the answer can be compared as text. The last two tests
 * cover the provider that holds the registry and the trace lines the registry writes.
 */
#include "shared/src/providers/chat/chat_adapter_registry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/log_capture.h"

namespace tessarel::chat_adapter_registry_test {
namespace {

// The key and the parameters are fixed because the registry is given the key separately; only the
// name tells one instance from another.
class NamedAdapter final : public ChatDomainAdapter {
 public:
  explicit NamedAdapter(std::string name) : name_(std::move(name)) {}
  [[nodiscard]] std::string sessionKey() const override { return "k"; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {}; }
  [[nodiscard]] const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// One step on key "k": a screen registration ("screen A"), an owner registration ("owner B", whose id is kept under
// B), or the removal of an owner ("drop B"); then the adapter that answers ("none" for none).
struct Step {
  // An empty action does nothing, which lets a row check a registry that has not been touched.
  std::string action;
  // The name expected right after this step, and not only at the end of the row.
  std::string answers;
};

struct RegistryCase {
  const char* name;
  std::vector<Step> steps;
};

// The cast turns a null adapter into null as well, so "none" stands for a key that has no adapter.
std::string answerOf(const ChatAdapterRegistry& registry) {
  const auto adapter = std::dynamic_pointer_cast<const NamedAdapter>(registry.maybeAdapterFor("k"));
  return adapter ? adapter->name() : "none";
}

TEST(ChatAdapterRegistryTest, TheNewestRegistrationOfEitherKindAnswers) {
  // In the second row A, B and C take 1, 2 and 3, so C answers, and dropping B changes nothing
  // because 3 is still the highest. In the fourth row B has 2 against A's 1; once B goes, A
  // answers again. Removal therefore uncovers the newest of what is left.
  const std::vector<RegistryCase> cases = {
      {"nothing registered", {{"", "none"}}},
      {"a later screen wins over an owner, and keeps winning when that owner goes",
       {{"screen A", "A"}, {"owner B", "B"}, {"screen C", "C"}, {"drop B", "C"}}},
      {"of the owners the last answers", {{"owner B", "B"}, {"owner D", "D"}, {"drop D", "B"}, {"drop B", "none"}}},
      {"an owner after the screen wins", {{"screen A", "A"}, {"owner B", "B"}, {"drop B", "A"}}},
      {"an unknown id changes nothing", {{"owner B", "B"}, {"drop X", "B"}}},
      {"dropping on a key without owners does nothing", {{"screen A", "A"}, {"drop X", "A"}}},
  };
  for (const RegistryCase& row : cases) {
    // A new registry for each row restarts the numbering and keeps rows from affecting one
    // another.
    ChatAdapterRegistry registry;
    std::map<std::string, std::int64_t> ids;
    for (const Step& step : row.steps) {
      // The name is what follows the space, so "drop B" gives "B".
      const std::string name = step.action.empty() ? "" : step.action.substr(step.action.find(' ') + 1);
      if (step.action.starts_with("screen ")) registry.registerAdapter("k", std::make_shared<NamedAdapter>(name));
      if (step.action.starts_with("owner "))
        ids[name] = registry.registerOwner("k", std::make_shared<NamedAdapter>(name));
      // Looking the name up with contains first keeps operator[] from inserting a zero id for an
      // unknown owner. The rows register far fewer adapters than 999, so that id belongs to
      // nobody.
      if (step.action.starts_with("drop ")) registry.unregisterOwner("k", ids.contains(name) ? ids[name] : 999);
      EXPECT_EQ(answerOf(registry), step.answers) << row.name << ", after \"" << step.action << "\"";
    }
  }
}

TEST(ChatAdapterRegistryTest, RemovingTheLastOwnerLeavesTheKeyWithoutOwners) {
  ChatAdapterRegistry registry;
  const std::int64_t id = registry.registerOwner("k", std::make_shared<NamedAdapter>("B"));
  EXPECT_TRUE(registry.hasOwnerRegistration("k"));
  registry.unregisterOwner("k", id);
  // Without its last owner the key has to look as if it never had one, and not like a key with an
  // empty list.
  EXPECT_FALSE(registry.hasOwnerRegistration("k"));
  registry.registerAdapter("k", std::make_shared<NamedAdapter>("A"));
  EXPECT_FALSE(registry.hasOwnerRegistration("k")) << "a screen registration is no owner";
}

TEST(ChatAdapterRegistryTest, OneCounterFromOneNumbersBothKinds) {
  ChatAdapterRegistry registry;
  EXPECT_EQ(registry.registerOwner("k", std::make_shared<NamedAdapter>("B")), 1);
  registry.registerAdapter("k", std::make_shared<NamedAdapter>("A"));  // takes 2
  // The counter is shared across keys too: "other" continues with 3 instead of starting again at
  // 1.
  EXPECT_EQ(registry.registerOwner("other", std::make_shared<NamedAdapter>("C")), 3);
  EXPECT_EQ(answerOf(registry), "A") << "the screen's 2 is newer than the owner's 1";
}

TEST(ChatAdapterRegistryTest, TheContainerHoldsOneRegistry) {
  platform::ProviderContainer container;
  const auto& first = container.read(chatAdapterRegistryProvider);
  first->registerAdapter("k", std::make_shared<NamedAdapter>("A"));
  // Compares the pointers, so a second registry with equal contents would fail.
  EXPECT_EQ(container.read(chatAdapterRegistryProvider), first);
  // Registrations must outlive the moments when nobody watches the provider; a disposed registry
  // would lose them.
  EXPECT_FALSE(chatAdapterRegistryProvider.isAutoDispose());
}

TEST(ChatAdapterRegistryTest, AKeysFirstRegistrationAndItsLastOwnersRemovalAreTracedToTheDeveloperLogOnly) {
  test::useTelemetryInThisTest();
  test::LogCapture::install();
  // Lines captured before this point belong to other work, so only those after this position are
  // searched.
  const std::size_t before = test::LogCapture::lines().size();
  ChatAdapterRegistry registry;
  registry.registerAdapter("k1", std::make_shared<NamedAdapter>("A"));
  // Replaces the screen's adapter on a key that is already known, so it adds no trace.
  registry.registerAdapter("k1", std::make_shared<NamedAdapter>("A2"));
  const std::int64_t owner = registry.registerOwner("k2", std::make_shared<NamedAdapter>("B"));
  const std::int64_t second = registry.registerOwner("k2", std::make_shared<NamedAdapter>("C"));
  // An owner of k2 remains, so this removal is silent; the next one takes the last owner and is
  // traced.
  registry.unregisterOwner("k2", owner);
  registry.unregisterOwner("k2", second);
  // k1 already has its screen registration, so a new owner is not the key's first registration and
  // leaves no trace.
  const std::int64_t third = registry.registerOwner("k1", std::make_shared<NamedAdapter>("D"));
  registry.unregisterOwner("k1", third);  // the screen registration stays

  // Each captured line is its fields as "KEY=value " pairs.
  std::vector<std::string> traces;
  const auto& lines = test::LogCapture::lines();
  for (auto line = lines.begin() + static_cast<std::ptrdiff_t>(before); line != lines.end(); ++line) {
    if (line->find("ChatAdapterRegistry") != std::string::npos) traces.push_back(*line);
  }
  const std::vector<std::string> expected = {"ChatAdapterRegistry: registered adapter for k1",
                                             "ChatAdapterRegistry: registered adapter for k2",
                                             "ChatAdapterRegistry: unregistered adapter for k2"};
  // The number is compared before the texts, both to catch extra traces and to keep the indexing
  // below within bounds.
  ASSERT_EQ(traces.size(), expected.size());
  for (std::size_t n = 0; n < expected.size(); ++n) {
    // The space after the message closes the field, so a longer message that merely starts the
    // same way does not match.
    EXPECT_NE(traces[n].find("MESSAGE=" + expected[n] + " "), std::string::npos) << traces[n];
  }
  // The same traces must not show up in the logging service's buffered records.
  for (const Json& record : AppLoggingService::instance().bufferedRecords()) {
    EXPECT_FALSE(record.dump().find("ChatAdapterRegistry") != std::string::npos) << record.dump();
  }
}

}  // namespace
}  // namespace tessarel::chat_adapter_registry_test
