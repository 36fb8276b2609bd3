/*
 * Drives the content controller of one photo against a scripted backend, from opening it through
 * the scale lookup, the page record lookup or creation, and the saving of a scale. `make` listens
 * to the provider and opens the controller, `load` turns the event loop until the controller stops
 * running, and the tests then read its phase, its scale and the requests the backend recorded. The
 * listener feeds the fixture's counters for changes and for requests to ask for a scale. A binding
 * has to be released before the same file is bound again, because `make` waits for the previous
 * controller to be gone.
 */
#include "app/services/measurement/image_measurement_content_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/s3_object.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::image_measurement_content_controller_test {
namespace {

using namespace test::api_test_names;
using Phase = ImageMeasurementContentPhase;

// Matches the default assessment id of `make` and the default file id of `photoWith`; changing one
// of them means changing all three.
constexpr const char* kPagePath = "/go-api/assessment/a-1/file/f-img/page/0";

std::shared_ptr<AssessmentFile> photoWith(std::shared_ptr<S3Object> object, std::string id = "f-img") {
  return std::make_shared<AssessmentFile>(std::move(object), std::move(id), "site.jpg");
}

// The bytes are already in memory, so an opening needs no download unless a test takes them away
// again.
std::shared_ptr<S3Object> storedPhoto() {
  auto object = std::make_shared<S3Object>("o-img", "bucket", "photos/site.jpg");
  object->bytes = std::make_shared<const S3Object::Bytes>(S3Object::Bytes{1, 2, 3});
  return object;
}

// With both arguments empty this is a page that exists but has no saved scale, which is how most
// tests answer the lookup of the page record.
std::string pageBody(std::optional<double> denominator, std::optional<std::string> format) {
  Json page{
      {"uid", "pg-1"},           {"PDFPage.pageNumber", 0}, {"PDFPage.fileName", "site.jpg"}, {"PDFPage.pageWidth", 0},
      {"PDFPage.pageHeight", 0}, {"PDFPage.dpi", 0},        {"PDFPage.status", "NOT_STARTED"}};
  if (denominator) page["PDFPage.scaleDenominator"] = *denominator;
  if (format) page["PDFPage.paperFormat"] = *format;
  return Json{{"page", page}}.dump();
}

class ImageMeasurementContentControllerTest : public test::ApiClientTest {
 protected:
  ImageMeasurementContentControllerTest() { test::startRecordingLogs(); }

  // A content of the file binding its controller: a fresh one once the last content of the file went.
  struct Bound {
    // The subscription keeps the provider's controller alive; the raw pointer beside it owns
    // nothing and is good only as long as the subscription lasts.
    platform::ProviderSubscription watching;
    ImageMeasurementContentController* controller = nullptr;
    ImageMeasurementContentController* operator->() const { return controller; }
    ImageMeasurementContentController& operator*() const { return *controller; }
    // The content goes.
    void reset() {
      // Ending the subscription does not remove the controller on the spot. Code that needs it
      // gone waits until the container no longer knows the provider.
      watching = {};
      controller = nullptr;
    }
  };
  Bound make(std::shared_ptr<AssessmentFile> file, std::string assessmentId = "a-1") {
    const auto provider = imageMeasurementContentControllerProvider(file->id.value_or(""));
    // Without this wait a second opening of the same file could bind the controller of the
    // previous one, with its phase and scale already set.
    EXPECT_TRUE(test::runLoopUntil([&] { return !signedIn_.container.exists(provider); }));
    Bound bound;
    // Counts every notification in `changes`, but `scaleAsked` just when the wish for a scale
    // turns from false to true. Further notifications while the wish stands therefore count as one
    // request.
    bound.watching = signedIn_.container.listen(provider, [this, provider](const std::uint64_t*, const std::uint64_t&) {
      ++changes;
      const bool wanted = signedIn_.container.notifier(provider).scaleWanted();
      if (wanted && !scaleWasWanted_) ++scaleAsked;
      scaleWasWanted_ = wanted;
    });
    bound.controller = &signedIn_.container.notifier(provider);
    // The last controller may have left this true, in which case the first request of the new one
    // would not be counted. The opening comes after it, so the listener and the flag are ready
    // before the load reports anything.
    scaleWasWanted_ = false;
    bound.controller->open(std::move(assessmentId), std::move(file));
    return bound;
  }

  // Runs the load the opening started to its end: the phase no longer loading or preparing.
  void load(ImageMeasurementContentController& controller) {
    // A fatal assertion leaves this helper but not the calling test, which goes on with a
    // controller that may still be running.
    ASSERT_TRUE(test::runLoopUntil([&] { return !controller.running(); }));
  }
  // "Retry": a fresh load, run to its end.
  void retry(ImageMeasurementContentController& controller) {
    controller.initialize();
    load(controller);
  }

  // Counts by method over all paths since the last `clearRequests`.
  std::size_t requestsOf(const std::string& method) const {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) count += request.method == method ? 1 : 0;
    return count;
  }

  test::SignedInContainer signedIn_;
  int changes = 0;
  int scaleAsked = 0;
  bool scaleWasWanted_ = false;
};

TEST_F(ImageMeasurementContentControllerTest, AMissingPageRecordIsCreatedOnceAndFoundOnTheNextOpening) {
  bool created = false;
  // Answers 404 until the creation has gone through, so both openings in this test meet the same
  // handler and the second finds what the first made.
  backend_.on("GET", kPagePath, [&](const FakeRequest&) {
    return created ? reply(200, pageBody(std::nullopt, std::nullopt)) : reply(404, R"({"error":"not found"})");
  });
  backend_.on("POST", "/go-api/pdf-pages", [&](const FakeRequest&) {
    created = true;
    return reply(200, R"({"id":"pg-1","pageNumber":0,"status":"NOT_STARTED"})");
  });
  auto controller = make(photoWith(storedPhoto()));
  load(*controller);
  EXPECT_EQ(controller->phase(), Phase::ready);
  ASSERT_NE(controller->pageRecord(), nullptr);
  EXPECT_EQ(controller->pageRecord()->id, "pg-1");
  ASSERT_EQ(requestsOf("POST"), 1U);
  // Being the last request also shows that no further lookup follows the creation. The reference
  // points into the recorded list, so it is read before that list is cleared.
  const auto& post = backend_.requests().back();
  EXPECT_EQ(Json::parse(post.body), Json::parse(R"({"pageNumber": 0, "assessmentFile": {"id": "f-img"},
      "pageWidth": 0, "pageHeight": 0, "dpi": 0, "status": "NOT_STARTED"})"));
  EXPECT_EQ(test::logRecords("Created PDFPage(0) for image file f-img").size(), 1U);
  for (const auto& request : backend_.requests()) EXPECT_EQ(request.headers.get("Authorization"), signedIn_.bearer());

  // Makes the final count of zero creations speak for the second opening alone.
  backend_.clearRequests();
  controller.reset();
  auto again = make(photoWith(storedPhoto()));
  load(*again);
  EXPECT_EQ(again->phase(), Phase::ready);
  EXPECT_EQ(again->pageRecord()->id, "pg-1");
  // A record without a file compares as empty here and fails the expectation, where following the
  // null pointer would crash.
  EXPECT_EQ(again->pageRecord()->assessmentFile ? again->pageRecord()->assessmentFile->id : std::nullopt, "f-img");
  EXPECT_EQ(requestsOf("POST"), 0U);
}

TEST_F(ImageMeasurementContentControllerTest, OnlyAPositiveSavedScaleWithAFormatCountsAndOtherwiseTheScaleIsAskedFor) {
  // The first lookup reads the scale, the second the page record.
  struct Case {
    const char* label;
    FakeResponse scaleAnswer;
    std::optional<double> denominator;
  };
  // Every row ends ready, the failing lookup included: without a usable scale the controller asks
  // for one and does not show an error.
  const Case cases[] = {
      {"saved 1:100 on A3", reply(200, pageBody(100, "A3")), 100},
      {"a scale of 0", reply(200, pageBody(0, "A3")), std::nullopt},
      {"no paper format", reply(200, pageBody(100, std::nullopt)), std::nullopt},
      {"no page in the answer", reply(200, "{}"), std::nullopt},
      {"a page of another shape", reply(200, R"({"page":[1]})"), std::nullopt},
      {"a failing lookup", reply(500), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The second answer carries no scale, so a denominator that turns up can have come from the
    // first lookup alone.
    backend_.script("GET", kPagePath, {c.scaleAnswer, reply(200, pageBody(std::nullopt, std::nullopt))});
    // The counter belongs to the fixture and runs on across the rows, unlike the flag that `make`
    // resets.
    scaleAsked = 0;
    auto controller = make(photoWith(storedPhoto()));
    load(*controller);
    EXPECT_EQ(controller->phase(), Phase::ready);
    EXPECT_EQ(controller->scaleDenominator(), c.denominator);
    EXPECT_EQ(scaleAsked, c.denominator ? 0 : 1);
  }
  // One record over all six rows: the other five never had a scale to report.
  EXPECT_EQ(test::logRecords("Loaded saved image scale 1:100.0 (A3)").size(), 1U);
}

TEST_F(ImageMeasurementContentControllerTest, ApplyShowsTheScaleAtOnceAndPutsItOnce) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(std::nullopt, std::nullopt)); });
  backend_.on("PUT", std::string(kPagePath) + "/scale", [](const FakeRequest&) { return reply(204); });
  auto controller = make(photoWith(storedPhoto()));
  load(*controller);
  // The new scale and the single notification are checked before the loop turns again, so they
  // cannot depend on the answer to the PUT.
  const int before = changes;
  controller->applyScale(100, "A3");
  EXPECT_EQ(controller->scaleDenominator(), 100);
  EXPECT_EQ(controller->paperFormat(), "A3");
  EXPECT_EQ(changes, before + 1);
  ASSERT_TRUE(test::runLoopUntil([] { return !test::logRecords("Saved image scale 1:100.0 (A3)").empty(); }));
  ASSERT_EQ(requestsOf("PUT"), 1U);
  EXPECT_EQ(Json::parse(backend_.requests().back().body),
            Json::parse(R"({"scale_denominator":100.0,"paper_format":"A3"})"));
}

TEST_F(ImageMeasurementContentControllerTest, AScaleSetJustBeforeTheControllerWentIsStillPutOnce) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(std::nullopt, std::nullopt)); });
  backend_.on("PUT", std::string(kPagePath) + "/scale", [](const FakeRequest&) { return reply(204); });
  // The client comes only after the controller went, as a session still being read would: another user signs in
  // and the new session's token is held until then.
  auto controller = make(photoWith(storedPhoto()));
  load(*controller);
  test::FakeAuthController& auth = signedIn_.container.notifier(test::fakeAuthControllerProvider);
  // Set before the sign-in, so that the token of the new user is already held back when the save
  // needs it.
  auth.holdTokens = true;
  auth.signIn("user-b");
  controller->applyScale(100, "A3");
  controller.reset();
  // A held token proves that the save is under way and waiting for its client, which gives the
  // count of zero PUTs below its meaning.
  ASSERT_TRUE(test::runLoopUntil([&] { return !auth.held.empty(); }));
  EXPECT_EQ(requestsOf("PUT"), 0U);
  auth.releaseOldestToken();
  ASSERT_TRUE(test::runLoopUntil([] { return !test::logRecords("Saved image scale 1:100.0 (A3)").empty(); }));
  EXPECT_EQ(requestsOf("PUT"), 1U);
  EXPECT_EQ(Json::parse(backend_.requests().back().body),
            Json::parse(R"({"scale_denominator":100.0,"paper_format":"A3"})"));
}

TEST_F(ImageMeasurementContentControllerTest, AFailedSaveIsLoggedOnceAndKeepsTheScaleShown) {
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return reply(200, pageBody(std::nullopt, std::nullopt)); });
  backend_.on("PUT", std::string(kPagePath) + "/scale", [](const FakeRequest&) { return reply(500); });
  auto controller = make(photoWith(storedPhoto()));
  load(*controller);
  controller->applyScale(50, "A1");
  // The warning marks the end of the attempt, so the PUTs are counted after the failure was
  // handled. The scale of 50 stays visible and is not taken back.
  ASSERT_TRUE(test::runLoopUntil([] {
    return !test::matchingLogRecords({"warn", "Save image scale failed: ", {}}).empty();
  }));
  EXPECT_EQ(requestsOf("PUT"), 1U) << "not repeated";
  EXPECT_EQ(controller->scaleDenominator(), 50);
}

TEST_F(ImageMeasurementContentControllerTest, FailuresShowTheErrorViewAndRetryRecovers) {
  struct Case {
    const char* label;
    bool noObject;
    bool downloadFails;
    unsigned lookupStatus;
    std::string message;
  };
  // The last two rows differ in how they reach the same message: a 500 ends the preparation at the
  // lookup, while a 404 leads on to the creation, which the POST handler refuses.
  const Case cases[] = {
      {"no stored object", true, false, 200, "No image file attached"},
      {"a failed download", false, true, 200, "Failed to load image"},
      {"a failing page lookup", false, false, 500, ImageMeasurementContentController::kPrepareFailed},
      {"a failing creation", false, false, 404, ImageMeasurementContentController::kPrepareFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The handler captures this variable by reference, so setting it to 200 further down repairs
    // the backend without registering a new handler.
    unsigned lookup = c.lookupStatus;
    backend_.on("GET", kPagePath,
                [&](const FakeRequest&) { return lookup == 200 ? reply(200, pageBody(100, "A3")) : reply(lookup); });
    backend_.on("POST", "/go-api/pdf-pages", [](const FakeRequest&) { return reply(500); });
    std::shared_ptr<S3Object> object = c.noObject ? nullptr : storedPhoto();
    platform::Completer<std::shared_ptr<const S3Object::Bytes>> download;
    if (c.downloadFails) {
      // With the bytes gone the controller has to rely on the pending load, and that future is
      // completed with an error before the controller opens.
      object->bytes.reset();
      object->pendingLoad = download.future();
      download.completeError(std::make_exception_ptr(std::runtime_error("storage unreachable")));
    }
    auto controller = make(photoWith(object));
    load(*controller);
    EXPECT_EQ(controller->phase(), Phase::failed);
    EXPECT_EQ(controller->errorMessage(), c.message);
    if (c.downloadFails) {
      const auto logged = test::matchingLogRecords({"error", "Error loading image for measurement: ", {}});
      ASSERT_EQ(logged.size(), 1U);
      EXPECT_NE(logged.front().dump().find(R"("fileId":"f-img")"), std::string::npos) << logged.front().dump();
    }
    // A photo without a stored object has nothing that could recover, so the retry is left out for
    // it.
    if (c.noObject) continue;
    // The storage and the backend answer again.
    object->pendingLoad = {};
    object->bytes = std::make_shared<const S3Object::Bytes>(S3Object::Bytes{1, 2, 3});
    lookup = 200;
    // The same controller is started again, so the message of the first attempt has to be removed
    // along with the failed phase.
    retry(*controller);
    EXPECT_EQ(controller->phase(), Phase::ready);
    EXPECT_FALSE(controller->errorMessage());
  }
}

TEST_F(ImageMeasurementContentControllerTest, LookupsThatGetNoAnswerStopAfterFifteenSecondsWithoutRepeating) {
  // Nobody keeps a handle to this hold, so it is never released and the lookups can end by their
  // time limit alone.
  backend_.on("GET", kPagePath, [](const FakeRequest&) { return FakeResponse{.hold = test::FakeHold()}; });
  const auto start = clock_.now();
  auto controller = make(photoWith(storedPhoto()));
  ASSERT_TRUE(test::runLoopUntil([&] { return !controller->running(); }));
  EXPECT_EQ(controller->errorMessage(), ImageMeasurementContentController::kPrepareFailed);
  EXPECT_EQ(requestsOf("GET"), 2U) << "the scale and the page record, each once";
  // The two limits add up, 15 + 15 = 30 seconds on the test's clock. Lookups running side by side
  // would give 15.
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(clock_.now() - start).count(), 30)
      << "the page record is asked for once the scale lookup has timed out";
  // No scale was found, yet none is asked for, because the preparation failed.
  EXPECT_EQ(scaleAsked, 0);
}

TEST_F(ImageMeasurementContentControllerTest, IdsGoIntoThePathAsSingleSegments) {
  backend_.onPrefix("GET", "/go-api/assessment/", [](const FakeRequest&) { return reply(200, pageBody(100, "A3")); });
  // The slash and the space are the point: unescaped, "f/1" would add a segment to the path and
  // name another resource.
  auto controller = make(photoWith(storedPhoto(), "f/1"), "a 1");
  load(*controller);
  ASSERT_FALSE(backend_.requests().empty());
  EXPECT_EQ(backend_.requests().front().rawPath, "/go-api/assessment/a%201/file/f%2F1/page/0");
}

TEST_F(ImageMeasurementContentControllerTest, GoneWhileTheLookupIsUnderWayItSendsSetsAndLogsNothingMore) {
  // The scale lookup is answered, the page record's is held.
  test::FakeHold hold;
  int lookups = 0;
  backend_.on("GET", kPagePath, [&](const FakeRequest&) {
    // The second answer is a 404 too, which would make a living controller create the page record.
    // That makes the missing POST at the end meaningful.
    return ++lookups == 1 ? reply(404) : FakeResponse{.status = 404, .hold = hold};
  });
  auto controller = make(photoWith(storedPhoto()));
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 1; }));
  const int changesBefore = changes;
  const std::size_t logged = test::logLines().size();
  controller.reset();
  // The answer may be released only after the controller is really gone; otherwise it could still
  // arrive at a living one.
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return !signedIn_.container.exists(imageMeasurementContentControllerProvider("f-img")); }));
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return hold.held() == 0; }));
  // Runs whatever the released answer has queued, so the checks for silence below do not pass
  // merely because nothing has had its turn.
  test::runPendingEvents();
  EXPECT_EQ(requestsOf("POST"), 0U);
  EXPECT_EQ(changes, changesBefore);
  EXPECT_EQ(scaleAsked, 0);
  EXPECT_EQ(test::logLines(logged), std::vector<std::string>{});
}

}  // namespace
}  // namespace tessarel::image_measurement_content_controller_test
