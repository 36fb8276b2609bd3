// What a money write changed is seen by every list, picker and sum of that record on screen, without a refresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/providers/material_providers.h"
#include "hub/providers/order_pool_consolidation.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::money_write_followers_test {
namespace {

using tessarel::platform::ProviderContainer;
using tessarel::platform::ProviderSubscription;

// A list's ids, joined in the order read; "" while it is not read.
template <class P>
std::string idsIn(ProviderContainer& container, const P& provider) {
  // A null value means not loaded yet and gives "", while a loaded list without records gives
  // "[]". The test below waits on that difference.
  const auto* records = container.read(provider).value();
  if (!records) return "";
  std::string ids;
  for (const auto& record : *records) ids += (ids.empty() ? "" : ",") + record.id;
  return "[" + ids + "]";
}

// Keeps `provider` watched, as a view bound to it does.
template <class P>
ProviderSubscription watched(ProviderContainer& container, const P& provider) {
  using Value = typename P::Value;
  // The callback has nothing to do; what matters is the subscription, which the caller has to hold
  // for as long as the provider should count as watched.
  return container.listen(provider, [](const Value*, const Value&) {});
}

// Each route of the project as it answers before the write and once the write went through.
struct Route {
  // The path is matched for GET requests only; the write has its own method and path in `Write`.
  std::string path;
  std::string before;
  // Served from the moment the write's handler has run, so a follower can show it only by fetching
  // again.
  std::string after;
};

// One provider that shows the record, as a screen showing it keeps it watched, and what it shows.
struct Follower {
  std::string name;
  // The caller keeps the returned subscription; the provider is on screen, so to speak, while it
  // lives.
  std::function<ProviderSubscription(ProviderContainer&)> watch;
  // Returns "" until the value is loaded and a text that is not empty from then on, even for an
  // empty list, because the brackets or the words are part of it.
  std::function<std::string(ProviderContainer&)> shown;
  // The builder functions below leave both expected texts empty; `with` fills them in for each
  // write.
  std::string before;
  std::string after;
};

// The project id is captured by value, as the two callbacks outlive this call.
Follower financeOrders(std::string projectId) {
  return {"the finance purchase orders",
          [projectId](ProviderContainer& c) { return watched(c, cadixFinancePurchaseOrdersProvider(projectId)); },
          [projectId](ProviderContainer& c) { return idsIn(c, cadixFinancePurchaseOrdersProvider(projectId)); }};
}

Follower projectOrders(std::string projectId) {
  return {"the purchase-order register",
          [projectId](ProviderContainer& c) { return watched(c, cadixProjectPurchaseOrdersProvider(projectId)); },
          [projectId](ProviderContainer& c) { return idsIn(c, cadixProjectPurchaseOrdersProvider(projectId)); }};
}

// The set is derived from the lines of the project's purchase orders, so it has to follow an order
// that comes or goes although it is no list of orders itself.
Follower orderedSet(std::string projectId) {
  return {"the materials' ordered set",
          [projectId](ProviderContainer& c) { return watched(c, materialOrderedProvider(projectId)); },
          [projectId](ProviderContainer& c) -> std::string {
            const auto* ordered = c.read(materialOrderedProvider(projectId)).value();
            // The literal here and the string returned at the end differ in type, which is why the
            // lambda spells out its return type.
            if (!ordered) return "";
            std::vector<std::string> ids(ordered->begin(), ordered->end());
            // The set has no order of its own; sorting makes the text comparable, such as "{a,b}".
            std::ranges::sort(ids);
            std::string shown;
            for (const std::string& id : ids) shown += (shown.empty() ? "" : ",") + id;
            return "{" + shown + "}";
          }};
}

Follower moneyState(std::string projectId) {
  return {"the money state",
          [projectId](ProviderContainer& c) { return watched(c, cadixFinanceMoneyStateProvider(projectId)); },
          [projectId](ProviderContainer& c) -> std::string {
            const auto* state = c.read(cadixFinanceMoneyStateProvider(projectId)).value();
            if (!state) return "";
            // An amount that the reply leaves out shows as 0: {"committed": 5000} becomes
            // "committed 5000, payable 0".
            return "committed " + std::to_string(state->committed) + ", payable " + std::to_string(state->payable);
          }};
}

Follower orderPool(std::string projectId) {
  return {"the order pool",
          [projectId](ProviderContainer& c) { return watched(c, cadixOrderPoolProvider({.projectId = projectId})); },
          [projectId](ProviderContainer& c) -> std::string {
            const auto* pool = c.read(cadixOrderPoolProvider({.projectId = projectId})).value();
            if (!pool) return "";
            std::string keys;
            // Groups are shown by key in the order of the pool, so a changed order would fail the
            // comparison too.
            for (const CadixOrderPoolGroup& group : pool->groups) keys += (keys.empty() ? "" : ",") + group.groupKey;
            return "[" + keys + "]";
          }};
}

Follower paymentChoices(std::string projectId) {
  return {"Record payment's invoices",
          [projectId](ProviderContainer& c) { return watched(c, cadixFinanceSupplierInvoicesProvider(projectId)); },
          [projectId](ProviderContainer& c) { return idsIn(c, cadixFinanceSupplierInvoicesProvider(projectId)); }};
}

Follower projectInvoices(std::string projectId) {
  return {"the invoices section",
          [projectId](ProviderContainer& c) {
            // The same key as in the second callback, so that the text is read from the very
            // provider that is being watched.
            return watched(c, cadixProjectInvoicesProvider(ProjectInvoicesKey{"", projectId}));
          },
          [projectId](ProviderContainer& c) {
            return idsIn(c, cadixProjectInvoicesProvider(ProjectInvoicesKey{"", projectId}));
          }};
}

// Takes the follower by value and hands it back completed, which lets the table put the expected
// texts right beside the follower they belong to.
Follower with(Follower follower, std::string before, std::string after) {
  follower.before = std::move(before);
  follower.after = std::move(after);
  return follower;
}

// One row of the table: the write's own request and reply, the reads it affects, the call that
// performs it and the followers that must notice it.
struct Write {
  std::string name;
  std::string method;
  std::string path;
  // Body of the reply to the write; the deletions answer with an empty one.
  std::string answer;
  std::vector<Route> routes;
  // Has to run the write to its end before it returns, because the test checks right afterwards
  // that the request arrived.
  std::function<void(ProviderContainer&)> perform;
  std::vector<Follower> followers;
};

class MoneyWriteFollowersTest : public test::FinanceProviderTest {};

// The body does not invalidate or refresh a provider. It watches the followers, waits for their
// first values, performs the write and then only runs the loop, so a new value on a follower must
// come from the reloads that the write itself sets off.
TEST_F(MoneyWriteFollowersTest, EveryListPickerAndSumOfWhatAMoneyWriteChangedShowsItWithoutARefresh) {
  // Each write on a project of its own, so that what the one before left cached is not what this one shows.
  const Write writes[] = {
      {"a consolidation of the order pool raises a draft purchase order",
       "POST",
       "/go-api/pm/order-pool/consolidate",
       R"({"groupKey": "g1", "materialName": "Gib board", "lines": [{"lineItemId": "a"}]})",
       {{"/go-api/finance/projects/p1/purchase-orders", "[]", R"([{"id": "po-new"}])"},
        {"/go-api/pm/projects/p1/purchase-orders", "[]", R"([{"id": "po-new", "lines": [{"lineItem": {"id": "a"}}]}])"},
        {"/go-api/finance/projects/p1/money-state", R"({"committed": 0})", R"({"committed": 5000})"},
        {"/go-api/pm/order-pool", R"({"groups": [{"groupKey": "g1"}, {"groupKey": "g2"}]})",
         R"({"groups": [{"groupKey": "g2"}]})"}},
       [](ProviderContainer& c) {
         // The binding keeps the controller in use while the consolidation runs, as the card that
         // shows the button would.
         test::BoundController consolidation(c, orderPoolConsolidationProvider("p1"));
         tessarel::test::runUntilComplete(consolidation->consolidate("g1", "NZD"));
       },
       {with(financeOrders("p1"), "[]", "[po-new]"), with(projectOrders("p1"), "[]", "[po-new]"),
        with(orderedSet("p1"), "{}", "{a}"),
        with(moneyState("p1"), "committed 0, payable 0", "committed 5000, payable 0"),
        with(orderPool("p1"), "[g1,g2]", "[g2]")}},
      {"a deleted invoice",
       "DELETE",
       "/go-api/pm/invoices/inv-1",
       "",
       {{"/go-api/finance/projects/p2/supplier-invoices", R"([{"id": "inv-1"}, {"id": "inv-2"}])",
         R"([{"id": "inv-2"}])"},
        {"/go-api/pm/projects/p2/invoices", R"([{"id": "inv-1"}, {"id": "inv-2"}])", R"([{"id": "inv-2"}])"},
        {"/go-api/finance/projects/p2/money-state", R"({"payable": 700})", R"({"payable": 200})"}},
       [](ProviderContainer& c) { tessarel::test::runUntilComplete(deleteProjectInvoice(c, "p2", "inv-1")); },
       {with(paymentChoices("p2"), "[inv-1,inv-2]", "[inv-2]"), with(projectInvoices("p2"), "[inv-1,inv-2]", "[inv-2]"),
        with(moneyState("p2"), "committed 0, payable 700", "committed 0, payable 200")}},
      {"a deleted purchase order",
       "DELETE",
       "/go-api/pm/purchase-orders/po-1",
       "",
       {{"/go-api/finance/projects/p3/purchase-orders", R"([{"id": "po-1"}, {"id": "po-2"}])", R"([{"id": "po-2"}])"},
        {"/go-api/pm/projects/p3/purchase-orders",
         R"([{"id": "po-1", "lines": [{"lineItem": {"id": "a"}}]}, {"id": "po-2", "lines": [{"lineItem": {"id": "b"}}]}])",
         R"([{"id": "po-2", "lines": [{"lineItem": {"id": "b"}}]}])"},
        {"/go-api/finance/projects/p3/money-state", R"({"committed": 900})", R"({"committed": 400})"},
        {"/go-api/pm/order-pool", R"({"groups": []})", R"({"groups": [{"groupKey": "g1"}]})"}},
       [](ProviderContainer& c) { tessarel::test::runUntilComplete(deleteProjectPurchaseOrder(c, "p3", "po-1")); },
       {with(financeOrders("p3"), "[po-1,po-2]", "[po-2]"), with(projectOrders("p3"), "[po-1,po-2]", "[po-2]"),
        with(orderedSet("p3"), "{a,b}", "{b}"),
        with(moneyState("p3"), "committed 900, payable 0", "committed 400, payable 0"),
        with(orderPool("p3"), "[]", "[g1]")}},
  };
  // The trace puts the write's name in the message of a failed check, which would otherwise point
  // to the same lines for the three rows.
  for (const Write& write : writes) {
    SCOPED_TRACE(write.name);
    // Shared with the routes, which stay registered after the case.
    const auto written = std::make_shared<bool>(false);
    for (const Route& route : write.routes) {
      // The handler owns copies of the flag's pointer and of the route, as it may be called after
      // this pass of the loop. The pool's path holds no project id and is registered by two rows;
      // the deleted order's row relies on its own, later registration being the one that answers.
      backend_.on("GET", route.path, [written, route](const test::FakeRequest&) {
        return test::FakeResponse{.body = *written ? route.after : route.before};
      });
    }
    // The flag is set before the reply goes out, so a read that the reply triggers already gets
    // the `after` body.
    backend_.on(write.method, write.path, [written, answer = write.answer](const test::FakeRequest&) {
      *written = true;
      return test::FakeResponse{.body = answer};
    });
    // Holds the subscriptions until the end of this pass. Dropping them earlier would leave the
    // providers unwatched when the write invalidates them.
    std::vector<ProviderSubscription> shown;
    for (const Follower& follower : write.followers) shown.push_back(follower.watch(container_));
    for (const Follower& follower : write.followers) {
      // The first value must be in before the write. A follower that loaded only afterwards would
      // show the new body on its first read and prove nothing about reloading.
      ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return !follower.shown(container_).empty(); })) << follower.name;
      // Read again after the wait, which ends on any loaded text, right or wrong.
      EXPECT_EQ(follower.shown(container_), follower.before) << follower.name;
    }
    write.perform(container_);
    // Stops here if the write did not reach its route, since the waits below would then time out
    // one by one and hide the cause.
    ASSERT_TRUE(*written);
    for (const Follower& follower : write.followers) {
      // The reloads end at different times, so each follower gets its own wait. The text in the
      // message is read after the wait and shows where the follower got stuck.
      EXPECT_TRUE(tessarel::test::runLoopUntil([&] { return follower.shown(container_) == follower.after; }))
          << follower.name << " shows " << follower.shown(container_);
    }
  }
}

}  // namespace
}  // namespace cadix::money_write_followers_test
