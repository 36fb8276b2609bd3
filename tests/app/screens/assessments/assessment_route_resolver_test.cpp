/*
 * Drives the page behind /assessments/<id> from the router down to the requests the fake backend
 * records. A test sets the canned answer first, then either routes to the page or shows the
 * resolver alone, and runs the main loop until shown() reports the face it waits for. An answer
 * tied to a FakeHold keeps the page waiting until the test releases it, which makes the states in
 * between visible. Leaving the page matters as much as opening it: the fetched record and its
 * requests are followed through container_ and the backend's request list. One test points the
 * client at a bare socket peer instead, to read the request line as sent.
 */
#include "app/screens/assessments/assessment_route_resolver.h"

#include <gtest/gtest.h>

#include <gio/gio.h>

#include <any>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/routes/route_table.h"
#include "app/services/providers/assessment_by_id_provider.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "tests/app/screens/assessments/workspace_test_fixture.h"
#include "tests/shared/src/api/fake_auth_controller.h"

namespace tessarel::assessment_route_resolver_test {
namespace {

using test::FakeHold;
using test::FakeResponse;
using test::runLoopUntil;

// One text covers a server failure, a missing user and a refused id; an empty answer has its own
// text, "Assessment not found.", so the two faces cannot be mixed up.
constexpr const char* kCouldNotOpen = "Could not open this assessment.";

class AssessmentRouteResolverTest : public test::WorkspaceTest {
 protected:
  // The window goes first, while the container its widgets read from still exists. route() already
  // unsets the variable; unsetting it here too keeps a start location from reaching the next test
  // of this process if route() is left early.
  void TearDown() override {
    close();
    g_unsetenv("TESSAREL_START_LOCATION");
  }

  std::shared_ptr<platform::Router> router() { return container_.read(authRouterProvider); }

  // The application's routed view, started at `location`.
  void route(const std::string& location) {
    // Set before router() is read below, so that a router created by that read can start at this
    // location.
    g_setenv("TESSAREL_START_LOCATION", location.c_str(), TRUE);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    window_->add(*Gtk::make_managed<platform::RouterView>(router()));
    window_->show_all();
    g_unsetenv("TESSAREL_START_LOCATION");
    // A router that already exists may stand elsewhere: in the category loop route() runs again
    // while it is at "/dashboard", and go() brings it to the wanted page.
    if (router()->location() != location) router()->go(location);
    settle();
  }
  // The resolver alone in a window, as the route shows it.
  void showResolver(const std::string& id) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    window_->add(*Gtk::make_managed<AssessmentRouteResolver>(container_, id, false, std::nullopt, nullptr, nullptr));
    window_->show_all();
    settle();
  }
  AssessmentRouteResolver* resolver() {
    return window_ ? test::findWidgetAs<AssessmentRouteResolver>(*window_, "assessment_route_resolver") : nullptr;
  }
  // False while no resolver is in the window, so waiting loops can poll it through a navigation
  // without a null check of their own.
  bool resolverShows(AssessmentRouteResolver::Shown shown) { return resolver() && resolver()->shown() == shown; }
  // Adds each comparison as 0 or 1, so it counts messages, not occurrences: a message that holds
  // the part twice counts once.
  [[nodiscard]] std::size_t messagesContaining(const std::string& part) const {
    std::size_t count = 0;
    for (const std::string& message : loggedMessages()) count += message.find(part) != std::string::npos;
    return count;
  }
  [[nodiscard]] bool sentRaw(const std::string& rawPath) const {
    for (const test::RecordedRequest& request : backend_.requests()) {
      if (request.rawPath == rawPath) return true;
    }
    return false;
  }
};

TEST_F(AssessmentRouteResolverTest, AnIdAloneIsFetchedUnderASpinnerAndItsWorkspaceTakesThePageInPlace) {
  route("/dashboard");
  FakeHold answer;
  // Without the hold the answer could arrive before the first look at the page, and the spinner
  // would never be seen.
  assessmentAnswer.hold = answer;
  router()->push("/assessments/a1?chat=true&question=q7");
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::progress); }));
  EXPECT_TRUE(shown("assessment_route_progress"));
  EXPECT_EQ(find("assessment_route_back")->get_tooltip_text(), "Back");
  ASSERT_TRUE(runLoopUntil([this] { return requestsTo("GET", test::kAssessmentPath) == 1; }));
  // back() is the latest request of any kind, so this relies on nothing else being sent after the
  // assessment's GET.
  EXPECT_EQ(backend_.requests().back().headers.get("Authorization"), clientBearer());
  answer.release();
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::workspace); }));
  auto* screen = test::findWidgetAs<AssessmentDetailScreen>(*resolver(), "assessment_detail_screen");
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->assessmentId(), "a1");
  // The query travels through the fetch: chat=true becomes openChat and question=q7 becomes
  // questionId on the screen that replaces the spinner.
  EXPECT_EQ(screen->chatIntent(), (AssessmentChatIntent{.openChat = true, .questionId = "q7"}));
  EXPECT_FALSE(screen->isSnapshot());
  EXPECT_EQ(router()->location(), "/assessments/a1?chat=true&question=q7") << "nothing was pushed";
  settle();
  button("assessment_header_back")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return router()->location() == "/dashboard"; }));
}

TEST_F(AssessmentRouteResolverTest, ATenderAssessmentOpensTheTenderWorkspaceAndEveryOtherCategoryTheAssessmentOne) {
  // SOMETHINGELSE is there to pin the fallback: a category without a case of its own opens the
  // assessment page.
  const std::vector<std::pair<std::string, const char*>> cases = {
      {"TENDERASSESSMENT", "tender_assessment_detail_screen"}, {"BASICASSESSMENT", "assessment_detail_screen"},
      {"DAMAGEASSESSMENT", "assessment_detail_screen"},        {"GENERALWORKASSESSMENT", "assessment_detail_screen"},
      {"PROJECTMANAGEMENT", "assessment_detail_screen"},       {"SOMETHINGELSE", "assessment_detail_screen"}};
  for (const auto& [category, page] : cases) {
    assessmentAnswer = FakeResponse{.body = test::ownedAssessment(category)};
    route("/assessments/a1");
    // The init capture copies the pointer, since a structured binding cannot portably be captured
    // by its own name.
    ASSERT_TRUE(runLoopUntil([this, page = page] { return find(page) != nullptr; })) << category;
    EXPECT_EQ(router()->location(), "/assessments/a1") << category;
    // Leaving the page lets go of the fetched assessment. If it were kept, the next round would
    // show the previous category instead of asking for the new one.
    close();
    router()->go("/dashboard");
    settle();
  }
}

TEST_F(AssessmentRouteResolverTest, AnEmptyAnswerSaysTheAssessmentIsNotFoundWithoutRetry) {
  // An empty body is read as "no such assessment" rather than as a failure, hence no retry button
  // below.
  assessmentAnswer = FakeResponse{.body = ""};
  route("/assessments/a1");
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::notFound); }));
  EXPECT_EQ(text("assessment_route_error_message"), "Assessment not found.");
  EXPECT_FALSE(find("assessment_route_retry"));
  EXPECT_EQ(messagesContaining("[AssessmentRouteResolver] assessment a1 not found"), 1u);
  // The window started on this page, so there is no earlier page; Back then leads to the
  // dashboard.
  button("assessment_route_back")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return router()->location() == "/dashboard"; })) << "nothing to pop";
}

TEST_F(AssessmentRouteResolverTest, AFailureOffersRetryAndTheErrorStaysWhileTheRetryRuns) {
  assessmentAnswer = FakeResponse{.status = 500, .body = R"({"error":"down"})"};
  route("/assessments/a1");
  // This wait lets time pass as well, which the plain loop does not do, because a failed fetch may
  // be tried again before the error is shown.
  ASSERT_TRUE(waitWithTimePassing([this] { return resolverShows(AssessmentRouteResolver::Shown::error); }));
  EXPECT_EQ(text("assessment_route_error_message"), kCouldNotOpen);
  EXPECT_EQ(messagesContaining("[AssessmentRouteResolver] failed to load a1: "), 1u);
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_route_error"));

  FakeHold answer;
  assessmentAnswer = FakeResponse{.body = test::ownedAssessment(), .hold = answer};
  // The failed load may have sent more than one request, so the retry is counted from here:
  // exactly one more.
  const std::size_t asked = requestsTo("GET", test::kAssessmentPath);
  button("assessment_route_retry")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return requestsTo("GET", test::kAssessmentPath) == asked + 1; }));
  // Gives the page the chance to switch wrongly to the spinner before the checks; the held answer
  // keeps the fetch open meanwhile.
  settle();
  EXPECT_TRUE(resolverShows(AssessmentRouteResolver::Shown::error)) << "the error stays while the fetch runs";
  EXPECT_FALSE(find("assessment_route_progress")) << "the spinner is for the first fetch only";
  answer.release();
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::workspace); }));
}

TEST_F(AssessmentRouteResolverTest, WithoutASignedInUserTheAssessmentCannotBeOpened) {
  container_.notifier(test::fakeAuthControllerProvider).signOut();
  settle();
  showResolver("a1");
  // The failure arises before anything is sent: the page and the log read as for a server error,
  // but the request count at the end stays 0.
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::error); }));
  EXPECT_EQ(text("assessment_route_error_message"), kCouldNotOpen);
  EXPECT_TRUE(find("assessment_route_retry"));
  EXPECT_EQ(messagesContaining("[AssessmentRouteResolver] failed to load a1: "), 1u);
  EXPECT_EQ(requestsTo("GET", test::kAssessmentPath), 0u);
}

TEST_F(AssessmentRouteResolverTest, BackReturnsToThePreviousPageAfterInAppNavigation) {
  assessmentAnswer = FakeResponse{.body = ""};
  // Here a page lies under the pushed one, so Back must return to it and not take the way to the
  // dashboard.
  route("/reports");
  router()->push("/assessments/a1");
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::notFound); }));
  button("assessment_route_back")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return router()->location() == "/reports"; }));
}

TEST_F(AssessmentRouteResolverTest, LeavingDropsTheFetchedAssessmentAndComingBackFetchesItAgain) {
  assessmentAnswer = FakeResponse{.body = ""};
  route("/dashboard");
  router()->push("/assessments/a1");
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::notFound); }));
  EXPECT_TRUE(container_.exists(assessmentByIdProvider("a1")));
  router()->pop();
  // Waits rather than checks, as the provider is let go some time after its page is popped.
  ASSERT_TRUE(runLoopUntil([this] { return !container_.exists(assessmentByIdProvider("a1")); }));
  router()->push("/assessments/a1");
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::notFound); }));
  // Two visits, two requests: a record kept after the first visit would leave this at 1.
  EXPECT_EQ(requestsTo("GET", test::kAssessmentPath), 2u);
}

// The request lines a peer receives, as sent: the fake backend's own server refuses a path whose escapes would bring
// in a ".." segment before any handler sees it. Answers 404 and closes; served on threads of its own so that it can
// read while the client writes on the main loop.
class RequestLinePeer {
 public:
  // The error is only freed: without a port port_ stays 0, no request arrives and the wait in the
  // test runs out. port_ needs no lock, as it is written before the service starts.
  RequestLinePeer() : service_(g_threaded_socket_service_new(4)) {
    GError* error = nullptr;
    port_ = g_socket_listener_add_any_inet_port(G_SOCKET_LISTENER(service_), nullptr, &error);
    if (error) g_error_free(error);
    // "run" is emitted on the service's worker threads and carries a bare pointer to this object,
    // so the peer must neither move nor die while connections are served. The unary plus turns the
    // lambda into the plain function pointer that G_CALLBACK casts. Returning TRUE ends the
    // emission.
    g_signal_connect(
        service_, "run",
        G_CALLBACK(+[](GThreadedSocketService*, GSocketConnection* connection, GObject*, gpointer self) -> gboolean {
          static_cast<RequestLinePeer*>(self)->serve(connection);
          return TRUE;
        }),
        this);
    g_socket_service_start(G_SOCKET_SERVICE(service_));
  }
  // Stops accepting, then closes the listening socket, and gives up the reference last because
  // both calls still need the service.
  ~RequestLinePeer() {
    g_socket_service_stop(G_SOCKET_SERVICE(service_));
    g_socket_listener_close(G_SOCKET_LISTENER(service_));
    g_object_unref(service_);
  }
  [[nodiscard]] std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // Returns a copy made under the lock, since serve() appends from other threads while the test
  // reads.
  [[nodiscard]] std::vector<std::string> lines() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 private:
  void serve(GSocketConnection* connection) {
    // A connection the client opened and never used must not hold the service's one thread (and its stop) for long.
    g_socket_set_timeout(g_socket_connection_get_socket(connection), 1);
    GInputStream* in = g_io_stream_get_input_stream(G_IO_STREAM(connection));
    std::string head;
    char buffer[1024];
    // The blank line that ends the head can be split between two reads, so the search runs over
    // everything read so far and not over the last buffer.
    while (head.find("\r\n\r\n") == std::string::npos) {
      const gssize got = g_input_stream_read(in, buffer, sizeof buffer, nullptr, nullptr);
      // Zero is the end of the stream and a negative count an error, the one-second timeout
      // included.
      if (got <= 0) break;
      head.append(buffer, static_cast<std::size_t>(got));
    }
    {
      // Held only for the append, never during the socket reads, so lines() does not have to wait
      // for a slow client.
      const std::lock_guard<std::mutex> lock(mutex_);
      lines_.push_back(head.substr(0, head.find("\r\n")));
    }
    // The zero length and the close tell the client that the answer is complete, so it does not
    // wait for a body.
    const std::string answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    g_output_stream_write_all(g_io_stream_get_output_stream(G_IO_STREAM(connection)), answer.data(), answer.size(),
                              nullptr, nullptr, nullptr);
  }

  GSocketService* service_;
  guint16 port_ = 0;
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The peer's threads wake nothing on the main loop: look again every few milliseconds.
bool pollUntilSent(RequestLinePeer& peer) {
  return test::pollUntil([&peer] { return !peer.lines().empty(); }, std::chrono::seconds(5));
}

TEST_F(AssessmentRouteResolverTest, ADeepLinksIdIsOnePathSegmentAndDotSegmentsAreNeverSent) {
  route("/dashboard");
  {
    RequestLinePeer peer;
    Config::overrideRestBaseUrl(peer.baseUrl());
    router()->push("/assessments/..%2Fx");
    // The result is kept and checked only after the base URL is restored: a failing ASSERT returns
    // at once and would leave the client pointed at a peer that no longer exists.
    const bool sent = pollUntilSent(peer);
    Config::overrideRestBaseUrl(backend_.baseUrl());
    ASSERT_TRUE(sent);
    EXPECT_EQ(peer.lines().front(), "GET /go-api/assessments/..%2Fx HTTP/1.1") << "the id goes as one encoded segment";
  }
  router()->pop();
  settle();
  // Encoding cannot help with these ids. A dot needs no escape, and a segment of one or two dots
  // is resolved as a step in the path, so the id has to be refused before a request is made.
  for (const std::string id : {"..", "."}) {
    // The loop below looks at the whole request list, which must hold only what this id caused.
    backend_.clearRequests();
    router()->push("/assessments/" + id);
    ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::error); })) << id;
    EXPECT_EQ(text("assessment_route_error_message"), kCouldNotOpen) << id;
    for (const test::RecordedRequest& request : backend_.requests()) {
      EXPECT_FALSE(request.rawPath.starts_with("/go-api/assessments")) << request.rawPath;
    }
    router()->pop();
    settle();
  }
}

TEST_F(AssessmentRouteResolverTest, TheRouteTableOpensAGivenRecordAtOnceWithItsSnapshotFlag) {
  route("/dashboard");
  platform::RoutePayloadMap payload;
  payload["assessment"] = std::make_shared<Assessment>("a1");
  payload["isSnapshot"] = true;
  router()->push("/assessments/a1", payload);
  ASSERT_TRUE(runLoopUntil([this] { return find("assessment_detail_screen") != nullptr; }));
  EXPECT_FALSE(resolver()) << "no fetch by id for a record at hand";
  EXPECT_TRUE(test::findWidgetAs<AssessmentDetailScreen>(*window_, "assessment_detail_screen")->isSnapshot());
  router()->pop();
  settle();
  // The flag without a record still needs the fetch, so the resolver appears and has to hand the
  // flag on to the workspace.
  platform::RoutePayloadMap flagOnly;
  flagOnly["isSnapshot"] = true;
  router()->push("/assessments/a1", flagOnly);
  ASSERT_TRUE(runLoopUntil([this] { return resolverShows(AssessmentRouteResolver::Shown::workspace); }));
  EXPECT_TRUE(test::findWidgetAs<AssessmentDetailScreen>(*window_, "assessment_detail_screen")->isSnapshot());
}

TEST_F(AssessmentRouteResolverTest, AResolverDestroyedDuringItsFetchShowsAndLogsNothingMore) {
  FakeHold answer;
  // A failure is held back on purpose: had the resolver still been listening, it would log the
  // error and show it.
  assessmentAnswer = FakeResponse{.status = 500, .hold = answer};
  showResolver("a1");
  ASSERT_TRUE(runLoopUntil([this] { return requestsTo("GET", test::kAssessmentPath) == 1; }));
  close();
  // The provider must be gone before the answer is released; otherwise the answer would still find
  // a listener and the test would check something else.
  ASSERT_TRUE(runLoopUntil([this] { return !container_.exists(assessmentByIdProvider("a1")); }));
  answer.release();
  // Moves the test's clock far enough for a pending second attempt to show itself as a second
  // request.
  clock_.advance(std::chrono::seconds(60));
  settle();
  EXPECT_EQ(messagesContaining("[AssessmentRouteResolver]"), 0u);
  EXPECT_EQ(requestsTo("GET", test::kAssessmentPath), 1u) << "the fetch was stopped, not retried";
}

}  // namespace
}  // namespace tessarel::assessment_route_resolver_test
