/*
 * Tests the HTML viewer with stand-alone documents, fragments, blank text, failed downloads and
 * destruction during a load. Whole documents open in a real web view, so their tests wait for its
 * page before they check network requests or send clicks. Requests go to a local fake backend and
 * opened links to a recording opener, which makes both visible to the test. The load tests use a
 * Completer to control when a download succeeds or fails.
 */
#include "app/screens/assessments/tender/widgets/viewers/html_file_viewer.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "app/widgets/html_summary_view.h"
#include "app/widgets/interactive_html/interactive_html_view.h"
#include "platform/webview/web_view.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"
#include "tests/app/widgets/interactive_html/recording_link_opener.h"
#include "tests/platform/webview/web_view_driving.h"
#include "tests/support/fake_backend.h"

namespace tessarel::html_file_viewer_test {
namespace {

using Bytes = FileViewerItem::Bytes;

FileViewerItem storedHtml(const std::string& id, const std::string& html) {
  FileViewerItem item;
  item.id = id;
  item.name = "Client brief.html";
  item.s3Object = std::make_shared<S3Object>("s3-" + id, "bucket", id + ".html");
  item.s3Object->bytes = std::make_shared<const Bytes>(html.begin(), html.end());
  return item;
}

class HtmlFileViewerTest : public test::ViewerWindowTest {
 protected:
  // The web view of a shown stand-alone document, once its outer page is in.
  platform::WebView* documentWebView(HtmlFileViewer& viewer) {
    // Waits in two stages, each limited to 20 seconds, and returns null if either runs out. First
    // the document, its interactive view and the web view must exist, since they are created while
    // the loop runs. Then the page is asked for its title until the answer is not empty. Results
    // come back as JSON, so an empty title is the two characters "" and not an empty string.
    InteractiveHtmlView* interactive = nullptr;
    const bool made = test::runLoopUntil(
        [&] {
          interactive = viewer.document() ? viewer.document()->interactive() : nullptr;
          return interactive && interactive->webView();
        },
        std::chrono::seconds(20));
    if (!made) return nullptr;
    platform::WebView* view = interactive->webView();
    const bool loaded = test::runLoopUntil(
        [&] {
          return test::runUntilComplete(view->callFunction("return document.title;", {}), std::chrono::seconds(20)) !=
                 "\"\"";
        },
        std::chrono::seconds(20));
    return loaded ? view : nullptr;
  }
};

TEST_F(HtmlFileViewerTest, ADocumentsScriptDoesNotRunAndItsRemoteImageIsNeverRequested) {
  test::FakeBackend backend;
  backend.respond("GET", "/remote.png", 200, "x");
  // The document tries to reach the backend in three ways: an img element, a fetch and an Image
  // made by script. The comment before the doctype checks that such a file is still recognised as
  // a whole document and takes the Interactive form.
  const std::string html =
      "<!-- exported --><!DOCTYPE html><html><head><title>Brief</title></head><body>"
      "<h1>Client brief</h1><p>Refit of the ground floor.</p>"
      "<img src=\"" +
      backend.baseUrl() +
      "/remote.png\">"
      "<script>fetch('" +
      backend.baseUrl() +
      "/script-ran');"
      "new Image().src='" +
      backend.baseUrl() + "/script-image';</script></body></html>";
  HtmlFileViewer viewer(storedHtml("h-1", html));
  show(viewer);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "HTML");
  ASSERT_NE(documentWebView(viewer), nullptr);
  EXPECT_EQ(viewer.document()->form(), HtmlSummaryForm::Interactive);
  // Absence can only be checked after giving a request time to arrive, hence the half second after
  // the page has loaded.
  test::runLoopUntil([] { return false; }, std::chrono::milliseconds(500));
  settle();
  // GoogleTest evaluates the streamed part only when the check fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(backend.requests().empty()) << backend.requests().front().path;
  (void)test::saveScreenshot(window_, "html_file_viewer_1280.png");
}

TEST_F(HtmlFileViewerTest, BlankTextShowsNoContentAndAFragmentOpensTooAndInlineHtmlWinsOverAPdfName) {
  HtmlFileViewer blank(storedHtml("h-2", "  \n "));
  show(blank);
  EXPECT_TRUE(shown("html_file_viewer_empty"));
  EXPECT_EQ(textOf("html_file_viewer_empty"), "No content available.");

  // The name ends in .pdf, yet inline HTML takes precedence. The text is only a div, without a
  // doctype or html element, and is shown in the summary body.
  FileViewer viewer(FileViewer::Options{.item = FileViewerItem::inlineHtml("<div>Scope</div>", "h-3", "x.pdf")});
  show(viewer);
  EXPECT_EQ(viewer.choice(), FileViewerChoice::htmlFileViewer);
  EXPECT_TRUE(shown("summary_html_body"));

  FileViewerItem none;
  none.id = "h-4";
  HtmlFileViewer nothing(none);
  show(nothing);
  EXPECT_TRUE(shown("html_file_viewer_empty"));
}

TEST_F(HtmlFileViewerTest, AClickedWebLinkGoesToTheUrlLauncher) {
  // The whole page is one link, so that a click anywhere follows it.
  test::RecordingLinkOpener links;
  HtmlFileViewer viewer(storedHtml("h-6",
                                   "<!DOCTYPE html><html><head><title>Links</title></head><body style=\"margin:0\">"
                                   "<a href=\"https://example.test/brief\" style=\"display:block;height:100vh\">"
                                   "Brief</a></body></html>"),
                        links.opener());
  show(viewer);
  platform::WebView* view = documentWebView(viewer);
  ASSERT_NE(view, nullptr);
  GtkWidget* widget = view->widget();
  ASSERT_TRUE(test::waitForPaintedFrame(*Glib::wrap(widget)));
  // The web process lays the child frame out after the page's load: until then a click lands on nothing.
  for (int attempt = 0; attempt < 10 && links.opened.empty(); ++attempt) {
    // Clicks the middle of the view, up to ten times with a second's wait after each. The loop
    // ends at the first opened link, so exactly one entry is expected below.
    test::clickWebView(widget, gtk_widget_get_allocated_width(widget) / 2.0,
                       gtk_widget_get_allocated_height(widget) / 2.0);
    (void)test::runLoopUntil([&] { return !links.opened.empty(); }, std::chrono::seconds(1));
  }
  EXPECT_EQ(links.opened, std::vector<std::string>{"https://example.test/brief"});
  // The opener may still be waiting for an answer, so it is given one before the test ends.
  if (links.pending) links.pending->complete(true);
  settle();
}

TEST_F(HtmlFileViewerTest, AFailedLoadSaysSo) {
  platform::Completer<std::shared_ptr<const Bytes>> download;
  FileViewerItem item = storedHtml("h-5", "");
  // storedHtml sets bytes even for empty text; clearing them makes the viewer wait for the
  // download.
  item.s3Object->bytes = nullptr;
  item.s3Object->pendingLoad = download.future();
  HtmlFileViewer viewer(item);
  show(viewer);
  download.completeError(std::make_exception_ptr(std::runtime_error("HTTP 500")));
  ASSERT_TRUE(test::runLoopUntil([&] { return !viewer.loading(); }));
  settle();
  EXPECT_EQ(textOf("html_file_viewer_error"), "Failed to load document: HTTP 500");
}

TEST_F(HtmlFileViewerTest, AViewerDestroyedMidLoadShowsAndLogsNothingLater) {
  test::useTelemetryInThisTest();
  // Runs once with a late success and once with a late failure, since each outcome has its own way
  // to touch a destroyed viewer: showing the document or logging the error.
  for (const bool fails : {false, true}) {
    platform::Completer<std::shared_ptr<const Bytes>> download;
    FileViewerItem item = storedHtml("h-7", "");
    item.s3Object->bytes = nullptr;
    item.s3Object->pendingLoad = download.future();
    auto viewer = std::make_unique<HtmlFileViewer>(item);
    show(*viewer);
    ASSERT_TRUE(viewer->loading());
    // The viewer is destroyed while it is still shown, without being taken out of the overlay
    // first.
    viewer.reset();
    if (fails) {
      download.completeError(std::make_exception_ptr(std::runtime_error("HTTP 500")));
    } else {
      const std::string html = "<!DOCTYPE html><html><body>Late</body></html>";
      download.complete(std::make_shared<const Bytes>(html.begin(), html.end()));
    }
    settle();
    EXPECT_EQ(find("html_summary_view"), nullptr);
    // The failing pass matters most here: an error that arrives after destruction must not be
    // logged. The streamed flag tells which pass failed.
    EXPECT_EQ(test::countLogLines("Error loading HTML file"), 0u) << fails;
  }
}

}  // namespace
}  // namespace tessarel::html_file_viewer_test
