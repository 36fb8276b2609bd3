// Closing the application's window: the saves under way reach the backend first, within the bound, and the process
// ends. The window test runs the edits in a process of its own (this program, with a phase set in its environment)
// and closes its window from outside, as a window manager does.

#include "app/startup/application_quit.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/views/document_viewer.h"
#include "app/services/measurement/image_measurement_view_state.h"
#include "app/services/measurement/pdf_measurement_editor_controller.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "platform/async/save_queue.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/pdf_fixture.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"
#include "tests/support/x11_windows.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// The variable does two jobs. Being set tells this program that it is the child process, and its
// value is the path of the marker file the child writes once both edits are made.
constexpr const char* kPhaseVariable = "TESSAREL_QUIT_PHASE";
// Results from the PDF page and from the photo are posted to this one path, so only the fields of
// the body tell them apart.
constexpr const char* kResults = "/go-api/image-measurement-results";

using Queue = platform::SaveQueue<std::string, int>;

// The wait runs on a virtual clock, so its length can be compared with the limit exactly.
TEST(ApplicationQuit, ItWaitsForTheSavesUpToTheBoundAndLogsWhatItHadToLeave) {
  platform::VirtualClock clock;
  platform::ScopedClock installed(clock);
  test::useTelemetryInThisTest();
  platform::SaveScope saves;
  // Saves under way, in the order the queue started them. Each stays unfinished until the test
  // completes its entry by index.
  std::vector<platform::Completer<void>> running;
  const std::shared_ptr<Queue> queue = Queue::create(
      [&running](std::string, int) {
        running.emplace_back();
        return running.back().future();
      },
      {.name = "notes", .describe = [](const std::string& key) { return key; }, .debounce = 1s}, saves);
  // Two keys make two separate saves, and no time passes before the drain, so both are still
  // inside their one-second debounce.
  queue->put("n1", 1);
  queue->put("n2", 2);

  const platform::Clock::TimePoint start = clock.now();
  // The drain has to start the waiting saves before it returns, as the size is checked below
  // without a turn of the loop.
  platform::Future<std::vector<std::string>> draining = ApplicationQuit::drainSaves(saves, true);
  ASSERT_EQ(running.size(), 2U) << "flushed, not left to their debounce";
  // Only n1 finishes. n2 therefore holds the drain until the limit and is the single entry of its
  // result.
  running[0].complete();
  EXPECT_EQ(test::runUntilComplete(draining), std::vector<std::string>{"notes n2: not saved yet"});
  EXPECT_EQ(clock.now() - start, ApplicationQuit::kDrainLimit);
  const std::vector<std::string> lines = test::bufferedLogMessages();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(kQuitDroppedSavesLog) + "notes n2: not saved yet"), 1);

  // n2 is let go first, so that the second drain has n3 alone to name.
  running[1].complete();
  queue->put("n3", 3);
  platform::Future<std::vector<std::string>> expired = ApplicationQuit::drainSaves(saves, false);
  EXPECT_EQ(test::runUntilComplete(expired, 50ms), std::vector<std::string>{"notes n3: not saved yet"})
      << "without a session nothing is waited for";
  // A third entry exists because n3 was started even though nothing waited for it. Finishing it
  // and running the loop lets the queue settle while `running` still lives.
  running[2].complete();
  test::runPendingEvents();
}

// The phase that runs in the child process: a window with a PDF page and a photo being measured, over the fake
// backend, whose close is the application's.
class ApplicationQuitPhase : public test::ProvidersTest {
 protected:
  // In an ordinary run the variable is unset and the phase is skipped. The parent test sets it and
  // picks this fixture with a filter.
  void SetUp() override {
    if (std::getenv(kPhaseVariable) == nullptr) GTEST_SKIP() << "runs in the window test's own process only";
    TESSAREL_REQUIRE_DISPLAY();
  }
};

TEST_F(ApplicationQuitPhase, BothMeasurementsAreSavedBeforeTheClosedWindowEndsIt) {
  // Real time: the close comes from outside while the edits wait out their second.
  platform::SystemClock realTime;
  platform::ScopedClock installed(realTime);
  backend_.onPrefix("GET", "/go-api/assessment/A/file/F/page/",
                    [](const test::FakeRequest&) { return test::FakeResponse{.status = 404}; });
  backend_.respond("POST", "/go-api/assessment/A/file/F/page/1/extract-scale", 200,
                   R"({"success": true, "scale_denominator": 100, "paper_format": "A3"})");
  backend_.respond("POST", "/go-api/pdf-pages", 200, R"({"id": "P1", "pageNumber": 1})");
  // The photo has no earlier results, which leaves the line drawn below as the only one it has to
  // save.
  backend_.respond("GET", "/go-api/assessment-images/img1/image-measurement-results", 200, "[]");
  // The reply is the posted result with an id added, in the form of a created record.
  backend_.on("POST", kResults, [](const test::FakeRequest& request) {
    Json result = Json::parse(request.body);
    result["id"] = result.contains("pdfPageId") ? "R-pdf" : "R-photo";
    return test::FakeResponse{.body = result.dump()};
  });

  auto window = std::make_unique<Gtk::Window>();
  window->set_default_size(1280, 800);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  window->add(*overlay);
  auto object = std::make_shared<S3Object>("S3-1", "bucket", "files/plans.pdf");
  // The bytes are put on the object up front, and the backend is given no reply for a download of
  // the file.
  object->bytes = std::make_shared<const S3Object::Bytes>(test::makePdf(1));
  DocumentViewerInputs inputs{"A",
                              std::make_shared<AssessmentFile>(object, std::string("F"), std::string("Plans.pdf"))};
  inputs.services = DocumentViewerServices::from(container_, "A");
  auto viewer = std::make_unique<DocumentViewer>(inputs);
  overlay->add(*viewer);
  window->show_all();
  ASSERT_TRUE(test::runLoopUntil([&] { return viewer->pageView() && viewer->pageView()->isReady(); }, 20s));

  bool ended = false;
  // `finish` stands in for the end of the application: it hides the window and sets a flag, so the
  // test can go on to count the requests. `ended` is captured by reference and has to outlive the
  // window's close.
  ApplicationQuit::install(window->gobj(), {.sessionValid = [] { return true; },
                                            .finish =
                                                [&ended](GtkWindow* closed) {
                                                  gtk_widget_hide(GTK_WIDGET(closed));
                                                  ended = true;
                                                }});

  // The PDF page: a length once the scale is detected.
  test::findWidgetAs<Gtk::Button>(*window, "document_viewer_measure")->clicked();
  ASSERT_TRUE(
      test::runLoopUntil([&] { return viewer->editor().pageNumber() == 1 && !viewer->isDetectingScale(); }, 20s));
  PdfMeasurementEditorController& editor = viewer->editor();
  editor.setTool(PdfMeasureTool::line);
  // A horizontal line, 0.6 - 0.1 = 0.5 long in the editor's own coordinates.
  editor.beginDraft({0.1, 0.2});
  editor.updateDraft({0.6, 0.2});
  editor.commitDraft();

  // The photo: one line on its canvas.
  ImageMeasurementViewState photo({.scaleDenominator = 100,
                                   .paperFormat = "A3",
                                   .unitSystem = "metric",
                                   .imageId = "img1",
                                   .container = &container_},
                                  [] {});
  // No widget lays this photo out, so the image's size and the room it is shown in are given by
  // hand.
  photo.setImageSize({4000, 3000});
  photo.handleSizeChanged({1000, 1000});
  photo.attach();
  ASSERT_TRUE(test::runLoopUntil([&] { return photo.historyLoaded(); }, 20s));
  photo.painter().painterController()->addDrawables({std::make_shared<const LineDrawable>(
      Point2D{500, 500}, 100, Paint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke})});
  // The line went straight to the painter without a pointer gesture, so the view state has to be
  // told that a drawable was made.
  photo.drawableCreated();

  // The parent closes the window 0.3 s from now.
  std::ofstream(std::getenv(kPhaseVariable)) << "edited";
  // The loop has to run here, because the close request from outside is handled in it.
  ASSERT_TRUE(test::runLoopUntil([&ended] { return ended; }, 30s));
  std::size_t drawn = 0;
  std::size_t photographed = 0;
  // Counted once `finish` has run. A count of 0 would be a lost save, a count of 2 a save sent
  // twice.
  for (const test::RecordedRequest& request : backend_.requests()) {
    if (request.method != "POST" || request.path != kResults) continue;
    const Json body = Json::parse(request.body);
    drawn += body.contains("pdfPageId") ? 1 : 0;
    photographed += body.contains("assessmentImage") ? 1 : 0;
  }
  EXPECT_EQ(drawn, 1U);
  EXPECT_EQ(photographed, 1U);
  EXPECT_TRUE(platform::SaveScope::application().idle());
}

// The parent: starts the phase, closes its window as a window manager would and times the end of its process.
TEST(ApplicationQuitWindow, ClosedAfterTwoEditsItSendsBothSavesAndItsProcessEndsWithinSixSeconds) {
  // The opposite of the phase's guard: a process with the variable set does not start another.
  if (std::getenv(kPhaseVariable) != nullptr) GTEST_SKIP() << "the phase's own process";
  TESSAREL_REQUIRE_DISPLAY();
  const std::filesystem::path edited = test::sandboxDir() / "edited";
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  // Set for the child alone; the environment of this process stays as it is.
  g_subprocess_launcher_setenv(launcher, kPhaseVariable, edited.c_str(), TRUE);
  // On Linux this link names the running binary, so the child is the same program whatever the
  // working directory.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  // The array borrows the characters of `program`, which must live until the spawn, and GIO needs
  // the closing null.
  const char* argv[] = {program.c_str(), "--gtest_filter=ApplicationQuitPhase.*", nullptr};
  GError* error = nullptr;
  GSubprocess* child = g_subprocess_launcher_spawnv(launcher, argv, &error);
  g_object_unref(launcher);
  ASSERT_NE(child, nullptr) << error->message;
  const pid_t pid = static_cast<pid_t>(std::stol(g_subprocess_get_identifier(child)));

  const bool ready = test::pollUntil([&] { return std::filesystem::exists(edited); }, 60s);
  std::vector<test::X11Window> windows;
  // A condition that is never true makes the poll a plain pause of 300 ms, short enough for the
  // close to come while the edits still wait out their second.
  if (ready) {
    (void)test::pollUntil([] { return false; }, 300ms);
    for (const test::X11Window& window : test::windowsOfProcess(pid)) {
      // GTK also keeps windows that are not shown, and only a mapped one can be the phase's.
      if (window.mapped) windows.push_back(window);
    }
  }
  // The child is ended and reaped before FAIL, which returns from the test at once.
  if (!ready || windows.size() != 1) {
    g_subprocess_force_exit(child);
    g_subprocess_wait(child, nullptr, nullptr);
    g_object_unref(child);
    FAIL() << (ready ? "the phase shows no single window" : "the phase never made its edits");
  }
  const auto closedAt = std::chrono::steady_clock::now();
  ASSERT_TRUE(test::closeWindow(windows.front().id));
  // GIO gives a null identifier once the child has ended.
  const bool ended = test::pollUntil([child] { return g_subprocess_get_identifier(child) == nullptr; }, 6s);
  const auto took = std::chrono::steady_clock::now() - closedAt;
  // Without this the wait below would block for as long as the child kept running.
  if (!ended) g_subprocess_force_exit(child);
  g_subprocess_wait(child, nullptr, nullptr);
  EXPECT_TRUE(ended) << "still running 6 s after the close";
  EXPECT_LE(took, 6s);
  // The exit status may be asked for only after a normal exit, hence the order. GoogleTest ends
  // with a non-zero status when a check fails, which carries the child's results to the parent.
  EXPECT_TRUE(g_subprocess_get_if_exited(child) && g_subprocess_get_exit_status(child) == 0)
      << "the phase's own checks: both saves reached the backend";
  g_object_unref(child);
}

}  // namespace
}  // namespace tessarel
