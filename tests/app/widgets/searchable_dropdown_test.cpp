/*
 * Drives a searchable dropdown in a real GTK window against a fake HTTP backend, covering delayed
 * searching, paging, failures, picking and the disabled state. The fixture's build() wires the
 * widget to fetchFrom, whose requests are served by answer(); openSheet() then opens the list and
 * settle() runs the loop until the pager is idle. Delays follow a virtual clock that the tests
 * move by hand, while replies arrive through the real event loop. Results are read from the
 * requests recorded by the backend, the pager's state and widgets found by name. The request count
 * runs from the start of a test, so the empty search made on opening is the first.
 */
#include "app/widgets/searchable_dropdown.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "platform/http/http_transport.h"
#include "platform/http/url_encoding.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

struct Customer {
  std::string id;
  std::string name;
  friend bool operator==(const Customer&, const Customer&) = default;
};

constexpr const char* kPath = "/go-api/integrations/fergus/customers";

// `count` customers named after the search, numbered from `offset`.
std::string page(const std::string& search, std::size_t offset, std::size_t count) {
  Json list = Json::array();
  for (std::size_t i = 0; i < count; ++i) {
    const std::string id = std::to_string(offset + i);
    // The search is part of the name, so a test can tell which request an item came from: "new" at
    // offset 50 starts with "new 50", and an empty search at offset 0 starts with "Customer 0".
    list.push_back({{"id", id}, {"name", (search.empty() ? "Customer" : search) + " " + id}});
  }
  return list.dump();
}

// The parameters are taken by value because this is a coroutine: they live in its frame and are
// still valid after the wait, when the caller's own strings may be gone.
platform::Future<std::vector<Customer>> fetchFrom(std::shared_ptr<platform::HttpTransport> transport, std::string base,
                                                  std::string search, std::size_t offset) {
  platform::HttpRequest request{.url = base + kPath + "?" +
                                       platform::formEncode({{"search", search}, {"offset", std::to_string(offset)}})};
  platform::Future<platform::HttpRawResponse> sending =
      transport->send(std::move(request), 10s, platform::HttpTimeLimitScope::wholeResponse);
  const platform::HttpRawResponse response = co_await sending;
  // The exception ends up in the returned future, and its text reaches the user: a 500 shows as
  // "Error loading items: HTTP 500".
  if (response.statusCode != 200) throw std::runtime_error("HTTP " + std::to_string(response.statusCode));
  std::vector<Customer> customers;
  for (const Json& each : parseJson(response.body)) {
    customers.push_back({requireString(each, "id"), requireString(each, "name")});
  }
  co_return customers;
}

class SearchableDropdownTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
    backend_.on("GET", kPath, [this](const test::FakeRequest& request) { return answer(request); });
    window_.set_default_size(900, 700);
    window_.add(overlay_);
    overlay_.add(page_);
    window_.show_all();
  }
  // The dropdown goes first, while everything its callbacks use is alive. By declaration order
  // picked_ would be destroyed before it, and onChanged writes to picked_.
  void TearDown() override { dropdown_.reset(); }

  // The search word selects the behaviour: "nobody" gives an empty list, "broken" a 500, and
  // heldSearch_ a reply that waits for its release. Other searches get 50 items at offset 0 and 7
  // from offset 50 on, which makes 57 in two pages.
  virtual test::FakeResponse answer(const test::FakeRequest& request) {
    const std::string search = request.queryParams.count("search") ? request.queryParams.at("search") : "";
    const std::size_t offset = std::stoul(request.queryParams.at("offset"));
    if (search == "nobody") return {.body = "[]"};
    if (search == "broken") return {.status = 500, .body = "{}"};
    // The held page has 3 items instead of 50, so its size would also show if it ended up in the
    // list.
    if (hold_ && search == heldSearch_) return {.body = page(search, offset, 3), .hold = *hold_};
    return {.body = page(search, offset, offset >= 50 ? 7 : 50)};
  }

  void build(bool enabled = true) {
    SearchableDropdownConfig<Customer> config;
    // The fetcher owns copies of the transport and the base address instead of pointing back to
    // the fixture, so a fetch under way does not depend on either member.
    config.fetchItems = [transport = transport_, base = backend_.baseUrl()](std::string search, std::size_t offset) {
      return fetchFrom(transport, base, std::move(search), offset);
    };
    config.itemLabel = [](const Customer& customer) { return customer.name; };
    config.itemBuilder = [](const Customer& customer, bool selected) -> Gtk::Widget* {
      return Gtk::make_managed<Gtk::Label>((selected ? "✓ " : "") + customer.name);
    };
    config.onChanged = [this](const Customer& customer) { picked_.push_back(customer); };
    config.hint = "Choose a customer";
    config.label = "Customer";
    config.enabled = enabled;
    dropdown_ = std::make_unique<SearchableDropdown<Customer>>(std::move(config));
    page_.pack_start(*dropdown_, Gtk::PACK_SHRINK);
    dropdown_->show_all();
    test::pumpEvents();
  }

  std::vector<test::FakeRequest> fetches() const {
    std::vector<test::FakeRequest> found;
    for (const auto& request : backend_.requests()) {
      if (request.path == kPath) found.push_back(request);
    }
    return found;
  }

  // Runs the loop until the fetches have come back and nothing more is under way.
  void settle() {
    // Events run after the first wait may start another fetch, so the pager is waited for twice. A
    // failed assertion leaves this helper but not the test that called it.
    ASSERT_TRUE(test::runLoopUntil([this] { return !dropdown_->pager().loading(); }));
    test::pumpEvents();
    ASSERT_TRUE(test::runLoopUntil([this] { return !dropdown_->pager().loading(); }));
  }

  void openSheet() {
    dropdown_->open();
    // The first fetch starts after the sheet's first frame. Without this step settle() could find
    // the pager idle before it had begun and return too early.
    test::pumpEvents();
    settle();
  }

  Gtk::Entry& search() { return *test::findWidgetAs<Gtk::Entry>(overlay_, "searchable_dropdown_search"); }

  void type(const std::string& text) {
    // Appending to the present text imitates one more key press; it does not activate the entry,
    // so the search is left to the delay.
    search().set_text(search().get_text() + text);
    test::pumpEvents();
  }

  std::string searchOf(const test::FakeRequest& request) const { return request.queryParams.at("search"); }

  // Member order matters here: GTK has to be initialised before the window, overlay and box below
  // are constructed.
  bool gtk_ = test::ensureGtk();
  platform::VirtualClock clock_;
  // Refers to clock_, so it is declared after it and destroyed before it.
  platform::ScopedClock scoped_{clock_};
  test::FakeBackend backend_;
  std::shared_ptr<platform::HttpTransport> transport_ = std::make_shared<platform::HttpTransport>();
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Box page_{Gtk::ORIENTATION_VERTICAL};
  std::unique_ptr<SearchableDropdown<Customer>> dropdown_;
  std::vector<Customer> picked_;
  // While this is set, replies for heldSearch_ wait until the test releases them.
  std::optional<test::FakeHold> hold_;
  std::string heldSearch_;
};

TEST_F(SearchableDropdownTest, ThreeKeysWithinTheDebounceMakeOneSearchWithAllThree) {
  build();
  openSheet();
  ASSERT_EQ(fetches().size(), 1u) << "the first page after the sheet's first frame";
  EXPECT_EQ(searchOf(fetches()[0]), "");
  // With automatic advance off, time moves by the explicit steps alone, so running the loop cannot
  // use up the delay.
  clock_.setAutoAdvance(false);
  type("a");
  clock_.advance(200ms);
  type("c");
  clock_.advance(200ms);
  type("m");
  // The keys fall at 0, 200 and 400 ms, so this step reaches 899 ms. That is well past 500 ms from
  // the first key but 1 ms short of it from the last, which shows that each key restarts the wait.
  clock_.advance(499ms);
  test::pumpEvents();
  EXPECT_EQ(fetches().size(), 1u) << "still within 500 ms of the last key";
  clock_.advance(1ms);
  clock_.setAutoAdvance(true);
  settle();
  ASSERT_EQ(fetches().size(), 2u);
  EXPECT_EQ(searchOf(fetches()[1]), "acm");
  EXPECT_EQ(fetches()[1].queryParams.at("offset"), "0");

  clock_.setAutoAdvance(false);
  type("e");
  search().activate();
  clock_.setAutoAdvance(true);
  settle();
  // One second is longer than the delay started by the last key, so a search left pending would
  // have come due before the requests are counted.
  clock_.advance(1s);
  settle();
  ASSERT_EQ(fetches().size(), 3u) << "the search key searches at once and cancels the pending search";
  EXPECT_EQ(searchOf(fetches()[2]), "acme");
  search().activate();
  settle();
  EXPECT_EQ(fetches().size(), 3u) << "the same search again does nothing";
}

TEST_F(SearchableDropdownTest, AFullPageKeepsPagingUntilAShortOne) {
  build();
  openSheet();
  EXPECT_EQ(dropdown_->pager().items().size(), 50u);
  EXPECT_TRUE(dropdown_->pager().hasMore()) << "a page of exactly 50";
  EXPECT_NE(test::findWidgetByName(overlay_, "searchable_dropdown_progress"), nullptr);
  // Until the items are laid out the list has no scrollable range and setting a position would do
  // nothing, so wait for the content to be taller than the visible part.
  ASSERT_TRUE(test::runLoopUntil([this] {
    auto* list = test::findWidgetAs<Gtk::ScrolledWindow>(overlay_, "searchable_dropdown_list");
    auto adjustment = list->get_vadjustment();
    return adjustment->get_upper() > adjustment->get_page_size();
  }));
  ASSERT_TRUE(test::waitForPaintedFrame(window_));
  EXPECT_TRUE(test::saveScreenshot(window_, "searchable_dropdown"));
  auto adjustment = test::findWidgetAs<Gtk::ScrolledWindow>(overlay_, "searchable_dropdown_list")->get_vadjustment();
  // The position is 85 percent of the scrollable range: with a content height of 2000 and a
  // visible height of 400 it is 1360. The next page is therefore expected before the very end is
  // reached.
  adjustment->set_value(0.85 * (adjustment->get_upper() - adjustment->get_page_size()));
  settle();
  ASSERT_EQ(fetches().size(), 2u);
  EXPECT_EQ(fetches()[1].queryParams.at("offset"), "50");
  // The second page adds 7 to the first 50. Being shorter than a full page, it ends the paging and
  // the progress row goes.
  EXPECT_EQ(dropdown_->pager().items().size(), 57u);
  EXPECT_FALSE(dropdown_->pager().hasMore());
  test::pumpEvents();
  EXPECT_EQ(test::findWidgetByName(overlay_, "searchable_dropdown_progress"), nullptr);
}

TEST_F(SearchableDropdownTest, AnEmptyFirstPageSaysNoResultsAndStops) {
  build();
  openSheet();
  search().set_text("nobody");
  search().activate();
  settle();
  clock_.advance(5s);
  settle();
  // One request came from opening and one from "nobody". The five seconds before this show that an
  // empty list does not keep asking for more.
  EXPECT_EQ(fetches().size(), 2u);
  auto* text = test::findWidgetAs<Gtk::Label>(overlay_, "searchable_dropdown_empty_text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "No results found");
  EXPECT_TRUE(text->get_mapped());
}

TEST_F(SearchableDropdownTest, APageForAnOlderSearchNeverReplacesTheNewerOne) {
  build();
  openSheet();
  hold_ = test::FakeHold();
  heldSearch_ = "old";
  search().set_text("old");
  search().activate();
  // The older request must have reached the backend before the text changes; otherwise it might
  // never be sent and the test would prove nothing.
  ASSERT_TRUE(test::runLoopUntil([this] { return hold_->held() == 1; }));
  search().set_text("new");
  search().activate();
  test::pumpEvents();
  // The older reply is let go after the newer search has been entered, so it arrives when it is
  // already out of date.
  hold_->release();
  ASSERT_TRUE(test::runLoopUntil([this] { return fetches().size() == 3u && !dropdown_->pager().loading(); }));
  settle();
  EXPECT_EQ(searchOf(fetches()[2]), "new") << "the newer search fetches its own first page";
  ASSERT_EQ(dropdown_->pager().items().size(), 50u);
  for (const Customer& customer : dropdown_->pager().items()) {
    // Finding "new " at position 0 means that the name starts with it, so one item such as "old 0"
    // would fail the check.
    EXPECT_EQ(customer.name.rfind("new ", 0), 0u) << customer.name;
  }
}

TEST_F(SearchableDropdownTest, AFailingFirstPageIsTriedAgainOnlyWhenTheUserAsks) {
  build();
  openSheet();
  // Kept as a reference so that a later size() includes records added in the meantime; the count
  // on the next line is a snapshot.
  const auto& records = AppLoggingService::instance().bufferedRecords();
  const std::size_t before = records.size();
  search().set_text("broken");
  search().activate();
  settle();
  auto* toast = test::findWidgetAs<Gtk::Label>(overlay_, "toast_text");
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_text(), "Error loading items: HTTP 500");
  for (int frame = 0; frame < 5; ++frame) {
    clock_.advance(1s);
    settle();
  }
  EXPECT_EQ(fetches().size(), 2u) << "no fetch in a loop";
  EXPECT_EQ(records.size(), before + 1) << "one toast for the one failure";
  auto* retry = test::findWidgetAs<Gtk::Button>(overlay_, "searchable_dropdown_retry");
  ASSERT_NE(retry, nullptr);
  retry->clicked();
  settle();
  EXPECT_EQ(fetches().size(), 3u) << "one attempt per asking";
  // The text has not changed since the failure. After a successful search, activating again does
  // nothing, but a failed one is asked for anew.
  search().activate();
  settle();
  EXPECT_EQ(fetches().size(), 4u) << "the search key asks again too";
}

TEST_F(SearchableDropdownTest, PickingAnItemClosesTheSheetAndReportsIt) {
  build();
  openSheet();
  // The lookup by name gives the first item, which is why the pick is expected to be Customer 0.
  auto* item = test::findWidgetAs<Gtk::Button>(overlay_, "searchable_dropdown_item");
  ASSERT_NE(item, nullptr);
  item->clicked();
  test::pumpEvents();
  ASSERT_EQ(picked_.size(), 1u);
  EXPECT_EQ(picked_[0].name, "Customer 0");
  EXPECT_FALSE(dropdown_->sheetOpen());

  openSheet();
  test::findWidgetAs<Gtk::Button>(overlay_, "searchable_dropdown_close")->clicked();
  test::pumpEvents();
  EXPECT_FALSE(dropdown_->sheetOpen());
  EXPECT_EQ(picked_.size(), 1u) << "closing changes nothing";
}

TEST_F(SearchableDropdownTest, ADisabledFieldDoesNotOpen) {
  build(false);
  EXPECT_NE(test::findWidgetByName(*dropdown_, "searchable_dropdown_field_disabled"), nullptr);
  // Opening is tried through the method and not by a click, so the refusal has to come from the
  // dropdown itself and not just from its disabled look.
  dropdown_->open();
  test::pumpEvents();
  EXPECT_FALSE(dropdown_->sheetOpen());
  EXPECT_TRUE(fetches().empty());
}

}  // namespace
}  // namespace tessarel
