/*
 * Runs the HTTP client against a fake backend and checks retries, token refresh, time limits,
 * error mapping, reply decoding, cookies, streams, uploads and single-attempt requests. The
 * fixture's virtual clock lets waits of seconds or minutes be measured without spending them, and
 * the backend's handlers note the virtual time of requests so that the gaps reveal the back-off.
 * Tokens come from two counted callbacks: the getter supplies a token when none is usable, the
 * refresher replaces one that the server refused. The retry rules are also tested by themselves,
 * without a client.
 */
#include "shared/src/api/http_client_wrapper.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/http/transport_error.h"
#include "platform/json/format_error.h"
#include "shared/src/api/api_retry.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/json_request.h"
#include "shared/src/errors/api_error.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;
using platform::Future;
using test::failureOf;
using test::FakeRequest;
using test::FakeResponse;

// For tests that look at a single answer: under the default configuration a repeatable failure is
// tried three times, which would add requests and waiting time.
constexpr RetryConfig kOneAttempt{.maxAttempts = 1};

class HttpClientWrapperTest : public testing::Test {
 protected:
  HttpClientWrapperTest() : scoped_(clock_) {
    // The first callback is the token getter, the second the refresher. Both read the fixture's
    // members when called, so a test may change or reset getterToken_ after the client was built.
    client_ = std::make_unique<HttpClientWrapper>(
        [this] {
          ++getterCalls_;
          return Future<std::optional<std::string>>::ready(getterToken_);
        },
        [this] {
          ++refresherCalls_;
          refreshTimes_.push_back(clock_.now());
          return Future<std::optional<std::string>>::ready(refreshedToken_);
        });
  }

  std::string url(const std::string& path) const { return backend_.baseUrl() + path; }

  // Answers `method path` with `responses` in turn (the last repeats) and notes the virtual time of each request.
  void script(const std::string& method, const std::string& path, std::vector<FakeResponse> responses) {
    // The counter sits behind a shared pointer because a lambda's captured values are const and
    // may be copied with the handler. With two responses, requests 0, 1 and 2 get responses 0, 1
    // and 1. The list must not be empty, since size() - 1 would wrap around.
    backend_.on(method, path, [this, responses, next = std::make_shared<std::size_t>(0)](const FakeRequest&) {
      requestTimes_.push_back(clock_.now());
      return responses[std::min((*next)++, responses.size() - 1)];
    });
  }

  // Virtual seconds between consecutive requests.
  std::vector<double> gapsBetweenRequests() const {
    std::vector<double> gaps;
    // Starts at the second request: n requests have n - 1 gaps, and none or one gives an empty
    // list.
    for (std::size_t i = 1; i < requestTimes_.size(); ++i) {
      gaps.push_back(std::chrono::duration<double>(requestTimes_[i] - requestTimes_[i - 1]).count());
    }
    return gaps;
  }

  // Each gap between requests is an attempt of `spent` seconds and then its wait, drawn from the upper half of the
  // nominal wait.
  void expectWaits(const std::vector<double>& nominal, double spent = 0) const {
    const std::vector<double> gaps = gapsBetweenRequests();
    // This also fixes the number of attempts, as two waits mean three requests. A failed ASSERT
    // leaves only this helper, not the calling test.
    ASSERT_EQ(gaps.size(), nominal.size());
    for (std::size_t i = 0; i < gaps.size(); ++i) {
      // For example, a nominal wait of 2 after an attempt of 30 seconds must give a gap from 31 to
      // 32 seconds.
      EXPECT_GE(gaps[i], spent + nominal[i] / 2) << "wait " << i;
      EXPECT_LE(gaps[i], spent + nominal[i]) << "wait " << i;
    }
  }

  double virtualSecondsSince(platform::Clock::TimePoint start) const {
    return std::chrono::duration<double>(clock_.now() - start).count();
  }

  // The clock comes first and client_ last, so the client is destroyed before the clock, the
  // backend and the counters that its callbacks use.
  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend backend_;
  // The two tokens differ so that the Authorization header of a request tells which callback its
  // token came from.
  std::optional<std::string> getterToken_ = test::makeToken("first");
  std::optional<std::string> refreshedToken_ = test::makeToken("refreshed");
  int getterCalls_ = 0;
  int refresherCalls_ = 0;
  std::vector<platform::Clock::TimePoint> refreshTimes_;
  std::vector<platform::Clock::TimePoint> requestTimes_;
  std::unique_ptr<HttpClientWrapper> client_;
};

FakeResponse status(unsigned code, std::string body = "") { return FakeResponse{.status = code, .body = body}; }

// Retries

TEST_F(HttpClientWrapperTest, AServiceUnavailableThenOkAnswersTheOkAfterOneSecond) {
  // The 503 uses up the first attempt and the 200 ends the retries, so exactly one wait is
  // expected.
  script("GET", "/go-api/items", {status(503), status(200, R"({"ok":true})")});
  const HttpResponse response = test::runUntilComplete(client_->get(url("/go-api/items"), "listItems"));
  EXPECT_EQ(response.statusCode(), 200);
  EXPECT_EQ(response.json().value()["ok"], true);
  expectWaits({1.0});
}

TEST_F(HttpClientWrapperTest, ThreeServerErrorsFailWithServerErrorAfterWaitsOfOneAndTwoSeconds) {
  // The single response repeats, so all three attempts fail. The waits lie between the attempts
  // and none follows the last.
  script("GET", "/go-api/items", {status(500, "boom")});
  const ServerError error = failureOf<ServerError>(client_->get(url("/go-api/items")));
  EXPECT_EQ(error.statusCode(), 500);
  // The server's text "boom" is not what the user reads; a 5xx answer gets a fixed message.
  EXPECT_EQ(error.message(), "Server error occurred. Please try again later.");
  EXPECT_EQ(error.code(), "SERVER_ERROR");
  expectWaits({1.0, 2.0});
}

TEST_F(HttpClientWrapperTest, ABadRequestFailsAtOnceWithoutWaitingOrRefreshing) {
  script("GET", "/go-api/items", {status(400)});
  const auto start = clock_.now();
  const ValidationError error = failureOf<ValidationError>(client_->get(url("/go-api/items")));
  EXPECT_EQ(error.message(), "Invalid request");
  EXPECT_EQ(requestTimes_.size(), 1U);
  // Virtual time moves only with timers, so exactly zero shows that no back-off was started.
  EXPECT_EQ(virtualSecondsSince(start), 0.0);
  EXPECT_EQ(refresherCalls_, 0);
}

TEST_F(HttpClientWrapperTest, AnUnauthorizedAnswerRefreshesTheTokenOnceBeforeTheWaitAndRepeatsWithTheNewBearer) {
  script("GET", "/go-api/items", {status(401), status(200)});
  const HttpResponse response = test::runUntilComplete(client_->get(url("/go-api/items")));
  EXPECT_EQ(response.statusCode(), 200);
  ASSERT_EQ(refresherCalls_, 1);
  ASSERT_EQ(requestTimes_.size(), 2U);
  // Equal times show that the refresh ran right after the 401, before the back-off. Refreshing
  // after the wait would put it up to a second later.
  EXPECT_EQ(refreshTimes_[0], requestTimes_[0]);
  expectWaits({1.0});
  EXPECT_EQ(backend_.requests()[0].headers.get("Authorization"), "Bearer " + *getterToken_);
  EXPECT_EQ(backend_.requests()[1].headers.get("Authorization"), "Bearer " + *refreshedToken_);
  // The client keeps the refreshed token, so later calls start with it and need no refresh of
  // their own.
  EXPECT_EQ(client_->currentToken(), refreshedToken_);
}

TEST_F(HttpClientWrapperTest, TimeOutsOnEveryAttemptEndInATimeoutNetworkError) {
  // A held response is never answered, so each attempt can end only through the client's time
  // limit.
  script("GET", "/go-api/slow", {FakeResponse{.status = 200, .hold = test::FakeHold()}});
  const NetworkError error = failureOf<NetworkError>(client_->get(url("/go-api/slow")));
  EXPECT_EQ(error.code(), "TIMEOUT");
  EXPECT_EQ(requestTimes_.size(), 3U);
  // Each attempt first spends its limit of 30 seconds, which makes the gaps 30.5 to 31 and 31 to
  // 32 seconds.
  expectWaits({1.0, 2.0}, 30.0);
}

TEST_F(HttpClientWrapperTest, OneAttemptMakesOneRequestForAServerError) {
  script("GET", "/go-api/items", {status(500)});
  (void)failureOf<ServerError>(client_->get(url("/go-api/items"), "listItems", kOneAttempt));
  EXPECT_EQ(requestTimes_.size(), 1U);
}

// One row of the table below. An expected count of 1 means the request was not repeated, and 3
// means that all default attempts were used.
struct WriteRetryCase {
  const char* method;
  FakeResponse answer;
  std::size_t requests;
};

// A POST or PATCH that the server may have carried out is never sent again; one it turned away is.
TEST_F(HttpClientWrapperTest, APostOrPatchIsRepeatedOnlyWhenTheServerRefusedItBeforeDoingWork) {
  // 503 and 429 are refusals, so even a POST may go again. After a time-out, 500 or 502 the work
  // may have been done, and a repeat could do it twice. PUT and DELETE have the same effect when
  // repeated, so they are retried after a 500 too.
  const std::vector<WriteRetryCase> cases = {
      {"POST", FakeResponse{.hold = test::FakeHold()}, 1},
      {"POST", status(500), 1},
      {"POST", status(502), 1},
      {"POST", status(503), 3},
      {"POST", status(429), 3},
      {"PATCH", FakeResponse{.hold = test::FakeHold()}, 1},
      {"PATCH", status(429), 3},
      {"PATCH", status(500), 1},
      {"PATCH", status(503), 3},
      {"MULTIPART", status(500), 1},
      {"MULTIPART", status(503), 3},
      {"MULTIPART", status(429), 3},
      {"PUT", status(500), 3},
      {"DELETE", status(500), 3},
  };
  for (const WriteRetryCase& c : cases) {
    // "MULTIPART" is only a label in this table; such an upload goes out as a POST.
    const std::string method = c.method == std::string("MULTIPART") ? "POST" : c.method;
    // The label and the status make the path, so that each case has its own request count.
    const std::string path = "/go-api/" + std::string(c.method) + "/" + std::to_string(c.answer.status);
    backend_.on(method, path, [answer = c.answer](const FakeRequest&) { return answer; });
    const std::string target = url(path);
    Future<HttpResponse> call =
        c.method == std::string("POST")    ? client_->post(target, Json{{"a", 1}})
        : c.method == std::string("PATCH") ? client_->patch(target, Json{{"a", 1}})
        : c.method == std::string("MULTIPART")
            ? client_->multipartPost(target,
                                     [] {
                                       return std::vector<MultipartFile>{{"file", "a.txt", "text/plain", "a"}};
                                     })
        : c.method == std::string("PUT") ? client_->put(target, "put")
                                         : client_->delete_(target);
    (void)test::apiFailureOf(std::move(call));
    EXPECT_EQ(backend_.requestCount(method, path), c.requests) << c.method << " answered " << c.answer.status;
  }
}

// Dropped, reset and cut connections, a head cut half-way among them, are network failures shown in the network's
// words: a GET is repeated, a POST that may have arrived is not.
TEST_F(HttpClientWrapperTest, ABrokenConnectionIsANetworkErrorRepeatedForAGetButNotForAPost) {
  for (const test::FakeFault fault :
       {test::FakeFault::closeBeforeHead, test::FakeFault::reset, test::FakeFault::cutHead, test::FakeFault::cutBody}) {
    // Each fault gets its own path, so that the request counts of one round do not mix with those
    // of another.
    const std::string path = "/go-api/broken/" + std::to_string(static_cast<int>(fault));
    const FakeResponse broken{.body = std::string(1000, 'x'), .fault = fault};
    // The second response is good, so the GET succeeds only if the client tries again.
    backend_.script("GET", path, {broken, status(200, "{}")});
    EXPECT_EQ(test::runUntilComplete(client_->get(url(path))).statusCode(), 200);
    EXPECT_EQ(backend_.requestCount("GET", path), 2U);
    // Only the broken response is scripted here: the POST has to fail after its first request.
    backend_.script("POST", path, {broken});
    const NetworkError error = failureOf<NetworkError>(client_->post(url(path), Json{{"a", 1}}));
    EXPECT_EQ(error.code(), "NETWORK_ERROR");
    EXPECT_EQ(error.message(), "Unable to connect to server. Please check your internet connection.");
    EXPECT_EQ(backend_.requestCount("POST", path), 1U);
  }
}

// "Retry-After" in seconds or as an HTTP date is waited out exactly (at most 30 s); without it the normal jittered
// back-off applies. Every method is repeated: the server refused the request before doing any work.
TEST_F(HttpClientWrapperTest, ATooManyRequestsAnswerIsRepeatedOnEveryMethodAfterTheWaitItsServerAsksFor) {
  // The header and the expected wait are functions of the wall time because a date header can only
  // be computed at the moment the 429 is answered.
  struct Case {
    const char* method;
    std::function<std::optional<std::string>(std::int64_t wallMillis)> retryAfter;
    // The wait after a 429 answered at that wall time, in seconds; none: the jittered back-off of 1 s, then 2 s.
    std::function<double(std::int64_t wallMillis)> wait;
  };
  const auto seconds = [](const char* value) {
    return [value](std::int64_t) { return std::optional<std::string>(value); };
  };
  const auto fixed = [](double wait) { return [wait](std::int64_t) { return wait; }; };
  // Three seconds after the wall time's second, as an HTTP date; the wait is what is left of it.
  const auto date = [](std::int64_t wallMillis) {
    // The division drops the milliseconds, as an HTTP date holds whole seconds. At a wall time of
    // 10400 ms the date stands for second 13, and the time left until it is 2.6 seconds.
    GDateTime* at = g_date_time_new_from_unix_utc(wallMillis / 1000 + 3);
    // The formatted text is newly allocated by GLib, so it is copied into a string and then freed,
    // and the date object's reference is dropped as well.
    gchar* text = g_date_time_format(at, "%a, %d %b %Y %H:%M:%S GMT");
    std::string formatted = text;
    g_free(text);
    g_date_time_unref(at);
    return std::optional<std::string>(formatted);
  };
  const auto leftOfDate = [](std::int64_t wallMillis) {
    return static_cast<double>((wallMillis / 1000 + 3) * 1000 - wallMillis) / 1000;
  };
  // The rows cover the edges: spaces around the number are ignored, 120 and a number too large for
  // 64 bits are both held to 30 seconds, and a date in the past means no wait. A missing header, a
  // word or a negative number gives no usable wait, so the back-off applies.
  const std::vector<Case> cases = {
      {"GET", seconds("1"), fixed(1)},
      {"POST", seconds("1"), fixed(1)},
      {"PUT", seconds("0"), fixed(0)},
      {"PATCH", seconds(" 7 "), fixed(7)},
      {"DELETE", seconds("120"), fixed(30)},
      {"GET", seconds("99999999999999999999"), fixed(30)},
      {"POST", date, leftOfDate},
      {"GET", seconds("Mon, 01 Jan 2001 00:00:00 GMT"), fixed(0)},
      {"GET", [](std::int64_t) { return std::nullopt; }, nullptr},
      {"POST", seconds("soon"), nullptr},
      {"POST", seconds("-1"), nullptr},
  };
  int round = 0;
  for (const Case& c : cases) {
    const std::string path = "/go-api/busy/" + std::to_string(++round);
    SCOPED_TRACE(std::string(c.method) + " " + c.retryAfter(clock_.wallMillis()).value_or("without Retry-After"));
    // The list belongs to the fixture, so the times of the previous row must go before the gaps of
    // this one are computed.
    requestTimes_.clear();
    std::vector<std::int64_t> wallAtRequest;
    backend_.on(c.method, path, [&, c, next = std::make_shared<int>(0)](const FakeRequest&) {
      requestTimes_.push_back(clock_.now());
      wallAtRequest.push_back(clock_.wallMillis());
      // The counter answers 429 to the first and second request and 200 from the third on, so each
      // row has exactly two waits to measure.
      if (++*next > 2) return status(200, "{}");
      FakeResponse busy = status(429, R"({"message":"Slow down"})");
      if (auto value = c.retryAfter(clock_.wallMillis())) busy.headers.add("Retry-After", *value);
      return busy;
    });
    const std::string target = url(path);
    const std::string method = c.method;
    Future<HttpResponse> call = method == "GET"     ? client_->get(target)
                                : method == "POST"  ? client_->post(target, Json{{"a", 1}})
                                : method == "PUT"   ? client_->put(target, "put")
                                : method == "PATCH" ? client_->patch(target, Json{{"a", 1}})
                                                    : client_->delete_(target);
    EXPECT_EQ(test::runUntilComplete(call).statusCode(), 200);
    ASSERT_EQ(requestTimes_.size(), 3U);
    // An empty std::function tests as false; it marks the rows that expect the jittered back-off.
    if (!c.wait) {
      expectWaits({1.0, 2.0});
      continue;
    }
    const std::vector<double> gaps = gapsBetweenRequests();
    // Gap i is compared with the wait computed from the wall time at which answer i was given. The
    // 2 ms of tolerance cover rounding to whole milliseconds, while a jittered wait would fall
    // well outside it.
    for (std::size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.wait(wallAtRequest[i]), 0.002) << "wait " << i;
  }
  // When the 429 never ends, the last answer decides the error, and the server's own message
  // reaches the caller.
  backend_.respond("GET", "/go-api/always-busy", 429, R"({"message":"Slow down"})");
  const auto error = test::apiFailureOf(client_->get(url("/go-api/always-busy")));
  EXPECT_EQ(error->code(), "HTTP_429");
  EXPECT_EQ(error->message(), "Slow down");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/always-busy"), 3U);
}

TEST_F(HttpClientWrapperTest, APostThatFoundNoServerIsSentAgain) {
  // The temporary backend is destroyed at the end of this statement, which leaves an address where
  // nothing listens. The connection is refused, so the POST cannot have arrived and may be
  // repeated.
  const std::string refused = test::FakeBackend().baseUrl();
  const auto start = clock_.now();
  (void)failureOf<NetworkError>(client_->post(refused + "/go-api/items", Json{{"a", 1}}));
  // The shortest possible waits are 0.5 and 1 second. Their sum, 1.5, is reached only if all three
  // attempts were made.
  EXPECT_GE(virtualSecondsSince(start), 1.5);
}

TEST_F(HttpClientWrapperTest, CallsFailingTogetherComeBackApartAndShareOneTokenRefresh) {
  // Twenty refusals for the first request of each of twenty calls; from request 21 on the answer
  // is 200, so 40 requests are expected in all.
  std::vector<FakeResponse> answers(20, status(503));
  answers.push_back(status(200));
  script("GET", "/go-api/busy", answers);
  std::vector<Future<HttpResponse>> busy;
  for (int i = 0; i < 20; ++i) busy.push_back(client_->get(url("/go-api/busy")));
  for (auto& call : busy) EXPECT_EQ(test::runUntilComplete(call).statusCode(), 200);
  ASSERT_EQ(requestTimes_.size(), 40U);
  // A set keeps equal times once. If the waits had no jitter, the twenty repeats would fall on one
  // moment and the set would hold a single entry.
  const std::set<platform::Clock::TimePoint> repeatedAt(requestTimes_.begin() + 20, requestTimes_.end());
  EXPECT_GT(repeatedAt.size(), 1U);
  for (const auto at : repeatedAt) {
    EXPECT_GE(at - requestTimes_[0], 500ms);
    EXPECT_LE(at - requestTimes_[0], 1000ms);
  }

  // The answer depends on the token sent and not on a count, so a call succeeds only after it has
  // taken over the refreshed token.
  backend_.on("GET", "/go-api/expired", [this](const FakeRequest& request) {
    return request.headers.get("Authorization") == "Bearer " + *refreshedToken_ ? status(200) : status(401);
  });
  std::vector<Future<HttpResponse>> expired;
  for (int i = 0; i < 20; ++i) expired.push_back(client_->get(url("/go-api/expired")));
  for (auto& call : expired) EXPECT_EQ(test::runUntilComplete(call).statusCode(), 200);
  // Twenty calls were refused with the same old token, but the refresh that one of them starts
  // serves the others too.
  EXPECT_EQ(refresherCalls_, 1);
}

TEST_F(HttpClientWrapperTest, ARefreshStillUnderWayIsAwaitedByEveryCallThatNeedsIt) {
  // Completed by hand, so the refresh stays open until all five calls depend on it.
  platform::Completer<std::optional<std::string>> refresh;
  client_ =
      std::make_unique<HttpClientWrapper>([this] { return Future<std::optional<std::string>>::ready(getterToken_); },
                                          [this, &refresh] {
                                            ++refresherCalls_;
                                            return refresh.future();
                                          });
  backend_.on("GET", "/go-api/expired", [this](const FakeRequest& request) {
    return request.headers.get("Authorization") == "Bearer " + *refreshedToken_ ? status(200) : status(401);
  });
  std::vector<Future<HttpResponse>> calls;
  for (int i = 0; i < 5; ++i) calls.push_back(client_->get(url("/go-api/expired")));
  // Five recorded requests mean that each call has been sent once with the old token, and the
  // counter shows that a refresh has begun.
  ASSERT_TRUE(test::runLoopUntil([this] { return refresherCalls_ == 1 && backend_.requests().size() == 5; }));
  // The backend has seen the requests, but the client may still have to process some of the 401
  // answers. This lets those calls join the open refresh before it completes.
  test::runPendingEvents();
  refresh.complete(refreshedToken_);
  for (auto& call : calls) EXPECT_EQ(test::runUntilComplete(call).statusCode(), 200);
  EXPECT_EQ(refresherCalls_, 1);
}

TEST(ApiRetryTest, AJitteredWaitLiesInTheUpperHalfOfTheWaitAndVaries) {
  std::set<std::chrono::milliseconds> drawn;
  // Two hundred draws make it practically certain that the range is used widely: there are 501
  // whole milliseconds from 500 to 1000, and more than 50 different ones are demanded.
  for (int i = 0; i < 200; ++i) {
    const std::chrono::milliseconds wait = ApiRetry::jittered(1s);
    EXPECT_GE(wait, 500ms);
    EXPECT_LE(wait, 1000ms);
    drawn.insert(wait);
  }
  EXPECT_GT(drawn.size(), 50U);
  // A zero wait must stay zero, so a configuration without delay really repeats at once.
  EXPECT_EQ(ApiRetry::jittered(0us), 0ms);
  EXPECT_LE(ApiRetry::jittered(1500us), 2ms);
}

TEST(ApiRetryTest, WaitsGrowByTheFactorUpToTheCapFromWholeMilliseconds) {
  const RetryConfig config;
  std::vector<double> waits;
  std::chrono::microseconds wait = config.initialDelay;
  // The wait doubles from 1 to 16 seconds. The next step would be 32, which the cap holds at 30,
  // and from there it no longer grows.
  for (int i = 0; i < 7; ++i) {
    waits.push_back(std::chrono::duration<double>(wait).count());
    wait = ApiRetry::nextDelay(wait, config);
  }
  EXPECT_EQ(waits, std::vector<double>({1, 2, 4, 8, 16, 30, 30}));
  // The wait is cut to whole milliseconds before it is doubled: 1500 us become 1 ms and then 2 ms.
  // Doubling first would give 3000 us.
  EXPECT_EQ(ApiRetry::nextDelay(1500us, config), 2000us);
}

TEST(ApiRetryTest, ARequestThatMustNotRunTwiceIsRepeatedOnlyWhenTheBackendSurelyDidNoWork) {
  struct Case {
    std::shared_ptr<ApiError> error;
    bool repeated;
  };
  // For "NETWORK_ERROR" the cause decides. A refused connection never carried the request, whereas
  // a closed one may have delivered it, and an unknown cause counts as possibly delivered. An
  // expired token, 429 and 503 are refusals by the server, so a repeat cannot do the work twice.
  const std::vector<Case> cases = {
      {std::make_shared<NetworkError>(
           "refused", "NETWORK_ERROR",
           std::make_exception_ptr(platform::GlibError(G_IO_ERROR, G_IO_ERROR_CONNECTION_REFUSED, "refused"))),
       true},
      {std::make_shared<NetworkError>(
           "reset", "NETWORK_ERROR",
           std::make_exception_ptr(platform::GlibError(G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "reset"))),
       false},
      {std::make_shared<NetworkError>("unknown cause", "NETWORK_ERROR"), false},
      {std::make_shared<ApiError>("slow down", "HTTP_429"), true},
      {std::make_shared<ServerError>("unavailable", 503, "SERVER_ERROR"), true},
      {std::make_shared<AuthenticationError>("expired", "TOKEN_EXPIRED"), true},
      {std::make_shared<NetworkError>("timed out", "TIMEOUT"), false},
      {std::make_shared<ServerError>("failed", 500, "SERVER_ERROR"), false},
      {std::make_shared<ServerError>("bad gateway", 502, "SERVER_ERROR"), false},
      {std::make_shared<ApiError>("cut", std::nullopt), false},
      {std::make_shared<ValidationError>("bad", "VALIDATION_ERROR"), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ApiRetry::shouldRetryNotIdempotent(*c.error), c.repeated) << c.error->what();
}

TEST(ApiRetryTest, APredicateAloneDecidesAndARejectedFailureIsNotRepeated) {
  // Two attempts and no delay leave room for a repeat, so the single attempt counted below is due
  // to the predicate. It accepts only an AuthenticationError with the code "TOKEN_EXPIRED".
  constexpr RetryConfig kTokenOnly{.maxAttempts = 2, .initialDelay = 0us, .shouldRetry = [](const ApiError& error) {
                                     return dynamic_cast<const AuthenticationError*>(&error) &&
                                            error.code() == "TOKEN_EXPIRED";
                                   }};
  int attempts = 0;
  // The operation is passed as a function because every attempt needs a new future; the counter
  // shows how often it was called.
  std::function<Future<int>()> failing = [&attempts]() -> Future<int> {
    ++attempts;
    return Future<int>::failed(std::make_exception_ptr(ServerError("down", 500, "SERVER_ERROR")));
  };
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  (void)failureOf<ServerError>(ApiRetry::withRetry<int>(failing, kTokenOnly));
  EXPECT_EQ(attempts, 1);
}

// Requests

struct VerbCase {
  const char* method;
  // The client and the URL are parameters, so the table needs no captures and one loop can run
  // every verb.
  std::function<Future<HttpResponse>(HttpClientWrapper&, const std::string&)> call;
  const char* expectedBody;  // null: no body at all
};

TEST_F(HttpClientWrapperTest, EveryVerbSendsTheBearerTokenTheJsonContentTypeAndItsBody) {
  // The rows separate similar cases: a JSON string is sent as bare text without quotes, an omitted
  // body sends nothing, and an explicit JSON null sends the four characters "null".
  const std::vector<VerbCase> cases = {
      {"GET", [](HttpClientWrapper& c, const std::string& u) { return c.get(u); }, nullptr},
      {"POST",
       [](HttpClientWrapper& c, const std::string& u) {
         return c.post(u, Json{{"a", 1}});
       },
       R"({"a":1})"},
      {"POST", [](HttpClientWrapper& c, const std::string& u) { return c.post(u, Json("raw text")); }, "raw text"},
      {"POST", [](HttpClientWrapper& c, const std::string& u) { return c.post(u); }, nullptr},
      {"PUT", [](HttpClientWrapper& c, const std::string& u) { return c.put(u, "putItem", Json::array({1})); }, "[1]"},
      {"PATCH", [](HttpClientWrapper& c, const std::string& u) { return c.patch(u, Json()); }, "null"},
      {"PATCH",
       [](HttpClientWrapper& c, const std::string& u) {
         return c.patch(u, Json{{"b", "x"}});
       },
       R"({"b":"x"})"},
      {"DELETE", [](HttpClientWrapper& c, const std::string& u) { return c.delete_(u); }, nullptr},
      {"DELETE",
       [](HttpClientWrapper& c, const std::string& u) {
         return c.delete_(u, Json{{"id", "1"}});
       },
       R"({"id":"1"})"},
  };
  for (const auto& verb : cases) {
    backend_.respond(verb.method, "/go-api/thing", 200, "{}");
    // All rows share one path, so earlier requests are removed to let index 0 be the request of
    // the current row.
    backend_.clearRequests();
    (void)test::runUntilComplete(verb.call(*client_, url("/go-api/thing")));
    ASSERT_EQ(backend_.requests().size(), 1U) << verb.method;
    const FakeRequest& request = backend_.requests()[0];
    EXPECT_EQ(request.method, verb.method);
    EXPECT_EQ(request.headers.get("Authorization"), "Bearer " + *getterToken_) << verb.method;
    // The header is sent with GET and with requests without a body as well.
    EXPECT_EQ(request.headers.get("Content-Type"), "application/json") << verb.method;
    // The recorded body is an empty string when none was sent, so a null expectation is compared
    // as "".
    EXPECT_EQ(request.body, verb.expectedBody ? verb.expectedBody : "") << verb.method;
  }
}

TEST_F(HttpClientWrapperTest, ATokenWithLessThanTenMinutesLeftIsReplacedThroughTheGetterBeforeTheRequest) {
  backend_.respond("GET", "/go-api/items", 200, "{}");
  // 599 seconds is one second under the ten-minute limit, so the token is replaced although it has
  // not expired yet.
  client_->setCurrentToken(test::makeToken("expiring", 599s));
  (void)test::runUntilComplete(client_->get(url("/go-api/items")));
  EXPECT_EQ(getterCalls_, 1);
  EXPECT_EQ(backend_.requests()[0].headers.get("Authorization"), "Bearer " + *getterToken_);

  // With 700 seconds left the token is above the limit and is used as it is; the getter's count
  // must therefore stay at 1.
  client_->setCurrentToken(test::makeToken("fresh", 700s));
  (void)test::runUntilComplete(client_->get(url("/go-api/items")));
  EXPECT_EQ(getterCalls_, 1);
}

TEST_F(HttpClientWrapperTest, WithoutATokenACallFailsWithNoTokenAndIsNotRepeated) {
  // The getter now answers without a token. The backend would reply 200, so the failure can only
  // come from the client itself.
  getterToken_.reset();
  backend_.respond("GET", "/go-api/items", 200, "{}");
  const ApiError error = failureOf<ApiError>(client_->get(url("/go-api/items")));
  EXPECT_EQ(error.message(), "No authentication token available");
  EXPECT_EQ(error.code(), "NO_TOKEN");
  // One getter call means the failure was not retried, although the default configuration allows
  // three attempts.
  EXPECT_EQ(getterCalls_, 1);
  EXPECT_TRUE(backend_.requests().empty());
}

struct LimitCase {
  const char* name;
  // The calls have different result types. Each is passed through discard, so that the table can
  // hold them as Future<void>.
  std::function<Future<void>(HttpClientWrapper&, const std::string&)> call;
  double expectedSeconds;
  const char* expectedMessage;
};

// Awaits the call and drops its result, while a failure passes through to the returned future. The
// future is taken by value so that it lives in the coroutine's frame until it completes.
template <class T>
Future<void> discard(Future<T> call) {
  (void)co_await call;
}

TEST_F(HttpClientWrapperTest, EachKindOfRequestWaitsItsOwnTimeLimit) {
  // Where a call would be repeated after a time-out, kOneAttempt keeps the measured time to one
  // limit. The multipart upload needs no such setting, since a POST that timed out is not sent
  // again, and so it shows its single limit of 300 seconds.
  const std::vector<LimitCase> cases = {
      {"get with a time-out",
       [](HttpClientWrapper& c, const std::string& u) { return discard(c.get(u, "x", kOneAttempt, 5s)); }, 5,
       "Request timed out. Please try again."},
      {"put with a time-out",
       [](HttpClientWrapper& c, const std::string& u) {
         return discard(c.put(u, "x", Json{{"a", 1}}, {}, kOneAttempt, 15s));
       },
       15, "Request timed out. Please try again."},
      {"delete", [](HttpClientWrapper& c, const std::string& u) { return discard(c.delete_(u, {}, "x", kOneAttempt)); },
       30, "Request timed out. Please try again."},
      {"multipart, not repeated after a time-out",
       [](HttpClientWrapper& c, const std::string& u) {
         return discard(c.multipartPost(u, [] { return std::vector<MultipartFile>{}; }));
       },
       300, "Request timed out. Please try again."},
      {"stream head",
       [](HttpClientWrapper& c, const std::string& u) { return discard(c.openStreamingConnection({.url = u})); }, 30,
       "Streaming request timed out after 30s"},
      {"abortable post head",
       [](HttpClientWrapper& c, const std::string& u) {
         return discard(c.postAbortable(u, platform::CancellationToken(), "{}"));
       },
       30, "Request timed out"},
  };
  // All four methods used in the table are held, so every call runs into its limit.
  backend_.onPrefix("GET", "/", [](const FakeRequest&) { return FakeResponse{.hold = test::FakeHold()}; });
  backend_.onPrefix("POST", "/", [](const FakeRequest&) { return FakeResponse{.hold = test::FakeHold()}; });
  backend_.onPrefix("DELETE", "/", [](const FakeRequest&) { return FakeResponse{.hold = test::FakeHold()}; });
  backend_.onPrefix("PUT", "/", [](const FakeRequest&) { return FakeResponse{.hold = test::FakeHold()}; });
  for (const auto& limit : cases) {
    // Read anew for each row, as the virtual clock keeps running through the whole table.
    const auto start = clock_.now();
    Future<void> call = limit.call(*client_, url("/go-api/slow"));
    try {
      test::runUntilComplete(call);
      ADD_FAILURE() << limit.name << " succeeded";
    } catch (const NetworkError& error) {
      EXPECT_EQ(error.code(), "TIMEOUT") << limit.name;
      EXPECT_EQ(error.message(), limit.expectedMessage) << limit.name;
    } catch (const platform::TimeoutError& error) {
      // This kind of error has no code to compare, only its text, so it gets its own branch beside
      // NetworkError.
      EXPECT_STREQ(error.what(), limit.expectedMessage) << limit.name;
    }
    // An exact comparison works because virtual time advances to the timer's due moment and not
    // past it.
    EXPECT_EQ(virtualSecondsSince(start), limit.expectedSeconds) << limit.name;
  }
}

// Status mapping

struct StatusCase {
  unsigned status;
  std::string body;
  std::string contentType;
  std::string typeName;
  std::string message;
  // Compared with the error's optional code. A numeric code in the body, such as 42, is expected
  // as the text "42".
  std::optional<std::string> code;
};

TEST_F(HttpClientWrapperTest, NonSuccessStatusesMapToTheirErrors) {
  // The message is searched for in the body: nested in an object, or as the first entry of an
  // array that is not blank, with outer spaces removed. A number is no message, so the status's
  // default text is used. 401 and 502 ignore the body, and a missing code becomes "HTTP_" with the
  // status.
  const std::vector<StatusCase> cases = {
      {401, "expired", "text/plain", "AuthenticationError", "Authentication failed. Please login again.",
       "TOKEN_EXPIRED"},
      {403, R"({"error":"nope"})", "application/json", "AuthorizationError", "nope", "FORBIDDEN"},
      {403, "", "application/json", "AuthorizationError", "Access denied", "FORBIDDEN"},
      {400, R"({"message":{"detail":"d"}})", "application/json", "ValidationError", "d", "VALIDATION_ERROR"},
      {400, R"(["", " second "])", "application/json", "ValidationError", "second", "VALIDATION_ERROR"},
      {400, R"({"message":5})", "application/json", "ValidationError", "Invalid request", "VALIDATION_ERROR"},
      {404, "  <html><body>Not here</body></html>\n", "text/html", "ApiError", "<html><body>Not here</body></html>",
       "HTTP_404"},
      {422, R"({"code":42,"error_description":"bad"})", "application/json", "ApiError", "bad", "42"},
      {422, "not json", "text/plain", "ApiError", "not json", "HTTP_422"},
      {422, "", "application/json", "ApiError", "Unprocessable request", "HTTP_422"},
      {409, R"({"detail":"taken"})", "application/json", "ApiError", "taken", "HTTP_409"},
      {418, "", "text/plain", "ApiError", "HTTP error 418", "HTTP_418"},
      {502, "gateway", "text/plain", "ServerError", "Server error occurred. Please try again later.", "SERVER_ERROR"},
  };
  for (const auto& row : cases) {
    backend_.respond("GET", "/go-api/status", row.status, row.body, row.contentType);
    // One attempt is enough here, and it keeps the 401 and 502 rows from being repeated.
    const auto error = test::apiFailureOf(client_->get(url("/go-api/status"), "status", kOneAttempt));
    EXPECT_EQ(error->errorTypeName(), row.typeName) << row.status << " " << row.body;
    EXPECT_EQ(error->message(), row.message) << row.status << " " << row.body;
    EXPECT_EQ(error->code(), row.code) << row.status << " " << row.body;
    // The details keep the body exactly as received, including the spaces and the line break that
    // are trimmed from the message.
    EXPECT_EQ(std::get<std::string>(error->details()), row.body) << row.status;
  }
}

TEST_F(HttpClientWrapperTest, AJsonBodyWithMalformedUtf8FailsAsInvalidDataFormatAfterOneRequest) {
  // The byte C3 opens a two-byte UTF-8 sequence, but 28 is an ASCII character and cannot continue
  // it, so the body is not valid text.
  script("GET", "/go-api/items", {FakeResponse{.status = 200, .body = "{\"a\":\"\xC3\x28\"}"}});
  const ValidationError error = failureOf<ValidationError>(client_->get(url("/go-api/items")));
  EXPECT_EQ(error.message(), "Invalid data format");
  // The reply did arrive with status 200, so this is a fault in its data and not one that leads to
  // another attempt.
  EXPECT_EQ(requestTimes_.size(), 1U);
}

TEST_F(HttpClientWrapperTest, AnErrorBodyThatIsNoValidTextKeepsItsStatusItsRetriesAndTheRefresh) {
  // The same malformed bytes in an error reply must not hide the status: a decoding failure in
  // place of the 503 or 401 would stop the retries and the refresh.
  const std::string invalid = "{\"error\":\"\xC3\x28\"}";
  script("GET", "/go-api/busy", {FakeResponse{.status = 503, .body = invalid}});
  const ServerError busy = failureOf<ServerError>(client_->get(url("/go-api/busy")));
  EXPECT_EQ(busy.statusCode(), 503);
  // All three attempts were made, as for a 503 with a readable body.
  EXPECT_EQ(requestTimes_.size(), 3U);
  backend_.script("GET", "/go-api/expired", {FakeResponse{.status = 401, .body = invalid}, status(200)});
  EXPECT_EQ(test::runUntilComplete(client_->get(url("/go-api/expired"))).statusCode(), 200);
  EXPECT_EQ(refresherCalls_, 1);
  backend_.script("GET", "/go-api/missing", {FakeResponse{.status = 404, .body = invalid}});
  const auto missing = test::apiFailureOf(client_->get(url("/go-api/missing")));
  EXPECT_EQ(missing->code(), "HTTP_404");
  // No message can be read from the body, so the text is built from the status.
  EXPECT_EQ(missing->message(), "HTTP error 404");
}

// A REST reply of any type (a proxy's page, a file, a wrong or missing Content-Type) is bounded like a JSON one; the
// user reads why, and asking again would get the same reply, so it is not repeated.
TEST_F(HttpClientWrapperTest, AReplyOfAnyTypeBeyondItsBoundFailsClearlyWithoutBeingReadFurther) {
  // Four times the limit of 64 MB, so a client that read the whole reply would be clearly noticed.
  constexpr std::uint64_t kHuge = std::uint64_t{256} * 1024 * 1024;
  // The server may have handed bytes to the socket buffers that the client never read; this allows
  // for them in the check on the sent amount.
  constexpr std::uint64_t kSocketSlack = std::uint64_t{16} * 1024 * 1024;
  const struct {
    // An empty string stands for the row without a usable content type. The second field tells
    // whether the size is known from the head or the body comes in chunks, where the limit can be
    // noticed only while reading.
    const char* contentType;
    bool announced;
  } cases[] = {
      {"application/json", false}, {"application/octet-stream", false}, {"application/octet-stream", true},
      {"text/plain", true},        {"text/html; charset=utf-8", true},  {"", true},
  };
  // No virtual time passes while real bytes are under way (a loop idle between two reads must not fire the 30 s).
  clock_.setAutoAdvance(false);
  int round = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.contentType) + (c.announced ? " with a length" : " chunked"));
    const std::string path = "/go-api/huge/" + std::to_string(++round);
    const test::FakeLargeBody huge(kHuge, '\xE9', {}, c.announced);
    // The handler holds a copy of the body, and the test later asks its own object how much was
    // sent, so this relies on copies sharing their progress.
    backend_.on("GET", path, [huge, type = std::string(c.contentType)](const FakeRequest&) {
      return FakeResponse{.contentType = type, .largeBody = huge};
    });
    const auto error = test::apiFailureOf(client_->get(url(path)));
    EXPECT_EQ(error->errorTypeName(), "ApiError");
    EXPECT_EQ(error->code(), "REPLY_TOO_LARGE");
    EXPECT_EQ(error->message(), "The server's reply is larger than 64 MB and was not read");
    // At 56 characters the message is short enough to be shown to the user as it is.
    EXPECT_EQ(CentralizedErrorHandler::userMessageFor(*error), error->message());
    EXPECT_EQ(backend_.requestCount("GET", path), 1U);
    // The server sees its stream end only when the client drops the connection; merely pausing the
    // reading would leave it open.
    EXPECT_TRUE(test::runLoopUntil([&] { return huge.ended(); })) << "the connection stays open";
    EXPECT_LT(huge.sent(), HttpClientWrapper::kMaxReplyBytes + kSocketSlack);
  }
}

TEST(HttpResponseTest, ABodyIsHeldOnceAndALatin1TextIsMadeOnlyWhenAskedFor) {
  const HttpResponse utf8(
      platform::HttpRawResponse{200, {{"content-type", "application/json"}}, "{\"a\":\"\xC3\xA9\"}"});
  // Equal addresses show that a UTF-8 body's text and bytes are one buffer and not two copies.
  EXPECT_EQ(utf8.body().data(), utf8.bodyBytes().data());
  std::string bytes = "%PDF-1.7 " + std::string(1000, '\xE9');
  // Moving a string this long, 1009 bytes, hands over its heap buffer. Comparing addresses would
  // not work for a short one, which may be stored inside the string object.
  const char* const buffer = bytes.data();
  const HttpResponse pdf(platform::HttpRawResponse{200, {{"content-type", "application/pdf"}}, std::move(bytes)});
  EXPECT_EQ(pdf.bodyBytes().data(), buffer) << "the bytes are taken over, not copied";
  std::string text = "%PDF-1.7 ";
  // Each Latin-1 byte E9 becomes the two bytes C3 A9, so the text has 2009 bytes and needs a
  // buffer of its own.
  for (int i = 0; i < 1000; ++i) text += "\xC3\xA9";
  EXPECT_EQ(pdf.body(), text);
  EXPECT_EQ(&pdf.body(), &pdf.body()) << "made once";
}

TEST(HttpResponseTest, BodyTextIsDecodedByTheContentTypeCharsetRule) {
  struct Case {
    std::string bytes;
    std::optional<std::string> contentType;
    std::string text;
  };
  const auto response = [](const Case& row) {
    platform::HttpHeaderMap headers;
    // The header is left out entirely when the row has no content type, which differs from sending
    // an empty one.
    if (row.contentType) headers.emplace("content-type", *row.contentType);
    return HttpResponse(platform::HttpRawResponse{200, std::move(headers), row.bytes});
  };
  // A charset in the header decides; a quoted name is accepted too. Without one, JSON is read as
  // UTF-8 and other types, or none, as Latin-1. That is why the same word ends in E9 in some rows
  // and in C3 A9 in others, yet gives one text.
  const std::vector<Case> cases = {
      {"caf\xC3\xA9", "application/json", "caf\xC3\xA9"},
      {"caf\xC3\xA9", "text/plain; charset=utf-8", "caf\xC3\xA9"},
      {"caf\xE9", "text/plain", "caf\xC3\xA9"},
      {"caf\xE9", "application/json; charset=ISO-8859-1", "caf\xC3\xA9"},
      {"caf\xE9", std::nullopt, "caf\xC3\xA9"},
      {"plain", "text/plain; charset=\"us-ascii\"", "plain"},
  };
  for (const auto& row : cases) {
    EXPECT_TRUE(bodyTextIsValid(row.bytes, row.contentType)) << row.contentType.value_or("none");
    EXPECT_EQ(response(row).body(), row.text) << row.contentType.value_or("none");
  }
  // Neither row can be decoded: 28 does not continue the UTF-8 sequence that C3 opens, and E9 lies
  // outside ASCII.
  const std::vector<Case> invalid = {
      {"\xC3\x28", "application/json", ""},
      {"caf\xE9", "text/plain; charset=us-ascii", ""},
  };
  for (const auto& row : invalid) {
    EXPECT_FALSE(bodyTextIsValid(row.bytes, row.contentType)) << *row.contentType;
    // The helper only constructs the response, so the error comes from construction and not from a
    // later call to body().
    EXPECT_THROW((void)response(row), FormatError) << *row.contentType;
  }
  // An empty body is no JSON at all; it yields no value instead of a parse failure.
  EXPECT_EQ(HttpResponse(platform::HttpRawResponse{204, {}, ""}).json(), std::nullopt);
}

TEST_F(HttpClientWrapperTest, StickinessCookiesComeBackOnLaterRequestsAndNoOtherCookie) {
  // Only AWSALB and AWSALBCORS are kept. The second is set in small letters and comes back in
  // capitals, so names are matched without regard to case. AWSALBTG and the session cookie must
  // not return.
  FakeResponse setting{.status = 200, .body = "{}"};
  setting.headers.add("Set-Cookie", "AWSALB=a; Path=/; Expires=Wed, 21 Oct 2037 07:28:00 GMT");
  setting.headers.add("Set-Cookie", "awsalbcors=b; Path=/; SameSite=None");
  setting.headers.add("Set-Cookie", "AWSALBTG=t; Path=/");
  setting.headers.add("Set-Cookie", "session=secret; Path=/");
  // An empty value removes the stored cookie; it is not sent back as "AWSALB=".
  FakeResponse clearing{.status = 200, .body = "{}"};
  clearing.headers.add("Set-Cookie", "AWSALB=; Path=/");
  script("GET", "/go-api/items", {status(200), setting, status(200), clearing, status(200)});

  for (int i = 0; i < 5; ++i) (void)test::runUntilComplete(client_->get(url("/go-api/items")));
  const auto& requests = backend_.requests();
  EXPECT_FALSE(requests[0].headers.has("Cookie"));
  // Request 1 is the one whose answer sets the cookies, so they can appear from request 2 on.
  EXPECT_FALSE(requests[1].headers.has("Cookie"));
  EXPECT_EQ(requests[2].headers.get("Cookie"), "AWSALB=a; AWSALBCORS=b");
  EXPECT_EQ(requests[3].headers.get("Cookie"), "AWSALB=a; AWSALBCORS=b");
  // The answer to request 3 cleared AWSALB, and the other cookie is unaffected by that.
  EXPECT_EQ(requests[4].headers.get("Cookie"), "AWSALBCORS=b");
}

TEST_F(HttpClientWrapperTest, ACallersOwnCookieHeaderAndMultipartUploadsCarryNoStickinessCookies) {
  FakeResponse setting{.status = 200, .body = "{}"};
  setting.headers.add("Set-Cookie", "AWSALB=a");
  // Gives the client a cookie to send, so that its absence from the next two requests means
  // something.
  backend_.on("GET", "/go-api/items", [setting](const FakeRequest&) { return setting; });
  backend_.respond("GET", "/go-api/events", 200, "data: x\n\n", "text/event-stream");
  backend_.respond("POST", "/go-api/import", 201, "{}");
  (void)test::runUntilComplete(client_->get(url("/go-api/items")));

  auto connection = test::runUntilComplete(
      client_->openStreamingConnection({.url = url("/go-api/events"), .headers = {{"cookie", "mine=1"}}}));
  connection->close();
  (void)test::runUntilComplete(client_->multipartPost(url("/go-api/import"), [] {
    return std::vector<MultipartFile>{{"file", "a.csv", "text/csv", "1,2"}};
  }));
  const auto& requests = backend_.requests();
  ASSERT_EQ(requests.size(), 3U);
  // all() returns every header of that name: there must be just the caller's own, with no second
  // line and nothing joined to it.
  EXPECT_EQ(requests[1].headers.all("Cookie"), std::vector<std::string>({"mine=1"}));
  EXPECT_FALSE(requests[2].headers.has("Cookie"));
}

// Streams

TEST_F(HttpClientWrapperTest, AStreamRefusedWith401Or403FailsAsAnAuthenticationFailureAndIsAborted) {
  // For a stream both codes give an AuthenticationError with "TOKEN_EXPIRED", unlike an ordinary
  // call, where 403 is an AuthorizationError. The actual status is kept in the details.
  for (const unsigned code : {403U, 401U}) {
    test::FakeStream stream;
    backend_.on("GET", "/go-api/events", [code, stream](const FakeRequest&) {
      FakeResponse response = FakeResponse::streaming(stream);
      response.status = code;
      return response;
    });
    const AuthenticationError error =
        failureOf<AuthenticationError>(client_->openStreamingConnection({.url = url("/go-api/events")}));
    EXPECT_EQ(error.message(), "SSE authentication failed");
    EXPECT_EQ(error.code(), "TOKEN_EXPIRED");
    EXPECT_EQ(std::get<std::string>(error.details()), "HTTP " + std::to_string(code));
    EXPECT_TRUE(test::runLoopUntil([&] {
      // The server notices a dropped connection only when it writes, so the condition writes again
      // on each turn of the loop until the stream has ended.
      stream.write("data: ping\n\n");
      return stream.ended();
    })) << code;
  }
}

TEST_F(HttpClientWrapperTest, AStreamAnsweredWithAServerErrorGivesAConnectionWithThatStatus) {
  backend_.respond("GET", "/go-api/events", 500, "down", "text/plain");
  // Apart from the refused sign-in, a bad status does not make the opening fail, so a caller has
  // to look at statusCode() before it reads the body.
  auto connection = test::runUntilComplete(client_->openStreamingConnection({.url = url("/go-api/events")}));
  EXPECT_EQ(connection->statusCode(), 500);
  connection->close();
}

TEST_F(HttpClientWrapperTest, StreamChunksArriveAsTheServerWritesThemAndClosingTwiceAbortsOnce) {
  test::FakeStream stream;
  backend_.on("GET", "/go-api/events", [stream](const FakeRequest&) { return FakeResponse::streaming(stream); });
  auto connection = test::runUntilComplete(client_->openStreamingConnection(
      {.url = url("/go-api/events"), .headers = {{"Accept", "text/event-stream"}, {"Authorization", "stale"}}}));
  EXPECT_EQ(connection->statusCode(), 200);
  // The caller's "stale" value is replaced and not added to: exactly one Authorization header is
  // sent, with the client's token.
  EXPECT_EQ(backend_.requests()[0].headers.all("Authorization"), std::vector<std::string>({"Bearer " + *getterToken_}));
  EXPECT_EQ(backend_.requests()[0].headers.get("Accept"), "text/event-stream");
  EXPECT_FALSE(backend_.requests()[0].headers.has("Content-Type"));

  std::string received;
  bool done = false;
  // The three callbacks receive chunks, errors and the end of the body; the error callback is left
  // empty.
  auto subscription =
      connection->body().listen([&](const std::string& chunk) { received += chunk; }, {}, [&] { done = true; });
  stream.write("data: one\n\n");
  // Waiting for the first chunk before the second is written shows that chunks are passed on at
  // once. A client that collected the whole body would never satisfy this condition.
  EXPECT_TRUE(test::runLoopUntil([&] { return received == "data: one\n\n"; }));
  stream.write("data: two\n\n");
  EXPECT_TRUE(test::runLoopUntil([&] { return received == "data: one\n\ndata: two\n\n"; }));

  int aborts = 0;
  // Registered before the first close, so that both closes could be counted.
  auto registration = connection->abortTrigger().onCancel([&] { ++aborts; });
  connection->close();
  connection->close();
  EXPECT_TRUE(connection->isClosed());
  EXPECT_EQ(aborts, 1);
  // Closing from the client's side also ends the body for its listener, who would otherwise wait
  // for data that never comes.
  EXPECT_TRUE(test::runLoopUntil([&] { return done; }));
  EXPECT_TRUE(test::runLoopUntil([&] {
    stream.write("data: late\n\n");
    return stream.ended();
  }));
}

TEST_F(HttpClientWrapperTest, RedirectsAreFollowedWithinTheOriginOnlySoTheBearerNeverLeavesIt) {
  test::FakeBackend elsewhere;
  // A path without a host stays on the same origin, so this redirect may be followed. The other
  // one names a second backend, which has a different base URL.
  FakeResponse inside{.status = 302};
  inside.headers.add("Location", "/go-api/moved");
  FakeResponse outside{.status = 307};
  outside.headers.add("Location", elsewhere.baseUrl() + "/go-api/moved");
  backend_.on("GET", "/go-api/old", [inside](const FakeRequest&) { return inside; });
  backend_.on("GET", "/go-api/away", [outside](const FakeRequest&) { return outside; });
  backend_.respond("GET", "/go-api/moved", 200, R"({"here":1})");
  elsewhere.respond("GET", "/go-api/moved", 200, "{}");

  const HttpResponse moved = test::runUntilComplete(client_->get(url("/go-api/old")));
  EXPECT_EQ(moved.body(), R"({"here":1})");
  // The followed request is sent with the token, because it goes to the same origin.
  EXPECT_EQ(backend_.requests().back().headers.get("Authorization"), "Bearer " + *getterToken_);

  const ApiError error = failureOf<ApiError>(client_->get(url("/go-api/away")));
  // The redirect is not followed, so its status becomes the error of an ordinary call, while a
  // stream hands the 307 to its caller.
  EXPECT_EQ(error.code(), "HTTP_307");
  auto connection = test::runUntilComplete(client_->openStreamingConnection({.url = url("/go-api/away")}));
  EXPECT_EQ(connection->statusCode(), 307);
  connection->close();
  // The second backend would have answered 200; an empty list shows that no request reached it,
  // and so no token either.
  EXPECT_TRUE(elsewhere.requests().empty());
}

// Multipart and abortable posts

TEST_F(HttpClientWrapperTest, AMultipartUploadAnsweredFirstWith401IsRefreshedAndBuildsItsFilesAfresh) {
  script("POST", "/go-api/import", {status(401), status(201, R"({"imported":2})")});
  int builds = 0;
  // Files are passed as a function because an attempt may use up their contents. Each attempt
  // calls it again, which gives two builds for the 401 and the 201.
  const HttpResponse response = test::runUntilComplete(client_->multipartPost(url("/go-api/import"), [&builds] {
    ++builds;
    return std::vector<MultipartFile>{{"file", "prices.csv", "text/csv", "a,b\n1,2\n"}};
  }));
  EXPECT_EQ(response.statusCode(), 201);
  EXPECT_EQ(builds, 2);
  const FakeRequest& last = backend_.requests().back();
  EXPECT_EQ(last.headers.get("Authorization"), "Bearer " + *refreshedToken_);
  // The boundary after this prefix is made by the client, so only the beginning of the header can
  // be compared.
  EXPECT_TRUE(last.headers.get("Content-Type")->starts_with("multipart/form-data; boundary="))
      << *last.headers.get("Content-Type");
  EXPECT_NE(last.body.find(R"(name="file"; filename="prices.csv")"), std::string::npos) << last.body;
  EXPECT_NE(last.body.find("a,b\n1,2\n"), std::string::npos);
}

TEST_F(HttpClientWrapperTest, AnAbortablePostReturnsEveryStatusAndAnAbortSurfacesAsItself) {
  backend_.respond("POST", "/go-api/complete", 500, "no", "text/plain");
  platform::CancellationScope trigger;
  // Even a 500 is returned as a response: this call neither throws for a status nor repeats the
  // request.
  const HttpResponse failed =
      test::runUntilComplete(client_->postAbortable(url("/go-api/complete"), trigger.token(), "{}"));
  EXPECT_EQ(failed.statusCode(), 500);
  EXPECT_EQ(backend_.requests()[0].headers.get("Content-Type"), "application/json");

  backend_.on("POST", "/go-api/complete", [](const FakeRequest&) { return FakeResponse{.hold = test::FakeHold()}; });
  // With automatic advance on, the idle loop could jump to the 30-second limit, and the call would
  // end in a time-out before it is cancelled.
  clock_.setAutoAdvance(false);
  Future<HttpResponse> call = client_->postAbortable(url("/go-api/complete"), trigger.token(), R"({"text":"ab"})");
  // Cancels only after the request has reached the backend, so the abort hits a call that is
  // waiting for its answer.
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requests().size() == 2; }));
  trigger.cancel();
  (void)failureOf<platform::CancelledError>(call);
  EXPECT_EQ(backend_.requests()[1].body, R"({"text":"ab"})");
}

TEST_F(HttpClientWrapperTest, DisposingClosesThePlatformClientAndTheNextRequestOpensANewOne) {
  backend_.respond("GET", "/go-api/items", 200, "{}");
  EXPECT_TRUE(client_->hasPlatformClient());
  client_->dispose();
  EXPECT_FALSE(client_->hasPlatformClient());
  // The client object stays usable after dispose(): a request opens the platform client again when
  // it is missing.
  EXPECT_EQ(test::runUntilComplete(client_->get(url("/go-api/items"))).statusCode(), 200);
  EXPECT_TRUE(client_->hasPlatformClient());
}

// One attempt

TEST_F(HttpClientWrapperTest, ASentOnceRequestMakesOneAttemptWithTheClientsTokenAndAnswersAnyStatus) {
  // A 401 and then a 503 would both lead to another attempt in an ordinary call, so two calls with
  // two requests show that neither is repeated.
  FakeResponse refusing{.status = 401, .body = "expired"};
  refusing.headers.add("Set-Cookie", "AWSALB=a");
  script("PATCH", "/go-api/roles", {refusing, status(503)});
  const platform::HttpRawResponse refused = test::runUntilComplete(
      client_->sendOnce({.method = "PATCH",
                         .url = url("/go-api/roles"),
                         .headers = {{"Authorization", "Bearer stale"}, {"Content-Type", "application/json"}},
                         .body = "{}"}));
  // The status and body come back raw, without being mapped to an error.
  EXPECT_EQ(refused.statusCode, 401);
  EXPECT_EQ(refused.body, "expired");
  const platform::HttpRawResponse unavailable =
      test::runUntilComplete(client_->sendOnce({.method = "PATCH", .url = url("/go-api/roles")}));
  EXPECT_EQ(unavailable.statusCode, 503);

  const auto& requests = backend_.requests();
  ASSERT_EQ(requests.size(), 2U) << "no retry";
  // The 401 is left to the caller; unlike in get() or post(), it does not start a token refresh.
  EXPECT_EQ(refresherCalls_, 0);
  // The client's token replaces the "Bearer stale" given by the caller, while the caller's content
  // type is kept.
  EXPECT_EQ(requests[0].headers.get("Authorization"), "Bearer " + *getterToken_);
  EXPECT_EQ(requests[0].headers.get("Content-Type"), "application/json");
  EXPECT_EQ(requests[0].body, "{}");
  EXPECT_FALSE(requests[1].headers.has("Cookie")) << "the stickiness cookie of an answer to it is not kept";
}

TEST_F(HttpClientWrapperTest, ASentOnceRequestCarriesNoStickinessCookieTheOtherCallsKept) {
  FakeResponse setting{.status = 200, .body = "{}"};
  setting.headers.add("Set-Cookie", "AWSALB=a");
  backend_.on("GET", "/go-api/items", [setting](const FakeRequest&) { return setting; });
  (void)test::runUntilComplete(client_->get(url("/go-api/items")));
  (void)test::runUntilComplete(client_->sendOnce({.url = url("/go-api/items")}));
  ASSERT_EQ(backend_.requests().size(), 2U);
  // The client holds AWSALB from the first call but leaves it off the single-attempt request.
  EXPECT_FALSE(backend_.requests()[1].headers.has("Cookie"));
  (void)test::runUntilComplete(client_->get(url("/go-api/items")));
  // The stored cookie was only skipped, not dropped, so the next ordinary call sends it again.
  EXPECT_EQ(backend_.requests()[2].headers.get("Cookie"), "AWSALB=a");
}

// No answers are set up for these paths. That does not matter, since only the recorded requests
// are examined and a single attempt returns whatever status it gets.
TEST_F(HttpClientWrapperTest, AJsonRequestSentOnceCarriesTheJsonContentTypeAndItsBodyAsItStands) {
  (void)test::runUntilComplete(client_->sendOnce(jsonRequest("POST", url("/go-api/items"), R"({"a": 1})")));
  (void)test::runUntilComplete(client_->sendOnce(jsonRequest("DELETE", url("/go-api/items/1"))));
  const auto& requests = backend_.requests();
  ASSERT_EQ(requests.size(), 2U);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].headers.get("Content-Type"), "application/json");
  // The space after the colon survives, so the body is sent as given and not parsed and written
  // anew.
  EXPECT_EQ(requests[0].body, R"({"a": 1})");
  EXPECT_EQ(requests[1].method, "DELETE");
  EXPECT_EQ(requests[1].headers.get("Content-Type"), "application/json");
  EXPECT_TRUE(requests[1].body.empty()) << "no body without one";
}

TEST_F(HttpClientWrapperTest, ASentOnceRequestWithoutATokenFailsAndSendsNothing) {
  getterToken_.reset();
  EXPECT_EQ(test::apiFailureOf(client_->sendOnce({.url = url("/go-api/items")}))->code(), "NO_TOKEN");
  platform::CancellationScope cancelled;
  // Cancelled before the call starts, and with the token back in place, so the cancellation alone
  // can make the second request fail.
  cancelled.cancel();
  getterToken_ = test::makeToken("first");
  (void)failureOf<platform::CancelledError>(
      client_->sendOnce({.url = url("/go-api/items")}, {.cancellation = cancelled.token()}));
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(HttpClientWrapperTest, AOneAttemptToADeadPeerFailsWithATimeoutAfterItsLimit) {
  backend_.on("POST", "/slow", [](const FakeRequest&) { return FakeResponse{.hold = test::FakeHold()}; });
  struct Case {
    const char* what;
    std::function<Future<platform::HttpRawResponse>()> send;
    double seconds;
  };
  // The limit is 30 seconds unless the options name another one. The third row sets 120 and waits
  // all of it, so a given limit replaces the default instead of being capped by it.
  const std::vector<Case> cases{
      {"signed, default limit", [&] { return client_->sendOnce({.method = "POST", .url = url("/slow")}); }, 30},
      {"unsigned, default limit",
       [&] { return HttpClientWrapper::sendUnsigned({.method = "POST", .url = url("/slow")}); }, 30},
      {"signed, its own limit",
       [&] {
         return client_->sendOnce({.method = "POST", .url = url("/slow")},
                                  {.timeLimit = 120s, .timeoutMessage = "Took too long"});
       },
       120},
  };
  for (const Case& c : cases) {
    // Taken before the request is sent, because a row's time includes everything from the call to
    // its failure.
    const auto start = clock_.now();
    (void)failureOf<platform::TimeoutError>(c.send());
    EXPECT_EQ(virtualSecondsSince(start), c.seconds) << c.what;
  }
}

TEST_F(HttpClientWrapperTest, AnUnsignedRequestSendsOnlyTheCallersHeadersAndNeedsNoClient) {
  backend_.respond("GET", "/public/page", 404, "gone");
  // Without the wrapper there is no token or cookie store left to draw on; sendUnsigned is static
  // and still works.
  client_.reset();
  const platform::HttpRawResponse answer = test::runUntilComplete(
      HttpClientWrapper::sendUnsigned({.url = url("/public/page"), .headers = {{"Accept", "application/json"}}}));
  // As with sendOnce, a 404 is an answer and not an exception.
  EXPECT_EQ(answer.statusCode, 404);
  EXPECT_EQ(answer.body, "gone");
  const FakeRequest& sent = backend_.requests().at(0);
  EXPECT_FALSE(sent.headers.has("Authorization"));
  EXPECT_FALSE(sent.headers.has("Cookie"));
  EXPECT_EQ(sent.headers.get("Accept"), "application/json");
  // The getter was never asked for a token, so an unsigned request cannot fail for want of one.
  EXPECT_EQ(getterCalls_, 0);
}

}  // namespace
}  // namespace tessarel
