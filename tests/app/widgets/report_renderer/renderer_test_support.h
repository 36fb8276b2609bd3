/*
 * Builds render payloads and view inputs for the tests and runs a stub renderer page in a real web
 * view. The payload helpers lay anchored blocks out as JSON and pass it through the payload
 * classes' own parsing. The fixture's SetUp() starts the server and derives rendererUri_ from its
 * origin; show() then puts a view on that address and waits for the page. The page helpers all
 * work through view_, so it must be set before they are called, either by show() or by a test that
 * lends it a renderer owned elsewhere. The log helpers read the buffer of the shared logging
 * service.
 */
#pragma once

// What the renderer view tests share: render payloads built from blocks (anchors, hashes and all), the log records
// of the test, and a window with a renderer view on a loopback server of the test's own, whose page a test drives
// through the web view.

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/report_renderer/loopback_asset_server.h"
#include "app/widgets/report_renderer/authored_html_document_view.h"
#include "app/widgets/report_renderer/report_renderer_view.h"
#include "platform/digest/sha256.h"
#include "platform/webview/web_view.h"
#include "shared/src/logging/app_logging_service.h"
#include "tests/platform/webview/web_bridge_test_client.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// Lines count from 1 and only newlines before `offset` matter, so the offset of a newline itself
// still belongs to the line it ends. `offset` must not exceed the text's size.
inline std::size_t lineAt(const std::string& text, std::size_t offset) {
  std::size_t line = 1;
  for (std::size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

// The body made of `blocks` joined by newlines, each anchored as "block-<n>".
inline Json bodyFields(const std::vector<std::string>& blocks) {
  std::string html;
  Json anchors = Json::array();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    // The separator is added before `start` is taken, so the newline between two blocks belongs to
    // neither.
    if (i > 0) html += "\n";
    const std::size_t start = html.size();
    html += blocks[i];
    // The anchor's number counts from 1 while "index" counts from 0. The block's hash covers its
    // own text without the separator.
    anchors.push_back(Json{{"anchor", "block-" + std::to_string(i + 1)},
                           {"index", i},
                           {"startByte", start},
                           {"endByte", html.size()},
                           {"startLine", lineAt(html, start)},
                           {"endLine", lineAt(html, html.size())},
                           {"blockSha256", platform::sha256Hex(blocks[i])}});
  }
  return Json{{"html", html}, {"anchors", anchors}, {"bodySha256", platform::sha256Hex(html)}};
}

inline std::shared_ptr<const HtmlRenderPayload> reportPayload(const std::string& uid,
                                                              const std::vector<std::string>& blocks) {
  Json json{{"reportUid", uid},
            {"assessmentUid", ""},
            {"markdown", ""},
            {"contentFormat", "HTML"},
            {"defaultTemplate", "standard"}};
  const Json body = bodyFields(blocks);
  // The body's fields go to the top level, beside the document's own keys.
  for (const auto& [key, value] : body.items()) json[key] = value;
  return std::make_shared<ReportRenderPayload>(ReportRenderPayload::fromJson(json));
}

inline std::shared_ptr<const HtmlRenderPayload> templatePayload(const std::string& uid,
                                                                const std::vector<std::string>& blocks) {
  // A template is identified by documentUid, not reportUid; pushedUids() reads either.
  Json json{{"documentUid", uid},
            {"documentKind", "report-template"},
            {"contentFormat", "HTML"},
            {"editKind", "report-template"}};
  const Json body = bodyFields(blocks);
  for (const auto& [key, value] : body.items()) json[key] = value;
  return std::make_shared<ReportTemplateHtmlRenderPayload>(ReportTemplateHtmlRenderPayload::fromJson(json));
}

inline std::shared_ptr<const HtmlRenderPayload> summaryPayload(const std::string& uid,
                                                               const std::vector<std::string>& blocks) {
  // The one uid serves as both the document's and the assessment's.
  Json json{{"documentUid", uid},
            {"assessmentUid", uid},
            {"documentKind", "assessment-summary"},
            {"contentFormat", "HTML"},
            {"editKind", "assessment-summary"}};
  const Json body = bodyFields(blocks);
  for (const auto& [key, value] : body.items()) json[key] = value;
  return std::make_shared<SummaryHtmlRenderPayload>(SummaryHtmlRenderPayload::fromJson(json));
}

inline std::shared_ptr<const HtmlRenderPayload> calibrationRenderPayload(const std::string& uid) {
  // This payload takes its html directly, so there are no blocks or anchors to work out here.
  return std::make_shared<CalibrationHtmlRenderPayload>(CalibrationHtmlRenderPayload::fromDocument(uid, "<p>c</p>"));
}

// A report's body in the authored document view, with the report body's keys and texts, fetched and located by the
// test.
inline AuthoredHtmlDocumentInputs reportDocumentInputs(
    const std::string& reportId, std::int64_t revision,
    std::function<platform::Future<std::shared_ptr<const HtmlRenderPayload>>()> fetchPayload,
    RendererUriResolver resolveRendererUri, AnchoredEditCallback onEdit = nullptr) {
  // The canvas key ends in the report's id, such as "report_html_canvas_0x1", while the loading
  // and error keys are the same for every report. The empty state builder is null, and a test that
  // needs an empty state sets its own.
  return AuthoredHtmlDocumentInputs{
      .documentId = reportId,
      .fetchPayload = std::move(fetchPayload),
      .revision = revision,
      .loadingKey = "report_html_loading",
      .errorKey = "report_html_error",
      .canvasKey = "report_html_canvas_" + reportId,
      .loadErrorMessage = "Could not load this report.",
      .refreshErrorMessage = "Could not refresh this report.",
      .startErrorMessage = "Could not start report preview.",
      .emptyStateBuilder = nullptr,
      .onEdit = std::move(onEdit),
      .resolveRendererUri = std::move(resolveRendererUri),
  };
}

inline std::vector<Json> logRecords() {
  const auto& records = AppLoggingService::instance().bufferedRecords();
  // The records are copied, so a list a test holds does not change when more is logged.
  return {records.begin(), records.end()};
}

inline std::vector<std::string> loggedMessages() {
  std::vector<std::string> messages;
  for (const Json& record : logRecords()) {
    // Key and type are checked first, so a record without a text message is skipped and not
    // converted.
    if (record.contains("message") && record["message"].is_string()) messages.push_back(record["message"]);
  }
  return messages;
}

// Gives the first record in buffer order whose message starts with `prefix`, or nothing if there
// is none.
inline std::optional<Json> loggedRecord(const std::string& prefix) {
  for (const Json& record : logRecords()) {
    if (record.contains("message") && record["message"].is_string() &&
        record["message"].get<std::string>().starts_with(prefix)) {
      return record;
    }
  }
  return std::nullopt;
}

// A renderer page that keeps what it is pushed in window.pushes and calls nothing by itself.
inline std::string stubRendererPage() {
  // pageId is drawn anew on each load, which lets waitForPage() tell a reloaded page from the one
  // before it at the same path.
  return std::string("<!DOCTYPE html><html><head><meta charset='utf-8'><script>") + kWebBridgeTestClient +
         "window.pageId = String(Math.random()); window.pushes = []; window.__tessarelPushReportPayload = (p) => "
         "window.pushes.push(p);"
         "</script></head><body><p>stub renderer</p></body></html>";
}

class RendererViewFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    useTelemetryInThisTest();
    // Port 0 is the usual way to ask for any free port, so the real address is known only once the
    // server gives its origin. Two paths serve the same stub, so a test can move between pages and
    // tell them apart by path.
    server_ = std::make_unique<LoopbackAssetServer>(LoopbackAssetServerOptions{
        .owner = "ReportRendererView",
        .subject = "the test renderer",
        .ports = {0},
        .assets =
            [] {
              LoopbackAssetTable table;
              table.add("html-host.html", stubRendererPage());
              table.add("other.html", stubRendererPage());
              return table;
            },
        .assetHeaders = {},
    });
    origin_ = runUntilComplete(server_->origin());
    rendererUri_ = origin_ + "/html-host.html?embedded=1&nativeHost=1";
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(640, 480);
  }

  // The view leaves the window before either is destroyed. Null members are tolerated, so this
  // also works after a SetUp() that ended early. The server is left to the fixture's destructor
  // and outlives both widgets.
  void TearDown() override {
    if (view_) window_->remove();
    view_.reset();
    window_.reset();
  }

  void show(ReportRendererInputs inputs) {
    view_ = std::make_unique<ReportRendererView>(std::move(inputs));
    window_->add(*view_);
    window_->show_all();
    waitForPage("/html-host.html");
  }

  [[nodiscard]] ReportRendererInputs inputs(std::shared_ptr<const HtmlRenderPayload> payload) const {
    return ReportRendererInputs{rendererUri_, std::move(payload), nullptr, nullptr, nullptr};
  }

  // The JSON text of what `body` gives in the page.
  std::string run(const std::string& body) {
    // `body` is the body of a function, so it needs its own return to give a value. A string comes
    // back as JSON text with its quotes, so the value ok compares as "\"ok\"".
    return runUntilComplete(view_->webView().callFunction(body, {}), std::chrono::seconds(20));
  }

  // Until a page at `path` other than the one the last wait found has its script: a failed or starting load
  // leaves the old page on screen for a while.
  void waitForPage(const std::string& path) {
    std::string found;
    const bool loaded = pollUntil(
        [&] {
          platform::Future<std::string> asking = view_->webView().callFunction(
              "return typeof callHost === 'function' ? location.pathname + ' ' + window.pageId : 'none';", {});
          // Each question has its own limit, shorter than the whole wait, so one that goes
          // unanswered during a load is asked again.
          if (!runLoopUntil([&] { return asking.isReady(); }, std::chrono::seconds(5))) return false;
          try {
            const Json answer = Json::parse(asking.get());
            if (!answer.is_string()) return false;
            const std::string text = answer.get<std::string>();
            // The space after the path keeps a longer path with the same beginning from matching,
            // and also refuses 'none'. For "/other.html" the answer "/other.html 0.42" passes
            // unless 0.42 is the id found last time.
            if (!text.starts_with(path + " ") || text == path + " " + pageId_) return false;
            found = text.substr(path.size() + 1);
            return true;
          } catch (const std::exception&) {
            // A call that fails, for instance because the page is being replaced, means not yet,
            // so the poll goes on.
            return false;
          }
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(loaded) << "the page " << path << " did not load at " << view_->webView().uri();
    // Reached only after success. From here on, another wait for the same path passes only once
    // the page has been loaded anew.
    pageId_ = found;
  }

  // The uids of what the page was pushed, in order.
  std::vector<std::string> pushedUids() {
    // A payload without a reportUid falls through to its documentUid.
    const Json uids = Json::parse(run("return window.pushes.map((p) => p.reportUid || p.documentUid);"));
    return uids.get<std::vector<std::string>>();
  }

  std::unique_ptr<LoopbackAssetServer> server_;
  std::string origin_;
  std::string rendererUri_;
  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<ReportRendererView> view_;
  // Empty until the first wait succeeds, so that wait accepts whichever page it finds at the path.
  std::string pageId_;
};

}  // namespace tessarel::test
