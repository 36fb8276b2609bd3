/*
 * Drives the page overlay cache against a fake HTTP backend and checks what it stores, how often
 * it asks and when it reports a change. The fixture answers each page lookup of file F with 404
 * until a test registers a record or a scripted answer for that page. Tests then load a page, run
 * the loop until the future completes, and read the entry back along with the request count, the
 * log and the change counter. Tests about overlapping or stale loads hold the response open, so
 * that they can act while the request is still pending.
 */
#include "app/services/measurement/pdf_page_overlay_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/config/config.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/linear_annotation.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::pdf_page_overlay_cache_test {
namespace {

using test::runLoopUntil;

constexpr const char* kPdfPageOverlayCachePage = "/go-api/assessment/A/file/F/page/";

// Page 3 gives "/go-api/assessment/A/file/F/page/3"; the A and F must match the ids that makeCache
// passes to setFile, or lookups miss the registered answers.
std::string pagePath(int page) { return kPdfPageOverlayCachePage + std::to_string(page); }

Json lineJson(const std::string& id) {
  return LinearAnnotation(id, AnnotationPaint{0xFFFF0000, 3, PaintStyle::stroke}, AnnotationType::line,
                          Point2D{0.1, 0.2}, Point2D{0.6, 0.2})
      .toJson();
}

// An empty source or createdAt leaves the key out of the JSON altogether, which is how a test gets
// a result without a creation time.
Json result(const std::string& id, const std::string& source, const std::string& method,
            const std::vector<std::string>& annotationIds, const std::string& createdAt = "") {
  Json annotations = Json::array();
  for (const std::string& annotation : annotationIds) annotations.push_back(lineJson(annotation));
  Json object = {{"id", id}, {"method", method}, {"annotations", annotations}};
  if (!source.empty()) object["source"] = source;
  if (!createdAt.empty()) object["createdAt"] = createdAt;
  return object;
}

// An annotation without an id shows up as "?", so it fails the comparison instead of being dropped
// from the list.
std::vector<std::string> idsOf(const PdfPageOverlayData::AnnotationList& annotations) {
  std::vector<std::string> ids;
  for (const auto& annotation : annotations) ids.push_back(annotation->id.value_or("?"));
  return ids;
}

class PdfPageOverlayCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::startRecordingLogs();
    Config::overrideRestBaseUrl(backend_.baseUrl());
    // The fallback for pages with no answer of their own: a 404 means that the page has no record,
    // which is not a failure.
    backend_.onPrefix("GET", kPdfPageOverlayCachePage,
                      [](const test::FakeRequest&) { return test::FakeResponse{.status = 404}; });
    makeCache();
  }

  void TearDown() override {
    // The cache goes while the backend, the container and the base URL override are still in
    // place.
    cache_.reset();
    Config::overrideRestBaseUrl(std::nullopt);
  }

  void makeCache() {
    cache_ = std::make_unique<PdfPageOverlayCache>(&signedIn_.container, [this] { ++changes_; });
    cache_->setFile("A", "F");
  }

  // Registers both the page lookup and the record under its uid, with the same results in each.
  // The extra response applies to the lookup alone, so a hold passed in it delays that request;
  // its body is overwritten with the page summary.
  void pageRecord(int page, const std::string& uid, Json results, test::FakeResponse extra = {}) {
    Json summary = {{"uid", uid}, {"PDFPage.imageMeasurementResults", results}};
    backend_.on("GET", pagePath(page), [summary, extra](const test::FakeRequest&) {
      test::FakeResponse response = extra;
      response.body = Json{{"page", summary}}.dump();
      return response;
    });
    Json record = {{"id", uid}, {"pageNumber", page}, {"imageMeasurementResults", results}};
    backend_.respond("GET", "/go-api/pdf-pages/" + uid, 200, record.dump());
  }

  void load(int page) { test::runUntilComplete(cache_->load(page)); }

  test::FakeBackend backend_;
  test::SignedInContainer signedIn_;
  // Built with a pointer to signedIn_.container and a callback that captures the fixture, so it
  // must not outlive either.
  std::unique_ptr<PdfPageOverlayCache> cache_;
  int changes_ = 0;
};

// contains and find differ here: the entry exists but holds null. The second load is answered from
// that entry, with no further request and no second change callback.
TEST_F(PdfPageOverlayCacheTest, APageWithoutARecordIsCachedAsNoneAndNotLookedUpAgain) {
  load(3);
  EXPECT_TRUE(cache_->contains(3));
  EXPECT_EQ(cache_->find(3), nullptr);
  load(3);
  EXPECT_EQ(backend_.requestCount("GET", pagePath(3)), 1u);
  EXPECT_EQ(changes_, 1);
}

TEST_F(PdfPageOverlayCacheTest, ARecordTakesTheNewestResultPerSourceAndTheOthersAsIndexAnnotations) {
  // The older drawing_tool result comes first, so taking the first match per source would wrongly
  // give R-old. The cad and index results both end up in indexAnnotations, in list order.
  const Json results = Json::array({
      result("R-old", "drawing_tool", "manual_drawing", {"0xold"}, "2026-01-01T10:00:00Z"),
      result("X", "ai_agent", "agent", {"0xa1", "0xa2"}),
      result("R", "drawing_tool", "manual_drawing", {"0xd1"}, "2026-02-01T10:00:00Z"),
      result("C", "cad", "cad-dxf", {"0xc1", "0xc2"}),
      result("I", "index", "ocr", {"0xi1"}),
  });
  pageRecord(2, "P2", results);
  load(2);
  const std::shared_ptr<const PdfPageOverlayData> overlay = cache_->find(2);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->pdfPageId, "P2");
  EXPECT_EQ(overlay->resultId, "R");
  EXPECT_EQ(idsOf(overlay->annotations), std::vector<std::string>{"0xd1"});
  EXPECT_EQ(overlay->agentResultId, "X");
  EXPECT_EQ(idsOf(overlay->agentAnnotations), (std::vector<std::string>{"0xa1", "0xa2"}));
  EXPECT_EQ(idsOf(overlay->indexAnnotations), (std::vector<std::string>{"0xc1", "0xc2", "0xi1"}));
  EXPECT_EQ(overlay->cadAnnotationIds, (std::set<std::string>{"0xc1", "0xc2"}));
  // One drawn, two agent and three index annotations make 6; 0xold is not counted, since its
  // result lost to R.
  EXPECT_EQ(test::logRecords("Loaded 6 saved measurement annotations for page 2").size(), 1u);
}

TEST_F(PdfPageOverlayCacheTest, TheNewestResultOfASourceGoesByCreationTimeWithNoneAsTheEpoch) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> results;  // id, createdAt ("" for none)
    std::optional<std::string> newest;
  };
  const std::vector<Case> cases = {
      {"none", {}, std::nullopt},
      {"one without a time", {{"a", ""}}, "a"},
      {"a time beats none", {{"a", ""}, {"b", "1970-01-02T00:00:00Z"}}, "b"},
      {"newest of three, listed first", {{"a", "2026-03-01T00:00:00Z"}, {"b", "2026-01-01T00:00:00Z"}, {"c", ""}}, "a"},
      {"equal times keep the first", {{"a", "2026-01-01T00:00:00Z"}, {"b", "2026-01-01T00:00:00Z"}}, "a"},
  };
  for (const Case& test : cases) {
    PdfPageOverlayCache::Results results;
    for (const auto& [id, createdAt] : test.results) {
      results.push_back(std::make_shared<ImageMeasurementResult>(
          ImageMeasurementResult::fromJson(result(id, "ai_agent", "m", {}, createdAt))));
    }
    // The latest time of all, but from another source: it must never win, and in the first case it
    // is the only result, so the answer is still none.
    results.push_back(std::make_shared<ImageMeasurementResult>(
        ImageMeasurementResult::fromJson(result("other", "drawing_tool", "m", {}, "2030-01-01T00:00:00Z"))));
    const auto newest = PdfPageOverlayCache::latestResultBySource(results, "ai_agent");
    EXPECT_EQ(newest ? newest->id : std::nullopt, test.newest) << test.name;
  }
}

TEST_F(PdfPageOverlayCacheTest, LoadsOfOnePageAreOneRequestAtATime) {
  test::FakeHold hold;
  pageRecord(4, "P4", Json::array(), {.hold = hold});
  // Both loads start before the loop runs, so the second one finds the first still pending. Each
  // future must complete, although only one request goes out.
  platform::Future<void> first = cache_->load(4);
  platform::Future<void> second = cache_->load(4);
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  hold.release();
  test::runUntilComplete(first);
  test::runUntilComplete(second);
  EXPECT_EQ(backend_.requestCount("GET", pagePath(4)), 1u);
  ASSERT_NE(cache_->find(4), nullptr);
  EXPECT_EQ(cache_->find(4)->pdfPageId, "P4");
}

// A late answer after a refresh, a change of file or the cache's end is dropped.
TEST_F(PdfPageOverlayCacheTest, ALateAnswerIsDroppedAndThePageLoadedAgain) {
  enum class Then { refresh, otherFile, destroyed };
  for (const Then then : {Then::refresh, Then::otherFile, Then::destroyed}) {
    // A fresh cache for each round, since the last one may have been destroyed, pointed at another
    // file or left with page 1 loaded.
    makeCache();
    backend_.clearRequests();
    test::FakeHold hold;
    pageRecord(1, "P1", Json::array(), {.hold = hold});
    platform::Future<void> late = cache_->load(1);
    ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
    // Taken before the action, so a log line written by the refresh, the file change or the
    // destruction fails the check as well as one from the late answer.
    const std::size_t logged = test::logLines().size();
    if (then == Then::refresh) cache_->refresh();
    if (then == Then::otherFile) cache_->setFile("A", "G");
    if (then == Then::destroyed) cache_.reset();
    // Callbacks made by the action itself are not counted, only those that follow the release.
    changes_ = 0;
    hold.release();
    test::runUntilComplete(late);
    EXPECT_EQ(changes_, 0) << static_cast<int>(then);
    EXPECT_EQ(test::logLines(logged), std::vector<std::string>{}) << static_cast<int>(then);
    if (!cache_) continue;
    EXPECT_FALSE(cache_->contains(1)) << static_cast<int>(then);
    if (then == Then::refresh) {
      // The refresh's own load of the page is not held back by the stale one.
      load(1);
      // The stale request and the new one; clearRequests removed those of earlier rounds.
      EXPECT_EQ(backend_.requestCount("GET", pagePath(1)), 2u);
      EXPECT_NE(cache_->find(1), nullptr);
    }
  }
}

TEST_F(PdfPageOverlayCacheTest, AFailedLookupIsLoggedLeavesNoEntryAndIsTriedAgain) {
  // The 400 is a failure and must leave the page open for another try, while the 404 that follows
  // is a valid answer and is cached as none.
  backend_.script("GET", pagePath(5), {{.status = 400, .body = "{}"}, {.status = 404}});
  load(5);
  EXPECT_FALSE(cache_->contains(5));
  EXPECT_EQ(test::matchingLogRecords({.level = "warn", .startsWith = "Failed to load measurement overlay for page 5: "})
                .size(),
            1u);
  load(5);
  EXPECT_TRUE(cache_->contains(5));
  EXPECT_EQ(backend_.requestCount("GET", pagePath(5)), 2u);
}

}  // namespace
}  // namespace tessarel::pdf_page_overlay_cache_test
