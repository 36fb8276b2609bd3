#include "app/services/report_renderer/loopback_asset_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/logging/app_logging_service.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/held_loopback_port.h"
#include "tests/support/raw_http_exchange.h"
#include "tests/support/run_loop.h"

namespace tessarel::loopback_asset_server_test {
namespace {

using test::RawHttpReply;

// Each body is different, so a reply's body tells which entry was served. There is no entry named
// "folder", only "folder/index.html", which is why "/folder/" is found and "/folder" is not.
LoopbackAssetTable testAssets() {
  LoopbackAssetTable table;
  table.add("index.html", "<p>root</p>");
  table.add("folder/index.html", "<p>folder</p>");
  table.add("page.html", "<p>page</p>");
  table.add("app.js", "run();");
  table.add("logo.png", "PNG");
  // Names that a request may not reach even though the table holds them.
  table.add("a\\b.html", "backslash");
  // The two dots sit inside a name and are no parent step, yet the request for it is expected to
  // get 404 as well.
  table.add("x..y.html", "dots");
  return table;
}

// Port 0 asks the system for a free port, so the tests do not depend on a fixed one. The assets
// member gets the function and not a table, which lets other tests put in a callback that counts
// its calls or throws.
LoopbackAssetServerOptions testOptions(std::vector<std::uint16_t> ports = {0}) {
  return LoopbackAssetServerOptions{
      .owner = "TestView",
      .subject = "the test page",
      .ports = std::move(ports),
      .assets = testAssets,
      .assetHeaders = {{"page.html", {{"Content-Security-Policy", "default-src 'none'"}}}},
  };
}

std::uint16_t portOf(const std::string& origin) {
  return static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
}

// GoogleTest builds a new fixture for each test, so each one has a server, and a port, of its own.
class LoopbackAssetServerTest : public testing::Test {
 protected:
  void SetUp() override {
    // Must complete before anything else here: with port 0 in the options, the real port is known
    // only from the finished start.
    origin_ = test::runUntilComplete(server_.origin());
    port_ = portOf(origin_);
    host_ = "127.0.0.1:" + std::to_string(port_);
  }

  RawHttpReply exchange(const std::string& method, const std::string& target, std::optional<std::string> host = {}) {
    return test::runUntilComplete(test::rawHttpExchange(port_, test::rawRequest(method, target, host.value_or(host_))));
  }

  LoopbackAssetServer server_{testOptions()};
  std::string origin_;
  std::uint16_t port_ = 0;
  std::string host_;
};

struct RequestCase {
  std::string target;
  unsigned status;
  std::string body;
  std::string contentType;  // "" for none
};

TEST_F(LoopbackAssetServerTest, ServesTheTableByPathAndFoldersByTheirIndex) {
  EXPECT_EQ(origin_, "http://" + host_);
  // The rows show that the path is decoded and its query dropped before the lookup: "%61" is "a",
  // so "/%61pp.js" finds app.js. "%5C" is a backslash, so "/a%5Cb.html" spells a name the table
  // does hold and still gets 404. A doubled leading slash is not folded into one.
  const std::vector<RequestCase> cases = {
      {"/", 200, "<p>root</p>", "text/html; charset=utf-8"},
      {"/index.html", 200, "<p>root</p>", "text/html; charset=utf-8"},
      {"/folder/", 200, "<p>folder</p>", "text/html; charset=utf-8"},
      {"/app.js", 200, "run();", "application/javascript; charset=utf-8"},
      {"/logo.png", 200, "PNG", "image/png"},
      {"/app.js?v=2", 200, "run();", "application/javascript; charset=utf-8"},
      {"/%61pp.js", 200, "run();", "application/javascript; charset=utf-8"},
      {"/missing.js", 404, "", ""},
      {"/folder", 404, "", ""},
      {"/%2e%2e/%2e%2e/etc/passwd", 404, "", ""},
      {"/../x", 404, "", ""},
      // libsoup itself refuses a path that climbs above the root once decoded, and an escaped NUL.
      {"/..%2fetc/passwd", 400, "", ""},
      {"/a%5Cb.html", 404, "", ""},
      {"/x..y.html", 404, "", ""},
      {"//index.html", 404, "", ""},
      {"/index.html%00.js", 400, "", ""},
  };
  for (const RequestCase& row : cases) {
    SCOPED_TRACE(row.target);
    const RawHttpReply reply = exchange("GET", row.target);
    EXPECT_EQ(reply.status, row.status);
    EXPECT_EQ(reply.body, row.body);
    // An empty contentType leaves the header unchecked; it does not assert that the header is
    // absent.
    if (!row.contentType.empty()) {
      EXPECT_EQ(reply.header("content-type"), row.contentType);
    }
  }
}

TEST_F(LoopbackAssetServerTest, AnswersGetAndHeadOnlyAndOnlyToItsOwnHost) {
  const RawHttpReply head = exchange("HEAD", "/app.js");
  EXPECT_EQ(head.status, 200u);
  EXPECT_EQ(head.body, "");
  // The length of the body that GET would send, "run();", although HEAD sends none.
  EXPECT_EQ(head.header("content-length"), "6");
  EXPECT_EQ(head.header("content-type"), "application/javascript; charset=utf-8");

  // The target exists in the table, so the refusal can only come from the method.
  for (const char* method : {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"}) {
    SCOPED_TRACE(method);
    const RawHttpReply refused = exchange(method, "/app.js");
    EXPECT_EQ(refused.status, 405u);
    EXPECT_EQ(refused.header("allow"), "GET, HEAD");
    EXPECT_EQ(refused.body, "");
  }

  // The Host must match in both name and port. The rows vary these apart: a foreign name without
  // and with the right port, "localhost" with the right port, the right address without a port,
  // and the right address with the next port.
  for (const std::string& host :
       {std::string("evil.example"), "evil.example:" + std::to_string(port_), "localhost:" + std::to_string(port_),
        std::string("127.0.0.1"), "127.0.0.1:" + std::to_string(port_ + 1)}) {
    SCOPED_TRACE(host);
    const RawHttpReply refused = exchange("GET", "/app.js", host);
    EXPECT_EQ(refused.status, 403u);
    EXPECT_EQ(refused.body, "");
  }
  // Without a Host (HTTP/1.1 requires one, and libsoup refuses its absence there).
  EXPECT_EQ(test::runUntilComplete(test::rawHttpExchange(port_, "GET /app.js HTTP/1.0\r\n\r\n")).status, 403u);
  // A target naming another host in absolute form, whatever the Host header says.
  EXPECT_EQ(exchange("GET", "http://evil.example:" + std::to_string(port_) + "/app.js").status, 403u);
}

TEST_F(LoopbackAssetServerTest, EveryAnswerForbidsSniffingCachingAndOtherOrigins) {
  // The rows take different ways through the server: a plain asset, an asset with headers of its
  // own, a missing one, a refused method and a foreign Host. The common headers must be on the
  // refusals too.
  for (const auto& [method, target, host] :
       std::vector<std::tuple<std::string, std::string, std::string>>{{"GET", "/app.js", host_},
                                                                      {"GET", "/page.html", host_},
                                                                      {"GET", "/missing", host_},
                                                                      {"POST", "/", host_},
                                                                      {"GET", "/", "evil.example"}}) {
    SCOPED_TRACE(method + " " + target + " " + host);
    RawHttpReply reply = exchange(method, target, host);
    EXPECT_EQ(reply.header("x-content-type-options"), "nosniff");
    EXPECT_EQ(reply.header("cache-control"), "no-store");
    EXPECT_EQ(reply.header("cross-origin-resource-policy"), "same-origin");
    // Only page.html has an entry in assetHeaders, so its policy must not spread to other answers.
    EXPECT_EQ(reply.headers.count("content-security-policy"), target == "/page.html" ? 1u : 0u);
  }
  EXPECT_EQ(exchange("GET", "/page.html").header("content-security-policy"), "default-src 'none'");
}

TEST_F(LoopbackAssetServerTest, ListensOn127001Only) {
  for (const char* address : {"127.0.0.2", "::1"}) {
    SCOPED_TRACE(address);
    platform::Future<RawHttpReply> elsewhere =
        test::rawHttpExchange(port_, test::rawRequest("GET", "/", host_), address);
    ASSERT_TRUE(test::runLoopUntil([&elsewhere] { return elsewhere.isReady(); }));
    // The Host header is the right one, and a 403 would be a reply without an error, so an error
    // here means that no HTTP answer came at all.
    EXPECT_NE(elsewhere.error(), nullptr);
  }
}

TEST(LoopbackAssetServerStartTest, ADestroyedServerClosesTheConnectionsItHeld) {
  // Held by pointer so that the test can destroy the server in mid-request.
  auto server = std::make_unique<LoopbackAssetServer>(testOptions());
  const std::uint16_t port = portOf(test::runUntilComplete(server->origin()));
  // A request whose head never ends, so that the server holds the connection while it goes.
  platform::Future<RawHttpReply> pending =
      test::rawHttpExchange(port, "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\n");
  // Gives the queued work a chance to run, so that the connection is under way before the server
  // goes.
  test::runPendingEvents();
  server.reset();
  ASSERT_TRUE(test::runLoopUntil([&pending] { return pending.isReady(); }));
  EXPECT_NE(pending.error(), nullptr);
  // The port must have stopped listening as well. The Host lacks its port, but a server still
  // there would answer 403, which is a reply and not an error.
  platform::Future<RawHttpReply> later = test::rawHttpExchange(port, test::rawRequest("GET", "/", "127.0.0.1"));
  ASSERT_TRUE(test::runLoopUntil([&later] { return later.isReady(); }));
  EXPECT_NE(later.error(), nullptr);
}

TEST(LoopbackAssetServerStartTest, StartsOnceAndEveryCallerGetsThatStart) {
  int built = 0;
  LoopbackAssetServerOptions options = testOptions();
  options.assets = [&built] {
    ++built;
    return testAssets();
  };
  LoopbackAssetServer server(options);
  platform::Future<std::string> first = server.origin();
  // Asked for before the first result is awaited, so both callers must be given the same start.
  platform::Future<std::string> second = server.origin();
  EXPECT_EQ(test::runUntilComplete(first), test::runUntilComplete(second));
  EXPECT_EQ(built, 1);
}

TEST(LoopbackAssetServerStartTest, SkipsAHeldPortAndTakesTheNext) {
  test::useTelemetryInThisTest();
  // Declared before the server, so the port stays taken for the server's whole life.
  const test::HeldLoopbackPort held;
  LoopbackAssetServer server(testOptions({held.port(), 0}));
  const std::string origin = test::runUntilComplete(server.origin());
  EXPECT_NE(portOf(origin), held.port());
  // A port that another listener holds is not worth a warning.
  EXPECT_TRUE(AppLoggingService::instance().bufferedRecords().empty());
}

TEST(LoopbackAssetServerStartTest, TakesAPortTheSystemPicksWhenEveryListedPortIsHeld) {
  int built = 0;
  const test::HeldLoopbackPort first;
  const test::HeldLoopbackPort second;
  // The list has no 0 in it: falling back to a port the system picks is the server's own doing
  // once the list is used up.
  LoopbackAssetServerOptions options = testOptions({first.port(), second.port()});
  options.assets = [&built] {
    ++built;
    return testAssets();
  };
  LoopbackAssetServer server(options);
  const std::string origin = test::runUntilComplete(server.origin());
  const std::uint16_t port = portOf(origin);
  // Port 0 would mean that the requested number was reported instead of the bound one.
  EXPECT_NE(port, 0);
  EXPECT_NE(port, first.port());
  EXPECT_NE(port, second.port());
  EXPECT_EQ(test::runUntilComplete(server.origin()), origin);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(test::runUntilComplete(test::rawHttpExchange(port, test::rawRequest("GET", "/", host))).status, 200u);
  // Neither the two failed ports nor the second origin() call may build the table again.
  EXPECT_EQ(built, 1);
}

TEST(LoopbackAssetServerStartTest, AStartWhoseAssetsCannotBeHadFailsWithTheirError) {
  LoopbackAssetServerOptions options = testOptions();
  options.assets = []() -> LoopbackAssetTable { throw std::runtime_error("no assets"); };
  LoopbackAssetServer server(options);
  // The second round checks that a later caller gets the error too, and neither hangs nor gets an
  // address.
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      (void)test::runUntilComplete(server.origin());
      ADD_FAILURE() << "the start succeeded";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "no assets");
    }
  }
}

struct TypeCase {
  std::string path;
  std::string type;
};

TEST(LoopbackAssetServerTypeTest, TheContentTypeFollowsTheExtension) {
  // The last extension decides, in either case: "app.js.map" is JSON and "APP.JS" is a script. A
  // dot in a folder name does not count, so "v1.2/LICENSE" has no extension.
  const std::vector<TypeCase> cases = {
      {"index.html", "text/html; charset=utf-8"},
      {"a/b.htm", "text/html; charset=utf-8"},
      {"app.js", "application/javascript; charset=utf-8"},
      {"app.mjs", "application/javascript; charset=utf-8"},
      {"APP.JS", "application/javascript; charset=utf-8"},
      {"style.css", "text/css; charset=utf-8"},
      {"data.json", "application/json; charset=utf-8"},
      {"app.js.map", "application/json; charset=utf-8"},
      {"notes.txt", "text/plain; charset=utf-8"},
      {"logo.svg", "image/svg+xml"},
      {"logo.png", "image/png"},
      {"photo.jpg", "image/jpeg"},
      {"photo.jpeg", "image/jpeg"},
      {"anim.gif", "image/gif"},
      {"pic.webp", "image/webp"},
      {"favicon.ico", "image/x-icon"},
      {"font.woff", "font/woff"},
      {"font.woff2", "font/woff2"},
      {"font.ttf", "font/ttf"},
      {"font.otf", "font/otf"},
      {"module.wasm", "application/wasm"},
      // No known extension, or none at all: the page's own type.
      {"data.bin", "text/html; charset=utf-8"},
      {"LICENSE", "text/html; charset=utf-8"},
      {"v1.2/LICENSE", "text/html; charset=utf-8"},
      {"folder/", "text/html; charset=utf-8"},
      {"", "text/html; charset=utf-8"},
  };
  for (const TypeCase& row : cases) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(LoopbackAssetServer::contentTypeFor(row.path), row.type);
  }
}

}  // namespace
}  // namespace tessarel::loopback_asset_server_test
