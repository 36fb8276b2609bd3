/*
 * Drives a rate listing against a fake backend and checks both the requests it sends and the state
 * it then shows. Loading calls such as goToPage return at once, so a test pairs them with settle;
 * reloads, saves and deletes return something that runUntilComplete waits on. Editor texts,
 * expanded ids and selected ids live in the listing and are reached by rate id, and the tests
 * change them in place as the screen would. Registering a route again replaces its earlier answer,
 * which is how the book changes between two loads.
 */
#include "app/services/rate_book/rate_book_listing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel {
namespace {

using test::reply;

// A book of `total` rates named by their place, answering each page as asked; `hold` keeps offset-0 replies back.
class RateBookListingTest : public test::ApiClientTest {
 protected:
  RateBookListingTest() {
    // These totals are independent of the 120 rates served below, because the summary comes from a
    // route of its own.
    backend_.on("GET", "/go-api/user-products/supplier-summary",
                [](const test::FakeRequest&) { return reply(200, R"({"total":3,"unattributed":1})"); });
    serveBook(120);
  }

  // The handler captures its arguments by copy, since it runs long after this call has returned.
  // The copied hold still answers to the one in the test, which reads held() and calls release()
  // on its own object.
  void serveBook(std::int64_t total, std::optional<test::FakeHold> holdFirst = std::nullopt,
                 std::string firstName = "Rate") {
    backend_.on("GET", "/go-api/user-products", [=](const test::FakeRequest& request) {
      const std::int64_t offset = std::stoll(request.queryParams.at("offset"));
      Json products = Json::array();
      // The last page is cut at the total: with 120 rates, offset 100 yields p100 to p119, which
      // is 20 rows. An offset at or past the total yields an empty array while the total is still
      // reported.
      for (std::int64_t i = offset; i < std::min(offset + kRateBookPageSize, total); ++i)
        products.push_back(
            Json{{"id", "p" + std::to_string(i)}, {"name", firstName + " " + std::to_string(i)}, {"price", 12}});
      test::FakeResponse response = reply(200, Json{{"products", products}, {"total", total}}.dump());
      if (offset == 0 && holdFirst) response.hold = holdFirst;
      return response;
    });
  }

  // Keeps the order of sending and leaves out the summary and single-rate requests, whose paths
  // differ, so a test can compare the page loads exactly.
  std::vector<std::string> pageQueries() const {
    std::vector<std::string> queries;
    for (const test::RecordedRequest& request : backend_.requests())
      if (request.path == "/go-api/user-products") queries.push_back(request.query);
    return queries;
  }

  // Waits for the listing to stop loading, so it must follow the call that starts the load. A
  // timeout fails the test but returns from this helper alone, and the test body carries on.
  void settle() {
    ASSERT_TRUE(test::runLoopUntil([this] { return !listing_.loading(); }, std::chrono::seconds(20)));
  }

  int changes_ = 0;
  // Declared after changes_, which its callback increments: the counter is initialised first and
  // destroyed last.
  RateBookListing listing_{FileProcessService(client_), [this] { ++changes_; }};
};

TEST_F(RateBookListingTest, FirstLoadAsksForTheFirstPageByNameAndTheSummary) {
  test::runUntilComplete(listing_.reloadAll(), std::chrono::seconds(20));
  EXPECT_EQ(pageQueries(), std::vector<std::string>{"offset=0&limit=50&sort_by=name&sort_dir=asc"});
  ASSERT_TRUE(listing_.supplierSummary().has_value());
  EXPECT_EQ(listing_.supplierSummary()->unattributed, 1);
  EXPECT_EQ(listing_.products().size(), 50u);
  EXPECT_EQ(listing_.showingText(), "Showing 1\u201350 of 120");
  EXPECT_EQ(listing_.pageText(), "Page 1 of 3");
  ASSERT_NE(listing_.editorTexts("p0"), nullptr);
  // The backend sends the whole number 12 and the editor writes it with one decimal. The save
  // tests depend on this spelling.
  EXPECT_EQ(listing_.editorTexts("p0")->price, "12.0");

  // Pages are counted from zero here and from one in the text, so 2 is the third page: offset 100,
  // rows 101 to 120.
  listing_.goToPage(2);
  settle();
  EXPECT_EQ(listing_.showingText(), "Showing 101\u2013120 of 120");
  EXPECT_EQ(listing_.pageText(), "Page 3 of 3");
}

TEST_F(RateBookListingTest, ThreeQuickKeysSendOneSearchAndClearingSendsOneWithout) {
  // Stops the clock from moving by itself, so the search delay runs out only through the advance
  // calls below.
  clock_.setAutoAdvance(false);
  listing_.goToPage(0);
  settle();
  listing_.goToPage(1);
  settle();
  // p51 is on page 1 (p50 to p99) and will not be among the rows the search brings back, so its id
  // must survive without its row.
  listing_.expandedIds().insert("p51");
  backend_.clearRequests();
  listing_.searchChanged("a");
  clock_.advance(std::chrono::milliseconds(100));
  listing_.searchChanged("ab");
  clock_.advance(std::chrono::milliseconds(100));
  listing_.searchChanged("abc");
  // Each key restarts the 300 ms wait. The keys fall at 0, 100 and 200 ms, so this reaches 499 ms
  // with nothing sent; a wait counted from the first key would have ended at 300.
  clock_.advance(std::chrono::milliseconds(299));
  EXPECT_TRUE(pageQueries().empty());
  clock_.advance(std::chrono::milliseconds(1));
  settle();
  // One request, with the last text, and from offset 0 although page 1 was showing.
  EXPECT_EQ(pageQueries(), std::vector<std::string>{"offset=0&limit=50&sort_by=name&sort_dir=asc&q=abc"});
  EXPECT_EQ(listing_.expandedIds().count("p51"), 1u);  // an open editor stays open across searches

  backend_.clearRequests();
  listing_.searchChanged("");
  clock_.advance(std::chrono::milliseconds(300));
  settle();
  // An empty search drops the q parameter instead of sending it empty.
  EXPECT_EQ(pageQueries(), std::vector<std::string>{"offset=0&limit=50&sort_by=name&sort_dir=asc"});
}

TEST_F(RateBookListingTest, ABackgroundReloadKeepsWhatWasTypedIntoAnOpenEditorAndRefreshesTheRest) {
  test::runUntilComplete(listing_.reloadAll(), std::chrono::seconds(20));
  listing_.expandedIds().insert("p1");
  listing_.expandedIds().insert("p2");
  listing_.editorTexts("p1")->name = "Rate one, as typed";
  // p3 is not among the expanded ids, so this text has no protection and the reload replaces it.
  listing_.editorTexts("p3")->name = "Typed into a closed editor";
  // The agent renamed every rate meanwhile.
  serveBook(120, std::nullopt, "Renamed");
  test::runUntilComplete(listing_.reloadAll(), std::chrono::seconds(20));
  EXPECT_EQ(listing_.editorTexts("p1")->name, "Rate one, as typed") << "an open editor keeps its typed text";
  EXPECT_EQ(listing_.editorTexts("p2")->name, "Renamed 2") << "an open editor not typed into shows the new rate";
  EXPECT_EQ(listing_.editorTexts("p3")->name, "Renamed 3");
  // The rate itself is refreshed even while its open editor still shows the typed name; the two
  // are held apart.
  EXPECT_EQ(listing_.product("p1")->name, "Renamed 1");
}

TEST_F(RateBookListingTest, AFailedLoadKeepsTheRowsUnderTheError) {
  listing_.goToPage(0);
  settle();
  backend_.on("GET", "/go-api/user-products", [](const test::FakeRequest&) { return reply(404); });
  listing_.goToPage(1);
  settle();
  ASSERT_TRUE(listing_.errorMessage().has_value());
  // rfind with position 0 matches at the start alone, so this checks the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(listing_.errorMessage()->rfind("Failed to load products: ", 0), 0u);
  // These are still the 50 rows and the total of page 0, since the failed page brought none.
  EXPECT_EQ(listing_.products().size(), 50u);
  EXPECT_EQ(listing_.totalCount(), 120);
}

TEST_F(RateBookListingTest, AReplyOlderThanTheNewestRequestIsDropped) {
  test::FakeHold hold;
  serveBook(120, hold, "Old");
  listing_.goToPage(0);
  // The first request has to be at the backend before the book is replaced; otherwise it could be
  // answered with the New names and nothing old would be left to drop.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }, std::chrono::seconds(20)));
  serveBook(120, std::nullopt, "New");
  listing_.goToPage(0);
  // Loading ends with the newer reply even though the older one is still held back.
  settle();
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 0; }, std::chrono::seconds(20)));
  ASSERT_TRUE(test::runLoopUntil([this] { return pageQueries().size() == 2; }, std::chrono::seconds(20)));
  // The condition is never true, so this just runs the loop for 200 ms and its result is ignored.
  // It gives the released reply time to reach the listing, where a wrongly accepted one would put
  // Old 0 in the first row.
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(listing_.products().front().name, "New 0");
}

TEST_F(RateBookListingTest, TheUnattributedFilterClosesEveryEditorAndAResetStartsOver) {
  listing_.goToPage(1);
  settle();
  listing_.expandedIds().insert("p51");
  listing_.selectedIds().insert("p52");
  backend_.clearRequests();
  listing_.setSupplierFilter("none");
  settle();
  EXPECT_TRUE(listing_.expandedIds().empty());
  // The filter travels as a supplier parameter, and changing it returns from page 1 to offset 0.
  EXPECT_EQ(pageQueries(), std::vector<std::string>{"offset=0&limit=50&sort_by=name&sort_dir=asc&supplier=none"});
  // Choosing the filter already in force sends nothing, so the count stays at the one request
  // above.
  listing_.setSupplierFilter("none");
  EXPECT_EQ(pageQueries().size(), 1u);

  listing_.resetScope();
  EXPECT_EQ(listing_.currentPage(), 0);
  EXPECT_FALSE(listing_.supplierFilter().has_value());
  EXPECT_FALSE(listing_.supplierSummary().has_value());
}

// Folds severity and text into one string so that one comparison checks both. A missing notice
// reads "none", and a severity other than success or warning reads "error".
std::string noticeText(const std::optional<ScreenNotice>& notice) {
  if (!notice) return "none";
  const char* severity = notice->severity == UserNotificationSeverity::success   ? "success"
                         : notice->severity == UserNotificationSeverity::warning ? "warning"
                                                                                 : "error";
  return std::string(severity) + ": " + notice->text;
}

TEST_F(RateBookListingTest, ASaveSendsOnlyTheChangedFieldsAndMergesThemOnceStored) {
  test::runUntilComplete(listing_.reloadAll(), std::chrono::seconds(20));
  backend_.respond("PUT", "/go-api/user-products/p1", 200, "{}");
  backend_.clearRequests();
  // The reference is used again after the save, which relies on the save leaving this editor entry
  // in place.
  RateEditorTexts& texts = *listing_.editorTexts("p1");
  // 12 equals the stored price, but the box held 12.0, and the body below is expected to carry the
  // price.
  texts.price = "12";
  texts.unit = " m2 ";
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.saveProduct("p1"), std::chrono::seconds(20))),
            "success: Product updated successfully");
  ASSERT_EQ(backend_.requests().size(), 1u);
  // The fake rates carry no brand, unit, country and so on, so those boxes differ from the stored value too.
  EXPECT_EQ(backend_.requests()[0].body.substr(0, 30), R"({"brand":null,"category":null,)");
  // The unit is trimmed on its way out and in the stored rate, while the box keeps its spaces. The
  // country goes out as NZ although the served rate has none.
  EXPECT_NE(backend_.requests()[0].body.find(R"("price":12.0,"unit":"m2","country":"NZ")"), std::string::npos);
  EXPECT_EQ(listing_.product("p1")->unit, "m2");
  EXPECT_EQ(texts.unit, " m2 ");

  // An empty name is refused before anything is sent.
  texts.name = "";
  backend_.clearRequests();
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.saveProduct("p1"), std::chrono::seconds(20))),
            "error: Product name is required");
  EXPECT_TRUE(backend_.requests().empty());

  backend_.respond("PUT", "/go-api/user-products/p2", 403, "{}");
  listing_.editorTexts("p2")->name = "Other";
  // The prefix is 33 characters long; what follows it is left open.
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.saveProduct("p2"), std::chrono::seconds(20))).substr(0, 33),
            "error: Failed to update product: ");
  // A refused save leaves the rate as it was loaded, because changes are merged only after the
  // backend accepts them.
  EXPECT_EQ(listing_.product("p2")->name, "Rate 2");
}

TEST_F(RateBookListingTest, NoSupplierSendsBothIdsNullAndReloads) {
  test::runUntilComplete(listing_.reloadAll(), std::chrono::seconds(20));
  // The served rates have no supplier, and removing one from such a rate does nothing, as p5 shows
  // below. Setting it on the loaded row gives the call something to remove.
  listing_.product("p3")->supplierId = "s1";
  backend_.respond("PUT", "/go-api/user-products/p3", 200, "{}");
  backend_.clearRequests();
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.setProductSupplier("p3", std::nullopt, std::nullopt),
                                              std::chrono::seconds(20))),
            "success: Supplier removed");
  ASSERT_FALSE(backend_.requests().empty());
  // Both keys are sent as explicit nulls, and this request comes before the reload.
  EXPECT_EQ(backend_.requests()[0].body, R"({"supplierId":null,"supplierName":null})");
  EXPECT_EQ(pageQueries().size(), 1u);  // the reload

  backend_.respond("PUT", "/go-api/user-products/p4", 200, "{}");
  EXPECT_EQ(
      noticeText(test::runUntilComplete(listing_.setProductSupplier("p4", "s2", "Acme"), std::chrono::seconds(20))),
      "success: Attributed to Acme");
  backend_.clearRequests();
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.setProductSupplier("p5", std::nullopt, std::nullopt),
                                              std::chrono::seconds(20))),
            "none");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(RateBookListingTest, DeletingTicksGoesOnPastAFailureAndTheLastRowOfAPageStepsBack) {
  test::runUntilComplete(listing_.reloadAll(), std::chrono::seconds(20));
  for (const char* id : {"p0", "p1", "p2"})
    backend_.respond("DELETE", std::string("/go-api/user-products/") + id, 204, "");
  // Replaces the 204 that the loop just gave p1, so the middle one of three deletions fails and p2
  // shows whether the work goes on.
  backend_.respond("DELETE", "/go-api/user-products/p1", 404, "{}");
  listing_.selectedIds() = {"p0", "p1", "p2"};
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.deleteSelected(), std::chrono::seconds(20))),
            "warning: Deleted 2 of 3 products");
  // The fake book does not shrink on a deletion, so p2 can be deleted again. With one selected,
  // the noun turns singular.
  listing_.selectedIds() = {"p2"};
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.deleteSelected(), std::chrono::seconds(20))),
            "success: Deleted 1 of 1 product");

  // 101 rates fill two pages of 50 and leave p100 alone on page 2.
  serveBook(101);
  listing_.goToPage(2);
  settle();
  ASSERT_EQ(listing_.products().size(), 1u);
  backend_.respond("DELETE", "/go-api/user-products/p100", 204, "");
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.deleteProduct("p100"), std::chrono::seconds(20))),
            "success: Product deleted successfully");
  // The fake still reports 101 rates after the deletion, so the step back to page 1 does not come
  // from a smaller total in a reply.
  EXPECT_EQ(listing_.currentPage(), 1);
}

TEST_F(RateBookListingTest, AnUntouchedEditorOfAFullyFilledRateSendsNothingAndSaysSoInTheLog) {
  // Every field stored, the price whole: an editor opened on it holds exactly what is stored.
  backend_.on("GET", "/go-api/user-products", [](const test::FakeRequest&) {
    const Json full{{"id", "full"},
                    {"name", "Batten 45x45"},
                    {"brand", "Pinus"},
                    {"category", "Timber"},
                    {"price", 12},
                    {"unit", "m"},
                    {"country", "AU"},
                    {"description", "H3"},
                    {"specifications", "MGP10"},
                    {"citation", "inv-17"},
                    {"reason", "quoted"}};
    return reply(200, Json{{"products", Json::array({full})}, {"total", 1}}.dump());
  });
  test::runUntilComplete(listing_.reloadAll(), std::chrono::seconds(20));
  ASSERT_NE(listing_.editorTexts("full"), nullptr);
  EXPECT_EQ(listing_.editorTexts("full")->price, "12.0");
  // Has to be in place before the save, whose log line is looked up in the buffer below.
  test::useTelemetryInThisTest("0.0.0-test");
  // Forgets the requests of the load, so an empty list afterwards means the save sent nothing.
  backend_.clearRequests();
  EXPECT_EQ(noticeText(test::runUntilComplete(listing_.saveProduct("full"), std::chrono::seconds(20))), "none")
      << "no toast";
  EXPECT_TRUE(backend_.requests().empty());
  const std::vector<std::string> logged = test::bufferedLogMessages();
  EXPECT_NE(std::find(logged.begin(), logged.end(), "RateBookTab: No changes detected for product full"), logged.end());
}

}  // namespace
}  // namespace tessarel
