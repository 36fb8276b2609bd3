// The embedded web view against real WebKit under Xvfb: pages served from a loopback backend, the bridge reached only
// from the top frame of the bridge pages, function calls with their arguments as values, navigation decisions, new
// windows, the process's end and the console reports.

#include "platform/webview/web_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "platform/http/transport_error.h"
#include "tests/platform/webview/web_bridge_test_client.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {
namespace {

using platform::WebBridgeCall;
using platform::WebBridgeReply;
using platform::WebView;

nlohmann::json json(const std::string& text) { return nlohmann::json::parse(text); }

std::string page(const std::string& body) {
  return std::string("<!DOCTYPE html><html><head><meta charset='utf-8'><script>") + kWebBridgeTestClient +
         "</script></head><body>" + body + "</body></html>";
}

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    serve("/bridge.html", page("<p>bridge page</p>"));
    serve("/other.html", page("<p>other page</p>"));
  }

  void TearDown() override {
    if (view_) window_->remove();
    view_.reset();
    window_.reset();
  }

  void serve(const std::string& path, std::string html) {
    backend_.on("GET", path, [html = std::move(html)](const FakeRequest&) {
      FakeResponse response;
      response.body = html;
      response.contentType = "text/html; charset=utf-8";
      return response;
    });
  }

  void open(platform::WebViewCallbacks callbacks = {}) {
    callbacks.onLoadFinished = [this] { ++loadsFinished_; };
    view_ = std::make_unique<WebView>(platform::WebViewOptions{.bridgePages = {"http://127.0.0.1/bridge.html*"}},
                                      std::move(callbacks));
    view_->addHandler("probe", [this](WebBridgeCall call, WebBridgeReply reply) {
      calls_.push_back(call);
      reply.answer(R"({"ok":true,"echo":)" + call.argumentJson + "}");
    });
    window_->set_default_size(480, 320);
    window_->add(*Glib::wrap(view_->widget()));
    window_->show_all();
  }

  void load(const std::string& path) {
    const int before = loadsFinished_;
    view_->loadUri(backend_.baseUrl() + path);
    ASSERT_TRUE(runLoopUntil([&] { return loadsFinished_ > before; }, std::chrono::seconds(20)));
  }

  std::string run(const std::string& body, std::vector<std::pair<std::string, std::string>> arguments = {}) {
    return runUntilComplete(view_->callFunction(body, std::move(arguments)), std::chrono::seconds(20));
  }

  FakeBackend backend_;
  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<WebView> view_;
  std::vector<WebBridgeCall> calls_;
  int loadsFinished_ = 0;
};

TEST_F(WebViewTest, ABridgePageCallsAHandlerAndGetsItsAnswer) {
  open();
  load("/bridge.html?embedded=1");
  EXPECT_EQ(json(run("return await callHost('probe', {n: 2, text: 'a'});")),
            json(R"({"ok":true,"echo":{"n":2,"text":"a"}})"));
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].pageUri, backend_.baseUrl() + "/bridge.html?embedded=1");
  // A call without an argument gives the handler null.
  EXPECT_EQ(json(run("return await callHost('probe');")), json(R"({"ok":true,"echo":null})"));
}

TEST_F(WebViewTest, NothingButTheTopFrameOfABridgePageReachesTheHandlers) {
  serve("/frame.html",
        "<script>parent.postMessage({tessarelBridge: 'call', id: 7, name: 'probe', argument: 'frame'},"
        " '*'); parent.document.body.dataset.framePosted = typeof window.webkit;</script>");
  open();
  struct Case {
    const char* what;
    const char* path;
    const char* script;
  };
  const std::vector<Case> cases = {
      {"a frame posting to the top window", "/bridge.html",
       "const f = document.createElement('iframe'); f.src = '/frame.html'; document.body.append(f);"
       "await new Promise((r) => { const t = setInterval(() => { if (document.body.dataset.framePosted) {"
       " clearInterval(t); r(); } }, 10); }); return document.body.dataset.framePosted;"},
      {"the page's own world reaching for the handlers", "/bridge.html",
       "return typeof (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.probe);"},
      {"a page outside the bridge pages", "/other.html",
       "return await Promise.race([callHost('probe', 'other'), new Promise((r) => setTimeout(() => r('none'), "
       "300))]);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.path);
    const std::string outcome = run(c.script);
    EXPECT_EQ(outcome.find("\"echo\""), std::string::npos) << outcome;
  }
  // Calls are answered in order: the top frame's call answers only after anything the frame posted earlier.
  load("/bridge.html");
  EXPECT_EQ(json(run("return await callHost('probe', 'top');")), json(R"({"ok":true,"echo":"top"})"));
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].argumentJson, "\"top\"");
}

TEST_F(WebViewTest, EveryCallIsAnsweredEvenWhenNoHandlerAnswersIt) {
  open();
  view_->addHandler("silent", [](WebBridgeCall, WebBridgeReply) {});
  load("/bridge.html");
  EXPECT_EQ(run("return await callHost('silent', 1);"), "\"no reply\"");
  EXPECT_EQ(run("return await callHost('unknown', 1);"), "\"no reply\"");
  view_->removeHandler("probe");
  EXPECT_EQ(run("return await callHost('probe', 1);"), "\"no reply\"");
  EXPECT_TRUE(calls_.empty());
}

TEST_F(WebViewTest, AFunctionGetsItsArgumentsAsValuesAndGivesItsResultAsJson) {
  open();
  load("/bridge.html");
  const std::string tricky = R"(");document.title='x';("</script>)";
  EXPECT_EQ(run("return [payload, document.title];", {{"payload", tricky}}),
            R"([")" + std::string(R"(\");document.title='x';(\"</script>)") + R"(",""])");
  EXPECT_EQ(run("return undefined;"), "null");
  EXPECT_THROW(run("throw new Error('broken');"), platform::GlibError);
}

TEST_F(WebViewTest, NavigationsAreDecidedByTheOwnerAndNewWindowsNeverOpen) {
  std::vector<std::string> asked;
  open({.allowNavigation = [&asked, this](const std::string& url, bool) {
    asked.push_back(url);
    return url.find("/bridge.html") != std::string::npos;
  }});
  load("/bridge.html");
  run("window.location = '/other.html'; return 1;");
  ASSERT_TRUE(runLoopUntil([&] { return asked.size() >= 2; }, std::chrono::seconds(10)));
  EXPECT_EQ(asked.back(), backend_.baseUrl() + "/other.html");
  EXPECT_EQ(run("return String(window.open('/bridge.html'));"), "\"null\"");
  runPendingEvents();
  EXPECT_EQ(view_->uri(), backend_.baseUrl() + "/bridge.html");
}

TEST_F(WebViewTest, TheEndOfTheWebProcessIsReported) {
  std::vector<std::string> ends;
  open({.onProcessTerminated = [&ends](const std::string& description) { ends.push_back(description); }});
  load("/bridge.html");
  view_->terminateWebProcess();
  ASSERT_TRUE(runLoopUntil([&] { return !ends.empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(ends[0], "The page's web process was stopped");
}

TEST_F(WebViewTest, ConsoleReportsGiveTheLevelAndLengthOnly) {
  std::vector<std::pair<std::string, std::size_t>> reports;
  open({.onConsoleMessage = [&reports](const std::string& level, std::size_t length) {
    reports.emplace_back(level, length);
  }});
  load("/bridge.html");
  run("await callHost('tessarelConsoleMessage', {level: 'error', messageLength: 12});"
      "await callHost('tessarelConsoleMessage', {level: 'error', messageLength: 'long'});"
      "await callHost('tessarelConsoleMessage', 'text');"
      "return 1;");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0], (std::pair<std::string, std::size_t>("error", 12)));
}

TEST_F(WebViewTest, TheViewKeepsNoDataAndOffersNoDeveloperOrFileAccess) {
  open();
  WebKitWebView* web = view_->webKitView();
  WebKitSettings* settings = webkit_web_view_get_settings(web);
  EXPECT_TRUE(webkit_web_view_is_ephemeral(web));
  // The web process is sandboxed unless the variable that only the web-view tests set says otherwise.
  EXPECT_EQ(webkit_web_context_get_sandbox_enabled(webkit_web_view_get_context(web)),
            g_getenv("WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS") == nullptr);
  EXPECT_FALSE(webkit_settings_get_enable_developer_extras(settings));
  EXPECT_FALSE(webkit_settings_get_allow_file_access_from_file_urls(settings));
  EXPECT_FALSE(webkit_settings_get_allow_universal_access_from_file_urls(settings));
  webkit_web_view_set_zoom_level(web, 2.0);
  EXPECT_EQ(webkit_web_view_get_zoom_level(web), 1.0);
}

TEST_F(WebViewTest, DestroyingTheViewStopsItsCallsAsCancelled) {
  open();
  load("/bridge.html");
  platform::Future<std::string> waiting = view_->callFunction("return await new Promise(() => {});", {});
  window_->remove();
  view_.reset();
  ASSERT_TRUE(runLoopUntil([&] { return waiting.isReady(); }, std::chrono::seconds(10)));
  EXPECT_THROW(waiting.get(), platform::CancelledError);
}

}  // namespace
}  // namespace tessarel::test
