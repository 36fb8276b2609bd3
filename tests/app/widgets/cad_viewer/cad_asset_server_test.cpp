// The CAD page's loopback server on its own four ports (one CTest lock keeps these tests apart from each other), and
// what it serves.

#include "app/widgets/cad_viewer/cad_asset_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/held_loopback_port.h"
#include "tests/support/raw_http_exchange.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

TEST(CadViewerPortWalkTest, ServesThePageOnTheThirdPortWhenTheFirstTwoAreHeld) {
  // Both holds live until the test ends. A port that something else already has is just as
  // unavailable to the server, so either case forces the walk onwards.
  const auto first = test::holdUnlessTaken(kCadViewerPorts[0]);
  const auto second = test::holdUnlessTaken(kCadViewerPorts[1]);
  // Searches from index 2, so the expected port is the third or, if another process has that one,
  // the fourth; 0 means that neither is free.
  const std::uint16_t expected = test::firstFreePort(kCadViewerPorts, 2);
  ASSERT_NE(expected, 0) << "neither of the last two CAD ports is free on this machine";
  LoopbackAssetServer server(cadAssetServerOptions());
  const std::string origin = "127.0.0.1:" + std::to_string(expected);
  EXPECT_EQ(test::runUntilComplete(resolveCadPageUrl(server)), "http://" + origin + "/index.html");

  const test::RawHttpReply index =
      test::runUntilComplete(test::rawHttpExchange(expected, test::rawRequest("GET", "/", origin)));
  EXPECT_EQ(index.status, 200u);
  EXPECT_NE(index.body.find("<canvas id=\"drawing\">"), std::string::npos);
  EXPECT_NE(index.header("content-security-policy").find("script-src 'self'"), std::string::npos);
  const test::RawHttpReply script =
      test::runUntilComplete(test::rawHttpExchange(expected, test::rawRequest("GET", "/cad.js", origin)));
  EXPECT_EQ(script.status, 200u);
  EXPECT_NE(script.body.find("cadViewer"), std::string::npos);
  // Only what the page holds: nothing outside it, however the path climbs.
  for (const char* path : {"/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2fetc/passwd", "/missing.js"}) {
    // The raw exchange sends the path as written, dots and escapes included, where an ordinary
    // client might normalise it first. Either refusal status will do.
    const unsigned status =
        test::runUntilComplete(test::rawHttpExchange(expected, test::rawRequest("GET", path, origin))).status;
    EXPECT_TRUE(status == 400u || status == 404u) << path << " " << status;
  }
  // The connection reaches the right port, but the request names a host other than the server's
  // own address, and that alone earns a 403.
  EXPECT_EQ(test::runUntilComplete(test::rawHttpExchange(expected, test::rawRequest("GET", "/", "evil.test"))).status,
            403u);
}

TEST(CadViewerPortWalkTest, WithAllFourHeldThePageIsServedOnAPortTheSystemPicks) {
  std::vector<std::unique_ptr<test::HeldLoopbackPort>> held;
  // Ports already in use elsewhere are left as they are, so after this loop none of the four can
  // be bound by the server.
  for (const std::uint16_t port : kCadViewerPorts) held.push_back(test::holdUnlessTaken(port));
  const std::string url = test::runUntilComplete(resolveCadPageUrl());
  ASSERT_TRUE(url.starts_with("http://127.0.0.1:") && url.ends_with("/index.html")) << url;
  const std::string origin = url.substr(7, url.size() - 7 - std::string("/index.html").size());
  const auto port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.find(':') + 1)));
  for (const std::uint16_t listed : kCadViewerPorts) EXPECT_NE(port, listed);
  EXPECT_EQ(test::runUntilComplete(test::rawHttpExchange(port, test::rawRequest("GET", "/", origin))).status, 200u);
  // Even with the preferred ports released, a second call must give the same URL: the running
  // server is reused and does not move back to a listed port.
  held.clear();
  EXPECT_EQ(test::runUntilComplete(resolveCadPageUrl()), url) << "the process keeps its one server";
}

}  // namespace
}  // namespace tessarel
