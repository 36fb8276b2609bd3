// The CAD view in a real window with real WebKit and the application's own CAD page, on loopback servers of the
// test's own: the drawing fetched and drawn, the sheets kept in step both ways, the theme, and each failure.

#include "app/widgets/cad_viewer/cad_drawing_view.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widgets/cad_viewer/cad_asset_server.h"
#include "app/widgets/cad_viewer/cad_viewer_config.h"
#include "platform/state/state_error.h"
#include "platform/webview/web_view.h"
#include "shared/src/config/config.h"
#include "shared/src/models/cad_drawing.h"
#include "shared/src/theme/color_scheme.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/held_loopback_port.h"
#include "tests/support/run_loop.h"
#include "tools/dev_backend/seed_documents.h"

namespace tessarel::test {
namespace {

using namespace std::chrono_literals;

// The path as the backend serves it. The drawing's own dxfPath lacks the leading "/go-api", so
// inputs() builds the full URL from this constant instead.
constexpr const char* kDxfPath = "/go-api/cad-files/d1/drawing.dxf";

// A room with a door and its name, on three layers.
std::string roomDxf() {
  return devbackend::renderDrawing(Json::parse(R"({
    "layers": [{"name": "Walls", "color": 7}, {"name": "Doors", "color": 3}, {"name": "Notes", "color": 1}],
    "entities": [
      {"layer": "Walls", "polyline": [[0, 0], [4000, 0], [4000, 3000], [0, 3000]], "closed": true},
      {"layer": "Walls", "line": [2000, 0, 2000, 1200]},
      {"layer": "Doors", "arc": [2000, 1200, 800, 0, 90]},
      {"layer": "Notes", "text": [400, 2200, 250, "Kitchen"]}]})"));
}

CadDrawing roomDrawing() {
  // The first sheet is centred on the 4000 by 3000 room, and its 4400 by 3400 view leaves a margin
  // of 200 on each side. The second looks closer at the door and freezes the Notes layer.
  return CadDrawing::fromJson(Json::parse(R"({
    "id": "d1", "name": "Room.dxf", "dxfPath": "/cad-files/d1/drawing.dxf", "dxfBytes": 10,
    "sheets": [{"page": 1, "name": "Whole room", "centerX": 2000, "centerY": 1500, "viewWidth": 4400, "viewHeight": 3400},
               {"page": 2, "name": "Door", "centerX": 2400, "centerY": 1400, "viewWidth": 1800, "viewHeight": 1400,
                "frozenLayers": ["Notes"]}],
    "layers": [{"name": "Walls"}, {"name": "Doors"}, {"name": "Notes"}]})"));
}

class CadDrawingViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    useTelemetryInThisTest();
    // The page and the backend listen on different ports and so are different origins. WebKit lets
    // the page read the drawing only if the reply allows its origin, and the Authorization header
    // has to be allowed by name.
    const auto cors = [](const FakeRequest& request) {
      HeaderList headers;
      headers.add("Access-Control-Allow-Origin", request.headers.get("Origin").value_or("*"));
      headers.add("Access-Control-Allow-Headers", "authorization");
      return headers;
    };
    // A cross-origin request that carries an Authorization header is preceded by an OPTIONS
    // preflight; without this answer the GET would never be sent.
    backend_.on("OPTIONS", kDxfPath, [cors](const FakeRequest& request) {
      return FakeResponse{.status = 204, .body = "", .contentType = "text/plain", .headers = cors(request)};
    });
    backend_.on("GET", kDxfPath, [cors](const FakeRequest& request) {
      return FakeResponse{.status = 200, .body = roomDxf(), .contentType = "image/vnd.dxf", .headers = cors(request)};
    });
    Config::overrideRestBaseUrl(backend_.baseUrl());
    LoopbackAssetServerOptions options = cadAssetServerOptions();
    // Port 0 lets the system pick a free port, so these tests do not compete for the fixed CAD
    // ports.
    options.ports = {0};
    server_ = std::make_unique<LoopbackAssetServer>(std::move(options));
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
  }

  void TearDown() override {
    // The view leaves the window before it is destroyed, and both go while the backend and the
    // page server are still alive, as those are members released after TearDown.
    if (view_) window_->remove();
    view_.reset();
    window_.reset();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // The drawing's URL and the REST base share the fake backend's origin, which is what lets the
  // token into the configuration. The callbacks write into the fixture's vectors and pageUrl reads
  // server_, so a view built from these inputs must not outlive the fixture.
  CadDrawingViewInputs inputs(std::int64_t sheet = 1, Brightness brightness = Brightness::light) {
    return CadDrawingViewInputs{
        .config = cad_viewer::config(roomDrawing(), backend_.baseUrl() + kDxfPath, "tok", backend_.baseUrl(), sheet,
                                     ColorScheme::tonalSpot(Color{0xFF00696B}, brightness)),
        .sheet = sheet,
        .onSheetChanged = [this](std::int64_t reported) { reported_.push_back(reported); },
        .onError = [this](const std::string& message) { errors_.push_back(message); },
        .pageUrl = [this] { return resolveCadPageUrl(*server_); },
    };
  }

  void show(CadDrawingViewInputs given) {
    view_ = std::make_unique<CadDrawingView>(std::move(given));
    window_->add(*view_);
    window_->show_all();
  }

  // The JSON text of what `body` gives in the page.
  std::string run(const std::string& body) { return runUntilComplete(view_->webView()->callFunction(body, {}), 20s); }

  // Until the page has drawn the drawing of the theme whose background is `background`: the status line gone and the
  // canvas holding more than one colour.
  bool drawn(const std::string& background) {
    return pollUntil(
        [&] {
          // The web view may not exist yet, for instance while the page's address is still
          // awaited; that counts as not drawn, and the poll goes on.
          if (view_->webView() == nullptr) return false;
          // The script gives 0 until the viewer exists, the status text is empty and the page's
          // background variable matches. Then it samples every 97th pixel (4 bytes each) and
          // counts distinct colours: a blank canvas gives 1, any sampled line on it at least 2.
          platform::Future<std::string> asking = view_->webView()->callFunction(
              "const c = document.getElementById('drawing');"
              "if (!c || !window.cadViewer || document.getElementById('status').textContent !== '') return 0;"
              "if (getComputedStyle(document.documentElement).getPropertyValue('--bg').trim() !== background)"
              "  return 0;"
              "const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
              "const seen = new Set();"
              "for (let i = 0; i < data.length; i += 4 * 97) seen.add(data[i] * 65536 + data[i + 1] * 256 + data[i + "
              "2]);"
              "return seen.size;",
              {{"background", background}});
          // A call that fails or takes over 5 seconds is treated as not drawn yet, so a page that
          // is still loading is asked again until the 30 seconds are up.
          if (!runLoopUntil([&] { return asking.isReady(); }, 5s) || asking.hasError()) return false;
          return Json::parse(asking.get()).get<int>() > 1;
        },
        30s);
  }

  // The background colour is what tells the themes apart in drawn().
  static std::string backgroundOf(const CadDrawingViewInputs& given) { return given.config["theme"]["bg"]; }

  // Posts a report as the page's own sheet buttons do, through the bridge.
  void report(const std::string& argument) {
    // The argument is pasted in as JavaScript source, so callers pass a literal with its own
    // quotes. Posting does not wait for delivery: a test has to poll for the effect.
    run("window.postMessage({tessarelBridge: 'call', id: 7, name: 'cadViewerEvent', argument: " + argument +
        "}, location.origin); return null;");
  }

  // Members are destroyed in reverse order, so the backend and the page server outlast the window
  // and the view that use them.
  FakeBackend backend_;
  std::unique_ptr<LoopbackAssetServer> server_;
  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<CadDrawingView> view_;
  std::vector<std::int64_t> reported_;
  std::vector<std::string> errors_;
};

TEST_F(CadDrawingViewTest, ThePageFetchesTheDrawingWithTheTokenDrawsItAndRedrawsItInADarkTheme) {
  const CadDrawingViewInputs light = inputs();
  show(light);
  ASSERT_TRUE(drawn(backgroundOf(light)));
  EXPECT_GE(backend_.requestCount("GET", kDxfPath), 1u);
  // Preflights are passed over because a browser sends them without the credentials; each GET must
  // carry the token.
  for (const RecordedRequest& request : backend_.requests()) {
    if (request.method == "GET") {
      EXPECT_EQ(request.headers.get("Authorization").value_or(""), "Bearer tok");
    }
  }
  saveScreenshot(*window_, "cad_drawing_view_light.png");

  const CadDrawingViewInputs dark = inputs(1, Brightness::dark);
  // If both themes had the same background, the wait below could be satisfied by the light drawing
  // still on screen.
  ASSERT_NE(backgroundOf(dark), backgroundOf(light));
  view_->update(dark);
  ASSERT_TRUE(drawn(backgroundOf(dark))) << "a theme change opens the drawing again in its colours";
  saveScreenshot(*window_, "cad_drawing_view_dark.png");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(CadDrawingViewTest, TheHostsSheetAndThePagesStayInStepWithoutEchoes) {
  show(inputs());
  ASSERT_TRUE(drawn(backgroundOf(inputs())));
  // Wraps the page's setSheet so that each call from the host is recorded and still carried out.
  // The wrapper lives in the page, so it would be lost if the page were loaded again.
  run("window.setSheetCalls = []; const own = window.cadViewer.setSheet;"
      "window.cadViewer.setSheet = (n) => { window.setSheetCalls.push(n); own(n); }; return null;");

  // The user picks the second sheet in the page: reported once, and the host's rebuild on it sends nothing back.
  run("document.querySelectorAll('#sheets button')[1].click(); return null;");
  ASSERT_TRUE(pollUntil([&] { return !reported_.empty(); }, 10s));
  EXPECT_EQ(reported_, std::vector<std::int64_t>{2});
  // Rebuilding with the sheet the page has just reported must not call setSheet. Sending it back
  // would be an echo, and the recorded list would no longer be empty.
  view_->update(inputs(2));
  EXPECT_EQ(run("return window.setSheetCalls;"), "[]");

  // The host selects the first sheet: the page is told once.
  view_->update(inputs(1));
  // The same sheet a second time is no change, so the list read below holds a single 1.
  view_->update(inputs(1));
  EXPECT_EQ(run("return window.setSheetCalls;"), "[1]");

  // Reports, which reach the host in order: anything else is ignored, a fraction is cut, a repeat is ignored.
  report("{type: 'other', page: 2}");
  report("{type: 'cad-viewer-sheet', page: 'two'}");
  report("null");
  // The host is on sheet 1 at this point, so 2.7 is cut to 2 and counts as a change. The plain 2
  // after it is then a repeat, and the 1 after that is a change again.
  report("{type: 'cad-viewer-sheet', page: 2.7}");
  report("{type: 'cad-viewer-sheet', page: 2}");
  report("{type: 'cad-viewer-sheet', page: 1}");
  // The last report posted is a valid one. As reports arrive in order, once it is in, the ones to
  // be ignored have been handled too, so nothing unexpected can still follow.
  ASSERT_TRUE(pollUntil([&] { return reported_.size() >= 3; }, 10s));
  // The first 2 comes from the button click; the host's own move to sheet 1 in between is not
  // reported back.
  EXPECT_EQ(reported_, (std::vector<std::int64_t>{2, 2, 1}));
  EXPECT_EQ(view_->currentSheet(), 1);
}

TEST_F(CadDrawingViewTest, ThePageGoesNowhereOutsideItsOrigin) {
  show(inputs());
  ASSERT_TRUE(drawn(backgroundOf(inputs())));
  const std::string page = view_->webView()->uri();
  run("location.href = 'http://example.invalid/'; return null;");
  // Another round trip to the page after the attempt: it gives the navigation a chance to be
  // decided and shows that the page still answers.
  run("return location.href;");
  EXPECT_EQ(view_->webView()->uri(), page);
}

TEST_F(CadDrawingViewTest, EachFailureLogsItsLineAndSaysWhatTheUserCannotSee) {
  // No page server.
  {
    CadDrawingViewInputs given = inputs();
    // The address itself fails to resolve, so there is no page to load. The view switches to its
    // message child and logs the error's own text.
    given.pageUrl = [] {
      return platform::Future<std::string>::failed(
          std::make_exception_ptr(platform::StateError("no free loopback port for the CAD viewer (tried 1)")));
    };
    show(std::move(given));
    ASSERT_TRUE(runLoopUntil([&] { return view_->get_visible_child_name() == "message"; }));
    EXPECT_NE(lastLogRecordWith("CadDrawingView: no free loopback port for the CAD viewer (tried 1)"), nullptr);
    window_->remove();
    view_.reset();
  }
  // A page that cannot load.
  {
    std::uint16_t closed = 0;
    {
      // Takes a free port to learn its number and releases it at the end of this scope, so that
      // the address below most likely has no listener.
      const HeldLoopbackPort probe;
      closed = probe.port();
    }
    CadDrawingViewInputs given = inputs();
    given.pageUrl = [closed] {
      return platform::Future<std::string>::ready("http://127.0.0.1:" + std::to_string(closed) + "/index.html");
    };
    show(std::move(given));
    ASSERT_TRUE(pollUntil([&] { return !errors_.empty(); }, 20s));
    EXPECT_EQ(errors_, std::vector<std::string>{"The interactive viewer could not load."});
    bool logged = false;
    for (const std::string& message : bufferedLogMessages()) {
      // Only the prefix is compared, because the rest of the line depends on the error that
      // loading produced.
      logged = logged || message.starts_with("CadDrawingView: page failed to load: ");
    }
    EXPECT_TRUE(logged);
    window_->remove();
    view_.reset();
    // The next case compares the whole list, so this case's error must not carry over.
    errors_.clear();
  }
  // A page that has no viewer to drive.
  {
    // Declared before the view is shown and destroyed after the view is reset at the end of this
    // block, because pageUrl holds a reference to it.
    LoopbackAssetServer bare(LoopbackAssetServerOptions{
        .owner = "CadDrawingView",
        .subject = "a bare page",
        .ports = {0},
        .assets =
            [] {
              LoopbackAssetTable table;
              // This page loads without error but defines no cadViewer, so the failure comes at
              // the next step, when the view calls into the page, and the user gets a different
              // sentence from a failed load.
              table.add("index.html", "<!DOCTYPE html><html><body><p>no viewer</p></body></html>");
              return table;
            },
        .assetHeaders = {},
    });
    CadDrawingViewInputs given = inputs();
    given.pageUrl = [&bare] { return resolveCadPageUrl(bare); };
    show(std::move(given));
    ASSERT_TRUE(pollUntil([&] { return !errors_.empty(); }, 20s));
    EXPECT_EQ(errors_, std::vector<std::string>{"The drawing could not be opened."});
    bool logged = false;
    for (const std::string& message : bufferedLogMessages()) {
      logged = logged || message.starts_with("CadDrawingView: failed to drive the viewer: ");
    }
    EXPECT_TRUE(logged);
    window_->remove();
    view_.reset();
  }
}

TEST_F(CadDrawingViewTest, AViewGoneWhileThePageServerStartsShowsAndLogsNothing) {
  // Keeps the page's address pending, so the view can be destroyed while it is still waiting for
  // it.
  platform::Completer<std::string> starting;
  CadDrawingViewInputs given = inputs();
  given.pageUrl = [&starting] { return starting.future(); };
  show(std::move(given));
  window_->remove();
  view_.reset();
  // Counted after the view is gone, so anything logged while it was shown or destroyed does not
  // matter, just what the late error causes.
  const std::size_t logged = bufferedLogMessages().size();
  starting.completeError(std::make_exception_ptr(platform::StateError("late")));
  // Lets the failed future's continuations run; without this the checks below would pass before
  // anything had a chance to go wrong.
  runPendingEvents();
  EXPECT_EQ(bufferedLogMessages().size(), logged);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace tessarel::test
