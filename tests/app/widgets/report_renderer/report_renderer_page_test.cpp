// The real renderer page, served by the report renderer's own asset server, in the authored document view: the
// seeded multi-page report drawn block by block, a block pinned with a click and an instruction sent to the edit
// callback, a refresh pushed into the same page with its scroll kept, and the pictures of these states at 1280 and
// 700 pixels, each taken once the page reports it drew.

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/services/report_renderer/report_renderer_asset_server.h"
#include "app/widgets/report_renderer/authored_html_document_view.h"
#include "tests/app/widgets/report_renderer/renderer_test_support.h"
#include "tools/dev_backend/report_render_payload.h"
#include "tools/dev_backend/seed_objects.h"

namespace tessarel::test::report_renderer_page_test {
namespace {

// Reads the first seeded record from the source tree, so the block numbers and texts expected
// below depend on that file.
Json seededReport() {
  std::ifstream file(TESSAREL_SOURCE_DIR "/tools/dev_backend/seed/records/reports.json");
  const Json reports = Json::parse(file);
  return reports.at(0);
}

std::shared_ptr<const HtmlRenderPayload> seededPayload(const std::string& extraBlock = "") {
  Json report = seededReport();
  // The block is added to the stored content before the payload is made, so the payload is built
  // from the longer report as a whole and not patched afterwards.
  if (!extraBlock.empty()) report["reportContent"] = report["reportContent"].get<std::string>() + extraBlock + "\n";
  return std::make_shared<ReportRenderPayload>(ReportRenderPayload::fromJson(devbackend::reportRenderPayload(report)));
}

// view_ is only borrowed in these tests: it points at the renderer inside document_ so that the
// base class's page helpers can drive it. It must be released before document_ goes, or the
// renderer would be deleted twice.
class ReportRendererPageTest : public RendererViewFixture {
 protected:
  void SetUp() override {
    RendererViewFixture::SetUp();
    // A skip or a fatal failure in the base SetUp() returns only from that function, so it has to
    // be checked before going on without a server or a window.
    if (IsSkipped() || HasFatalFailure()) return;
    LoopbackAssetServerOptions options = reportRendererAssetServerOptions();
    // Replaces the ports the options came with, so that the test depends on no fixed port being
    // free.
    options.ports = {0};
    pageServer_ = std::make_unique<LoopbackAssetServer>(std::move(options));
    pageUri_ = runUntilComplete(resolveEmbeddedReportRendererUri(*pageServer_));
  }

  void TearDown() override {
    (void)view_.release();
    // view_ was released just before, so the base TearDown() finds it null and neither removes nor
    // deletes the renderer.
    if (document_) window_->remove();
    document_.reset();
    RendererViewFixture::TearDown();
  }

  void open(std::shared_ptr<const HtmlRenderPayload> first, int width) {
    // The default size counts only when the window is first shown; resize() is what changes it
    // when a test opens a second document in the same window.
    window_->set_default_size(width, 820);
    window_->resize(width, 820);
    fetched_.push_back(std::move(first));
    document_ = std::make_unique<AuthoredHtmlDocumentView>(documentInputs(
        0, [this](const std::shared_ptr<const AuthoredDocumentAnchoredEdit>& edit) { edits_.push_back(edit); }));
    window_->add(*document_);
    window_->show_all();
    // Fetch 0 has to be this document's, so fetches_ and fetched_ must be empty when open() is
    // called.
    fetches_.at(0).complete(fetched_.at(0));
    ASSERT_TRUE(runLoopUntil(
        [&] { return document_->embeddedView() != nullptr && document_->embeddedView()->rendererView() != nullptr; }));
    // The fixture's page helpers drive the document's renderer; the document owns it.
    view_.reset(document_->embeddedView()->rendererView());
    // The first payload is the page's push number 1.
    waitForDrawn(1);
  }

  // The seeded report's document at `revision`, each fetch answered by the test.
  AuthoredHtmlDocumentInputs documentInputs(std::int64_t revision, AnchoredEditCallback onEdit = nullptr) {
    // Only open() passes an edit callback; the updates made by the refresh test leave it null.
    return reportDocumentInputs(
        "0x5eed0001", revision,
        [this] {
          fetches_.emplace_back();
          return fetches_.back().future();
        },
        [this] { return platform::Future<std::string>::ready(pageUri_); }, std::move(onEdit));
  }

  // Until the page reports that it drew push number `revision`, then one more frame for the toolkit.
  void waitForDrawn(int revision) {
    // The number counts pushes, not document revisions: the update to revision 1 is the page's
    // push 2.
    const bool drawn = pollUntil(
        [&] {
          // While the page's script is not there yet the answer is 0, which matches no push, so
          // the poll asks again. The wanted number travels as text and is turned back by Number().
          platform::Future<std::string> asking = view_->webView().callFunction(
              "if (typeof window.__tessarelWhenDrawn !== 'function') return 0;"
              "return await window.__tessarelWhenDrawn(Number(wanted));",
              {{"wanted", std::to_string(revision)}});
          if (!runLoopUntil([&] { return asking.isReady(); }, std::chrono::seconds(5))) return false;
          try {
            return Json::parse(asking.get()) == revision;
          } catch (const std::exception&) {
            return false;
          }
        },
        std::chrono::seconds(30));
    ASSERT_TRUE(drawn) << "the page did not draw push " << revision;
    // The page has drawn by now, but the window may not have painted it yet, and a screenshot
    // taken here would miss it.
    ASSERT_TRUE(waitForPaintedFrame(*window_));
  }

  // The next animation frame of the page after whatever it is doing now.
  void waitForPageFrame() {
    // An animation frame callback runs before its frame is painted. The inner callback comes with
    // the frame after, so the first one has had its turn by then.
    run("await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))); return 1;");
    ASSERT_TRUE(waitForPaintedFrame(*window_));
  }

  std::unique_ptr<LoopbackAssetServer> pageServer_;
  std::string pageUri_;
  // Holds the first payload of each open(); later refreshes complete their fetch directly.
  std::vector<std::shared_ptr<const HtmlRenderPayload>> fetched_;
  std::deque<platform::Completer<std::shared_ptr<const HtmlRenderPayload>>> fetches_;
  // Filled by the callback open() hands to the view, in the order the edits arrive.
  std::vector<std::shared_ptr<const AuthoredDocumentAnchoredEdit>> edits_;
  std::unique_ptr<AuthoredHtmlDocumentView> document_;
};

// Several elements may carry the same anchor, so the values go through a Set and each block counts
// once.
constexpr const char* kFrameBlocks =
    "const doc = document.querySelector('iframe').contentDocument;"
    "return [...new Set([...doc.querySelectorAll('[data-tessarel-anchor]')]"
    ".map((e) => e.getAttribute('data-tessarel-anchor')))].length;";

TEST_F(ReportRendererPageTest, TheSeededReportIsDrawnBlockByBlockInsideTheSandboxedFrame) {
  for (const int width : {1280, 700}) {
    SCOPED_TRACE(width);
    // The second width starts from a new document. The renderer is released before its owner is
    // destroyed, and both lists are cleared so that open() finds its fetch at 0.
    if (document_) {
      (void)view_.release();
      window_->remove();
      document_.reset();
      fetches_.clear();
      fetched_.clear();
    }
    open(seededPayload(), width);
    const auto& payload = dynamic_cast<const ReportRenderPayload&>(*document_->payload());
    EXPECT_EQ(Json::parse(run(kFrameBlocks)), payload.json()["anchors"].size());
    // The token lets the outer page reach into the frame's document, as these tests do, while the
    // missing allow-scripts keeps scripts in the report from running.
    EXPECT_EQ(run("return document.querySelector('iframe').getAttribute('sandbox');"), "\"allow-same-origin\"");
    // Headings and tables of the report must be inside the frame and not in the outer page's own
    // main element.
    EXPECT_EQ(run("return document.querySelectorAll('main h1, main table').length;"), "0");
    waitForPageFrame();
    saveScreenshot(*window_, "report_renderer_report_" + std::to_string(width));
  }
}

// The seeded Harbourline logo as the renderer is handed it.
std::string seededLogoSource() {
  std::ifstream file(TESSAREL_SOURCE_DIR "/tools/dev_backend/seed/storage.json");
  const Json storage = Json::parse(file);
  for (const Json& object : storage.at("objects")) {
    if (object.value("record", "") != "s3-logo-harbourline") continue;
    const std::string bytes = devbackend::renderSeedObject(object.at("render"));
    // GLib allocates the encoded text, which is freed once it has been copied into the string.
    gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
    std::string source = std::string("data:image/png;base64,") + encoded;
    g_free(encoded);
    return source;
  }
  // An empty result means that no such object was seeded; the caller asserts on it before going
  // on.
  return "";
}

// An image has no natural width until it has loaded, hence the wait. The slice of 22 characters is
// exactly the length of "data:image/png;base64,", which shows the kind of source without its data.
constexpr const char* kLetterhead =
    "const img = document.querySelector('iframe').contentDocument.querySelector('.report-letterhead img');"
    "if (!img.complete) await new Promise((r) => img.addEventListener('load', r, {once: true}));"
    "return [img.getAttribute('src').slice(0, 22), img.naturalWidth, img.classList.contains('tessarel-empty-image')];";

TEST_F(ReportRendererPageTest, TheLetterheadShowsTheReportsLogoAndAnEmptyBoxWithoutOne) {
  const std::string logo = seededLogoSource();
  ASSERT_FALSE(logo.empty());
  const auto withLogo = std::make_shared<ReportRenderPayload>(
      dynamic_cast<const ReportRenderPayload&>(*seededPayload()).withBrandLogoSource(logo));
  open(withLogo, 1280);
  // The width of 360 is that of the decoded image, so it proves that the picture was read and not
  // merely that an element is there.
  EXPECT_EQ(Json::parse(run(kLetterhead)), Json::parse(R"(["data:image/png;base64,", 360, false])"));
  waitForPageFrame();
  saveScreenshot(*window_, "report_renderer_letterhead_1280");

  (void)view_.release();
  // The same clearing as between two widths: without it open() would complete the first document's
  // fetch again.
  window_->remove();
  document_.reset();
  fetches_.clear();
  fetched_.clear();
  open(seededPayload(), 1280);
  // Only the class marking an empty image is compared, so the source and width of the placeholder
  // may be anything.
  EXPECT_EQ(Json::parse(run(kLetterhead)).at(2), true) << "a report without a logo drew something else";
}

// The cell's rectangle is relative to the frame's viewport, while the surface that takes the mouse
// lies in the outer page, so the frame's own position is added to each point. The drag runs from 1
// pixel inside the left edge to 2 pixels past the right one, to take in all the words of the cell.
TEST_F(ReportRendererPageTest, APinnedBlockSendsItsInstructionToTheEditCallback) {
  open(seededPayload(), 1280);
  // The pointer drags over the words of the roof table's first cell, on the surface over the frame.
  run("const frame = document.querySelector('iframe');"
      "const doc = frame.contentDocument;"
      "const cell = doc.querySelector('[data-tessarel-anchor=\"block-12\"] tbody td');"
      "cell.scrollIntoView({block: 'center'});"
      "const words = doc.createRange(); words.selectNodeContents(cell);"
      "const box = words.getBoundingClientRect(); const at = frame.getBoundingClientRect();"
      "const surface = document.querySelector('.frame-surface');"
      "const send = (type, x) => surface.dispatchEvent(new MouseEvent(type, {bubbles: true, button: 0,"
      " clientX: at.left + x, clientY: at.top + box.top + box.height / 2}));"
      "send('mousedown', box.left + 1); send('mousemove', box.left + box.width / 2);"
      "send('mousemove', box.right + 2); send('mouseup', box.right + 2);"
      "return 1;");
  waitForPageFrame();
  EXPECT_EQ(run("return document.getElementById('edit-panel').hidden;"), "false");
  EXPECT_EQ(run("return document.getElementById('edit-panel-title').textContent;"), "\"Block 12\"");
  saveScreenshot(*window_, "report_renderer_pin_1280");
  // Resized with the panel open, so the second picture shows the pinned state in the narrow
  // layout.
  window_->resize(700, 820);
  waitForPageFrame();
  saveScreenshot(*window_, "report_renderer_pin_700");

  // requestSubmit() fires the submit event as a click would, which a plain submit() does not. The
  // script then looks at the status every 10 ms until it is neither empty nor 'Sending…', so what
  // is compared is the final answer.
  EXPECT_EQ(run("const field = document.getElementById('edit-instruction');"
                "field.value = 'Name the tiles that need replacing';"
                "field.dispatchEvent(new Event('input'));"
                "document.getElementById('edit-panel').requestSubmit();"
                "await new Promise((r) => { const t = setInterval(() => {"
                " const s = document.querySelector('.edit-panel-status').textContent;"
                " if (s && s !== 'Sending…') { clearInterval(t); r(); } }, 10); });"
                "return document.querySelector('.edit-panel-status').textContent;"),
            "\"Sent to the assistant.\"");
  // The count is asserted before edits_[0] is read. It also shows that one submit gives one edit.
  ASSERT_EQ(edits_.size(), 1u);
  const auto* edit = dynamic_cast<const ReportAnchoredEdit*>(edits_[0].get());
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->anchor(), "block-12");
  EXPECT_EQ(edit->instruction(), "Name the tiles that need replacing");
  // The text comes from the drag and the anchor from the block around it, so both ways of locating
  // the edit are checked.
  EXPECT_EQ(edit->selectedText(), "Ridge capping");
  EXPECT_EQ(edit->constraint(), ReportEditConstraint("0x5eed0001", "block-12"));
}

TEST_F(ReportRendererPageTest, ARefreshIsPatchedIntoThePageKeepingItsScroll) {
  open(seededPayload(), 1280);
  const std::uint64_t loads = view_->loadGeneration();
  // The property is set on the frame's document object itself. A document that replaced it would
  // not have the property, so reading 'yes' after the refresh proves that the content was changed
  // in place.
  run("window.scrollTo(0, 600); "
      "document.querySelector('iframe').contentDocument.sameDocument = 'yes'; return 1;");
  document_->update(documentInputs(1));
  fetches_.at(1).complete(seededPayload("<p>An added closing note.</p>"));
  // The opening payload was push 1, so the refresh is push 2.
  waitForDrawn(2);
  // The generation covers the outer page and the marker below covers the frame's document: neither
  // may be loaded again.
  EXPECT_EQ(view_->loadGeneration(), loads);
  EXPECT_EQ(run("return window.scrollY;"), "600");
  EXPECT_EQ(run("const doc = document.querySelector('iframe').contentDocument;"
                "return [doc.sameDocument, doc.body.textContent.includes('An added closing note.')];"),
            "[\"yes\",true]");

  // A failed refresh keeps the page under the banner.
  document_->update(documentInputs(2));
  // Fetch 2 belongs to the update to revision 2. Nothing is pushed for it, so there is no new
  // drawing to wait for and running the pending events is enough.
  fetches_.at(2).completeError(std::make_exception_ptr(std::runtime_error("backend down")));
  runPendingEvents();
  ASSERT_NE(findWidgetByName(*window_, "authored_html_document_refresh_banner"), nullptr);
  for (const int width : {1280, 700}) {
    window_->resize(width, 820);
    waitForPageFrame();
    saveScreenshot(*window_, "report_renderer_refresh_banner_" + std::to_string(width));
  }
}

TEST_F(ReportRendererPageTest, AnEndedPageIsReplacedByTheErrorView) {
  open(seededPayload(), 1280);
  // Ends the process behind the page, so from here on no script can be run in it.
  view_->webView().terminateWebProcess();
  ASSERT_TRUE(pollUntil([&] { return view_->loadError().has_value(); }));
  for (const int width : {1280, 700}) {
    window_->resize(width, 820);
    // Waits for the window's own frame only, because waitForPageFrame() would need an answer from
    // the page that has ended.
    ASSERT_TRUE(waitForPaintedFrame(*window_));
    saveScreenshot(*window_, "report_renderer_error_view_" + std::to_string(width));
  }
}

}  // namespace
}  // namespace tessarel::test::report_renderer_page_test
