// The save of a measured page in real time, as bench/support/save_bursts.h measures it: the page's save chain
// against the bare timeout.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>

#include "app/services/measurement/pdf_measurement_save_chain.h"
#include "bench/support/save_bursts.h"
#include "shared/src/models/linear_annotation.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace {

using namespace tessarel;
using namespace tessarel::bench;

// Feeds bursts of edits to a save chain and records the milliseconds from each burst's last edit
// to the request that opens its save. The fake backend's handlers stamp that moment and count the
// openings, and reportSaveBursts gets the collected figures. The second benchmark runs the same
// kind of burst against a bare timeout, as the baseline.
void BM_SaveChainLastEditToRequest(benchmark::State& state) {
  test::FakeBackend backend;
  Config::overrideRestBaseUrl(backend.baseUrl());
  Steady::time_point firstRequest;
  int saves = 0;
  // Shared by the two routes taken as the start of a save, the page POST and the result GET. The
  // other two routes only answer, so they never move firstRequest.
  const auto opened = [&] {
    ++saves;
    firstRequest = Steady::now();
  };
  backend.on("POST", "/go-api/pdf-pages", [&](const test::FakeRequest&) {
    opened();
    return test::FakeResponse{.body = R"({"id": "P1"})"};
  });
  backend.on("POST", "/go-api/image-measurement-results",
             [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"id": "R1", "annotations": []})"}; });
  backend.on("GET", "/go-api/image-measurement-results/R1", [&](const test::FakeRequest&) {
    opened();
    return test::FakeResponse{.body = R"({"id": "R1", "annotations": []})"};
  });
  backend.on("PATCH", "/go-api/image-measurement-results/R1",
             [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"id": "R1", "annotations": []})"}; });
  test::SignedInContainer signedIn;
  SaveBurstFigures figures;
  for (auto _ : state) {
    // Session and chain last for all bursts of an iteration, so later bursts run on the state that
    // earlier saves left.
    auto session = std::make_shared<PdfMeasurementSession>();
    auto chain = std::make_unique<PdfMeasurementSaveChain>(&signedIn.container);
    const PdfMeasurementEditorController::AnnotationList annotations = {std::make_shared<LinearAnnotation>(
        "annotation_1", AnnotationPaint{}, AnnotationType::line, Point2D{0.1, 0.2}, Point2D{0.6, 0.2})};
    for (int burst = 0; burst < kSaveBursts; ++burst) {
      const Steady::time_point lastEdit = burstOfChanges([&](int) {
        chain->schedule(PdfMeasurementSaveRequest{
            .session = session, .pageNumber = 1, .fileId = "F", .annotations = annotations, .pageSize = {100, 100}});
      });
      const int before = saves;
      // This wait comes before flush so that the chain's own delay runs out first; the future from
      // flush then tells when the save is done.
      pumpUntil([&] { return !chain->isPending(); });
      platform::Future<void> saving = chain->flush();
      pumpUntil([&] { return saving.isReady(); });
      figures.requests += saves - before;
      figures.delays.push_back(millisecondsBetween(lastEdit, firstRequest));
    }
  }
  reportSaveBursts(state, figures);
  // The override points at the local backend, which is gone once this function returns.
  Config::overrideRestBaseUrl(std::nullopt);
}
BENCHMARK(BM_SaveChainLastEditToRequest)->Iterations(1)->Unit(benchmark::kSecond);

void BM_BareTimeoutLastEditToRequest(benchmark::State& state) { runBareTimeoutBursts(state); }
BENCHMARK(BM_BareTimeoutLastEditToRequest)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
