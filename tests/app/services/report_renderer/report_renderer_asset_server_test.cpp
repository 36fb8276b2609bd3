/*
 * Checks the report renderer's configuration of LoopbackAssetServer: the address it hands out, the
 * packaged pages it serves and the ports it tries. The first suite replaces the port list with
 * {0}, or starts no server, and so stays off the fixed ports. The port walk suite uses the real
 * list, so it looks up which port is free just before each start and derives its expectation from
 * that. Its last test starts the server shared by the whole process, which is why it has to come
 * after the others.
 */
#include "app/services/report_renderer/report_renderer_asset_server.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/http/argument_error.h"
#include "platform/http/transport_error.h"
#include "tests/support/held_loopback_port.h"
#include "tests/support/raw_http_exchange.h"
#include "tests/support/run_loop.h"

// Declared by hand with C linkage, so that a test can ask the embedded resource for a folder it
// lacks.
extern "C" GResource* tessarel_report_renderer_get_resource(void);

namespace tessarel::report_renderer_asset_server_test {
namespace {

// Reads the page from the source tree, as the reference for what the server sends. Binary mode
// keeps the bytes unchanged. A file that cannot be opened gives an empty string, so the comparison
// with a served page fails.
std::string packagedAsset(const std::string& name) {
  std::ifstream file(TESSAREL_SOURCE_DIR "/assets/report_renderer/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The report renderer's server on a port of its own, for the tests that leave 47831 to 47834 alone.
LoopbackAssetServerOptions onAnyPort() {
  // Starts from the real options and changes only the ports, so the assets and headers under test
  // are the renderer's own.
  LoopbackAssetServerOptions options = reportRendererAssetServerOptions();
  options.ports = {0};
  return options;
}

std::uint16_t reportRendererAssetServerPortOf(const std::string& uri) {
  const std::size_t colon = uri.find(':', uri.find("//"));
  return static_cast<std::uint16_t>(std::stoi(uri.substr(colon + 1)));
}

struct UriCase {
  std::string uri;
  std::string embedded;
};

TEST(ReportRendererAssetServerTest, TheEmbeddedModeIsTheOnlyQuery) {
  // The old query is replaced as a whole, so neither "token=abc" nor "embedded=0" survives. A
  // fragment is kept and stays behind the new query, and an address without a path gets no slash
  // added.
  const std::vector<UriCase> cases = {
      {"http://127.0.0.1:47831/html-host.html", "http://127.0.0.1:47831/html-host.html?embedded=1&nativeHost=1"},
      {"http://127.0.0.1:47831/html-host.html?token=abc&embedded=0",
       "http://127.0.0.1:47831/html-host.html?embedded=1&nativeHost=1"},
      {"http://127.0.0.1:47831/html-host.html?#block-1",
       "http://127.0.0.1:47831/html-host.html?embedded=1&nativeHost=1#block-1"},
      {"http://127.0.0.1:47832", "http://127.0.0.1:47832?embedded=1&nativeHost=1"},
  };
  for (const UriCase& row : cases) {
    SCOPED_TRACE(row.uri);
    EXPECT_EQ(withEmbeddedReportRendererMode(row.uri), row.embedded);
  }
  // Empty, without a scheme and host, and with an IPv6 bracket left open: an address that is not
  // absolute or cannot be parsed is refused, not patched up.
  for (const char* uri : {"", "html-host.html", "http://[::1/x"}) {
    SCOPED_TRACE(uri);
    EXPECT_THROW((void)withEmbeddedReportRendererMode(uri), platform::ArgumentError);
  }
}

TEST(ReportRendererAssetServerTest, ServesThePackagedPageUnderItsSecurityPolicy) {
  LoopbackAssetServer server(onAnyPort());
  const std::string uri = test::runUntilComplete(resolveEmbeddedReportRendererUri(server));
  const std::uint16_t port = reportRendererAssetServerPortOf(uri);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(uri, "http://" + host + "/html-host.html?embedded=1&nativeHost=1");

  test::RawHttpReply page = test::runUntilComplete(
      test::rawHttpExchange(port, test::rawRequest("GET", "/html-host.html?embedded=1&nativeHost=1", host)));
  EXPECT_EQ(page.status, 200u);
  // Ties the embedded copy to the file in the source tree: a resource built from an older page
  // fails here.
  EXPECT_EQ(page.body, packagedAsset("html-host.html"));
  EXPECT_EQ(page.header("content-type"), "text/html; charset=utf-8");
  EXPECT_EQ(page.header("content-security-policy"),
            "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: https:; "
            "font-src 'self' data:; frame-src 'self'; connect-src 'none'; base-uri 'none'; form-action 'none'");

  test::RawHttpReply index = test::runUntilComplete(test::rawHttpExchange(port, test::rawRequest("GET", "/", host)));
  EXPECT_EQ(index.status, 200u);
  EXPECT_EQ(index.body, packagedAsset("index.html"));
  // The policy belongs to html-host.html alone; the index page is served without one.
  EXPECT_EQ(index.headers.count("content-security-policy"), 0u);
}

TEST(ReportRendererAssetServerTest, TheTableHoldsThePackagedPagesAndNoFolderTheResourceLacks) {
  // Calls the callback directly, so the table is checked without a server or a port.
  const LoopbackAssetTable table = reportRendererAssetServerOptions().assets();
  EXPECT_NE(table.find("index.html"), nullptr);
  EXPECT_NE(table.find("html-host.html"), nullptr);
  // Names in the table have no leading slash, although request paths do.
  EXPECT_EQ(table.find("/html-host.html"), nullptr);
  // A folder that the resource lacks must be an error and not an empty table, which would only
  // show later as 404 answers.
  EXPECT_THROW((void)LoopbackAssetTable::fromResource(tessarel_report_renderer_get_resource(), "/tessarel/missing"),
               platform::GlibError);
}

// The kernel also hands ports of 47831 to 47834 to outgoing connections of other programs (they lie in its
// ephemeral range), so which of them is free is looked up at the moment, never assumed.
std::uint16_t firstFreeRendererPort(std::size_t from = 0) { return test::firstFreePort(kReportRendererPorts, from); }

// The port of an "http://127.0.0.1:<port>…" address.
std::uint16_t portOf(const std::string& uri) {
  const std::string prefix = "http://127.0.0.1:";
  // 0 is never a port in use, so a foreign address fails the caller's comparison instead of
  // throwing from std::stoi.
  if (!uri.starts_with(prefix)) return 0;
  return static_cast<std::uint16_t>(std::stoi(uri.substr(prefix.size())));
}

// The server's port is `expected`, or, when other programs on this machine hold all four, one the system picked.
void expectRendererPort(const std::string& uri, std::uint16_t expected) {
  const std::uint16_t port = portOf(uri);
  // An expected port of 0 means that no listed port was free, so the server must have fallen back
  // to one outside the list.
  if (expected != 0) {
    EXPECT_EQ(port, expected) << uri;
    return;
  }
  EXPECT_NE(port, 0) << uri;
  for (const std::uint16_t listed : kReportRendererPorts) EXPECT_NE(port, listed) << uri;
}

// The only tests on the renderer's own ports; they hold one CTest resource lock, so never run beside each other.
TEST(ReportRendererPortWalkTest, TakesTheFirstFreePort) {
  // Has to be looked up before the server starts, because the server then takes that port itself.
  const std::uint16_t expected = firstFreeRendererPort();
  LoopbackAssetServer server(reportRendererAssetServerOptions());
  const std::string origin = test::runUntilComplete(server.origin());
  EXPECT_EQ(origin, "http://127.0.0.1:" + std::to_string(portOf(origin)));
  expectRendererPort(origin, expected);
}

TEST(ReportRendererPortWalkTest, ServesOnALaterPortWhenTheFirstIsHeldElsewhere) {
  // Kept until the end of the test, and made before the lookup and the server, so the first port
  // is already occupied when the server tries it.
  const auto held = test::holdUnlessTaken(kReportRendererPorts[0]);
  // Begins at index 1, the second port of the list, since the first one is out of reach here.
  const std::uint16_t expected = firstFreeRendererPort(1);
  if (expected == 0) GTEST_SKIP() << "other programs on this machine hold every later renderer port";
  LoopbackAssetServer server(reportRendererAssetServerOptions());
  const std::string uri = test::runUntilComplete(resolveEmbeddedReportRendererUri(server));
  const std::string origin = "127.0.0.1:" + std::to_string(expected);
  EXPECT_EQ(uri, "http://" + origin + "/html-host.html?embedded=1&nativeHost=1");
  EXPECT_EQ(test::runUntilComplete(test::rawHttpExchange(expected, test::rawRequest("GET", "/", origin))).status, 200u);
}

TEST(ReportRendererPortWalkTest, ServesOnAPortTheSystemPicksWhenAllFourAreHeld) {
  std::vector<std::unique_ptr<test::HeldLoopbackPort>> held;
  // The vector keeps the holds alive while the server starts; dropping one would free a listed
  // port for it.
  for (const std::uint16_t port : kReportRendererPorts) held.push_back(test::holdUnlessTaken(port));
  LoopbackAssetServer server(reportRendererAssetServerOptions());
  const std::string origin = test::runUntilComplete(server.origin());
  const std::uint16_t port = static_cast<std::uint16_t>(std::stoi(origin.substr(origin.rfind(':') + 1)));
  for (const std::uint16_t listed : kReportRendererPorts) EXPECT_NE(port, listed);
  const std::string host = "127.0.0.1:" + std::to_string(port);
  // A request shows that the fallback port really serves, and that the Host check goes by the port
  // in use and not by the listed ones.
  EXPECT_EQ(test::runUntilComplete(test::rawHttpExchange(port, test::rawRequest("GET", "/", host))).status, 200u);
}

// Last of the suite: the process's server keeps its port for the rest of the process.
TEST(ReportRendererPortWalkTest, TheProcessHasOneServerOnOneOfTheFourPorts) {
  // Looked up before the first call below, which starts the shared server. The expectation holds
  // only if nothing earlier in this process has started it.
  const std::uint16_t expected = firstFreeRendererPort();
  const std::string uri = test::runUntilComplete(resolveEmbeddedReportRendererUri());
  EXPECT_EQ(uri, "http://127.0.0.1:" + std::to_string(portOf(uri)) + "/html-host.html?embedded=1&nativeHost=1");
  expectRendererPort(uri, expected);
  // A second call must reuse the running server; a new start would find the first port taken and
  // return another address.
  EXPECT_EQ(test::runUntilComplete(resolveEmbeddedReportRendererUri()), uri);
  EXPECT_EQ(&reportRendererAssetServer(), &reportRendererAssetServer());
}

}  // namespace
}  // namespace tessarel::report_renderer_asset_server_test
