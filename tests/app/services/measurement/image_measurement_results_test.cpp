/*
 * Runs the measurement view state of a photo or PDF page against a fake backend that keeps results
 * in a map, and checks what is loaded, saved, updated and deleted. `open` creates the state, gives
 * it its sizes, attaches it and waits for the history. The tests then draw or remove shapes, move
 * the virtual clock by hand past the save delay of one second, and compare the requests in the
 * order they were sent. Failures and slow answers come from the fixture's switches, and creates
 * stay unanswered until a test releases `holdCreate`. Log messages are counted where an outcome
 * has no other visible trace.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/measurement/image_measurement_view_state.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "canvas/src/controllers/drawables/free_style_drawable.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/pdf_page.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::image_measurement_results_test {
namespace {

using namespace std::chrono_literals;
using test::FakeHold;
using test::FakeRequest;
using test::FakeResponse;

constexpr const char* kListPath = "/go-api/assessment-images/img1/image-measurement-results";
constexpr const char* kResultsPath = "/go-api/image-measurement-results";
// Whatever follows this prefix in a request path is taken as the result's id.
const std::string kResultPrefix = "/go-api/image-measurement-results/";
const Paint kUserPaint{.color = kBlack, .strokeWidth = 3, .style = PaintStyle::stroke};

// Counts the lines that contain the text; a line with the text in it twice still counts once.
int countContaining(const std::vector<std::string>& lines, const std::string& text) {
  int count = 0;
  for (const std::string& line : lines) count += line.find(text) != std::string::npos;
  return count;
}

// Coordinates are fractions of the image, so 0.1 to 0.3 spans a fifth of its width whatever its
// pixel size. Both ends lie at half height.
Json lineAnnotation(const std::string& id, double x1, double x2, std::optional<std::string> label = {}) {
  Json annotation = {{"id", id},
                     {"type", "AnnotationType.line"},
                     {"paint", {{"color", 4278190080LL}, {"strokeWidth", 3}}},
                     {"startPoint", {{"x", x1}, {"y", 0.5}}},
                     {"endPoint", {{"x", x2}, {"y", 0.5}}}};
  if (label) annotation["label"] = *label;
  return annotation;
}

// Closing is carried by the flag: the points do not repeat the first one at the end.
Json freeformAnnotation(const std::string& id, std::vector<std::pair<double, double>> points, bool closed) {
  Json list = Json::array();
  for (const auto& [x, y] : points) list.push_back({{"x", x}, {"y", y}});
  return {{"id", id},
          {"type", "AnnotationType.freeform"},
          {"paint", {{"color", 4278190080LL}, {"strokeWidth", 3}}},
          {"points", list},
          {"isClosed", closed}};
}

// Leaving out `createdAt` makes an undated result, which matters where the newest one is chosen.
Json resultJson(const std::string& id, const char* source, Json annotations, std::optional<std::string> createdAt) {
  Json result = {{"id", id}, {"source", source}, {"method", "manual_drawing"}, {"annotations", annotations}};
  if (createdAt) result["createdAt"] = *createdAt;
  return result;
}

// Telemetry starts before the virtual clock, so its flush keeps to the system clock.
struct LogsRecorded {
  LogsRecorded() { test::useTelemetryInThisTest("1.0.0"); }
};

// A photo "img1" whose results live in a small store on the fake backend: listed, created, fetched, updated and
// deleted as the backend does, with failures and holds scripted per method.
class ImageMeasurementResultsTest : private LogsRecorded, public test::SignedInBackendTest {
 protected:
  ImageMeasurementResultsTest() {
    // Time moves just when a test advances it. Otherwise the save delay could run out while the
    // loop waits for an answer.
    clock_.setAutoAdvance(false);
    backend_.on("GET", kListPath, [this](const FakeRequest&) {
      // Counts down, so a value of 1 refuses the first list and lets the next one through.
      if (failList > 0) {
        --failList;
        return FakeResponse{.status = 400, .body = R"({"error":"list refused"})"};
      }
      Json list = Json::array();
      // The map yields results in the order of their ids, not of their dates, so the state has to
      // pick the newest by `createdAt`.
      for (const auto& [id, result] : stored) list.push_back(result);
      return FakeResponse{.body = list.dump()};
    });
    backend_.on("POST", kResultsPath, [this](const FakeRequest& request) {
      // Refused before anything is stored, and without the hold, so a failing create is answered
      // at once.
      if (failSaves) return FakeResponse{.status = 400, .body = R"({"error":"save refused"})"};
      Json result = Json::parse(request.body);
      result["id"] = "0xr" + std::to_string(++created);
      // The result is in the store even while its answer is held back, like a create that the
      // client has not heard about yet.
      stored[result["id"]] = result;
      return FakeResponse{.body = result.dump(), .hold = holdCreate};
    });
    for (const char* method : {"GET", "PATCH", "DELETE"}) {
      // The method is captured as a string so that the comparisons below look at the text; on the
      // loop's `const char*` they would compare addresses.
      backend_.onPrefix(method, kResultPrefix, [this, method = std::string(method)](const FakeRequest& request) {
        const std::string id = request.path.substr(kResultPrefix.size());
        if (!stored.contains(id)) return FakeResponse{.status = 404, .body = R"({"error":"not found"})"};
        if (method == "DELETE") {
          stored.erase(id);
          return FakeResponse{.status = 204};
        }
        if (method == "PATCH") {
          const Json changes = Json::parse(request.body);
          // Replaces the keys that were sent and leaves the rest, so a key missing from an update
          // keeps its stored value.
          for (const auto& [key, value] : changes.items()) stored[id][key] = value;
        }
        return FakeResponse{.body = stored[id].dump()};
      });
    }
  }
  ~ImageMeasurementResultsTest() override { state_.reset(); }

  // The photo "img1" at 1:100 on A3.
  static ImageMeasurementViewParams photo() {
    return {.scaleDenominator = 100, .paperFormat = "A3", .unitSystem = "metric", .imageId = "img1"};
  }
  static ImageMeasurementViewParams pageOf(std::shared_ptr<const PDFPage> page) {
    ImageMeasurementViewParams params = photo();
    // A page takes the photo's place: the image id has to go, so that the page is the one target
    // of the results.
    params.imageId.reset();
    params.pdfPage = std::move(page);
    return params;
  }

  // The sizes are set before attaching, so shapes can be placed as soon as the history arrives.
  // With the default sizes the photo fits as 1000 by 750, leaving 125 above and below.
  void open(ImageMeasurementViewParams params = photo(), Size2D image = {4000, 3000}, Size2D view = {1000, 1000}) {
    params.container = &container_;
    state_ = std::make_unique<ImageMeasurementViewState>(std::move(params), [] {});
    state_->setImageSize(image);
    state_->handleSizeChanged(view);
    state_->attach();
    // A refused list also counts as loaded, which is why the tests that set `failList` can open
    // the view through here.
    ASSERT_TRUE(test::runLoopUntil([this] { return state_->historyLoaded(); }));
  }

  PainterController& canvas() { return *state_->painter().painterController(); }

  // Puts the shape on the canvas and then reports it to the state. The report is the moment from
  // which the tests measure the save delay.
  void drawLine(Point2D center = {500, 500}, double length = 100) {
    canvas().addDrawables({std::make_shared<const LineDrawable>(center, length, kUserPaint)});
    state_->drawableCreated();
  }

  // Lets `duration` of virtual time pass and the requests it starts finish.
  void pass(platform::Clock::Duration duration) {
    clock_.advance(duration);
    // The outcome of the wait is ignored, so tests follow up with `finishRequests` to make sure
    // that the requests were made.
    test::runLoopUntil([this] { return saved(); }, 2s);
  }
  // Idle means that the main loop has nothing ready and no create is held. Other slow answers are
  // not seen here.
  bool saved() const { return !g_main_context_pending(nullptr) && pendingSaves() == 0; }
  [[nodiscard]] int pendingSaves() const { return holdCreate.held() > 0 ? 1 : 0; }

  // The requests after the load, as "METHOD path".
  [[nodiscard]] std::vector<std::string> calls() const {
    std::vector<std::string> lines;
    for (const FakeRequest& request : backend_.requests()) {
      // Sign-in traffic is left out, so the expected lists and counts speak of measurement
      // requests alone.
      if (request.path.starts_with("/go-api/auth")) continue;
      lines.push_back(request.method + " " + request.path);
    }
    return lines;
  }
  [[nodiscard]] Json lastBody(const std::string& method) const {
    // Searches from the newest request back, so a second save hides the first. Without a match it
    // returns a JSON null.
    for (auto it = backend_.requests().rbegin(); it != backend_.requests().rend(); ++it) {
      if (it->method == method) return Json::parse(it->body);
    }
    return nullptr;
  }
  // Waits, virtual time standing, until the backend has had `count` requests.
  bool requestsReach(std::size_t count) {
    // More requests than asked for satisfy this too; an exact number has to be checked on
    // `calls()` afterwards.
    return test::runLoopUntil([this, count] { return calls().size() >= count; }, 5s);
  }
  void finishRequests(std::size_t count) {
    ASSERT_TRUE(requestsReach(count)) << ::testing::PrintToString(calls());
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); }, 200ms);
    // The condition is never true, so this spends the full 50 ms. It gives an unwanted extra
    // request time to show up before a test states that there is none.
    test::runLoopUntil([] { return false; }, 50ms);
  }

  std::map<std::string, Json> stored;
  // Counts creates and numbers their ids, "0xr1" for the first. A test that installs its own POST
  // handler for the results would leave it at zero.
  int created = 0;
  int failList = 0;
  bool failSaves = false;
  // Starts out holding. A test that expects a create to finish releases it first; the one about
  // slow creates leaves it closed on purpose.
  FakeHold holdCreate;
  std::unique_ptr<ImageMeasurementViewState> state_;
};

TEST_F(ImageMeasurementResultsTest, TheFirstShapeCreatesOneResultASecondAfterTheLastChangeWithItsKeysInOrder) {
  holdCreate.release();
  open();
  EXPECT_EQ(calls(), std::vector<std::string>{"GET " + std::string(kListPath)});
  drawLine();
  // Stops one millisecond short of the delay; the single millisecond further down completes it.
  // Together they fix the delay at one second from both sides.
  clock_.advance(999ms);
  finishRequests(1);
  EXPECT_EQ(calls().size(), 1u) << "nothing before the second has passed";

  clock_.advance(1ms);
  finishRequests(2);
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[1], "POST " + std::string(kResultsPath));
  const Json body = lastBody("POST");
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  // The vector comparison covers the order in which the keys were written as well as their names.
  EXPECT_EQ(keys, (std::vector<std::string>{"method", "source", "annotations", "measurements", "scaleReferenceDetected",
                                            "scaleReferenceValue", "scaleReferenceType", "assessmentImage"}));
  EXPECT_EQ(body["method"], "manual_drawing");
  EXPECT_EQ(body["source"], "drawing_tool");
  EXPECT_EQ(body["scaleReferenceValue"], "1:100");
  EXPECT_EQ(body["assessmentImage"], (Json{{"id", "img1"}}));
  ASSERT_EQ(body["measurements"].size(), 1u);
  // A 100 px line of a 1000 px wide fit of a 4000 px photo: 400 image px, 420 mm over 4000 px at 1:100.
  EXPECT_NEAR(body["measurements"][0]["value"].get<double>(), 4200, 1e-6);
  EXPECT_EQ(body["measurements"][0]["unit"], "mm");
  EXPECT_EQ(state_->currentResultId(), "0xr1");
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Measurements saved: id=0xr1, annotations=1, measurements=1"),
            1);
}

TEST_F(ImageMeasurementResultsTest, FiveChangesUnderASecondApartMakeOneSaveAndLaterSavesFetchThenPatch) {
  holdCreate.release();
  open();
  // The shapes come at 0, 0.9, 1.8, 2.7 and 3.6 seconds. Each one restarts the delay, so at 4.5
  // seconds the last is 0.9 seconds old and nothing has been sent; the 100 ms below set off the
  // one save.
  for (int change = 0; change < 5; ++change) {
    drawLine({100.0 + 100 * change, 300});
    clock_.advance(900ms);
  }
  finishRequests(1);
  EXPECT_EQ(calls().size(), 1u);
  clock_.advance(100ms);
  finishRequests(2);
  EXPECT_EQ(calls().size(), 2u);

  state_->deleteEntry(0);
  clock_.advance(1s);
  // The list, the create, then the fetch and the patch of this second save. Removing one of five
  // shapes leaves the four annotations checked below.
  finishRequests(4);
  EXPECT_EQ(calls()[2], "GET " + kResultPrefix + "0xr1");
  EXPECT_EQ(calls()[3], "PATCH " + kResultPrefix + "0xr1");
  const Json update = lastBody("PATCH");
  std::vector<std::string> keys;
  for (const auto& [key, value] : update.items()) keys.push_back(key);
  // An update leaves out `method`, `source` and the link to the photo, which a create has to send.
  EXPECT_EQ(keys, (std::vector<std::string>{"annotations", "measurements", "scaleReferenceDetected",
                                            "scaleReferenceValue", "scaleReferenceType"}));
  EXPECT_EQ(update["annotations"].size(), 4u);
}

TEST_F(ImageMeasurementResultsTest, AnUpdateWithoutScaleSendsEmptyMeasurementsAndNoScaleKeys) {
  holdCreate.release();
  // An existing result, even one without annotations, turns the next save into an update, which is
  // the case under test.
  stored["0xold"] = resultJson("0xold", "drawing_tool", Json::array(), "2026-01-01T00:00:00Z");
  ImageMeasurementViewParams params = photo();
  params.scaleDenominator.reset();
  open(params);
  EXPECT_EQ(state_->currentResultId(), "0xold");
  drawLine();
  pass(1s);
  finishRequests(3);
  const Json update = lastBody("PATCH");
  // The empty list has to be sent: a missing key would leave earlier measurements standing beside
  // the new shapes.
  EXPECT_EQ(update["measurements"], Json::array());
  EXPECT_FALSE(update.contains("scaleReferenceValue"));
  EXPECT_FALSE(update.contains("method"));
}

TEST_F(ImageMeasurementResultsTest, AResultGoneMeanwhileIsCreatedAnew) {
  holdCreate.release();
  open();
  drawLine();
  clock_.advance(1s);
  finishRequests(2);
  // The state still holds the id "0xr1", so its next save fetches that result, gets a 404 and
  // falls back to creating one.
  stored.clear();
  drawLine({200, 200});
  clock_.advance(1s);
  finishRequests(4);
  EXPECT_EQ(calls()[2], "GET " + kResultPrefix + "0xr1");
  EXPECT_EQ(calls()[3], "POST " + std::string(kResultsPath));
  EXPECT_EQ(state_->currentResultId(), "0xr2");
}

TEST_F(ImageMeasurementResultsTest, RemovingEveryShapeDeletesTheResultASecondLaterAndLeavesTheAgentResults) {
  holdCreate.release();
  stored["0xmine"] = resultJson("0xmine", "drawing_tool", Json::array({lineAnnotation("0xa1", 0.1, 0.3)}), {});
  stored["0xagent"] = resultJson("0xagent", "ai_agent", Json::array({lineAnnotation("0xb1", 0.5, 0.7)}), {});
  open();
  // One entry for two stored results: the agent's line is not among the user's shapes, so removing
  // the entry empties the drawing.
  ASSERT_EQ(state_->entries().size(), 1u);
  state_->deleteEntry(0);
  // A deletion waits out the same delay as a save, again checked from just below and exactly at
  // the second.
  clock_.advance(999ms);
  finishRequests(1);
  EXPECT_EQ(calls().size(), 1u);
  clock_.advance(1ms);
  // The list, then the fetch of the result and its deletion. The agent's result is not touched, so
  // no fourth request comes.
  finishRequests(3);
  EXPECT_EQ(calls()[1], "GET " + kResultPrefix + "0xmine");
  EXPECT_EQ(calls()[2], "DELETE " + kResultPrefix + "0xmine");
  EXPECT_FALSE(state_->currentResultId());
  EXPECT_TRUE(stored.contains("0xagent"));
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Measurements deleted: id=0xmine"), 1);
}

TEST_F(ImageMeasurementResultsTest, AFailedSaveIsOnlyLogged) {
  failSaves = true;
  open();
  drawLine();
  clock_.advance(1s);
  finishRequests(2);
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Error persisting measurements: "), 1);
  EXPECT_FALSE(state_->currentResultId());
  // The shape stays on the canvas although nothing was stored, and with no id taken over a later
  // save would still start as a create.
  EXPECT_EQ(canvas().drawables().size(), 1u);
}

TEST_F(ImageMeasurementResultsTest, AfterAFailedLoadTheSaveLoadsAgainAndUpdatesTheSavedResultInsteadOfCreatingOne) {
  holdCreate.release();
  stored["0xmine"] = resultJson("0xmine", "drawing_tool", Json::array({lineAnnotation("0xa1", 0.1, 0.3)}), {});
  failList = 1;
  open();
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Error loading historical measurements: "), 1);
  // The refused list leaves the canvas empty although a line is stored. A save built from this
  // canvas alone would drop that line.
  EXPECT_TRUE(canvas().drawables().empty());
  drawLine();
  clock_.advance(1s);
  // The repeated list comes first, so the state learns of "0xmine" and merges its line before it
  // patches.
  finishRequests(4);
  const std::vector<std::string> expected{"GET " + std::string(kListPath), "GET " + std::string(kListPath),
                                          "GET " + kResultPrefix + "0xmine", "PATCH " + kResultPrefix + "0xmine"};
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(lastBody("PATCH")["annotations"].size(), 2u) << "the saved line and the new one";
  EXPECT_EQ(created, 0);
}

TEST_F(ImageMeasurementResultsTest, AChangeHalfASecondBeforeTheViewClosesIsStillSaved) {
  holdCreate.release();
  open();
  drawLine();
  clock_.advance(500ms);
  // The clock is not moved after this, so the save is set off by the closing itself and not by the
  // rest of the delay.
  state_.reset();
  finishRequests(2);
  EXPECT_EQ(calls()[1], "POST " + std::string(kResultsPath));
  EXPECT_EQ(stored.size(), 1u);
}

TEST_F(ImageMeasurementResultsTest, AViewClosedBeforeAnyLoadSucceededCreatesOnlyWhereNothingIsSaved) {
  holdCreate.release();
  failList = 1;
  open();
  drawLine();
  // Closing comes right after drawing, with no virtual time in between, so the state has neither a
  // loaded history nor an elapsed delay to build on.
  state_.reset();
  // The view's retry of the load, the save's own look at what is stored, then the create.
  finishRequests(4);
  EXPECT_EQ(calls()[1], "GET " + std::string(kListPath));
  EXPECT_EQ(calls()[2], "GET " + std::string(kListPath));
  EXPECT_EQ(calls()[3], "POST " + std::string(kResultsPath));
}

TEST_F(ImageMeasurementResultsTest, AViewClosedWhileItsSaveRetriesTheFailedLoadStillCreatesTheResultOnce) {
  holdCreate.release();
  FakeHold retry;
  int lists = 0;
  // Replaces the fixture's handler: the first list is refused, the second is held so that the view
  // can close in the middle of it, and later ones answer at once with an empty list.
  backend_.on("GET", kListPath, [&](const FakeRequest&) {
    ++lists;
    if (lists == 1) return FakeResponse{.status = 400, .body = R"({"error":"list refused"})"};
    FakeResponse listed{.body = "[]"};
    if (lists == 2) listed.hold = retry;
    return listed;
  });
  open();
  drawLine();
  clock_.advance(1s);
  ASSERT_TRUE(test::runLoopUntil([&retry] { return retry.held() == 1; }));
  // The save is waiting for the held list at this point. It has to outlive the state and carry on
  // when the answer is released.
  state_.reset();
  retry.release();
  finishRequests(4);
  EXPECT_EQ(created, 1);
  EXPECT_EQ(backend_.requestCount("POST", kResultsPath), 1u);
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Measurements saved: id=0xr1, annotations=1"), 1);
}

TEST_F(ImageMeasurementResultsTest, AViewClosedBeforeAnyLoadSucceededLeavesASavedResultAlone) {
  holdCreate.release();
  failList = 1;
  stored["0xmine"] = resultJson("0xmine", "drawing_tool", Json::array({lineAnnotation("0xa1", 0.1, 0.3)}), {});
  open();
  drawLine();
  state_.reset();
  // It ends after these requests. A patch would replace the stored annotations with the one new
  // shape and lose the user's saved line, so the save gives up and logs why.
  finishRequests(3);
  EXPECT_EQ(calls().size(), 3u);
  EXPECT_EQ(created, 0);
  EXPECT_EQ(countContaining(test::bufferedLogMessages(),
                            "Error persisting measurements: the saved measurements were never loaded"),
            1);
}

TEST_F(ImageMeasurementResultsTest, SavesWaitForEachOtherSoASlowCreateIsNotFollowedByASecondCreate) {
  open();
  drawLine();
  clock_.advance(1s);
  // The create has reached the backend and its answer is held, so the state does not know an id
  // yet when the next shape is drawn.
  ASSERT_TRUE(requestsReach(2));
  drawLine({200, 200});
  clock_.advance(1s);
  finishRequests(2);
  EXPECT_EQ(calls().size(), 2u) << "the second save waits for the create";
  holdCreate.release();
  finishRequests(4);
  // Once the first answer has brought the id, the waiting save goes out as a fetch and a patch
  // instead of a second create.
  EXPECT_EQ(calls()[2], "GET " + kResultPrefix + "0xr1");
  EXPECT_EQ(calls()[3], "PATCH " + kResultPrefix + "0xr1");
  EXPECT_EQ(created, 1);
}

TEST_F(ImageMeasurementResultsTest, ThePageListedResultsAreUsedWithoutARequestUnlessForced) {
  holdCreate.release();
  auto page = std::make_shared<PDFPage>();
  page->id = "p7";
  page->imageMeasurementResults.push_back(std::make_shared<ImageMeasurementResult>(ImageMeasurementResult::fromJson(
      resultJson("0xpage", "drawing_tool", Json::array({lineAnnotation("0xa1", 0.1, 0.3)}), {}))));
  // Answers with an empty list, unlike the page object, so the canvas above can have been filled
  // from the page alone.
  backend_.on("GET", "/go-api/pdf-pages/p7", [](const FakeRequest&) {
    return FakeResponse{.body = Json{{"id", "p7"}, {"imageMeasurementResults", Json::array()}}.dump()};
  });
  open(pageOf(page));
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(state_->currentResultId(), "0xpage");
  EXPECT_EQ(canvas().drawables().size(), 1u);

  // `refresh` is a forced load: it passes over the results listed on the page and asks the
  // backend.
  test::runUntilComplete(state_->refresh());
  EXPECT_EQ(calls(), std::vector<std::string>{"GET /go-api/pdf-pages/p7"});
}

TEST_F(ImageMeasurementResultsTest, ANewPageResultCarriesThePageTwice) {
  holdCreate.release();
  auto page = std::make_shared<PDFPage>();
  page->id = "p7";
  backend_.on("GET", "/go-api/pdf-pages/p7", [](const FakeRequest&) {
    return FakeResponse{.body = Json{{"id", "p7"}}.dump()};
  });
  open(pageOf(page));
  drawLine();
  clock_.advance(1s);
  // The page object lists no results, so the load fetches the page first; the create is the second
  // request.
  finishRequests(2);
  const Json body = lastBody("POST");
  EXPECT_EQ(body["pdfPage"], (Json{{"id", "p7"}}));
  EXPECT_EQ(body["pdfPageId"], "p7");
  EXPECT_FALSE(body.contains("assessmentImage"));
}

TEST_F(ImageMeasurementResultsTest, OnlyTheNewerOfTwoDrawingResultsIsShownAndAnUndatedOneLoses) {
  holdCreate.release();
  // In the order of the store the newest result stands in the middle, so taking the first or the
  // last one would fail. "0xb" is also the one with two lines, which the count of drawables
  // confirms.
  stored["0xa"] = resultJson("0xa", "drawing_tool", Json::array({lineAnnotation("1", 0.1, 0.2)}), {});
  stored["0xb"] =
      resultJson("0xb", "drawing_tool", Json::array({lineAnnotation("2", 0.1, 0.2), lineAnnotation("3", 0.3, 0.4)}),
                 "2026-02-01T00:00:00Z");
  stored["0xc"] =
      resultJson("0xc", "drawing_tool", Json::array({lineAnnotation("4", 0.1, 0.2)}), "2026-01-01T00:00:00Z");
  open();
  EXPECT_EQ(state_->currentResultId(), "0xb");
  EXPECT_EQ(canvas().drawables().size(), 2u);
}

TEST_F(ImageMeasurementResultsTest, AClosedFreeformOfThreePointsReturnsAsLoopAndPolygonAndOfTwoAsADrawable) {
  holdCreate.release();
  // Two points cannot enclose an area, so the second shape comes back as a drawable without a
  // polygon although its flag says closed.
  stored["0xf"] = resultJson("0xf", "drawing_tool",
                             Json::array({freeformAnnotation("0xf1", {{0.1, 0.1}, {0.3, 0.1}, {0.2, 0.3}}, true),
                                          freeformAnnotation("0xf2", {{0.5, 0.5}, {0.6, 0.6}}, true)}),
                             {});
  open();
  ASSERT_EQ(canvas().drawables().size(), 2u);
  const auto* loop = dynamic_cast<const FreeStyleDrawable*>(canvas().drawables()[0].get());
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop->path().size(), 4u) << "closed back to its first point";
  ASSERT_EQ(state_->painter().completedPolygons().size(), 1u);
  // (0.1, 0.1) of the photo lies at 100, 125 + 75 in the 1000 by 750 fit.
  EXPECT_NEAR(state_->painter().completedPolygons()[0][0].x, 100, 1e-9);
  EXPECT_NEAR(state_->painter().completedPolygons()[0][0].y, 200, 1e-9);
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Loaded 2 drawables, 1 polygons from result id=0xf"), 1);
}

TEST_F(ImageMeasurementResultsTest, CustomNamesReturnByPosition) {
  holdCreate.release();
  Json result = resultJson("0xn", "drawing_tool",
                           Json::array({lineAnnotation("1", 0.1, 0.2), lineAnnotation("2", 0.3, 0.4)}), {});
  result["measurements"] = Json::array({{{"type", "linear"}, {"value", 1}, {"unit", "mm"}, {"name", "Line 1"}},
                                        {{"type", "linear"}, {"value", 1}, {"unit", "mm"}, {"name", "Ridge"}}});
  stored["0xn"] = result;
  open();
  ASSERT_EQ(state_->entries().size(), 2u);
  EXPECT_FALSE(state_->entries()[0].customName);
  EXPECT_EQ(state_->entries()[1].customName, "Ridge");
}

TEST_F(ImageMeasurementResultsTest, EachMeasurementVersionChangeReloadsAndTheAgentLayerTakesTheNewestAgentResult) {
  holdCreate.release();
  open();
  EXPECT_TRUE(state_->agentAnnotations().empty());
  stored["0xag1"] =
      resultJson("0xag1", "ai_agent", Json::array({lineAnnotation("0xb1", 0.1, 0.2)}), "2026-01-01T00:00:00Z");
  stored["0xag2"] = resultJson(
      "0xag2", "ai_agent", Json::array({lineAnnotation("0xb2", 0.1, 0.2, "Ridge"), lineAnnotation("0xb3", 0.3, 0.4)}),
      "2026-02-01T00:00:00Z");
  // Raising the version is the whole trigger: the state listens to it and loads again without
  // being called.
  container_.notifier(measurementVersionProvider).update([](int& version) { ++version; });
  ASSERT_TRUE(test::runLoopUntil([this] { return state_->agentAnnotations().size() == 2; }));
  // The ids of all agent results are kept, newest first, while the two annotations come from the
  // newest result alone.
  EXPECT_EQ(state_->agentResultIds(), (std::vector<std::string>{"0xag2", "0xag1"}));
  EXPECT_EQ(calls().size(), 2u);
  EXPECT_TRUE(canvas().drawables().empty()) << "agent annotations never become the user's shapes";
}

}  // namespace
}  // namespace tessarel::image_measurement_results_test

namespace tessarel::image_measurement_results_test {
namespace {

TEST_F(ImageMeasurementResultsTest, ARenameSendsTheLabelAndReplacesTheAgentAnnotationKeepingItsKind) {
  holdCreate.release();
  stored["0xagent"] = resultJson("0xagent", "ai_agent", Json::array({lineAnnotation("0xb1", 0.1, 0.7)}), {});
  // Annotations live outside the fixture's store of results, so their route needs an answer of its
  // own.
  backend_.on("PATCH", "/go-api/annotations/0xb1", [](const FakeRequest&) { return FakeResponse{.body = "{}"}; });
  open();
  test::runUntilComplete(state_->renameAgentAnnotation(0, "Ridge"));
  EXPECT_EQ(calls().back(), "PATCH /go-api/annotations/0xb1");
  EXPECT_EQ(lastBody("PATCH"), (Json{{"label", "Ridge"}}));
  ASSERT_EQ(state_->agentAnnotations().size(), 1u);
  EXPECT_EQ(state_->agentAnnotations()[0]->label, "Ridge");
  // The annotation is replaced by a new one with the label, so its kind has to be carried over. No
  // reload does this: the list and the patch stay the only requests.
  EXPECT_EQ(state_->agentAnnotations()[0]->type, AnnotationType::line);
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Agent annotation renamed: id=0xb1, label=Ridge"), 1);

  // The layer holds one annotation, so index 5 must be ignored without a request.
  test::runUntilComplete(state_->renameAgentAnnotation(5, "Out of range"));
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(ImageMeasurementResultsTest, ClearDeletesEveryAgentResultInTurnAndEmptiesTheLayer) {
  holdCreate.release();
  stored["0xag1"] =
      resultJson("0xag1", "ai_agent", Json::array({lineAnnotation("0xb1", 0.1, 0.2)}), "2026-01-01T00:00:00Z");
  stored["0xag2"] =
      resultJson("0xag2", "ai_agent", Json::array({lineAnnotation("0xb2", 0.1, 0.2)}), "2026-02-01T00:00:00Z");
  open();
  state_->clearAnnotations();
  // Checked before the loop turns again: the layer is emptied at once and does not wait for the
  // deletions.
  EXPECT_TRUE(state_->agentAnnotations().empty());
  EXPECT_TRUE(state_->agentResultIds().empty());
  // One list plus a fetch and a deletion for each of the two results, the newer one first and the
  // older one after it is done.
  finishRequests(5);
  const std::vector<std::string> expected{"GET " + std::string(kListPath), "GET " + kResultPrefix + "0xag2",
                                          "DELETE " + kResultPrefix + "0xag2", "GET " + kResultPrefix + "0xag1",
                                          "DELETE " + kResultPrefix + "0xag1"};
  EXPECT_EQ(calls(), expected);
  EXPECT_TRUE(stored.empty());
}

TEST_F(ImageMeasurementResultsTest, AClearFailingMidwayStopsThereIsLoggedOnceAsCriticalAndTheRestComeBackOnReload) {
  holdCreate.release();
  stored["0xag1"] =
      resultJson("0xag1", "ai_agent", Json::array({lineAnnotation("0xb1", 0.1, 0.2)}), "2026-01-01T00:00:00Z");
  stored["0xag2"] =
      resultJson("0xag2", "ai_agent", Json::array({lineAnnotation("0xb2", 0.1, 0.2)}), "2026-02-01T00:00:00Z");
  // This exact path is answered ahead of the fixture's prefix route, so the deletion of the newer
  // result fails while its fetch still works.
  backend_.on("DELETE", kResultPrefix + "0xag2",
              [](const FakeRequest&) { return FakeResponse{.status = 400, .body = R"({"error":"store down"})"}; });
  open();
  state_->clearAnnotations();
  EXPECT_TRUE(state_->agentAnnotations().empty());
  // The list, the fetch and the refused deletion. "0xag1" would have been next and is left alone.
  finishRequests(3);
  const std::vector<std::string> expected{"GET " + std::string(kListPath), "GET " + kResultPrefix + "0xag2",
                                          "DELETE " + kResultPrefix + "0xag2"};
  EXPECT_EQ(calls(), expected) << "nothing after the failed delete";
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Deleting the agent's measurement results failed: "), 1);
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Agent measurement result deleted"), 0);

  // The layer was emptied although both results are still stored, so a forced load brings both ids
  // back and shows the newest one's line.
  test::runUntilComplete(state_->loadHistoricalMeasurements(true));
  EXPECT_EQ(state_->agentResultIds().size(), 2u);
  ASSERT_EQ(state_->agentAnnotations().size(), 1u);
  EXPECT_EQ(state_->agentAnnotations()[0]->id, "0xb2");
}

TEST_F(ImageMeasurementResultsTest, MeasureWithAIStartsFromTheScaleAndSendsOnlyTheGivenTexts) {
  holdCreate.release();
  const std::string analyze = "/go-api/assessment-images/img1/analyze-measurement";
  backend_.on("POST", analyze, [](const FakeRequest&) { return FakeResponse{.body = "{}"}; });
  ImageMeasurementViewParams params = photo();
  params.paperFormat = "A1";
  open(params);
  EXPECT_EQ(state_->initialAIScaleReference(), "1:100 A1");
  // The scale text is sent trimmed, and a prompt of blanks is left out of the body instead of
  // being sent empty.
  EXPECT_TRUE(test::runUntilComplete(state_->triggerAIMeasurement(" 1:100 A1 ", "  ")));
  EXPECT_EQ(lastBody("POST"), (Json{{"scaleReference", "1:100 A1"}}));
  EXPECT_TRUE(test::runUntilComplete(state_->triggerAIMeasurement("", "roof area")));
  EXPECT_EQ(lastBody("POST"), (Json{{"userPrompt", "roof area"}}));
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "AI measurement triggered for image img1"), 2);

  // Both texts are empty here as well, but the request is still sent. The refusal comes back as
  // false and one log message, not as an exception.
  backend_.respond("POST", analyze, 400, R"({"error":"busy"})");
  EXPECT_FALSE(test::runUntilComplete(state_->triggerAIMeasurement("", "")));
  EXPECT_EQ(countContaining(test::bufferedLogMessages(), "Failed to trigger AI measurement: "), 1);
}

TEST_F(ImageMeasurementResultsTest, WithoutAScaleTheAIScaleFieldStartsEmpty) {
  ImageMeasurementViewParams params = photo();
  params.scaleDenominator.reset();
  // The paper format is still set, yet without a denominator it does not fill the field by itself.
  open(params);
  EXPECT_EQ(state_->initialAIScaleReference(), "");
}

}  // namespace
}  // namespace tessarel::image_measurement_results_test

namespace tessarel::image_measurement_results_test {
namespace {

TEST_F(ImageMeasurementResultsTest, AForcedReloadWhileASaveIsPendingRefreshesOnlyTheAgentLayer) {
  holdCreate.release();
  stored["0xmine"] = resultJson("0xmine", "drawing_tool", Json::array({lineAnnotation("0xa1", 0.1, 0.3)}), {});
  open();
  drawLine();
  // Makes sure that the refresh really falls into the save delay; with nothing pending it would
  // replace the canvas.
  ASSERT_TRUE(state_->savePending());
  stored["0xagent"] = resultJson("0xagent", "ai_agent", Json::array({lineAnnotation("0xb1", 0.5, 0.7)}), {});
  test::runUntilComplete(state_->refresh());
  // Restoring now would throw away the new line, which is not stored yet. Adding the saved line
  // again would give three shapes.
  EXPECT_EQ(canvas().drawables().size(), 2u) << "the restored line and the new one, not restored again";
  EXPECT_EQ(state_->agentAnnotations().size(), 1u);

  clock_.advance(1s);
  // The first list, the list of the refresh, then the fetch and the patch of the save that was
  // still waiting.
  finishRequests(4);
  EXPECT_EQ(lastBody("PATCH")["annotations"].size(), 2u);
  test::runUntilComplete(state_->refresh());
  // The stored result now has both lines, so replacing keeps the count at 2, where adding would
  // make it 4.
  EXPECT_EQ(canvas().drawables().size(), 2u) << "with nothing pending the saved result replaces the canvas";
}

TEST_F(ImageMeasurementResultsTest, ARestoreCutShortByTheSizeWaitRestoresOnceTheSizeComesAndNothingIsSavedBefore) {
  holdCreate.release();
  stored["0xmine"] = resultJson("0xmine", "drawing_tool", Json::array({lineAnnotation("0xa1", 0.1, 0.3)}), {});
  ImageMeasurementViewParams params = photo();
  params.container = &container_;
  state_ = std::make_unique<ImageMeasurementViewState>(std::move(params), [] {});
  // `open` cannot be used here, because it sets the image size. The state gets the size of the
  // view alone and has to wait for the other.
  state_->handleSizeChanged({1000, 1000});
  state_->attach();
  ASSERT_TRUE(test::runLoopUntil([this] { return clock_.hasPendingTimers() && calls().size() == 1; }));
  // Gives the answer to the list time to be handled, so that the wait for the image size is
  // running before the clock is moved past it.
  test::runLoopUntil([] { return false; }, 50ms);
  clock_.advance(ImageMeasurementViewState::kImageSizeWait);
  ASSERT_TRUE(test::runLoopUntil([this] { return state_->historyLoaded(); }));
  EXPECT_TRUE(canvas().drawables().empty());
  // The result's id is known although its line could not be placed. The empty canvas must not be
  // taken for a drawing the user has cleared.
  EXPECT_EQ(state_->currentResultId(), "0xmine");

  // The size restores the line within this call, from the results already loaded, so the number of
  // requests stays at one and no save follows.
  state_->setImageSize({4000, 3000});
  EXPECT_EQ(canvas().drawables().size(), 1u);
  EXPECT_EQ(calls().size(), 1u);
}

}  // namespace
}  // namespace tessarel::image_measurement_results_test
