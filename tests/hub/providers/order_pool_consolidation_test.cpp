/*
 * Presses the consolidate button of the order pool through a bound controller and watches what
 * follows: the posted bodies, the button's label, the toast and the reloads of the pool and of the
 * ordered materials. The fixture's POST handler records a body and answers from fields that a test
 * may change between presses. Running groups are tracked by key, apart from the single binding, so
 * a second press is refused even by a controller bound later.
 */
#include "hub/providers/order_pool_consolidation.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/material_providers.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace cadix::order_pool_consolidation_test {
namespace {

using tessarel::test::runUntilComplete;

constexpr const char* kConsolidate = "/go-api/pm/order-pool/consolidate";

// Project p1's pool and purchase orders, counted, and a consolidation that answers as `reply` says.
class OrderPoolConsolidationTest : public test::FinanceProviderTest {
 protected:
  OrderPoolConsolidationTest() {
    tessarel::test::useTelemetryInThisTest();
    answer("/go-api/pm/order-pool", R"({"groups": []})");
    answer("/go-api/pm/projects/p1/purchase-orders", "[]");
    // Status, reply and hold are read when a request comes in, so changing the fields affects the
    // next press without registering the route again.
    backend_.on("POST", kConsolidate, [this](const test::FakeRequest& request) {
      bodies.push_back(request.body);
      return test::FakeResponse{.status = status, .body = reply, .hold = hold};
    });
  }

  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  // Called before and after a press. The second call sends requests only if the press invalidated
  // the cached values, so the request counts tell a reload (2) from none (1).
  void loadBoth() {
    (void)loaded(cadixOrderPoolProvider({.projectId = "p1"}));
    (void)loaded(materialOrderedProvider("p1"));
  }

  unsigned status = 200;
  std::string reply = R"({"groupKey": "g1", "materialName": "Gib board", "totalCents": 123456,
                          "lines": [{"lineItemId": "a"}, {"lineItemId": "b"}, {"lineItemId": "c"}, {"lineItemId": "d"}]})";
  // While empty, requests are answered at once; when set, they wait until the test releases them.
  std::optional<tessarel::test::FakeHold> hold;
  std::vector<std::string> bodies;
};

TEST_F(OrderPoolConsolidationTest, ASuccessPostsTheKeyOnceToastsTheGroupAndReloadsThePoolAndTheOrderedSet) {
  loadBoth();
  std::vector<std::string> labels;
  // The callback stores the label at each change the controller publishes, giving the sequence a
  // view would have drawn.
  test::BoundController consolidation(
      container_, orderPoolConsolidationProvider("p1"),
      [&labels](OrderPoolConsolidation& shown) { labels.push_back(shown.buttonLabel("g1")); });
  EXPECT_EQ(consolidation->buttonLabel("g1"), "Consolidate");
  auto first = consolidation->consolidate("g1", "NZD");
  // True before the loop has run at all: the key is marked during the call, which is what makes a
  // quick second press harmless.
  EXPECT_TRUE(consolidation->running("g1"));
  // The refused press gets a future that is complete already, and the single body checked below
  // shows that it posted nothing.
  EXPECT_TRUE(consolidation->consolidate("g1", "NZD").isReady()) << "a second press while it runs does nothing";
  runUntilComplete(first);
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"groupKey":"g1"})"}));
  // One change at the start and one at the end; the refused press published nothing.
  EXPECT_EQ(labels, (std::vector<std::string>{"Consolidating\u2026", "Consolidate"}));
  // Four entries in `lines` and 123456 cents give "4 lines" and "NZ$1,234.56".
  EXPECT_EQ(toast(), (CadixToastEvent{"Consolidated Gib board", "4 lines \u00b7 NZ$1,234.56"}));
  loadBoth();
  EXPECT_EQ(countsByPath()["/go-api/pm/order-pool"], 2);
  EXPECT_EQ(countsByPath()["/go-api/pm/projects/p1/purchase-orders"], 2) << "the order just raised is read";
  runUntilComplete(consolidation->consolidate("g1", "NZD"));
  EXPECT_EQ(bodies.size(), 2u) << "a later press posts again";
}

TEST_F(OrderPoolConsolidationTest, FailuresAreLoggedAndToastedReloadNothingAndTheNextPressPostsAgain) {
  const struct {
    unsigned status;
    const char* reply;
    // Null where only the title is checked.
    const char* subtitle;
  } cases[] = {
      {200, "[]", "Consolidation returned no group"},
      {200, "", "Consolidation returned no group"},
      {409, R"({"message": "Group already consolidated"})", nullptr},
      // A server error may come after the work was done: one post, never repeated.
      {502, R"({"message": "Bad gateway"})", nullptr},
  };
  loadBoth();
  test::BoundController consolidation(container_, orderPoolConsolidationProvider("p1"));
  std::size_t posts = 0;
  for (const auto& c : cases) {
    status = c.status;
    reply = c.reply;
    // The slash in the key has to reach the log line unchanged, which is checked at the end of the
    // loop.
    runUntilComplete(consolidation->consolidate("g/1", std::nullopt));
    // Exactly one more post for each case, which also proves that the failure before it released
    // the key.
    EXPECT_EQ(bodies.size(), ++posts) << c.reply;
    ASSERT_TRUE(toast()) << c.reply;
    EXPECT_EQ(toast()->title, "Consolidation failed") << c.reply;
    if (c.subtitle) EXPECT_EQ(toast()->subtitle, c.subtitle) << c.reply;
    EXPECT_FALSE(consolidation->running("g/1"));
    EXPECT_TRUE(tessarel::test::recordedOrLogged("Order pool consolidation failed group=g/1: ")) << c.reply;
  }
  loadBoth();
  // Still the one read from before the presses: a failure leaves both cached values in place.
  EXPECT_EQ(countsByPath()["/go-api/pm/order-pool"], 1);
  EXPECT_EQ(countsByPath()["/go-api/pm/projects/p1/purchase-orders"], 1);
}

TEST_F(OrderPoolConsolidationTest, TwoGroupsRunAtOnceEachWithItsOwnKey) {
  // Set before the presses, so that both posts are caught and the two groups really overlap.
  hold.emplace();
  test::BoundController consolidation(container_, orderPoolConsolidationProvider("p1"));
  auto first = consolidation->consolidate("g1", std::nullopt);
  auto second = consolidation->consolidate("g2", std::nullopt);
  // Waits until both requests have arrived; the checks that follow need them in flight together.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold->held() == 2; }));
  EXPECT_TRUE(consolidation->running("g1"));
  EXPECT_TRUE(consolidation->running("g2"));
  EXPECT_EQ(consolidation->buttonLabel("g2"), "Consolidating\u2026");
  EXPECT_EQ(consolidation->buttonLabel("g3"), "Consolidate");
  // The card is made anew while both run: the new one finds both running.
  consolidation.release();
  test::BoundController again(container_, orderPoolConsolidationProvider("p1"));
  // The running keys outlive the binding that started them.
  EXPECT_TRUE(again->running("g1") && again->running("g2"));
  EXPECT_TRUE(again->consolidate("g1", std::nullopt).isReady()) << "no second post of a running group";
  hold->release();
  runUntilComplete(first);
  runUntilComplete(second);
  EXPECT_EQ(bodies, (std::vector<std::string>{R"({"groupKey":"g1"})", R"({"groupKey":"g2"})"}));
  // The later binding also sees the end of work it did not start.
  EXPECT_FALSE(again->running("g1") || again->running("g2"));
}

// The group's name is left empty, which selects the general wording. Only the number of lines
// counts, so blank ones do, and 250 cents read "NZ$2.50".
TEST_F(OrderPoolConsolidationTest, TheToastNamesAnUnnamedGroupAnOrderGroup) {
  CadixOrderPoolGroup group;
  group.totalCents = 250;
  group.lines.resize(2);
  EXPECT_EQ(consolidationToastText(group, "NZD").title, "Consolidated order group");
  EXPECT_EQ(consolidationToastText(group, "NZD").subtitle, "2 lines \u00b7 NZ$2.50");
}

}  // namespace
}  // namespace cadix::order_pool_consolidation_test
