/*
 * Exercises the daily log form, the entry delete, the comment composer and the site address search
 * against a fake backend and a virtual clock. The handlers record each request body before they
 * choose an answer, so the tests can count failed attempts as well as successful ones. Setting
 * `failing` turns the write handlers to status 500. Outcomes are read from the recorded bodies,
 * the toast provider and the controllers' own labels and flags, mostly after the returned future
 * has been run to its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_daily_logs_provider.h"
#include "hub/providers/cadix_diary_thread.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/daily_log_form_controller.h"
#include "hub/providers/diary_composer_controller.h"
#include "hub/providers/project_notifier.h"
#include "hub/providers/site_location_search.h"
#include "platform/async/clock.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::daily_log_controllers_test {
namespace {

using tessarel::DateTime;
using tessarel::Json;
using tessarel::platform::Future;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runLoopUntil;
using tessarel::test::runUntilComplete;

constexpr const char* kLogs = "/go-api/pm/projects/prj-3001/daily-logs";
// In Auckland, which is 13 hours ahead of UTC in early March, 11:00 UTC on the 4th is midnight at
// the start of Thursday the 5th. That is why this entry is labelled with the 5th further down.
constexpr const char* kEntry = R"({"id": "e1", "loggedAt": "2026-03-04T11:00:00.000Z", "summary": "Slab poured",
  "percentComplete": 40, "lineItems": [{"id": "t1"}], "files": [{"id": "f1", "name": "slab.jpg"}]})";

// Auckland on Thursday 5 March 2026 at ten; project prj-3001 with one entry, e1.
class DailyLogControllersTest : public tessarel::test::SignedInBackendTest {
 protected:
  DailyLogControllersTest() {
    setenv("TZ", "Pacific/Auckland", 1);
    backend_.on("GET", kLogs, [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = std::string("[") + kEntry + "]"};
    });
    // Creating posts to the project's collection, while correcting an entry puts to the entry's
    // own path. Both end in `stored`, so `sent` holds the two kinds in the order they arrived.
    backend_.on("POST", kLogs, [this](const FakeRequest& request) { return stored(request); });
    backend_.on("PUT", "/go-api/pm/daily-logs/e1", [this](const FakeRequest& request) { return stored(request); });
  }

  // The body is recorded before the failure check, so `sent.size()` counts attempts and shows
  // whether a failed request was repeated. Success is a 204 without a body, so the form cannot
  // depend on getting a record back.
  FakeResponse stored(const FakeRequest& request) {
    sent.push_back(Json::parse(request.body));
    if (failing) return FakeResponse{.status = 500, .body = R"({"message": "store down"})"};
    return FakeResponse{.status = 204};
  }

  CadixDailyLog entry() { return CadixDailyLog::fromJson(Json::parse(kEntry)); }
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  // Joins title and subtitle so that one comparison covers both. An empty subtitle leaves a
  // trailing " / ", and no toast at all gives "none".
  std::string toastLine() {
    const auto shown = toast();
    return shown ? shown->title + " / " + shown->subtitle : std::string("none");
  }

  // The clock counts milliseconds, hence the division of the microseconds by 1000.
  tessarel::platform::VirtualClock today_{DateTime::local(2026, 3, 5, 10).microsecondsSinceEpoch() / 1000};
  // Must stay declared after `today_`: it is built from that clock, and members are destroyed in
  // reverse order, so the clock outlives it.
  tessarel::platform::ScopedClock onToday_{today_};
  std::vector<Json> sent;
  bool failing = false;
};

TEST_F(DailyLogControllersTest, ANewEntryAtTwentyFivePercentAloneSendsTheDayAndThePercentage) {
  auto form = DailyLogFormController::create(container_, "prj-3001", std::nullopt);
  int done = 0;
  form->onDone([&done] { ++done; });
  EXPECT_EQ(form->title(), "New log entry");
  EXPECT_EQ(form->chip(), "DRAFT");
  EXPECT_EQ(form->saveLabel(), "Add entry");
  EXPECT_FALSE(form->showsToday());
  form->setPercent(25);
  // Blanks count as no text, so the body checked below has no summary member. The percentage of 25
  // is what makes the entry worth saving.
  form->summary = "  ";
  // The label is checked before the loop runs again, so `save` has to mark the form as saving
  // within the call itself. The guard against a second press depends on the same thing.
  Future<void> saving = form->save();
  EXPECT_EQ(form->saveLabel(), "Saving\u2026");
  Future<void> again = form->save();
  EXPECT_TRUE(again.isReady()) << "a second press while saving is ignored";
  runUntilComplete(saving);
  ASSERT_EQ(sent.size(), 1u);
  // The day goes out as the UTC instant of local midnight, so 5 March in Auckland reads as 11:00
  // on the 4th.
  EXPECT_EQ(sent[0].dump(), R"({"loggedAt":"2026-03-04T11:00:00.000Z","percentComplete":25})");
  EXPECT_EQ(toastLine(), "Log entry added / Thu 5 Mar 2026") << "a 204 is a success";
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(form->saving());
}

TEST_F(DailyLogControllersTest, ABlankEntryAtZeroIsRefusedWithoutARequest) {
  auto form = DailyLogFormController::create(container_, "prj-3001", std::nullopt);
  // Line breaks and tabs count as blank too. With the percentage still at 0 there is nothing to
  // log, and the refusal is told by a toast instead of an exception, so the returned future
  // completes normally.
  form->summary = " \n ";
  form->labour = "\t";
  runUntilComplete(form->save());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(toastLine(), "Nothing to log / Add a summary first.");
  form->labour = "6 on site";
  runUntilComplete(form->save());
  EXPECT_EQ(sent.size(), 1u) << "a labour text alone is enough";
}

TEST_F(DailyLogControllersTest, TwoDaysBackThenTodayReturnsToLocalMidnightAndHidesToday) {
  auto form = DailyLogFormController::create(container_, "prj-3001", std::nullopt);
  // Two steps back from Thursday the 5th give Tuesday the 3rd. `showsToday` turns true once the
  // form has left the current day and false again after `goToday`.
  form->shiftDay(-1);
  form->shiftDay(-1);
  EXPECT_EQ(form->dayLabel(), "Tue 3 Mar 2026");
  EXPECT_TRUE(form->showsToday());
  form->goToday();
  EXPECT_EQ(form->loggedAt(), DateTime::local(2026, 3, 5));
  EXPECT_FALSE(form->showsToday());
}

TEST_F(DailyLogControllersTest, ACorrectionKeepsTheInstantAndLinksAndSendsZeroWhenThePercentageIsTakenBack) {
  auto form = DailyLogFormController::create(container_, "prj-3001", entry());
  EXPECT_EQ(form->title(), "Edit log entry");
  EXPECT_EQ(form->chip(), "CORRECTION");
  EXPECT_EQ(form->saveLabel(), "Save changes");
  EXPECT_EQ(form->summary, "Slab poured");
  EXPECT_EQ(form->dayLabel(), "Thu 5 Mar 2026");
  EXPECT_TRUE(form->showsToday()) << "a value read in UTC is never today's local midnight";
  // The entry was loaded at 40 percent, so going back to 0 is a change that must be sent. A new
  // entry at 0 has nothing to take back.
  form->setPercent(0);
  runUntilComplete(form->save());
  ASSERT_EQ(sent.size(), 1u);
  // Unlike a new entry, a correction sends the empty labour text as well. The linked items and
  // files are reduced to their ids and sent along although the form did not touch them.
  EXPECT_EQ(sent[0].dump(), R"({"loggedAt":"2026-03-04T11:00:00.000Z","summary":"Slab poured","labourSummary":"",)"
                            R"("percentComplete":0,"lineItemIds":["t1"],"fileIds":["f1"]})");
  EXPECT_EQ(toastLine(), "Log entry updated / Thu 5 Mar 2026");
}

TEST_F(DailyLogControllersTest, ASaveReloadsTheDiaryEvenWhenTheFormWentMeanwhile) {
  (void)runUntilComplete(container_.future(cadixDailyLogsProvider("prj-3001")));
  // Counted after the diary has loaded once, so the one extra GET expected below can be put down
  // to the save.
  const std::size_t gets = backend_.requestCount("GET", kLogs);
  auto form = DailyLogFormController::create(container_, "prj-3001", std::nullopt);
  form->summary = "Frame stood";
  Future<void> saving = form->save();
  // The form is detached and released while its request is still under way. The reload and the
  // toast must therefore not need the form object to be alive.
  form->detach();
  form.reset();
  runUntilComplete(saving);
  (void)runUntilComplete(container_.future(cadixDailyLogsProvider("prj-3001")));
  EXPECT_EQ(backend_.requestCount("GET", kLogs), gets + 1);
  EXPECT_EQ(toastLine(), "Log entry added / Thu 5 Mar 2026");
}

TEST_F(DailyLogControllersTest, AFailedSaveKeepsTheTextAndSaysSo) {
  // The handler answers 500 from here on. The form must then leave its saving state without
  // calling `onDone`, so that the typed text stays available for another try.
  failing = true;
  auto form = DailyLogFormController::create(container_, "prj-3001", std::nullopt);
  int done = 0;
  form->onDone([&done] { ++done; });
  form->summary = "Frame stood";
  runUntilComplete(form->save());
  EXPECT_EQ(sent.size(), 1u) << "a create is not retried after a server failure";
  EXPECT_EQ(toast()->title, "Log entry failed");
  EXPECT_FALSE(toast()->subtitle.empty());
  EXPECT_EQ(form->summary, "Frame stood");
  EXPECT_FALSE(form->saving());
  EXPECT_EQ(done, 0);
}

TEST_F(DailyLogControllersTest, ADeleteReloadsTheDiaryAndAFailureLeavesItAsItWas) {
  (void)runUntilComplete(container_.future(cadixDailyLogsProvider("prj-3001")));
  backend_.on("DELETE", "/go-api/pm/daily-logs/e1", [](const FakeRequest&) { return FakeResponse{.status = 204}; });
  runUntilComplete(deleteDailyLogEntry(container_, "prj-3001", "e1"));
  // Checked before the diary is read to completion again: a successful delete leaves the list
  // loading, and the next line waits for the fresh one.
  EXPECT_TRUE(container_.read(cadixDailyLogsProvider("prj-3001")).isLoading());
  (void)runUntilComplete(container_.future(cadixDailyLogsProvider("prj-3001")));

  // Registering the same method and path again replaces the earlier answer. The 404 has to reach
  // the caller as an exception, and the loaded list must not be put back into loading.
  backend_.on("DELETE", "/go-api/pm/daily-logs/e1", [](const FakeRequest&) { return FakeResponse{.status = 404}; });
  EXPECT_THROW(runUntilComplete(deleteDailyLogEntry(container_, "prj-3001", "e1")), tessarel::ApiError);
  EXPECT_FALSE(container_.read(cadixDailyLogsProvider("prj-3001")).isLoading());
}

// Adds the comment thread of entry e1 to the log fixture and shares its clock, toast helpers and
// `failing` switch.
class DiaryComposerTest : public DailyLogControllersTest {
 protected:
  DiaryComposerTest() {
    backend_.on("GET", kComments, [](const FakeRequest&) { return FakeResponse{.status = 200, .body = "[]"}; });
    backend_.on("POST", kComments, [this](const FakeRequest& request) {
      // Recorded ahead of the failure check, so a refused post still counts as one attempt.
      posted.push_back(Json::parse(request.body));
      if (failing) return FakeResponse{.status = 500};
      return FakeResponse{.status = 201, .body = R"({"id": "c1", "body": "ok"})"};
    });
  }
  static constexpr const char* kComments = "/go-api/pm/daily-logs/e1/comments";
  std::vector<Json> posted;
};

TEST_F(DiaryComposerTest, BlankTextSendsNothingAndTheClientAudiencePostsClient) {
  auto composer = DiaryComposerController::create(container_, "e1");
  EXPECT_EQ(composer->hint(), "Write to the site thread.");
  // Blank text ends the post without a request and without a toast, whereas the log form does show
  // a toast for an empty entry.
  composer->text = "   ";
  runUntilComplete(composer->post());
  EXPECT_TRUE(posted.empty());
  EXPECT_FALSE(toast());
  composer->pickAudience(1);
  EXPECT_EQ(composer->hint(), "Write for the client \u2014 this is on the record.");
  // The surrounding blanks and the line break are trimmed from what is sent, and the field is
  // emptied after success. Index 1 is the client audience, which appears in the body as "CLIENT".
  composer->text = " Scaffold down Friday \n";
  runUntilComplete(composer->post());
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].dump(), R"({"body":"Scaffold down Friday","audience":"CLIENT"})");
  EXPECT_EQ(composer->text, "");
  EXPECT_EQ(composer->audienceIndex(), 1) << "the audience stays";
  EXPECT_EQ(toastLine(), "Comment posted / ");
}

TEST_F(DiaryComposerTest, TwoQuickPostsSendOneRequest) {
  auto composer = DiaryComposerController::create(container_, "e1");
  composer->text = "Crane booked";
  // The second call comes before the loop has run, so the first must already have marked itself as
  // posting. Both futures are run to their end, so a late second request would show up in
  // `posted`.
  Future<void> first = composer->post();
  EXPECT_EQ(composer->postLabel(), "Posting\u2026");
  Future<void> second = composer->post();
  runUntilComplete(first);
  runUntilComplete(second);
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(composer->postLabel(), "Post");
}

TEST_F(DiaryComposerTest, AFailedPostKeepsTheText) {
  failing = true;
  auto composer = DiaryComposerController::create(container_, "e1");
  composer->text = "Crane booked";
  // The future completes normally although the server answered 500. The failure shows in the
  // toast, and the text is kept for another try.
  runUntilComplete(composer->post());
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(composer->text, "Crane booked");
  EXPECT_EQ(toast()->title, "Comment failed");
  EXPECT_FALSE(composer->posting());
}

// Tests the address search with a clock that is moved by hand. The query text selects the answer:
// "slow" is held back, "fails" is refused, "nowhere" has an unexpected shape, and other text gets
// the five addresses.
class SiteLocationSearchTest : public DailyLogControllersTest {
 protected:
  SiteLocationSearchTest() {
    // With automatic advance off, the delay before a search passes only when `wait` moves the
    // clock, which lets a test tell 349 from 350 milliseconds.
    today_.setAutoAdvance(false);
    backend_.on("GET", kSearch, [this](const FakeRequest& request) {
      const std::string query = request.queryParams.at("q");
      queries.push_back(query);
      if (query == "slow")
        return FakeResponse{.status = 200, .body = R"({"addresses": [{"id": "slow"}]})", .hold = slow};
      if (query == "fails") return FakeResponse{.status = 400, .body = R"({"message": "bad query"})"};
      if (query == "nowhere") return FakeResponse{.status = 200, .body = R"([{"id": "top-level array"}])"};
      return FakeResponse{.status = 200, .body = kAddresses};
    });
    backend_.on("GET", "/go-api/pm/projects",
                [](const FakeRequest&) { return FakeResponse{.status = 200, .body = R"([{"id": "prj-3001"}])"}; });
    backend_.on("PUT", "/go-api/pm/projects/prj-3001/location", [this](const FakeRequest& request) {
      located.push_back(Json::parse(request.body));
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "geo down"})"};
      return FakeResponse{
          .status = 200,
          .body =
              R"({"id": "prj-3001", "property": {"id": "p", "address": "x", "latitude": -33.8, "longitude": 151}})"};
    });
  }

  // The project's search, bound as the sheet binds it: a store closes it.
  BoundMember<SiteLocationSearch> open() {
    const auto projects = runUntilComplete(container_.future(projectProvider));
    BoundMember<SiteLocationSearch> search(container_, siteLocationSearchProvider("prj-3001"),
                                           [this](SiteLocationSearch& shown) {
                                             if (shown.takeStored()) ++stores;
                                           });
    search->follow(projects.front());
    return search;
  }
  void type(SiteLocationSearch& search, const std::string& text) { search.queryChanged(text); }
  void wait(std::int64_t millis) { today_.advance(tessarel::platform::Clock::Duration(millis)); }
  // Gives the result of running the loop until the search is idle, so callers assert on it before
  // they read the results.
  bool settled(SiteLocationSearch& search) {
    return runLoopUntil([&search] { return !search.searching(); });
  }
  static std::vector<std::string> ids(const SiteLocationSearch& search) {
    std::vector<std::string> found;
    for (const tessarel::Address& address : search.results()) found.push_back(address.id);
    return found;
  }

  static constexpr const char* kSearch = "/go-api/addresses/search";
  // Each row but "equator" lacks something a pick needs: "none" has no location, "one" has half a
  // pair, "zero" has 0, 0, and "blank" has no label. "equator" has a latitude of 0 and a blank
  // display address, so it checks that a single zero is valid and that the full address steps in.
  static constexpr const char* kAddresses = R"({"addresses": [
      {"id": "none", "displayAddress": "1 No Coords Rd"},
      {"id": "one", "displayAddress": "2 Half Rd", "location": [-33.8]},
      {"id": "zero", "displayAddress": "3 Null Island", "location": [0, 0]},
      {"id": "equator", "displayAddress": " ", "fullAddress": " 4 Equator St ", "location": [0, 151.2]},
      {"id": "blank", "location": [-33.8, 151.0]}]})";
  tessarel::test::FakeHold slow;
  std::vector<std::string> queries;
  std::vector<Json> located;
  int stores = 0;
};

TEST_F(SiteLocationSearchTest, OnlyTheLastQueryOfThreeCharactersOrMoreIsSentAfterTheWait) {
  auto search = open();
  type(*search, "Pa");
  type(*search, "  Pa  ");
  wait(1000);
  EXPECT_TRUE(queries.empty()) << "two characters, blanks around them not counted";
  // Each keystroke restarts the 350 ms wait. "Par" gets 349 ms, "Parr" another 349, and then
  // "Parra" its full 350, so one request goes out although more than a second has passed since the
  // first valid query.
  type(*search, "Par");
  wait(349);
  EXPECT_TRUE(queries.empty());
  type(*search, "Parr");
  wait(349);
  type(*search, "Parra");
  wait(350);
  ASSERT_TRUE(settled(*search));
  EXPECT_EQ(queries, (std::vector<std::string>{"Parra"}));
  EXPECT_EQ(ids(*search), (std::vector<std::string>{"none", "one", "zero", "equator", "blank"}));
  EXPECT_FALSE(search->showsNoMatches());
  type(*search, "Pa");
  EXPECT_TRUE(search->results().empty()) << "a short query clears at once";
  EXPECT_FALSE(search->showsNoMatches());
}

TEST_F(SiteLocationSearchTest, OnlyAddressesWithCoordinatesAndALabelCanBePicked) {
  auto search = open();
  type(*search, "Parramatta");
  wait(350);
  ASSERT_TRUE(settled(*search));
  std::vector<std::string> pickable;
  for (const tessarel::Address& address : search->results()) {
    if (search->canPick(address)) pickable.push_back(address.id);
  }
  EXPECT_EQ(pickable, (std::vector<std::string>{"equator"}));
  // Results keep the order of the reply, so index 2 is "zero" and index 3 is "equator". Selecting
  // the first must do nothing even when called directly, without asking `canPick`.
  runUntilComplete(search->select(search->results()[2]));
  EXPECT_TRUE(located.empty()) << "0, 0 is inert";
  runUntilComplete(search->select(search->results()[3]));
  ASSERT_EQ(located.size(), 1u);
  EXPECT_EQ(located[0].dump(), R"({"address":"4 Equator St","latitude":0.0,"longitude":151.2})");
  EXPECT_EQ(stores, 1);
  // The project list was served without a property, so a latitude here shows that the reply to the
  // PUT reached the project provider.
  EXPECT_TRUE(container_.read(projectProvider).value()->front()->property->latitude);
}

TEST_F(SiteLocationSearchTest, ASlowEarlierReplyNeverReplacesALaterOne) {
  auto search = open();
  type(*search, "slow");
  wait(350);
  type(*search, "Parramatta");
  wait(350);
  ASSERT_TRUE(settled(*search));
  EXPECT_EQ(ids(*search).size(), 5u);
  // Shows that the earlier reply is still outstanding while the later results are already in
  // place. Without this the test could pass with no race at all.
  ASSERT_EQ(slow.held(), 1u);
  slow.release();
  // Waits until the held reply has been let go and then until the main loop has nothing pending,
  // so that the late reply has had its chance to replace the results before they are compared.
  ASSERT_TRUE(runLoopUntil([this] { return slow.held() == 0; }));
  ASSERT_TRUE(runLoopUntil([] { return !g_main_context_pending(nullptr); }));
  EXPECT_EQ(queries, (std::vector<std::string>{"slow", "Parramatta"}));
  EXPECT_EQ(ids(*search).size(), 5u) << "the later reply stands";
}

TEST_F(SiteLocationSearchTest, AReplyThatIsNoObjectListsNoMatches) {
  auto search = open();
  // The reply is a 200 whose top level is an array instead of an object. It counts as an empty
  // result and not as a failed search.
  type(*search, "nowhere");
  wait(350);
  ASSERT_TRUE(settled(*search));
  EXPECT_TRUE(search->results().empty());
  EXPECT_TRUE(search->showsNoMatches());
}

TEST_F(SiteLocationSearchTest, FailuresShowTheirMessages) {
  auto search = open();
  type(*search, "fails");
  wait(350);
  ASSERT_TRUE(settled(*search));
  ASSERT_TRUE(search->message());
  // `rfind` with position 0 can match only at the start, so this checks the prefix and leaves the
  // rest of the message open.
  EXPECT_EQ(search->message()->rfind("Address search failed: ", 0), 0u) << *search->message();
  EXPECT_FALSE(search->showsNoMatches());

  type(*search, "Parramatta");
  wait(350);
  ASSERT_TRUE(settled(*search));
  EXPECT_FALSE(search->message());
  // The search handler ignores this switch, so the results on screen stay usable and just the
  // location PUT fails.
  failing = true;
  today_.setAutoAdvance(true);  // through the store's retries
  runUntilComplete(search->select(search->results()[3]));
  ASSERT_TRUE(search->message());
  EXPECT_EQ(search->message()->rfind("Could not save the site location: ", 0), 0u) << *search->message();
  EXPECT_FALSE(search->saving());
  EXPECT_EQ(stores, 0);
}

}  // namespace
}  // namespace cadix::daily_log_controllers_test
