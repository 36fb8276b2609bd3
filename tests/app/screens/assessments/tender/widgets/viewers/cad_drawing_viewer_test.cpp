// The drawing viewer in a real window: its badge, the backend's description loaded and passed on, the sheets
// reported as pages, each failure in its place, and a viewer gone mid-load.

#include "app/screens/assessments/tender/widgets/viewers/cad_drawing_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "app/widgets/cad_viewer/cad_asset_server.h"
#include "platform/webview/web_view.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/screens/assessments/tender/widgets/viewers/viewer_window_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace tessarel::cad_drawing_viewer_test {
namespace {

using namespace std::chrono_literals;

// An empty key means no S3 object at all, which is how the tests reach the fallback to the file
// name.
std::shared_ptr<AssessmentFile> drawingFile(const std::string& id, std::optional<std::string> name, std::string key) {
  auto object = key.empty() ? nullptr : std::make_shared<S3Object>("s3-" + id, "bucket", std::move(key));
  return std::make_shared<AssessmentFile>(object, id, std::move(name));
}

LoadedCadDrawing twoSheets() {
  return LoadedCadDrawing{
      CadDrawing::fromJson(Json::parse(R"({"id": "d1", "name": "Plan.dxf", "dxfPath": "/cad-files/d1/drawing.dxf",
        "sheets": [{"page": 1, "name": "Ground floor", "centerX": 0, "centerY": 0, "viewWidth": 10, "viewHeight": 10},
                   {"page": 2, "name": "Kitchen", "centerX": 0, "centerY": 0, "viewWidth": 5, "viewHeight": 5}],
        "layers": []})")),
      "tok"};
}

// The callbacks in options() write into the fixture's members through this. A viewer made in a
// test body is destroyed before the fixture, so those members and server_ outlive it.
class CadDrawingViewerTest : public test::ViewerWindowTest {
 protected:
  void SetUp() override {
    test::ViewerWindowTest::SetUp();
    test::useTelemetryInThisTest();
    LoopbackAssetServerOptions options = cadAssetServerOptions();
    // Port 0 lets the system pick a free port, so the tests do not depend on a fixed one being
    // unused.
    options.ports = {0};
    server_ = std::make_unique<LoopbackAssetServer>(std::move(options));
  }

  CadDrawingViewer::Options options(std::shared_ptr<AssessmentFile> file, CadDrawingViewer::Loader loader) {
    return CadDrawingViewer::Options{
        .file = std::move(file),
        .selectedPage = 0,
        .onPageChanged = [this](int page) { pages_.push_back(page); },
        .onSheetNamesChanged = [this](const std::vector<std::string>& names) { names_ = names; },
        .onDownload = [this] { ++downloads_; },
        .loader = std::move(loader),
        .pageUrl = [this] { return resolveCadPageUrl(*server_); },
    };
  }

  std::unique_ptr<LoopbackAssetServer> server_;
  std::vector<int> pages_;
  std::vector<std::string> names_;
  int downloads_ = 0;
};

TEST(CadDrawingViewerExtensionTest, TheBadgeComesFromTheKeyThenTheNameElseDwg) {
  // The key wins over the name, so "Plan.pdf" with plan.DXF gives dxf, in lower case. In
  // "Site.v2.dxf" the last dot counts, and a name without one falls back to dwg.
  const std::tuple<std::optional<std::string>, std::string, std::string> cases[] = {
      {"Plan.pdf", "files/plan.DXF", "dxf"},
      {"Plan.DWG", "", "dwg"},
      {"Plan", "", "dwg"},
      {std::nullopt, "", "dwg"},
      {"Site.v2.dxf", "", "dxf"},
  };
  for (const auto& [name, key, extension] : cases) {
    EXPECT_EQ(CadDrawingViewer::extensionOf(*drawingFile("f", name, key)), extension) << name.value_or("none") << key;
  }
}

TEST_F(CadDrawingViewerTest, ALoadedDrawingNamesItsSheetsAndThePagesReportsComeBackAsPages) {
  std::vector<std::string> asked;
  // Each load leaves its file id in asked, so the end of the test can count the loads. asked is
  // declared before the viewer and so outlives the loader's reference to it.
  CadDrawingViewer viewer(options(drawingFile("f1", "Plan.dxf", "k/plan.dxf"), [&](std::string id) {
    asked.push_back(id);
    return platform::Future<LoadedCadDrawing>::ready(twoSheets());
  }));
  show(viewer);
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "DXF");
  ASSERT_TRUE(test::runLoopUntil([&] { return !names_.empty(); }));
  EXPECT_EQ(names_, (std::vector<std::string>{"Ground floor", "Kitchen"}));
  ASSERT_NE(viewer.drawingView(), nullptr);
  // The web view may not exist yet when the names arrive, so the test polls for it before it sends
  // a script.
  ASSERT_TRUE(test::pollUntil([&] { return viewer.drawingView()->webView() != nullptr; }, 10s));
  ASSERT_TRUE(test::pollUntil(
      [&] {
        // The page may not have its sheet buttons yet. Each try waits up to 5 s for an answer, and
        // an error or a count other than "2" leads to a new try until the 20 s are used up.
        platform::Future<std::string> asking = viewer.drawingView()->webView()->callFunction(
            "return document.querySelectorAll('#sheets button').length;", {});
        return test::runLoopUntil([&] { return asking.isReady(); }, 5s) && !asking.hasError() && asking.get() == "2";
      },
      20s));
  (void)viewer.drawingView()->webView()->callFunction("document.querySelectorAll('#sheets button')[1].click();", {});
  ASSERT_TRUE(test::pollUntil([&] { return !pages_.empty(); }, 10s));
  // Sheets count from 1 in the description but are reported from 0, so the second button, page 2,
  // comes back as 1.
  EXPECT_EQ(pages_, std::vector<int>{1});

  // The same file again keeps the drawing; another file loads again.
  viewer.update(options(drawingFile("f1", "Plan.dxf", "k/plan.dxf"), nullptr));
  // The loader passed here is null, yet f2 is loaded through the first one: update() keeps the
  // loader the viewer was built with. A second f1 in asked would mean that the unchanged file was
  // loaded again.
  viewer.update(options(drawingFile("f2", "Other.dwg", ""), nullptr));
  ASSERT_TRUE(test::runLoopUntil([&] { return asked.size() == 2; }));
  EXPECT_EQ(asked, (std::vector<std::string>{"f1", "f2"}));
  EXPECT_EQ(textOf("file_viewer_toolbar_badge"), "DWG");
}

TEST_F(CadDrawingViewerTest, AFailedLoadIsLoggedAndOffersTheDownloadOnlyWhenTheHostGivesOne) {
  const auto failing = [](std::string) {
    return platform::Future<LoadedCadDrawing>::failed(std::make_exception_ptr(NetworkError("offline")));
  };
  CadDrawingViewer viewer(options(drawingFile("f9", "Plan.dxf", ""), failing));
  show(viewer);
  ASSERT_TRUE(test::runLoopUntil([&] { return viewer.error().has_value(); }));
  EXPECT_EQ(textOf("cad_drawing_viewer_failure_text"), "This drawing could not be opened.");
  bool logged = false;
  // The screen shows a general text, so the file id and the cause have to be in the log. The line
  // may stand anywhere in the buffer, among other messages.
  for (const std::string& message : test::bufferedLogMessages()) {
    logged =
        logged || (message.starts_with("Failed to open drawing f9: ") && message.find("offline") != std::string::npos);
  }
  EXPECT_TRUE(logged);
  auto* download = dynamic_cast<Gtk::Button*>(find("cad_drawing_viewer_download"));
  ASSERT_NE(download, nullptr);
  download->clicked();
  EXPECT_EQ(downloads_, 1);
  test::saveScreenshot(window_, "cad_drawing_viewer_failure.png");

  CadDrawingViewer::Options without = options(drawingFile("f8", "Plan.dxf", ""), failing);
  // Without a callback the button must be missing, not just inactive, as there would be nothing
  // for it to do.
  without.onDownload = nullptr;
  CadDrawingViewer bare(std::move(without));
  show(bare);
  ASSERT_TRUE(test::runLoopUntil([&] { return bare.error().has_value(); }));
  EXPECT_EQ(find("cad_drawing_viewer_download"), nullptr);
}

TEST_F(CadDrawingViewerTest, AViewerGoneMidLoadShowsLogsAndCallsNothing) {
  // The completer holds the load open so that the viewer can go away in the middle of it.
  platform::Completer<LoadedCadDrawing> loading;
  auto viewer = std::make_unique<CadDrawingViewer>(
      options(drawingFile("f1", "Plan.dxf", ""), [&](std::string) { return loading.future(); }));
  show(*viewer);
  overlay_.remove();
  viewer.reset();
  // Counted after the viewer is gone, so lines from opening or closing it do not matter, just
  // those caused by the late result.
  const std::size_t logged = test::bufferedLogMessages().size();
  // The result now arrives for a viewer that has been destroyed. It has to be dropped, since
  // touching the viewer would use freed memory.
  loading.complete(twoSheets());
  test::runPendingEvents();
  EXPECT_TRUE(names_.empty());
  EXPECT_EQ(test::bufferedLogMessages().size(), logged);
}

TEST_F(CadDrawingViewerTest, TheFileViewerOpensADrawingInTheDrawingViewer) {
  // choice() is read without showing the viewer, so this checks which viewer is picked and not
  // what it loads.
  FileViewer viewer(FileViewer::assessmentFile("a-1", 0, drawingFile("f1", "Plan.dxf", "k/plan.dxf"), nullptr, nullptr,
                                               nullptr, nullptr));
  EXPECT_EQ(viewer.choice(), FileViewerChoice::cadDrawingViewer);
}

}  // namespace
}  // namespace tessarel::cad_drawing_viewer_test
