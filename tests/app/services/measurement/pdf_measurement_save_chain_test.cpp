/*
 * Runs PdfMeasurementSaveChain against a fake backend and checks which requests it sends, in which
 * order, and what it writes back. A test hands a save request to schedule, which waits for a pause
 * in the edits, or to persist, which does not; FakeResults stores the result and gives ids to new
 * annotations. The ids of the page and the result come back through the session that the requests
 * share, those of annotations through the annotation objects, and listeners receive an outcome for
 * each successful save. The last two tests check how returned annotations are matched to drawn
 * ones.
 */
#include "app/services/measurement/pdf_measurement_save_chain.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/save_scope.h"
#include "shared/src/config/config.h"
#include "shared/src/models/linear_annotation.h"
#include "shared/src/models/rectangle_annotation.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::pdf_measurement_save_chain_test {
namespace {

using test::runLoopUntil;
using namespace std::chrono_literals;

constexpr const char* kResults = "/go-api/image-measurement-results";

// A horizontal line from x 0.1 to 0.6 at height y. Returned annotations are matched by kind, label
// and points, so two lines in one request need different heights unless the test is about equal
// shapes.
std::shared_ptr<Annotation> line(std::string id, double y = 0.2, std::optional<std::string> label = {}) {
  auto annotation =
      std::make_shared<LinearAnnotation>(std::move(id), AnnotationPaint{0xFFFF0000, 3, PaintStyle::stroke},
                                         AnnotationType::line, Point2D{0.1, y}, Point2D{0.6, y});
  annotation->label = std::move(label);
  return annotation;
}

// Keeps the order in which the object lists its keys, so a comparison checks the order of the
// fields as well as their names: "method" is expected before "annotations".
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// The results the backend keeps: new annotations get "0x" ids in list order.
class FakeResults {
 public:
  explicit FakeResults(test::FakeBackend& backend) {
    backend.on("POST", "/go-api/pdf-pages",
               [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"id": "P1", "pageNumber": 1})"}; });
    backend.on("POST", kResults, [this](const test::FakeRequest& request) {
      // The flag is cleared as it is read, so one create fails and the next succeeds. A failed
      // create does not raise created_, which is why the result saved after a failure is still R1.
      if (std::exchange(failNextCreate_, false))
        return test::FakeResponse{.status = 400, .body = R"({"error": "bad"})"};
      return store("R" + std::to_string(++created_), Json::parse(request.body));
    });
    backend.onPrefix("GET", std::string(kResults) + "/", [this](const test::FakeRequest& request) {
      const auto found = results_.find(idOf(request));
      if (found == results_.end()) return test::FakeResponse{.status = 404, .body = R"({"error": "not found"})"};
      return test::FakeResponse{.body = found->second.dump()};
    });
    backend.onPrefix("PATCH", std::string(kResults) + "/", [this](const test::FakeRequest& request) {
      return store(idOf(request), Json::parse(request.body));
    });
    backend.onPrefix("DELETE", std::string(kResults) + "/", [this](const test::FakeRequest& request) {
      // Answers 204 whether or not the id is known. The test of the absorbed result relies on
      // that, since "X" is never stored here.
      results_.erase(idOf(request));
      return test::FakeResponse{.status = 204};
    });
  }

  void forget(const std::string& id) { results_.erase(id); }
  void failNextCreate() { failNextCreate_ = true; }

 private:
  static std::string idOf(const test::FakeRequest& request) { return request.path.substr(request.path.rfind('/') + 1); }

  // Creates and updates both end here. Annotations that bring an id keep it, the others get the
  // next number, and the counter runs on across requests: a first save hands out 0x1, and a line
  // added by the second gets 0x2. The answer carries the annotations in the order they were sent.
  test::FakeResponse store(const std::string& id, Json body) {
    Json annotations = Json::array();
    for (Json annotation : body.value("annotations", Json::array())) {
      if (!annotation.contains("id")) annotation["id"] = "0x" + std::to_string(++annotationIds_);
      annotations.push_back(annotation);
    }
    Json result = {{"id", id}, {"method", "manual_drawing"}, {"source", "drawing_tool"}, {"annotations", annotations}};
    results_[id] = result;
    return test::FakeResponse{.body = result.dump()};
  }

  std::map<std::string, Json> results_;
  int created_ = 0;
  int annotationIds_ = 0;
  bool failNextCreate_ = false;
};

class PdfMeasurementSaveChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startRecordingLogs();
    Config::overrideRestBaseUrl(backend_.baseUrl());
    chain_ = std::make_unique<PdfMeasurementSaveChain>(&signedIn_.container);
    // An entry in saved_ stands for one successful save, so its size also shows how many there
    // were. Adopted ids are recorded only when there are some, which keeps adopted_ empty for
    // saves that renamed nothing.
    listening_ = chain_->listen([this](const PdfMeasurementSaveOutcome& outcome) {
      if (!outcome.adoptedIds.empty()) adopted_.push_back(outcome.adoptedIds);
      saved_.emplace_back(outcome.pageId, outcome.resultId);
      if (outcome.agentResultAbsorbed) {
        absorbed_.push_back(outcome.request.fileId + ":" + std::to_string(outcome.request.pageNumber));
      }
    });
  }

  // The base URL is a static setting that outlives the fixture. Left in place, it would point
  // later tests at a backend that no longer exists.
  void TearDown() override { Config::overrideRestBaseUrl(std::nullopt); }

  // Each request points to the same session object, so a page or result id that one save stores
  // there is known to the next.
  PdfMeasurementSaveRequest request(PdfMeasurementEditorController::AnnotationList annotations) {
    return {.session = session_,
            .pageNumber = 1,
            .fileId = "F",
            .annotations = std::move(annotations),
            .scaleDenominator = 100,
            .paperFormat = "A3",
            .pageSize = {1191, 842},
            .unitSystem = std::nullopt};
  }

  // Saves without the one-second pause. The pending events are run afterwards so that the listener
  // has received its outcome before a test looks at saved_ or absorbed_.
  void save(PdfMeasurementEditorController::AnnotationList annotations) {
    test::runUntilComplete(chain_->persist(request(std::move(annotations))));
    test::runPendingEvents();
  }

  std::vector<std::string> sent() {
    std::vector<std::string> lines;
    for (const auto& request : backend_.requests()) lines.push_back(request.method + " " + request.path);
    return lines;
  }

  Json bodyOf(std::size_t index) { return Json::parse(backend_.requests().at(index).body); }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_{clock_};
  test::FakeBackend backend_;
  // Has to come after backend_, because its constructor registers the handlers there at once.
  FakeResults results_{backend_};
  test::SignedInContainer signedIn_;
  std::shared_ptr<PdfMeasurementSession> session_ = std::make_shared<PdfMeasurementSession>();
  std::unique_ptr<PdfMeasurementSaveChain> chain_;
  platform::Subscription listening_;
  std::vector<std::map<std::string, std::string>> adopted_;
  std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> saved_;
  std::vector<std::string> absorbed_;
};

TEST_F(PdfMeasurementSaveChainTest, ABurstOfEditsIsOneSaveOneSecondAfterTheLastThatCreatesPageAndResult) {
  // Time now moves only through the advance calls, so the test can stop one millisecond short of
  // the save.
  clock_.setAutoAdvance(false);
  const PdfMeasurementEditorController::AnnotationList annotations = {line("annotation_1")};
  // The edits fall at 0, 200, 400, 600 and 800 ms, and the loop ends at 1000. A wait that started
  // with the first edit would be over by then; since each edit starts it anew, the save is due at
  // 1800. The 799 ms below lead to 1799, where nothing may have been sent yet.
  for (int edit = 0; edit < 5; ++edit) {
    chain_->schedule(request(annotations));
    clock_.advance(200ms);
  }
  clock_.advance(799ms);
  test::runOneTurn();
  EXPECT_TRUE(backend_.requests().empty());
  clock_.advance(1ms);
  ASSERT_TRUE(runLoopUntil([&] { return backend_.requests().size() == 2; }));
  ASSERT_TRUE(runLoopUntil([&] { return !saved_.empty(); }));
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST /go-api/pdf-pages", "POST /go-api/image-measurement-results"}));
  EXPECT_EQ(bodyOf(0), Json::parse(R"({"pageNumber": 1, "assessmentFile": {"id": "F"}, "pageWidth": 0,
                                       "pageHeight": 0, "dpi": 150, "status": "NOT_STARTED"})"));
  const Json result = bodyOf(1);
  EXPECT_EQ(keysOf(result),
            (std::vector<std::string>{"method", "source", "annotations", "measurements", "scaleReferenceDetected",
                                      "scaleReferenceValue", "scaleReferenceType", "pdfPage", "pdfPageId"}));
  EXPECT_EQ(result["method"], "manual_drawing");
  EXPECT_EQ(result["source"], "drawing_tool");
  EXPECT_EQ(result["scaleReferenceDetected"], true);
  EXPECT_EQ(result["scaleReferenceValue"], "1:100");
  EXPECT_EQ(result["scaleReferenceType"], "drawing_scale");
  EXPECT_EQ(result["pdfPage"], Json::parse(R"({"id": "P1"})"));
  EXPECT_EQ(result["pdfPageId"], "P1");
  EXPECT_FALSE(result["annotations"][0].contains("id")) << "a local id is not sent";
  const Json& measurement = result["measurements"][0];
  EXPECT_EQ(measurement["type"], "linear");
  EXPECT_EQ(measurement["description"], "Length measurement");
  EXPECT_EQ(measurement["unit"], "mm");
  EXPECT_EQ(measurement["name"], "Line 1");
  EXPECT_EQ(measurement["confidence"], 100);
  EXPECT_EQ(session_->pdfPageId, "P1");
  EXPECT_EQ(session_->resultId, "R1");
  // The request copied the list but not the annotations, so the new id shows in the test's own
  // list.
  EXPECT_EQ(annotations[0]->id, "0x1");
  EXPECT_EQ(adopted_, (std::vector<std::map<std::string, std::string>>{{{"annotation_1", "0x1"}}}));
  EXPECT_EQ(saved_, (decltype(saved_){{"P1", "R1"}}));
  EXPECT_EQ(test::matchingLogRecords({.level = "info", .startsWith = "PDF measurements saved: id=R1, page=1"}).size(),
            1u);
}

TEST_F(PdfMeasurementSaveChainTest, LaterSavesLookTheResultUpAndPatchItWithMeasurementsAlways) {
  save({line("annotation_1")});
  backend_.clearRequests();
  PdfMeasurementSaveRequest unscaled = request({line("0x1"), line("annotation_2", 0.5)});
  // Without a scale there is nothing to measure. The empty list must be sent all the same, since a
  // field left out of a PATCH would not tell the backend to drop earlier measurements.
  unscaled.scaleDenominator.reset();
  test::runUntilComplete(chain_->persist(unscaled));
  // The page is not created again because the session already knows it. The lookup comes first, to
  // find out whether the result still exists.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/image-measurement-results/R1",
                                              "PATCH /go-api/image-measurement-results/R1"}));
  const Json body = bodyOf(1);
  EXPECT_EQ(keysOf(body), (std::vector<std::string>{"annotations", "measurements"}));
  EXPECT_EQ(body["measurements"], Json::array());
  EXPECT_EQ(body["annotations"][0]["id"], "0x1");
  EXPECT_FALSE(body["annotations"][1].contains("id"));
  EXPECT_EQ(unscaled.annotations[1]->id, "0x2");
}

TEST_F(PdfMeasurementSaveChainTest, EmptyingASavedPageDeletesItsResultAndAnUnsavedOneSendsNothing) {
  // With no annotations and no result id in the session there is nothing to store or delete. The
  // page id survives the later deletion, so a new drawing can use the same page.
  save({});
  EXPECT_TRUE(backend_.requests().empty());
  save({line("annotation_1")});
  backend_.clearRequests();
  save({});
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/image-measurement-results/R1",
                                              "DELETE /go-api/image-measurement-results/R1"}));
  EXPECT_EQ(test::logRecords("PDF measurements deleted: id=R1, page=1").size(), 1u);
  EXPECT_EQ(session_->resultId, std::nullopt);
  EXPECT_EQ(session_->pdfPageId, "P1");
}

TEST_F(PdfMeasurementSaveChainTest, AResultDeletedOnTheBackendMeanwhileIsCreatedAnew) {
  save({line("annotation_1")});
  results_.forget("R1");
  backend_.clearRequests();
  save({line("0x1"), line("annotation_2", 0.5)});
  // The 404 from the lookup counts as an answer, not as a failure: the chain goes on to create a
  // result and logs no error. The page is kept, so no second request for it appears.
  EXPECT_EQ(sent(), (std::vector<std::string>{"GET /go-api/image-measurement-results/R1",
                                              "POST /go-api/image-measurement-results"}));
  EXPECT_EQ(session_->resultId, "R2");
  EXPECT_EQ(test::matchingLogRecords({.level = "error"}).size(), 0u);
}

TEST_F(PdfMeasurementSaveChainTest, ASaveWaitsForTheOneBeforeAndFollowsUpWhatItCreated) {
  test::FakeHold hold;
  // Replaces the fixture's handler with one whose answer is held back, which keeps the first save
  // in flight while the second is asked for.
  backend_.on("POST", "/go-api/pdf-pages", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id": "P1", "pageNumber": 1})", .hold = hold};
  });
  platform::Future<void> first = chain_->persist(request({line("annotation_1")}));
  platform::Future<void> second = chain_->persist(request({line("annotation_1"), line("annotation_2", 0.5)}));
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  test::runOneTurn();
  EXPECT_EQ(backend_.requests().size(), 1u) << "never two in flight";
  hold.release();
  test::runUntilComplete(second);
  EXPECT_TRUE(first.isReady());
  // The second save looks up and patches R1 although no result existed when it was requested. It
  // therefore reads the ids from the session when its turn comes, not when persist is called.
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST /go-api/pdf-pages", "POST /go-api/image-measurement-results",
                                              "GET /go-api/image-measurement-results/R1",
                                              "PATCH /go-api/image-measurement-results/R1"}));
}

TEST_F(PdfMeasurementSaveChainTest, AFailedSaveIsLoggedAndTheNextOneSavesAgain) {
  results_.failNextCreate();
  save({line("annotation_1")});
  EXPECT_EQ(test::matchingLogRecords({.level = "error", .startsWith = "Error persisting PDF measurements: "}).size(),
            1u);
  // The page was created before the result failed, and its id is stored at once. The retry sends a
  // single request because of that; otherwise it would create a second page.
  EXPECT_EQ(session_->pdfPageId, "P1") << "the created page is followed up";
  EXPECT_TRUE(saved_.empty());
  backend_.clearRequests();
  save({line("annotation_1")});
  EXPECT_EQ(sent(), (std::vector<std::string>{"POST /go-api/image-measurement-results"}));
  EXPECT_EQ(session_->resultId, "R1");
}

TEST_F(PdfMeasurementSaveChainTest, TheAbsorbedAgentResultIsDeletedOnlyOnceASaveHasStoredItsCopies) {
  session_->absorbedAgentResultId = "X";
  // The failure comes first to pin the order: until the copies are stored, the absorbed result is
  // the only stored form of these annotations, so it must not be deleted earlier.
  results_.failNextCreate();
  save({line("annotation_migrated_0_1")});
  EXPECT_EQ(session_->absorbedAgentResultId, "X") << "a failed save keeps it";
  EXPECT_EQ(backend_.requestCount("DELETE", std::string(kResults) + "/X"), 0u);
  save({line("annotation_migrated_0_1")});
  EXPECT_EQ(backend_.requestCount("DELETE", std::string(kResults) + "/X"), 1u);
  EXPECT_EQ(test::logRecords("Deleted absorbed agent result X after migration to drawing_tool").size(), 1u);
  EXPECT_EQ(session_->absorbedAgentResultId, std::nullopt);
  EXPECT_EQ(absorbed_, std::vector<std::string>{"F:1"});
}

TEST_F(PdfMeasurementSaveChainTest, ASaveAskedForBeforeTheViewerWentStillReachesTheBackendAndTellsNobody) {
  chain_->schedule(request({line("annotation_1")}));
  // The viewer goes: it stops listening, then its chain goes, which sends what waits.
  listening_ = {};
  chain_.reset();
  ASSERT_TRUE(runLoopUntil([this] { return backend_.requestCount("POST", kResults) == 1u; }));
  // The save goes on in the application's scope after its chain is gone. Waiting for that scope to
  // be idle means that a late outcome would have arrived before the lists are checked for being
  // empty.
  ASSERT_TRUE(runLoopUntil([] { return platform::SaveScope::application().idle(); }));
  EXPECT_EQ(backend_.requestCount("POST", kResults), 1u);
  EXPECT_TRUE(saved_.empty());
  EXPECT_TRUE(adopted_.empty());
}

TEST_F(PdfMeasurementSaveChainTest, TwoDrawnAnnotationsOfOneShapeTakeTheBackendsIdsInItsOrder) {
  const auto first = line("annotation_a", 0.25, "Wall");
  const auto second = line("annotation_b", 0.25, "Wall");
  // Already has a backend id, so 0x9 is taken and must not go to a drawn line of the same shape.
  // Of the rest, 0x7 and 0x3 are handed out in the order returned, not by value, and 0x4 is left
  // over because its label differs.
  const auto kept = line("0x9", 0.25, "Wall");
  const PdfMeasurementEditorController::AnnotationList returned = {
      line("0x9", 0.25, "Wall"), line("0x7", 0.25, "Wall"), line("0x3", 0.25, "Wall"), line("0x4", 0.25, "Other")};
  const auto pairs = PdfMeasurementSaveChain::adoptServerAnnotationIds({kept, first, second}, returned);
  EXPECT_EQ(pairs, (std::map<std::string, std::string>{{"annotation_a", "0x7"}, {"annotation_b", "0x3"}}));
  EXPECT_EQ(first->id, "0x7");
  EXPECT_EQ(second->id, "0x3");
}

TEST_F(PdfMeasurementSaveChainTest, SignaturesMatchOnlyKindLabelAndPoints) {
  const auto base = line("a", 0.2, "Wall");
  struct Case {
    const char* name;
    std::shared_ptr<Annotation> other;
    bool matches;
  };
  auto recoloured = line("b", 0.2, "Wall");
  recoloured->paint.color = 0xFF00FF00;
  // The two zeros compare equal as numbers but print differently, so the signature has to treat
  // them alike. Otherwise a point that comes back as 0 would not match one drawn at -0.
  auto zero = std::make_shared<LinearAnnotation>("d", AnnotationPaint{}, AnnotationType::line, Point2D{0.0, 0.2},
                                                 Point2D{0.6, 0.2});
  auto minusZero = std::make_shared<LinearAnnotation>("e", AnnotationPaint{}, AnnotationType::line, Point2D{-0.0, 0.2},
                                                      Point2D{0.6, 0.2});
  const std::vector<Case> cases = {
      {"other id and paint", recoloured, true},
      {"no label", line("f", 0.2), false},
      {"other points", line("g", 0.3, "Wall"), false},
      {"arrow",
       std::make_shared<LinearAnnotation>("h", AnnotationPaint{}, AnnotationType::arrow, Point2D{0.1, 0.2},
                                          Point2D{0.6, 0.2}),
       false},
      {"rectangle", std::make_shared<RectangleAnnotation>("i", AnnotationPaint{}, Rect2D{0.1, 0.2, 0.6, 0.2}), false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(PdfMeasurementSaveChain::annotationSignature(*base) ==
                  PdfMeasurementSaveChain::annotationSignature(*test.other),
              test.matches)
        << test.name;
  }
  EXPECT_EQ(PdfMeasurementSaveChain::annotationSignature(*zero),
            PdfMeasurementSaveChain::annotationSignature(*minusZero));
  // Pins the exact text, with its key order and number format. Both sides of a match are built by
  // this function, so a change of format has to reach both alike.
  EXPECT_EQ(PdfMeasurementSaveChain::annotationSignature(*base),
            R"({"type":"AnnotationType.line","label":"Wall","points":[[0.1,0.2],[0.6,0.2]]})");
}

}  // namespace
}  // namespace tessarel::pdf_measurement_save_chain_test
