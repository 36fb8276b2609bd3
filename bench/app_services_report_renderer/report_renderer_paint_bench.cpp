// The report renderer's paint costs in a real window under Xvfb, each beside a bare baseline of the same run:
// - the first paint of a 50-page report (about 1 MB in 1,500 anchored blocks), from the payload's push into the
//   ready renderer page to the page's next animation frame after drawing it, against a bare WebKitWebView given the
//   same HTML by load_html, from the call to its next animation frame after the load;
// - the push of the same report after one block changed (patched into the page, the scroll kept), against a full
//   reload of the renderer page, whose ready call brings the same payload;
// - the native part of that push: the view handing the payload to the page (its JSON text and the call), which has
//   to fit in one frame.
// Run with WEBKIT_DISABLE_COMPOSITING_MODE=1 and WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 under xvfb-run.

#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/services/report_renderer/loopback_asset_server.h"
#include "app/services/report_renderer/report_renderer_asset_server.h"
#include "app/widgets/report_renderer/report_renderer_view.h"
#include "platform/digest/sha256.h"
#include "platform/webview/web_view.h"
#include "shared/src/models/html_render_payload.h"

namespace tessarel {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPages = 50;
constexpr int kBlocksPerPage = 30;

// Blocks of headings, paragraphs and tables, one anchor each, back to back on their own lines.
std::shared_ptr<const HtmlRenderPayload> reportPayload(const std::string& changedText = "") {
  std::string html;
  Json anchors = Json::array();
  std::int64_t line = 1;
  int index = 0;
  for (int page = 0; page < kPages; ++page) {
    for (int block = 0; block < kBlocksPerPage; ++block) {
      std::string text;
      if (block == 0) {
        text = "<h2>" + std::to_string(page + 1) + ". Section of the report</h2>";
      } else if (block % 7 == 0) {
        text =
            "<table><tr><th>Item</th><th>Quantity</th><th>Amount</th></tr><tr><td>Tile replacement</td>"
            "<td>23</td><td>$862.50</td></tr><tr><td>Ridge re-bedding</td><td>6 lm</td><td>$1,140.00</td></tr>"
            "<tr><td>Sarking patch</td><td>2 m²</td><td>$180.00</td></tr></table>";
      } else {
        text =
            "<p>The ridge capping on the northern ridge has lifted and its bedding mortar has broken away. Twelve "
            "caps are loose and four are missing; the pointing of the rest is cracked, and the sarking below is "
            "torn in two places, which let water reach the ceiling of the bedroom below during the storm.";
        if (index == 40 && !changedText.empty()) text += " " + changedText;
        text += " Block " + std::to_string(index + 1) + ".</p>";
      }
      if (!html.empty()) {
        html += "\n";
        ++line;
      }
      const std::size_t start = html.size();
      html += text;
      anchors.push_back(Json{{"anchor", "block-" + std::to_string(index + 1)},
                             {"index", index},
                             {"startByte", start},
                             {"endByte", html.size()},
                             {"startLine", line},
                             {"endLine", line},
                             {"blockSha256", platform::sha256Hex(text)}});
      ++index;
    }
  }
  const Json object{{"reportUid", "0x5eed"},
                    {"assessmentUid", ""},
                    {"markdown", ""},
                    {"contentFormat", "HTML"},
                    {"bodySha256", platform::sha256Hex(html)},
                    {"defaultTemplate", "standard"},
                    {"html", html},
                    {"anchors", anchors}};
  return std::make_shared<ReportRenderPayload>(ReportRenderPayload::fromJson(object));
}

void iterateUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(60)) {
  const auto end = Clock::now() + bound;
  while (!done()) {
    if (Clock::now() > end) throw std::runtime_error("the page did not get there in time");
    g_main_context_iteration(nullptr, TRUE);
  }
}

std::string callInPage(platform::WebView& view, const std::string& body,
                       std::vector<std::pair<std::string, std::string>> arguments = {}) {
  platform::Future<std::string> running = view.callFunction(body, std::move(arguments));
  iterateUntil([&] { return running.isReady(); });
  return running.get();
}

LoopbackAssetServer& pageServer() {
  static LoopbackAssetServer* server = [] {
    LoopbackAssetServerOptions options = reportRendererAssetServerOptions();
    options.ports = {0};
    return new LoopbackAssetServer(std::move(options));
  }();
  return *server;
}

std::string rendererUri() {
  platform::Future<std::string> resolving = resolveEmbeddedReportRendererUri(pageServer());
  iterateUntil([&] { return resolving.isReady(); });
  return resolving.get();
}

// A window with a renderer view whose page is loaded and has called ready.
struct ShownRenderer {
  Gtk::Window window;
  std::string uri;
  std::unique_ptr<ReportRendererView> view;

  explicit ShownRenderer(std::string rendererUri) : uri(std::move(rendererUri)) {
    window.set_default_size(1280, 900);
    view = std::make_unique<ReportRendererView>(ReportRendererInputs{uri, nullptr, nullptr, nullptr, nullptr});
    window.add(*view);
    window.show_all();
    iterateUntil([&] { return !view->isLoading(); });
  }
  ~ShownRenderer() {
    window.remove();
    view.reset();
  }

  void waitForDrawn(int revision) {
    const std::string drawn = callInPage(view->webView(), "return await window.__tessarelWhenDrawn(Number(wanted));",
                                         {{"wanted", std::to_string(revision)}});
    if (std::stoi(drawn) < revision) throw std::runtime_error("the page drew " + drawn);
  }

  void push(std::shared_ptr<const HtmlRenderPayload> payload) {
    view->update(ReportRendererInputs{uri, std::move(payload), nullptr, nullptr, nullptr});
  }
};

void BM_BareWebViewFirstPaint(benchmark::State& state) {
  const std::string html = "<!DOCTYPE html><html><body>" + reportPayload()->html() + "</body></html>";
  for (auto _ : state) {
    Gtk::Window window;
    window.set_default_size(1280, 900);
    auto* web = WEBKIT_WEB_VIEW(webkit_web_view_new());
    bool finished = false;
    g_signal_connect(web, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
                       if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
                     }),
                     &finished);
    window.add(*Glib::wrap(GTK_WIDGET(web)));
    window.show_all();
    const auto start = Clock::now();
    webkit_web_view_load_html(web, html.c_str(), "http://127.0.0.1/");
    iterateUntil([&] { return finished; });
    bool framed = false;
    webkit_web_view_evaluate_javascript(
        web, "new Promise((r) => requestAnimationFrame(() => r(1)))", -1, nullptr, nullptr, nullptr,
        +[](GObject*, GAsyncResult*, gpointer done) { *static_cast<bool*>(done) = true; }, &framed);
    iterateUntil([&] { return framed; });
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    window.remove();
  }
}
BENCHMARK(BM_BareWebViewFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_RendererFirstPaint(benchmark::State& state) {
  const std::string uri = rendererUri();
  const auto payload = reportPayload();
  for (auto _ : state) {
    ShownRenderer shown(uri);
    const auto start = Clock::now();
    shown.push(payload);
    shown.waitForDrawn(1);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
}
BENCHMARK(BM_RendererFirstPaint)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_RendererPushAfterEdit(benchmark::State& state) {
  const std::string uri = rendererUri();
  ShownRenderer shown(uri);
  shown.push(reportPayload());
  shown.waitForDrawn(1);
  callInPage(shown.view->webView(), "window.scrollTo(0, 4000); return 1;");
  int revision = 1;
  for (auto _ : state) {
    const auto edited = reportPayload("Edited " + std::to_string(revision) + ".");
    const auto start = Clock::now();
    shown.push(edited);
    shown.waitForDrawn(++revision);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
  }
  if (callInPage(shown.view->webView(), "return window.scrollY;") != "4000") state.SkipWithError("the scroll moved");
}
BENCHMARK(BM_RendererPushAfterEdit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_RendererFullReload(benchmark::State& state) {
  const std::string uri = rendererUri();
  ShownRenderer shown(uri);
  shown.push(reportPayload());
  shown.waitForDrawn(1);
  int revision = 1;
  for (auto _ : state) {
    const auto edited = reportPayload("Edited " + std::to_string(revision) + ".");
    // The page loads anew and its ready call brings the latest payload, as at a first show.
    const auto start = Clock::now();
    shown.push(edited);
    shown.view->reload();
    iterateUntil([&] { return !shown.view->isLoading(); });
    shown.waitForDrawn(1);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    ++revision;
  }
}
BENCHMARK(BM_RendererFullReload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_RendererPushNativePart(benchmark::State& state) {
  const std::string uri = rendererUri();
  ShownRenderer shown(uri);
  shown.push(reportPayload());
  shown.waitForDrawn(1);
  int revision = 1;
  for (auto _ : state) {
    const auto edited = reportPayload("Edited " + std::to_string(revision) + ".");
    const auto start = Clock::now();
    shown.push(edited);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    shown.waitForDrawn(++revision);
  }
}
BENCHMARK(BM_RendererPushNativePart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
}  // namespace tessarel

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  Gtk::Main::init_gtkmm_internals();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
