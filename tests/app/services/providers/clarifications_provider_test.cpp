/*
 * Drives the clarification list and the focused question through a provider container against a
 * fake backend. loaded() subscribes to the list and runs the main loop until it settles, and the
 * request counts then show whether a load was repeated. The list reloads on notice or on a new
 * watch, while the focus lives on without watchers.
 */
#include "app/services/providers/clarifications_provider.h"

#include <gtest/gtest.h>

#include "app/services/providers/focused_clarification.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::clarifications_provider_test {
namespace {

using namespace std::chrono_literals;
using List = platform::AsyncValue<std::vector<Clarification>>;

constexpr const char* kListPath = "/go-api/assessment/a1/clarifications";

// The creation time can be set so that a test can plant one that does not parse.
std::string clarification(const std::string& id, const std::string& createdAt = "2024-05-01T10:00:00Z") {
  return R"({"id":")" + id + R"(","kind":"info_request","status":"open","title":"Roof age?","createdAt":")" +
         createdAt + R"(","updatedAt":"2024-05-01T10:00:00Z"})";
}

class ClarificationsProviderTest : public test::ProvidersTest {
 protected:
  // Subscribes only when no watch is active, so repeated calls look at the same load, and a call
  // after watching_.close() starts a new one.
  const List& loaded() {
    if (!watching_.isActive()) watching_ = watch(clarificationsProvider("a1"));
    test::runLoopUntil([this] { return !container_.read(clarificationsProvider("a1")).isLoading(); });
    return container_.read(clarificationsProvider("a1"));
  }

  platform::ProviderSubscription watching_;
};

TEST_F(ClarificationsProviderTest, TheListKeepsTheBackendsOrderAndReloadsWhenAnAnswerWasSent) {
  // Both records carry the same times and c2 comes first, so sorting by id would show up as a
  // changed order.
  backend_.respond("GET", kListPath, 200,
                   R"({"clarifications":[)" + clarification("c2") + "," + clarification("c1") + "]}");
  ASSERT_TRUE(loaded().value());
  std::vector<std::string> ids;
  for (const Clarification& c : *loaded().value()) ids.push_back(c.id);
  EXPECT_EQ(ids, (std::vector<std::string>{"c2", "c1"}));
  EXPECT_NE(lastRecordMatching({.level = "info", .holds = {"a1"}}), nullptr);
  EXPECT_EQ(clarificationsProvider("a1").name(), "clarificationsProvider(a1)");

  backend_.respond("GET", kListPath, 200, R"({"clarifications":[]})");
  notifyClarificationsChanged(container_, "a1");
  // The second request is awaited first, since loaded() could otherwise return at once with the
  // old list.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kListPath) == 2; }));
  EXPECT_TRUE(loaded().value()->empty());
}

// A bad record is not skipped: the whole list becomes an error without a value, and the log names
// the offending field.
TEST_F(ClarificationsProviderTest, OneRecordWithAnInvalidCreatedAtFailsTheListAndNothingIsRetried) {
  backend_.respond("GET", kListPath, 200,
                   R"({"clarifications":[)" + clarification("c1") + "," + clarification("c2", "soon") + "]}");
  const List& list = loaded();
  ASSERT_TRUE(list.hasError());
  EXPECT_FALSE(list.value());
  const auto messages = loggedMessages();
  EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) {
    return m.starts_with("clarificationsProvider: error for a1: ") && m.find("createdAt") != std::string::npos;
  }));
  // Moves the test clock on and drains the loop, so a retry waiting on a timer would have sent its
  // request before the count is checked.
  clock_.advance(60s);
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(backend_.requestCount("GET", kListPath), 1U);

  // A new watch loads again.
  watching_.close();
  // Draining the loop lets the unwatched provider go before the next watch.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  backend_.respond("GET", kListPath, 200, R"({"clarifications":[)" + clarification("c1") + "]}");
  EXPECT_EQ(loaded().value()->size(), 1U);
}

// Focusing stores the id without surrounding white space, and a blank text clears the focus.
TEST_F(ClarificationsProviderTest, TheFocusIsTheTrimmedQuestionIdAndOutlivesItsWatchers) {
  auto& focus = container_.notifier(focusedClarificationProvider("a1"));
  EXPECT_FALSE(container_.read(focusedClarificationProvider("a1")));
  {
    auto watching = watch(focusedClarificationProvider("a1"));
    focus.focus("  c7 \n");
    EXPECT_EQ(container_.read(focusedClarificationProvider("a1")), "c7");
  }
  // Pending work runs after the watch has closed, so a provider dropped for lack of watchers would
  // have lost its value by now.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(container_.read(focusedClarificationProvider("a1")), "c7") << "kept alive";
  EXPECT_FALSE(container_.read(focusedClarificationProvider("a2"))) << "one per assessment";
  container_.notifier(focusedClarificationProvider("a1")).focus("   ");
  EXPECT_FALSE(container_.read(focusedClarificationProvider("a1")));
  EXPECT_EQ(focusedClarificationProvider("a1").name(), "focusedClarificationProvider(a1)");
}

}  // namespace
}  // namespace tessarel::clarifications_provider_test
