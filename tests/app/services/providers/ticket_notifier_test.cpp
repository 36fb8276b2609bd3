/*
 * Runs the ticket list provider and its notifier against a fake backend, then checks both the
 * requests that reached it and the list state left behind. A test scripts replies by method and
 * path, starts watching the provider so that the list loads, calls the notifier and reads the
 * state again through the container. The order matters: a reply has to be registered before the
 * call that triggers its request. Files to attach are real files on disk, and their bytes end up
 * in a fake store that is wired to the same backend.
 */
#include "app/services/providers/ticket_notifier.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::ticket_notifier_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

// Shared by three kinds of request: the GET behind the list, the GET behind the project flag, and
// the POST that creates a ticket.
constexpr const char* kTickets = "/go-api/tickets";

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// path is handed on. Binary mode keeps the bytes exactly as given, which matters because the tests
// derive the storage key from the same string.
PlatformFile pickedFile(const std::string& name, const std::string& contents) {
  const std::filesystem::path path = test::sandboxDir() / "picked" / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << contents;
  return PlatformFile(path.string());
}

class TicketNotifierTest : public test::ProvidersTest {
 protected:
  TicketNotifier& notifier() { return container_.notifier(ticketProvider); }
  const platform::AsyncValue<TicketList>& state() { return container_.read(ticketProvider); }
  // A state without a value and an empty list both give an empty vector, so a test that must tell
  // them apart also checks hasError(). A ticket without a name shows up as "-".
  std::vector<std::string> heldNames() {
    std::vector<std::string> names;
    if (const TicketList* list = state().value()) {
      for (const auto& ticket : *list) names.push_back(ticket->name.value_or("-"));
    }
    return names;
  }
  // Matches on the decoded path, so an id with a slash is looked up as "t/9" although it travelled
  // as "t%2F9"; rawPath holds the travelled form. The pointers aim into the backend's own record
  // and are meant to be used before clearRequests().
  std::vector<const FakeRequest*> sent(const std::string& method, const std::string& path) const {
    std::vector<const FakeRequest*> found;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) found.push_back(&request);
    }
    return found;
  }
  // The list loaded from `body`, watched as the screen watches it.
  platform::ProviderSubscription loaded(const std::string& body) {
    // Registered ahead of the watch, because watching starts the load. The wait's result is
    // dropped here, so a load that never settles shows up in the caller's expectations instead.
    backend_.respond("GET", kTickets, 200, body);
    auto watching = watch(ticketProvider);
    (void)test::runLoopUntil([this] { return !state().isLoading(); });
    // The caller keeps the subscription in a local variable, so the list stays watched until the
    // test ends.
    return watching;
  }
  // Ticket creation answered with "t/9" holding one attachment of the server's, files registered with ids by name.
  void acceptCreates() {
    backend_.on("POST", kTickets, [](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      // The rest of the posted body is echoed, so the created ticket carries the name that was
      // sent. The slash in the id makes later paths depend on proper escaping.
      created["id"] = "t/9";
      created["attachments"] = Json::array({Json{{"id", "server-1"}}});
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    backend_.on("POST", "/go-api/pm/issues/t/9/attachments", [](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      // The id is built from the file name so that tests can predict it: "a.png" is registered as
      // "att-a.png", which then appears in the path of its index request.
      created["id"] = "att-" + created["name"].get<std::string>();
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    backend_.onPrefix("POST", "/go-api/files/", [](const FakeRequest& request) {
      // Indexing fails for one file name and is accepted for others:
      // "/go-api/files/att-b.png/index" gets 500, the same path with "att-a.png" gets 202.
      return FakeResponse{.status = request.path.find("b.png") != std::string::npos ? 500U : 202U, .body = "{}"};
    });
  }

  // Takes backend_ from the base class, which is fully constructed before this member is.
  test::FakeUploadStorage storage_{backend_};
};

// Missing or null tickets count as an empty list, while a wrong type anywhere, even one bad
// element beside a good one, fails the whole reply.
TEST_F(TicketNotifierTest, TheListReplyIsReadStrictly) {
  struct Case {
    const char* what;
    std::string body;
    std::vector<std::string> names;  // empty with `fails`
    bool fails;
  };
  const Case cases[] = {
      {"no project, no tickets", R"({"projectFound": false})", {}, false},
      {"null tickets", R"({"projectFound": true, "tickets": null})", {}, false},
      {"tickets in the server's order",
       R"({"tickets": [{"id": "2", "name": "B"}, {"id": "1", "name": "A"}]})",
       {"B", "A"},
       false},
      {"tickets that are no array", R"({"tickets": {"id": "1"}})", {}, true},
      {"a ticket that is no object", R"({"tickets": [{"id": "1"}, 3]})", {}, true},
      {"a reply that is no object", R"([{"id": "1"}])", {}, true},
      {"an empty reply", "", {}, true},
  };
  for (const Case& c : cases) {
    backend_.respond("GET", kTickets, 200, c.body);
    platform::ProviderContainer& container = container_;
    // Drops the result of the previous row, so that the watch below loads this row's reply.
    container.invalidate(ticketProvider);
    auto watching = watch(ticketProvider);
    ASSERT_TRUE(test::runLoopUntil([this] { return !state().isLoading(); })) << c.what;
    EXPECT_EQ(state().hasError(), c.fails) << c.what;
    // Names are not compared for a failing row, since an error state can still carry an earlier
    // list, as the refresh test shows.
    if (!c.fails) {
      EXPECT_EQ(heldNames(), c.names) << c.what;
    }
  }
}

TEST_F(TicketNotifierTest, RefreshPassesThroughLoadingAndEndsInTheErrorWithoutThrowing) {
  auto watching = loaded(R"({"tickets": [{"id": "1", "name": "A"}]})");
  std::vector<std::string> seen;
  // Attached after the first load has settled, so the recorded states belong to the refresh alone.
  auto listening = container_.listen(
      ticketProvider, [&seen](const platform::AsyncValue<TicketList>*, const platform::AsyncValue<TicketList>& next) {
        // Loading is asked first because a state can be loading and still carry an earlier value
        // or error.
        seen.push_back(next.isLoading() ? "loading" : next.hasError() ? "error" : "data");
      });
  backend_.respond("GET", kTickets, 400, R"({"message": "bad"})");

  // An exception from the refresh would surface here and end the test; the failure is expected in
  // the state instead.
  runUntilComplete(notifier().refresh());

  EXPECT_EQ(seen, (std::vector<std::string>{"loading", "error"}));
  EXPECT_EQ(heldNames(), (std::vector<std::string>{"A"})) << "the error keeps the last list";
}

TEST_F(TicketNotifierTest, CreateSendsTheDescriptionAndAssessmentOnlyWhenGiven) {
  auto watching = loaded(R"({"tickets": []})");
  acceptCreates();
  // The name is there to show that it is not sent: the expected body reduces the assessment to its
  // id.
  auto assessment = std::make_shared<Assessment>(Assessment::fromJson(Json{{"id", "asm-1"}, {"name", "Roof"}}));
  struct Case {
    const char* what;
    std::optional<std::string> description;
    std::shared_ptr<Assessment> assessment;
    std::string body;
  };
  const Case cases[] = {
      {"name only", std::nullopt, nullptr, R"({"name":"N","lineItemType":"BUG"})"},
      {"empty description", "", nullptr, R"({"name":"N","lineItemType":"BUG"})"},
      {"both", "D", assessment,
       R"({"name":"N","lineItemType":"BUG","description":"D","relatedAssessment":{"id":"asm-1"}})"},
  };
  for (const Case& c : cases) {
    // Without this the count of POSTs below would include those of earlier rows.
    backend_.clearRequests();
    (void)runUntilComplete(notifier().createTicket("N", c.description, c.assessment, {}));
    const auto posts = sent("POST", kTickets);
    ASSERT_EQ(posts.size(), 1U) << c.what;
    // Compared as text, not as parsed JSON, so the order of the keys is part of the expectation.
    // An empty description leaves the key out just as an absent one does.
    EXPECT_EQ(posts[0]->body, c.body) << c.what;
  }
}

TEST_F(TicketNotifierTest, CreateUploadsThreeFilesInOrderAfterTheServersAttachments) {
  auto watching = loaded(R"({"tickets": [{"id": "1", "name": "A"}]})");
  acceptCreates();
  // The middle file is the one whose indexing is refused, so the third shows whether work goes on
  // after that failure.
  std::vector<PlatformFile> files{pickedFile("a.png", "first"), pickedFile("b.png", "second"),
                                  pickedFile("c.txt", "third")};

  const auto ticket = runUntilComplete(notifier().createTicket("Crash", "D", nullptr, std::move(files)));

  std::vector<std::string> ids;
  for (const auto& file : ticket->attachments) ids.push_back(file->id.value_or("-"));
  // The attachment from the creation reply stays in front, and the uploaded ones follow in the
  // order they were picked.
  EXPECT_EQ(ids, (std::vector<std::string>{"server-1", "att-a.png", "att-b.png", "att-c.txt"}));
  const auto registrations = sent("POST", "/go-api/pm/issues/t/9/attachments");
  ASSERT_EQ(registrations.size(), 3U);
  const std::vector<std::string> contents{"first", "second", "third"};
  for (std::size_t i = 0; i < 3; ++i) {
    const Json body = Json::parse(registrations[i]->body);
    const std::string key = test::contentKeyOf(contents[i]);
    EXPECT_EQ(registrations[i]->rawPath, "/go-api/pm/issues/t%2F9/attachments");
    EXPECT_EQ(body["key"], key);
    // The hash is the key without its prefix: "content/sha256/" followed by the digest gives the
    // digest alone.
    EXPECT_EQ(body["fileHash"], key.substr(std::string("content/sha256/").size()));
    EXPECT_TRUE(storage_.store.object(Config::bucket(), key).has_value()) << contents[i];
  }
  EXPECT_EQ(sent("POST", "/go-api/files/att-a.png/index").size(), 1U);
  EXPECT_EQ(sent("POST", "/go-api/files/att-c.txt/index").size(), 1U);
  EXPECT_EQ(heldNames(), (std::vector<std::string>{"A", "Crash"})) << "a failed index only warns";
  // Compares pointers: the list holds the very object that the call returned, appended at the end.
  EXPECT_EQ(state().value()->back(), ticket);
}

TEST_F(TicketNotifierTest, AFileThatFailsAfterTheTicketExistsLeavesTheTicketListedOnce) {
  auto watching = loaded(R"({"tickets": []})");
  acceptCreates();
  // Comes after acceptCreates() because it replaces the attachment reply registered there; the
  // ticket itself is still created.
  backend_.respond("POST", "/go-api/pm/issues/t/9/attachments", 500, R"({"message": "no room"})");

  const auto error = test::failureOf<TicketAttachmentError>(
      notifier().createTicket("Crash", std::nullopt, nullptr, {pickedFile("shot.png", "png")}));

  EXPECT_EQ(error.fileName(), "shot.png");
  EXPECT_TRUE(std::string(error.what()).starts_with("shot.png: ")) << error.what();
  // The error reaches the caller, yet the ticket exists on the server, so it has to be in the
  // list, and not twice.
  EXPECT_EQ(heldNames(), (std::vector<std::string>{"Crash"}));
}

TEST_F(TicketNotifierTest, CreateOverAFailedLoadListsThatOneTicket) {
  backend_.respond("GET", kTickets, 500, R"({"message": "down"})");
  auto watching = watch(ticketProvider);
  ASSERT_TRUE(test::runLoopUntil([this] { return state().hasError() && !state().isLoading(); }));
  acceptCreates();

  (void)runUntilComplete(notifier().createTicket("New", std::nullopt, nullptr, {}));

  // The GET still answers 500, so this value cannot come from a reload: the new ticket alone
  // replaces the error.
  EXPECT_FALSE(state().hasError());
  EXPECT_EQ(heldNames(), (std::vector<std::string>{"New"}));
}

TEST_F(TicketNotifierTest, UpdateSendsTheSetBodyMergesIntoTheCallersTicketAndReplacesTheEntry) {
  auto watching = loaded(R"({"tickets": [{"id": "a/1", "name": "A", "description": "Old", "status": "NOT_STARTED"}]})");
  backend_.respond("PUT", "/go-api/tickets/a/1", 200, R"({"id": "a/1", "name": "A2", "status": "CANCELLED"})");
  // Shares the object in the list at this moment, which lets the test tell the caller's ticket
  // from the entry that replaces it.
  const std::shared_ptr<LineItem> held = state().value()->front();

  runUntilComplete(notifier().updateTicket(held, Json{{"status", "CANCELLED"}}));

  const auto puts = sent("PUT", "/go-api/tickets/a/1");
  ASSERT_EQ(puts.size(), 1U);
  EXPECT_EQ(puts[0]->rawPath, "/go-api/tickets/a%2F1");
  EXPECT_EQ(puts[0]->body, R"({"set":{"status":"CANCELLED"}})");
  EXPECT_EQ(held->name, "A2");
  EXPECT_EQ(held->status, ProcessingStatus::cancelled);
  EXPECT_EQ(held->description, "Old") << "a field the reply lacks keeps its value in the caller's object";
  const std::shared_ptr<LineItem> entry = state().value()->front();
  // The entry is a new object read from the reply alone, so its description is empty, while the
  // caller's object was merged and keeps "Old".
  EXPECT_NE(entry, held);
  EXPECT_EQ(entry->name, "A2");
  EXPECT_EQ(entry->description, std::nullopt);
}

TEST_F(TicketNotifierTest, AnAttachmentToATicketOutsideTheListChangesTheTicketOnly) {
  auto watching = loaded(R"({"tickets": [{"id": "1", "name": "A"}]})");
  acceptCreates();
  // Has the id that the attachment route answers for, but is absent from the loaded list, which
  // holds just "1".
  auto outside = std::make_shared<LineItem>(LineItem::fromJson(Json{{"id", "t/9"}, {"name", "Gone"}}));

  runUntilComplete(notifier().addAttachment(outside, pickedFile("log.txt", "log")));

  ASSERT_EQ(outside->attachments.size(), 1U);
  EXPECT_EQ(outside->attachments[0]->id, "att-log.txt");
  EXPECT_EQ(heldNames(), (std::vector<std::string>{"A"}));
}

TEST_F(TicketNotifierTest, TheProjectFlagIsTrueOnlyForTrueAndComputedOnce) {
  struct Case {
    const char* body;
    bool expected;
  };
  // The flag needs the JSON boolean true: the string "true" and a missing key both give false.
  for (const Case& c : {Case{R"({"projectFound": true})", true}, Case{R"({"projectFound": false})", false},
                        Case{R"({"projectFound": "true"})", false}, Case{R"({})", false}}) {
    backend_.clearRequests();
    backend_.respond("GET", kTickets, 200, c.body);
    container_.invalidate(ticketProjectFoundProvider);
    EXPECT_EQ(runUntilComplete(container_.future(ticketProjectFoundProvider)), c.expected) << c.body;
    (void)runUntilComplete(container_.future(ticketProjectFoundProvider));
    // The future was taken twice since the invalidation, but the second read reuses the first
    // result, hence one GET.
    EXPECT_EQ(backend_.requestCount("GET", kTickets), 1U) << c.body;
  }
}

TEST_F(TicketNotifierTest, AfterSigningOutAndInAsSomeoneElseTheListAndTheProjectFlagAreTheNewUsers) {
  auto watching = loaded(R"({"projectFound": true, "tickets": [{"id": "a1", "name": "Ann's leak"}]})");
  ASSERT_TRUE(runUntilComplete(container_.future(ticketProjectFoundProvider)));
  // Ann files a ticket whose answer comes only after she signed out.
  test::FakeHold answer;
  // The handler holds a copy of the gate, and releasing the test's own copy further down still
  // lets this reply go.
  backend_.on("POST", kTickets, [answer](const FakeRequest& request) {
    Json created = Json::parse(request.body);
    created["id"] = "a2";
    return FakeResponse{.status = 201, .body = created.dump(), .hold = answer};
  });
  auto filing = notifier().createTicket("Ann's second leak", std::nullopt, nullptr, {});
  // The request must have arrived under the first user before the switch; otherwise the late
  // answer would not be what is tested.
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("POST", kTickets) == 1; }));
  // Set before the switch, so that the load for the second user finds the new reply.
  backend_.respond("GET", kTickets, 200,
                   R"({"projectFound": false, "tickets": [{"id": "b1", "name": "Bea's crack"}]})");

  signInAsAnotherUser();
  // Lets the first user's answer arrive after the switch. The ticket it brings must not be added
  // to the second user's list.
  answer.release();
  (void)test::runLoopUntil([&] { return filing.isReady(); });
  ASSERT_TRUE(test::runLoopUntil([this] { return state().hasValue() && !state().isLoading(); }));

  EXPECT_EQ(heldNames(), (std::vector<std::string>{"Bea's crack"}));
  // It was true for the first user and nothing here invalidates it by hand, so the switch itself
  // has to discard the cached flag.
  EXPECT_FALSE(runUntilComplete(container_.future(ticketProjectFoundProvider)));
}

}  // namespace
}  // namespace tessarel::ticket_notifier_test
