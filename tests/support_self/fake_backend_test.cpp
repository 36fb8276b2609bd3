/*
 * Checks the fake backend from the outside, with a real libsoup client talking to it over
 * loopback. Client and server share one main loop, so a request makes progress while the test runs
 * that loop, and the tests start a request and then poll for its result. Plain replies are
 * gathered whole into a Reply, while the streaming tests read chunk by chunk or drop the
 * connection midway. The later tests cover lifetimes: a client that goes away, a stream filled
 * before its request, and a stream that outlives its backend.
 */
#include "tests/support/fake_backend.h"

#include <gmock/gmock.h>
#include <libsoup/soup.h>

#include <memory>

#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

// The other fields mean something once done is true. Until then, or when no answer came, status
// stays 0.
struct Reply {
  bool done = false;
  unsigned status = 0;
  std::string body;
  HeaderList headers;
};

// A real libsoup client on the same main loop as the backend.
class FakeBackendTest : public testing::Test {
 protected:
  FakeBackendTest() : session_(soup_session_new()) {}
  // Runs before the members are destroyed, so the fixture lets go of its session while the backend
  // still exists.
  ~FakeBackendTest() override { g_object_unref(session_); }

  // The caller owns the returned message and hands it on to send() or fetch(), or releases it
  // itself. The path is appended as written, so callers do their own percent-encoding.
  SoupMessage* message(const std::string& method, const std::string& pathAndQuery) {
    return soup_message_new(method.c_str(), (backend_.baseUrl() + pathAndQuery).c_str());
  }

  // Sends `message` (taking it) and returns the reply, filled in when it arrives.
  std::shared_ptr<Reply> send(SoupMessage* message) {
    // Shared between the caller and the callback, so a caller that stops waiting does not leave
    // the callback writing to freed memory.
    auto reply = std::make_shared<Reply>();
    // Carries the message and the reply through libsoup's single user-data pointer.
    struct Call {
      SoupMessage* message;
      std::shared_ptr<Reply> reply;
    };
    soup_session_send_and_read_async(
        session_, message, G_PRIORITY_DEFAULT, nullptr,
        +[](GObject* session, GAsyncResult* result, gpointer data) {
          // Takes back the Call allocated for this request, so it is freed when the callback
          // returns.
          std::unique_ptr<Call> call(static_cast<Call*>(data));
          GBytes* bytes = soup_session_send_and_read_finish(SOUP_SESSION(session), result, nullptr);
          call->reply->status = soup_message_get_status(call->message);
          soup_message_headers_foreach(
              soup_message_get_response_headers(call->message),
              +[](const char* name, const char* value, gpointer headers) {
                static_cast<HeaderList*>(headers)->add(name, value);
              },
              &call->reply->headers);
          // Null when the send failed; the body then stays empty, but done is still set below so
          // that a waiting test ends.
          if (bytes != nullptr) {
            gsize size = 0;
            const auto* text = static_cast<const char*>(g_bytes_get_data(bytes, &size));
            if (text != nullptr) call->reply->body.assign(text, size);
            g_bytes_unref(bytes);
          }
          call->reply->done = true;
          // Drops the reference that came from message(); this is where send() finishes taking
          // ownership.
          g_object_unref(call->message);
        },
        new Call{message, reply});
    return reply;
  }

  // Runs the main loop until the reply is in. On a timeout the failure is recorded and the default
  // reply, with status 0, is returned, so the caller's own checks go on.
  Reply fetch(SoupMessage* message) {
    auto reply = send(message);
    EXPECT_TRUE(pollUntil([&] { return reply->done; }));
    return *reply;
  }

  Reply fetch(const std::string& method, const std::string& pathAndQuery) {
    return fetch(message(method, pathAndQuery));
  }

  FakeBackend backend_;
  SoupSession* session_;
};

TEST_F(FakeBackendTest, ListensOnLoopbackWithARandomPort) {
  EXPECT_GT(backend_.port(), 0u);
  EXPECT_EQ(backend_.baseUrl(), "http://127.0.0.1:" + std::to_string(backend_.port()));
}

TEST_F(FakeBackendTest, RegisteredRouteAnswersItsBodyAndRecordsHeadersAndQuery) {
  backend_.respond("GET", "/go-api/assessments/a1", 200, R"({"id":"a1"})");
  SoupMessage* request = message("GET", "/go-api/assessments/a1?page=2&q=a%20b");
  soup_message_headers_append(soup_message_get_request_headers(request), "X-Trace", "t1");

  const Reply reply = fetch(request);

  EXPECT_EQ(reply.status, 200u);
  EXPECT_EQ(reply.body, R"({"id":"a1"})");
  EXPECT_THAT(reply.headers.get("content-type"), testing::Optional(testing::StartsWith("application/json")));
  ASSERT_EQ(backend_.requests().size(), 1u);
  const RecordedRequest& recorded = backend_.requests().front();
  EXPECT_EQ(recorded.method, "GET");
  EXPECT_EQ(recorded.path, "/go-api/assessments/a1");
  // The query is recorded as sent, while queryParams is split and decoded: q=a%20b becomes the
  // pair q and "a b".
  EXPECT_EQ(recorded.query, "page=2&q=a%20b");
  EXPECT_THAT(recorded.queryParams, testing::ElementsAre(testing::Pair("page", "2"), testing::Pair("q", "a b")));
  // Sent as X-Trace and looked up in lower case, so this also holds header lookup to ignoring
  // case.
  EXPECT_EQ(recorded.headers.get("x-trace"), "t1");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/assessments/a1"), 1u);
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/assessments/a1"), 0u);
}

TEST_F(FakeBackendTest, HandlerSeesTheRequestBodyAndSetsStatusHeadersAndBody) {
  backend_.on("POST", "/items", [](const FakeRequest& request) {
    return FakeResponse{.status = 201,
                        .body = "got " + request.body,
                        .contentType = "text/plain",
                        .headers = {{"Location", "/items/7"}}};
  });
  SoupMessage* request = message("POST", "/items");
  GBytes* body = g_bytes_new_static("hello", 5);
  soup_message_set_request_body_from_bytes(request, "text/plain", body);
  // The message holds its own reference to the bytes, so ours can go before the request is sent.
  g_bytes_unref(body);

  const Reply reply = fetch(request);

  EXPECT_EQ(reply.status, 201u);
  EXPECT_EQ(reply.body, "got hello");
  EXPECT_EQ(reply.headers.get("Location"), "/items/7");
  ASSERT_EQ(backend_.requests().size(), 1u);
  EXPECT_EQ(backend_.requests().front().body, "hello");
  EXPECT_EQ(backend_.requests().front().headers.get("Content-Type"), "text/plain");
}

TEST_F(FakeBackendTest, ScriptedResponsesAreTakenInTurnAndTheLastRepeats) {
  // Two responses for three requests: 503, then 200, then the 200 once more.
  backend_.script("GET", "/status", {FakeResponse{.status = 503}, FakeResponse{.status = 200, .body = "{}"}});

  EXPECT_EQ(fetch("GET", "/status").status, 503u);
  const Reply second = fetch("GET", "/status");
  EXPECT_EQ(second.status, 200u);
  EXPECT_EQ(second.body, "{}");
  EXPECT_EQ(fetch("GET", "/status").status, 200u);
  EXPECT_EQ(backend_.requestCount("GET", "/status"), 3u);
}

TEST_F(FakeBackendTest, UnknownRouteAnswers404WithAnEmptyBodyAndIsRecorded) {
  backend_.respond("GET", "/known", 200, "{}");

  // The path is registered for GET alone, so the 404 shows that a route matches on the method as
  // well as the path.
  const Reply reply = fetch("DELETE", "/known");

  EXPECT_EQ(reply.status, 404u);
  EXPECT_EQ(reply.body, "");
  EXPECT_EQ(backend_.requestCount("DELETE", "/known"), 1u);
  backend_.clearRequests();
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(FakeBackendTest, PrefixRouteAnswersEveryPathBelowItAndALaterRouteWins) {
  backend_.onPrefix("GET", "/files/", [](const FakeRequest& request) {
    return FakeResponse{.body = request.path, .contentType = "text/plain"};
  });
  backend_.respond("GET", "/files/special", 200, "special", "text/plain");

  EXPECT_EQ(fetch("GET", "/files/a/b.txt").body, "/files/a/b.txt");
  EXPECT_EQ(fetch("GET", "/files/special").body, "special");
  // The prefix ends in a slash, so "/filesystem" shares its first letters but lies outside it.
  EXPECT_EQ(fetch("GET", "/filesystem").status, 404u);
}

TEST_F(FakeBackendTest, AHeldResponseArrivesOnlyOnceTheTestReleasesIt) {
  FakeHold hold;
  backend_.on("GET", "/held", [&](const FakeRequest&) { return FakeResponse{.body = "{}", .hold = hold}; });

  auto first = send(message("GET", "/held"));
  auto second = send(message("GET", "/held"));
  // Waits until both requests have reached the hold. Without this, the two checks below would pass
  // merely because nothing had been served yet.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 2; }));
  EXPECT_FALSE(first->done);
  EXPECT_FALSE(second->done);

  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return first->done && second->done; }));
  EXPECT_EQ(first->status, 200u);
  EXPECT_EQ(second->body, "{}");
  EXPECT_EQ(fetch("GET", "/held").body, "{}") << "a released hold lets later responses go at once";
}

// Reads a streamed body chunk by chunk, as an event-stream client does.
struct StreamReader {
  // Null until the response head has arrived, which the test uses as its sign that the stream is
  // open.
  GInputStream* input = nullptr;
  SoupMessage* message = nullptr;
  std::string received;
  bool reading = false;
  bool ended = false;
  // Each pending read writes here, so the reader has to stay alive and in place until that read
  // has finished.
  char buffer[4096];

  // The reader owns both the message the test created and the stream that libsoup returned.
  ~StreamReader() {
    if (input != nullptr) g_object_unref(input);
    if (message != nullptr) g_object_unref(message);
  }

  // Keeps one read outstanding at a time, as GInputStream requires: the callback stores its chunk
  // and only then starts the next read.
  void readNext() {
    reading = true;
    g_input_stream_read_async(
        input, buffer, sizeof buffer, G_PRIORITY_DEFAULT, nullptr,
        +[](GObject* stream, GAsyncResult* result, gpointer data) {
          auto* reader = static_cast<StreamReader*>(data);
          const gssize size = g_input_stream_read_finish(G_INPUT_STREAM(stream), result, nullptr);
          reader->reading = false;
          // Zero is the end of the body and a negative size is an error; both stop the reading.
          if (size <= 0) {
            reader->ended = true;
            return;
          }
          reader->received.append(reader->buffer, static_cast<std::size_t>(size));
          reader->readNext();
        },
        this);
  }
};

TEST_F(FakeBackendTest, StreamChunksReachTheClientOneByOneAsTheTestWritesThem) {
  FakeStream stream;
  backend_.on("GET", "/events", [&](const FakeRequest&) { return FakeResponse::streaming(stream); });
  StreamReader reader;
  reader.message = message("GET", "/events");
  soup_session_send_async(
      session_, reader.message, G_PRIORITY_DEFAULT, nullptr,
      +[](GObject* session, GAsyncResult* result, gpointer data) {
        auto* reader = static_cast<StreamReader*>(data);
        reader->input = soup_session_send_finish(SOUP_SESSION(session), result, nullptr);
        if (reader->input != nullptr) reader->readNext();
      },
      &reader);

  ASSERT_TRUE(pollUntil([&] { return reader.input != nullptr; }));
  EXPECT_TRUE(stream.connected());
  EXPECT_EQ(soup_message_get_status(reader.message), 200u);
  EXPECT_STREQ(soup_message_headers_get_content_type(soup_message_get_response_headers(reader.message), nullptr),
               "text/event-stream");

  stream.write("data: one\n\n");
  ASSERT_TRUE(pollUntil([&] { return !reader.received.empty(); }));
  EXPECT_EQ(reader.received, "data: one\n\n");

  stream.write("data: two\n\n");
  // The first event is 11 bytes long, so a greater size means that part of the second has arrived.
  ASSERT_TRUE(pollUntil([&] { return reader.received.size() > 11; }));
  EXPECT_EQ(reader.received, "data: one\n\ndata: two\n\n");
  EXPECT_FALSE(reader.ended);

  stream.close();
  ASSERT_TRUE(pollUntil([&] { return reader.ended; }));
  EXPECT_EQ(reader.received, "data: one\n\ndata: two\n\n");
  // The client has seen the end already; this waits for the server's side to notice it too.
  EXPECT_TRUE(pollUntil([&] { return stream.ended(); }));
}

TEST_F(FakeBackendTest, StreamWhoseClientGoesAwayEndsAndDropsLaterWrites) {
  FakeStream stream;
  backend_.on("GET", "/events", [&](const FakeRequest&) { return FakeResponse::streaming(stream); });
  SoupMessage* request = message("GET", "/events");
  soup_session_send_async(session_, request, G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
  // The session keeps its own reference while the request is in flight, so the test can drop its
  // one here.
  g_object_unref(request);
  ASSERT_TRUE(pollUntil([&] { return stream.connected(); }));

  soup_session_abort(session_);

  // Nothing written since: the hang-up alone ends it, so the server does not keep the connection.
  EXPECT_TRUE(pollUntil([&] { return stream.ended(); }));
  EXPECT_FALSE(stream.connected());
  // With the client gone, these calls must do nothing harmful; the test passes by getting through
  // them.
  stream.write("data: late\n\n");
  stream.close();
}

TEST_F(FakeBackendTest, StreamWrittenAndClosedBeforeTheRequestIsServedWhole) {
  // Written with no client connected, so the stream has to keep both the data and the close until
  // the request comes.
  FakeStream stream;
  stream.write("data: early\n\n");
  stream.close();
  backend_.on("GET", "/events", [&](const FakeRequest&) { return FakeResponse::streaming(stream); });

  const Reply reply = fetch("GET", "/events");

  EXPECT_EQ(reply.status, 200u);
  EXPECT_EQ(reply.body, "data: early\n\n");
  EXPECT_EQ(reply.headers.get("Transfer-Encoding"), "chunked");
}

// Uses no fixture, because the backend must be destroyed midway while the session and the stream
// live on.
TEST(FakeStreamLifetime, StreamOutlivingItsBackendEndsAndDropsLaterWrites) {
  FakeStream stream;
  SoupSession* session = soup_session_new();
  {
    FakeBackend backend;
    backend.on("GET", "/events", [&](const FakeRequest&) { return FakeResponse::streaming(stream); });
    SoupMessage* message = soup_message_new("GET", (backend.baseUrl() + "/events").c_str());
    soup_session_send_async(session, message, G_PRIORITY_DEFAULT, nullptr, nullptr, nullptr);
    g_object_unref(message);
    ASSERT_TRUE(pollUntil([&] { return stream.connected(); }));
  }
  // The inner scope has destroyed the backend by now, so the end seen here comes from its teardown
  // and not from close().
  EXPECT_TRUE(pollUntil([&] { return stream.ended(); }));
  stream.write("data: late\n\n");
  stream.close();
  g_object_unref(session);
}

}  // namespace
}  // namespace tessarel::test
