// The supplier rates screen without a window: its footer, provenance and price texts, the sort rule, and loads
// against the fake backend where only the newest load's answer shows.

#include "shared/src/widgets/crm/contact_rates_state.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel {
namespace {

using namespace test::api_test_names;

// Pages count from 0 in code and from 1 in the text. For page 2 with 20 rows, the range starts at
// 2 × 50 + 1 = 101 and ends at 120, and 120 rates fill three pages. 60000 rates would need 1200
// pages, but the count stops at 999. An empty page past the end starts at 151, and its end is held
// at the start rather than falling to 150.
TEST(ContactRatesRulesTest, TheFooterCountsPagesOf50UpTo999) {
  struct Case {
    std::int64_t page;
    std::size_t onPage;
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
  // No rates still make one page, so the text never reads "of 0".
  EXPECT_EQ(contactRatesPageCount(0), 1);
}

TEST(ContactRatesRulesTest, RateCardsReadTheirProvenancePriceAndName) {
  Product invoice(std::string("p1"));
  invoice.source = "supplier_invoice";
  invoice.observedAt = DateTime::local(2024, 3, 7, 10);
  invoice.sourceRef = " INV-2231 ";
  // Parts are trimmed and joined with a dot, and absent ones leave no separator behind. A product
  // with no source, date or reference gives an empty text.
  EXPECT_EQ(contactRateProvenance(invoice), "Supplier invoice · dated 2024-03-07 · INV-2231");
  Product listed(std::string("p2"));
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
  EXPECT_FALSE(contactRatesPreferenceLine(contact)) << "no banner without a rank";
  // The rank alone decides whether the line appears; a scope and a note without it give nothing.
  contact.supplierPreferenceRank = 2;
  EXPECT_EQ(contactRatesPreferenceLine(contact), "Preferred supplier #2 for timber");
}

class ContactRatesStateTest : public test::ApiClientTest {
 protected:
  // Each call leaves one more open completer at the back, so an index into clients is the order in
  // which loads asked. A deque keeps existing completers in place as it grows.
  ContactRatesState::ClientLoader loader() {
    return [this] {
      clients.emplace_back();
      return clients.back().future();
    };
  }
  void giveClient(std::size_t index) { clients.at(index).complete(std::make_shared<ContactsApi>(client_)); }
  std::deque<platform::Completer<std::shared_ptr<ContactsApi>>> clients;
};

TEST_F(ContactRatesStateTest, OnlyTheNewestLoadsAnswerShowsAndSortsSetTheirDirection) {
  int calls = 0;
  backend_.on("GET", "/go-api/marketing/contacts/bayside/rates", [&calls](const test::FakeRequest&) {
    ++calls;
    // The total repeats the request's number, so the total on screen tells which answer was taken.
    return test::FakeResponse{.status = 200, .body = Json{{"products", Json::array()}, {"total", calls}}.dump()};
  });
  Contact bayside;
  bayside.uid = "bayside";
  int changes = 0;
  ContactRatesState state(bayside, loader(), [&changes] { ++changes; });
  state.load();  // waits for its client
  state.load();
  // The second load gets its client first and is answered with total 1. The older load then goes
  // out as request 2, and its total of 2 must not replace the 1.
  giveClient(1);
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  EXPECT_EQ(state.total(), 1);
  giveClient(0);
  ASSERT_TRUE(test::runLoopUntil([&] { return calls == 2; }, 10s));
  // The request having arrived does not mean its answer was handled, so the loop runs dry before
  // the total is checked.
  test::runUntilIdle();
  EXPECT_EQ(state.total(), 1) << "the older load's later answer is dropped";

  state.pickSort("observed_at");
  EXPECT_FALSE(state.ascending()) << "newest documents first";
  state.pickSort("price");
  EXPECT_TRUE(state.ascending());
  const std::size_t before = clients.size();
  state.pickSort("price");
  EXPECT_EQ(clients.size(), before) << "the current field loads nothing";
  // A load goes no further until its client is given, so every one still open is completed here.
  for (std::size_t i = 0; i < clients.size(); ++i) {
    if (!clients[i].isCompleted()) giveClient(i);
  }
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  ASSERT_FALSE(backend_.requests().empty());
  EXPECT_EQ(backend_.requests().back().query, "offset=0&limit=50&sort_by=price&sort_dir=asc");
}

TEST_F(ContactRatesStateTest, AFailedLoadKeepsTheRatesAndShowsItsText) {
  // The status is 200 but the body is a list instead of an object, so the failure comes from
  // reading the answer, not from the status.
  backend_.respond("GET", "/go-api/marketing/contacts/bayside/rates", 200, "[]");
  Contact bayside;
  bayside.uid = "bayside";
  ContactRatesState state(bayside, loader(), [] {});
  state.load();
  giveClient(0);
  ASSERT_TRUE(test::runLoopUntil([&] { return !state.loading(); }, 10s));
  ASSERT_TRUE(state.error());
  EXPECT_EQ(state.total(), 0);
}

TEST_F(ContactRatesStateTest, TheSearchAppliesOnce400msAfterTheLastKeyFromTheFirstPage) {
  // The clock must move only by the steps below, or the search delay could run out on its own.
  clock_.setAutoAdvance(false);
  backend_.on("GET", "/go-api/marketing/contacts/bayside/rates", [](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = Json{{"products", Json::array()}, {"total", 120}}.dump()};
  });
  Contact bayside;
  bayside.uid = "bayside";
  ContactRatesState state(bayside, loader(), [] {});
  // Each load asks for its client: every one asked for is given.
  const auto settled = [&] {
    // Clients are handed out inside the condition, because a load may ask for its client only
    // after the loop has turned. With nothing loading it returns at once.
    return test::runLoopUntil(
        [&] {
          for (std::size_t i = 0; i < clients.size(); ++i) {
            if (!clients[i].isCompleted()) giveClient(i);
          }
          return !state.loading();
        },
        10s);
  };
  state.load();
  ASSERT_TRUE(settled());
  // Starting from the second page makes the return to the first one visible: a search that kept
  // its page would ask for offset=50.
  state.nextPage();
  ASSERT_TRUE(settled());
  ASSERT_EQ(state.page(), 1);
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
  // Each key restarts the 400 ms wait, so "r" and "ro" are never sent. After " roof " 399 ms pass
  // without a request, and the step with nothing typed adds the last one, sending a single trimmed
  // search. Blank text sends a query without q.
  const std::vector<Step> steps{
      {"r", 200, {}},
      {"ro", 399, {}},
      {" roof ", 399, {}},
      {nullptr, 1, {"offset=0&limit=50&sort_by=name&sort_dir=asc&q=roof"}},
      {"  ", 400, {"offset=0&limit=50&sort_by=name&sort_dir=asc"}},
  };
  for (const Step& step : steps) {
    // Clearing first means each step is compared with its own requests only.
    backend_.clearRequests();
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
