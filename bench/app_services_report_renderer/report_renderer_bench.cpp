// The report renderer's costs on the UI loop, each beside a bare baseline of the same run:
// - validating a 5 MB report payload of 10,000 anchored blocks, against one SHA-256 pass over the same body (the
//   check hashes the body and then every block, so twice that is its floor) and against the deep copy of the
//   object that the payload keeps;
// - starting the loopback asset server, against a bare SoupServer listening on 127.0.0.1;
// - serving one asset (the renderer page) to a client on the same loop, against a bare SoupServer handler that
//   answers with the same bytes.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "app/services/report_renderer/loopback_asset_server.h"
#include "app/services/report_renderer/report_renderer_asset_server.h"
#include "platform/digest/sha256.h"
#include "shared/src/models/html_render_payload.h"

namespace tessarel {
namespace {

constexpr std::size_t kBlocks = 10000;
constexpr std::size_t kBodyBytes = std::size_t{5} * 1024 * 1024;

struct LargePayload {
  std::string body;
  Json object;
};

// Blocks of paragraphs with accented letters and a euro sign on LF-ended lines, back to back over the whole body.
const LargePayload& largePayload() {
  static const LargePayload payload = [] {
    LargePayload built;
    const std::size_t blockBytes = kBodyBytes / kBlocks;
    const std::string line = "<p class=\"item\">Toiture en tuiles, r\xC3\xA9vision \xE2\x82\xAC 12.50</p>\n";
    Json anchors = Json::array();
    std::int64_t lineNumber = 1;
    for (std::size_t i = 0; i < kBlocks; ++i) {
      std::string block;
      while (block.size() + line.size() < blockBytes) block += line;
      block += std::string(blockBytes - block.size() - 1, ' ') + "\n";
      const std::size_t start = built.body.size();
      built.body += block;
      const std::int64_t lines = static_cast<std::int64_t>(std::count(block.begin(), block.end(), '\n'));
      anchors.push_back(Json{{"anchor", "block-" + std::to_string(i + 1)},
                             {"index", i},
                             {"startByte", start},
                             {"endByte", built.body.size()},
                             {"startLine", lineNumber},
                             {"endLine", lineNumber + lines},
                             {"blockSha256", platform::sha256Hex(block)}});
      lineNumber += lines;
    }
    built.object = Json{{"reportUid", "0xAbC"},
                        {"assessmentUid", ""},
                        {"markdown", ""},
                        {"contentFormat", "HTML"},
                        {"bodySha256", platform::sha256Hex(built.body)},
                        {"defaultTemplate", "classic"},
                        {"html", built.body},
                        {"anchors", std::move(anchors)}};
    return built;
  }();
  return payload;
}

void BM_Sha256OfTheBody(benchmark::State& state) {
  const LargePayload& payload = largePayload();
  for (auto _ : state) benchmark::DoNotOptimize(platform::sha256Hex(payload.body));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.body.size()));
}
BENCHMARK(BM_Sha256OfTheBody)->Unit(benchmark::kMillisecond);

// The deep copy of the object that a payload keeps, alone: part of what validation costs.
void BM_CopyOfThePayloadObject(benchmark::State& state) {
  const LargePayload& payload = largePayload();
  for (auto _ : state) {
    std::optional<Json> copy = payload.object;
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    copy.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyOfThePayloadObject)->Unit(benchmark::kMillisecond);

// Every check and the payload's own deep copy; releasing the payload afterwards is not timed (see below).
void BM_ValidateReportPayload(benchmark::State& state) {
  const LargePayload& payload = largePayload();
  for (auto _ : state) {
    std::optional<ReportRenderPayload> validated = ReportRenderPayload::fromJson(payload.object);
    benchmark::DoNotOptimize(validated);
    state.PauseTiming();
    validated.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.body.size()));
}
BENCHMARK(BM_ValidateReportPayload)->Unit(benchmark::kMillisecond);

// Releasing a validated payload (its copy of the object), as the view does when the next payload replaces it.
void BM_ReleaseReportPayload(benchmark::State& state) {
  const LargePayload& payload = largePayload();
  for (auto _ : state) {
    state.PauseTiming();
    std::optional<ReportRenderPayload> validated = ReportRenderPayload::fromJson(payload.object);
    state.ResumeTiming();
    validated.reset();
  }
}
BENCHMARK(BM_ReleaseReportPayload)->Unit(benchmark::kMillisecond);

void runUntil(const std::function<bool()>& done) {
  while (!done()) g_main_context_iteration(nullptr, TRUE);
}

void BM_BareSoupServerStart(benchmark::State& state) {
  for (auto _ : state) {
    SoupServer* server = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(
        server, nullptr, [](SoupServer*, SoupServerMessage*, const char*, GHashTable*, gpointer) {}, nullptr, nullptr);
    GSocketAddress* address = g_inet_socket_address_new_from_string("127.0.0.1", 0);
    if (!soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), nullptr)) {
      state.SkipWithError("no port");
    }
    g_object_unref(address);
    soup_server_disconnect(server);
    g_object_unref(server);
  }
}
BENCHMARK(BM_BareSoupServerStart)->Unit(benchmark::kMicrosecond);

LoopbackAssetServerOptions onAnyPort() {
  LoopbackAssetServerOptions options = reportRendererAssetServerOptions();
  options.ports = {0};
  return options;
}

void BM_AssetServerStart(benchmark::State& state) {
  for (auto _ : state) {
    LoopbackAssetServer server(onAnyPort());
    platform::Future<std::string> origin = server.origin();
    runUntil([&origin] { return origin.isReady(); });
    if (origin.error()) state.SkipWithError("the server did not start");
  }
}
BENCHMARK(BM_AssetServerStart)->Unit(benchmark::kMicrosecond);

// One GET of `url` through `session`, the loop run until the answer is in.
void fetch(benchmark::State& state, SoupSession* session, const std::string& url) {
  SoupMessage* message = soup_message_new("GET", url.c_str());
  GBytes* body = nullptr;
  soup_session_send_and_read_async(
      session, message, G_PRIORITY_DEFAULT, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        *static_cast<GBytes**>(data) = soup_session_send_and_read_finish(SOUP_SESSION(source), result, nullptr);
      },
      &body);
  runUntil([&body] { return body != nullptr; });
  if (soup_message_get_status(message) != SOUP_STATUS_OK) state.SkipWithError("the asset was not served");
  g_bytes_unref(body);
  g_object_unref(message);
}

GBytes* hostPage() {
  GBytes* page = nullptr;
  LoopbackAssetTable table = reportRendererAssetServerOptions().assets();
  if (GBytes* found = table.find("html-host.html")) page = g_bytes_ref(found);
  return page;
}

void BM_BareSoupServerServesTheSameBytes(benchmark::State& state) {
  GBytes* page = hostPage();
  SoupServer* server = soup_server_new(nullptr, nullptr);
  soup_server_add_handler(
      server, nullptr,
      [](SoupServer*, SoupServerMessage* message, const char*, GHashTable*, gpointer bytes) {
        soup_message_headers_replace(soup_server_message_get_response_headers(message), "Content-Type",
                                     "text/html; charset=utf-8");
        soup_message_body_append_bytes(soup_server_message_get_response_body(message), static_cast<GBytes*>(bytes));
        soup_server_message_set_status(message, SOUP_STATUS_OK, nullptr);
      },
      page, nullptr);
  GSocketAddress* address = g_inet_socket_address_new_from_string("127.0.0.1", 0);
  (void)soup_server_listen(server, address, static_cast<SoupServerListenOptions>(0), nullptr);
  g_object_unref(address);
  GSList* uris = soup_server_get_uris(server);
  const std::string url =
      "http://127.0.0.1:" + std::to_string(g_uri_get_port(static_cast<GUri*>(uris->data))) + "/html-host.html";
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  SoupSession* session = soup_session_new();
  for (auto _ : state) fetch(state, session, url);
  g_object_unref(session);
  soup_server_disconnect(server);
  g_object_unref(server);
  g_bytes_unref(page);
}
BENCHMARK(BM_BareSoupServerServesTheSameBytes)->Unit(benchmark::kMicrosecond);

void BM_AssetServerServesThePage(benchmark::State& state) {
  LoopbackAssetServer server(onAnyPort());
  platform::Future<std::string> origin = server.origin();
  runUntil([&origin] { return origin.isReady(); });
  const std::string url = origin.get() + "/html-host.html";
  SoupSession* session = soup_session_new();
  for (auto _ : state) fetch(state, session, url);
  g_object_unref(session);
}
BENCHMARK(BM_AssetServerServesThePage)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tessarel

BENCHMARK_MAIN();
