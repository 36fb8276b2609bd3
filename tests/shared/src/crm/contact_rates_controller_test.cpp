// The supplier rates screen without a window: its footer, provenance and price texts, the sort rule, and loads
// against the fake backend where only the newest load's answer shows.

#include "shared/src/crm/contact_rates_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Checks the rates screen in two parts: pure text and paging functions first, then the controller
// with its loads, sort, paging and delayed search. The controller tests open one supplier, wait
// until `loading` is false and compare the state with the requests the fake backend recorded.
// Where timing matters, a held answer or a clock moved by hand sets the order, so the tests do not
// depend on the speed of the machine.
TEST(ContactRatesRulesTest, TheFooterCountsPagesOf50UpTo999) {
  struct Case {
    // Counted from zero, while the texts count from one: page 2 starts at 2 × 50 + 1 = 101 and
    // reads as page 3.
    std::int64_t page;
    std::size_t onPage;
    // The page count rounds up, so 120 rates make 3 pages; 60000 would make 1200 and is cut to
    // 999.
    std::int64_t total;
    const char* range;
    const char* pages;
  };
  const std::vector<Case> cases{
      {0, 1, 1, "Showing 1–1 of 1", "Page 1 of 1"},
      {2, 20, 120, "Showing 101–120 of 120", "Page 3 of 3"},
      {0, 50, 60000, "Showing 1–50 of 60000", "Page 1 of 999"},
      {3, 0, 120, "Showing 151–151 of 120", "Page 4 of 3"},  // a page past the end after the rates changed
  };
  for (const auto& each : cases) {
    EXPECT_EQ(contactRatesRangeText(each.page, each.onPage, each.total), each.range) << each.range;
    EXPECT_EQ(contactRatesPageText(each.page, each.total), each.pages) << each.range;
  }
  // Without rates there is still one page, so the footer does not read "of 0".
  EXPECT_EQ(contactRatesPageCount(0), 1);
}

// Texts are joined from the parts that are present, trimmed, with a dot between them. A missing
// part leaves no stray dot, and a rate without a source, date or reference gives an empty text.
TEST(ContactRatesRulesTest, RateCardsReadTheirProvenancePriceAndName) {
  Product invoice(std::string("p1"));
  invoice.source = "supplier_invoice";
  invoice.observedAt = DateTime::local(2024, 3, 7, 10);
  invoice.sourceRef = " INV-2231 ";
  EXPECT_EQ(contactRateProvenance(invoice), "Supplier invoice · dated 2024-03-07 · INV-2231");
  Product listed(std::string("p2"));
  // This source reads as its own words with the underscore turned into a space, unlike the invoice
  // above, which has its own wording and a date.
  listed.source = "price_list";
  EXPECT_EQ(contactRateProvenance(listed), "price list");
  EXPECT_EQ(contactRateProvenance(Product(std::string("p3"))), "");
  EXPECT_EQ(contactRatePriceText(12.5, "$"), "$12.50");
  EXPECT_EQ(contactRatePriceText(std::nullopt, "$"), "—");
  listed.name = "  ";
  EXPECT_EQ(contactRateName(listed), "Unnamed rate");
  listed.brand = " Bayside ";
  listed.category = "Timber";
  EXPECT_EQ(contactRateSubtitle(listed), "Bayside · Timber");
  EXPECT_EQ(contactRatesEmptyText("x"), "No rate matches “x”.");
  EXPECT_EQ(contactRatesEmptyText(""), "No rates are attributed to this supplier yet.");
  Contact contact;
  contact.supplierPreferenceScope = {"timber"};
  contact.supplierPreferenceNote = "fast";
  // Scope and note are set by now, so this shows that the rank alone decides whether there is a
  // line. The note does not appear in the line either.
  EXPECT_FALSE(contactRatesPreferenceLine(contact)) << "no banner without a rank";
  contact.supplierPreferenceRank = 2;
  EXPECT_EQ(contactRatesPreferenceLine(contact), "Preferred supplier #2 for timber");
}

// The controller over the contacts client of the signed-in user, against the fake backend on loopback.
class ContactRatesControllerTest : public test::SignedInBackendTest {
 protected:
  // Listens before taking the controller and keeps the subscription in `shown_`, as a screen on
  // display would. It returns without waiting for the load, so callers wait on `loading`
  // themselves. On a second call the new subscription is made before the old one is replaced, so
  // the provider is not left without a listener in between.
  ContactRatesController& opened() {
    shown_ =
        container_.listen(contactRatesControllerProvider("bayside"), [](const std::uint64_t*, const std::uint64_t&) {});
    ContactRatesController& controller = container_.notifier(contactRatesControllerProvider("bayside"));
    Contact bayside;
    bayside.uid = "bayside";
    controller.open(bayside);
    return controller;
  }

  platform::ProviderSubscription shown_;
};

// The first load is held at the backend while a second one completes, and is then let go, so the
// answers arrive in the opposite order to the requests.
TEST_F(ContactRatesControllerTest, OnlyTheNewestLoadsAnswerShowsAndSortsSetTheirDirection) {
  test::FakeHold first;
  int calls = 0;
  backend_.on("GET", "/go-api/marketing/contacts/bayside/rates", [&calls, first](const test::FakeRequest&) {
    ++calls;
    // The total repeats the number of the call, so `total()` tells which answer is on show: 1 for
    // the older, 2 for the newer.
    test::FakeResponse response{.status = 200, .body = Json{{"products", Json::array()}, {"total", calls}}.dump()};
    if (calls == 1) response.hold = first;
    return response;
  });
  ContactRatesController& state = opened();
  // The first request has to be at the backend before the next load starts; otherwise the two
  // could not be told apart by call number.
  ASSERT_TRUE(test::runLoopUntil([&] { return first.held() == 1; }, 10s));
  state.load();
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  EXPECT_EQ(state.total(), 2);
  first.release();
  // The hold being let go does not mean the answer was handled, so the loop also runs until idle
  // before the total is checked again. Without that the check could pass before the late answer
  // came in.
  ASSERT_TRUE(test::runLoopUntil([&] { return first.held() == 0; }, 10s));
  test::runUntilIdle();
  EXPECT_EQ(state.total(), 2) << "the older load's later answer is dropped";

  state.pickSort("observed_at");
  EXPECT_FALSE(state.ascending()) << "newest documents first";
  // Picked while the load for the previous sort may still be running; the wait below is for the
  // newest one.
  state.pickSort("price");
  EXPECT_TRUE(state.ascending());
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  // Read after loading has ended, so a difference can come only from picking the same field again.
  const int before = calls;
  state.pickSort("price");
  test::runUntilIdle();
  EXPECT_EQ(calls, before) << "the current field loads nothing";
  ASSERT_FALSE(backend_.requests().empty());
  EXPECT_EQ(backend_.requests().back().query, "offset=0&limit=50&sort_by=price&sort_dir=asc");
}

TEST_F(ContactRatesControllerTest, AFailedLoadKeepsTheRatesAndShowsItsText) {
  // The status is a success but the body is a list where an object with products and total is
  // expected, so the load fails on reading the answer and not on the request.
  backend_.respond("GET", "/go-api/marketing/contacts/bayside/rates", 200, "[]");
  ContactRatesController& state = opened();
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  ASSERT_TRUE(state.error());
  EXPECT_EQ(state.total(), 0);
}

TEST_F(ContactRatesControllerTest, AScreenMadeAgainFindsThePageTheSearchAndTheSortItShowed) {
  backend_.on("GET", "/go-api/marketing/contacts/bayside/rates", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = Json{{"products", Json::array()}, {"total", 120}}.dump()};
  });
  ContactRatesController& state = opened();
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  state.pickSort("price");
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  state.nextPage();
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  // The search is typed but not waited for, so the text compared below is `typed()`, which holds
  // it before it is applied.
  state.typeSearch("roo");
  const std::size_t loads = backend_.requestCount("GET", "/go-api/marketing/contacts/bayside/rates");
  ContactRatesController& again = opened();
  // The same object comes back for the same supplier, which is why page, sort and typed text are
  // still there.
  EXPECT_EQ(&again, &state);
  EXPECT_EQ(again.page(), 1);
  EXPECT_EQ(again.sortField(), "price");
  EXPECT_EQ(again.typed(), "roo");
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/marketing/contacts/bayside/rates"), loads)
      << "opening it again loads nothing";
}

TEST_F(ContactRatesControllerTest, TheSearchAppliesOnce400msAfterTheLastKeyFromTheFirstPage) {
  backend_.on("GET", "/go-api/marketing/contacts/bayside/rates", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = Json{{"products", Json::array()}, {"total", 120}}.dump()};
  });
  ContactRatesController& state = opened();
  const auto settled = [&] { return test::runLoopUntil([&] { return !state.loading(); }, 10s); };
  ASSERT_TRUE(settled());
  // Moves off the first page, so the offset=0 in the searches below shows that a search goes back
  // to it.
  state.nextPage();
  ASSERT_TRUE(settled());
  ASSERT_EQ(state.page(), 1);
  // From here time moves only through `advance`, which allows steps of a single millisecond around
  // the limit.
  clock_.setAutoAdvance(false);
  const auto queries = [this] {
    std::vector<std::string> sent;
    for (const test::RecordedRequest& request : backend_.requests()) sent.push_back(request.query);
    return sent;
  };
  struct Step {
    const char* typed;
    int waitMs;
    std::vector<std::string> sent;
  };
  // Each key starts the 400 ms again: after 200, 399 and 399 ms nothing is sent although 998 ms
  // have passed since the first key. One more millisecond completes the wait after " roof " and
  // sends it once, trimmed. Blank text is a search as well and sends the query without q.
  const std::vector<Step> steps{
      {"r", 200, {}},
      {"ro", 399, {}},
      {" roof ", 399, {}},
      {nullptr, 1, {"offset=0&limit=50&sort_by=name&sort_dir=asc&q=roof"}},
      {"  ", 400, {"offset=0&limit=50&sort_by=name&sort_dir=asc"}},
  };
  for (const Step& step : steps) {
    // Cleared before each step, so `queries` returns only what that step caused.
    backend_.clearRequests();
    // A null text means no key was pressed, so the step only lets time pass and the wait from the
    // step before goes on.
    if (step.typed) state.typeSearch(step.typed);
    clock_.advance(std::chrono::milliseconds(step.waitMs));
    ASSERT_TRUE(settled());
    EXPECT_EQ(queries(), step.sent) << (step.typed ? step.typed : "(nothing typed)") << " then " << step.waitMs;
  }
  EXPECT_EQ(state.page(), 0);
  EXPECT_EQ(state.search(), "");
}

}  // namespace
}  // namespace tessarel
