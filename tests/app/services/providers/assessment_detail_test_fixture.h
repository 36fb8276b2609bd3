#pragma once

// The frame of the assessment controllers' tests: one assessment "a1" on the fake backend, whose images, files,
// damage items, line-item tree and measurement results a test sets as JSON, with its change stream, in virtual time
// that moves only when the test moves it (the stream's watchdog and the polls would fire on their own otherwise).

#include <glib.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/services/providers/assessment_detail_controller.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/storage/object_storage.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {

inline constexpr const char* kDetailStreamPath = "/go-api/agent/sessions/by-assessment/a1/stream";
inline constexpr const char* kFilesPath = "/go-api/assessments/a1/files";
inline constexpr const char* kDamageItemsPath = "/go-api/assessments/a1/damage-items";
inline constexpr const char* kTreePath = "/go-api/assessments/a1/line-items-tree";
inline constexpr const char* kTodosPath = "/go-api/assessments/a1/todos";

// An image as the backend lists it.
inline Json imageJson(const std::string& id, const char* status = "SUCCEEDED",
                      std::optional<std::string> location = {}) {
  Json image = {{"id", id}, {"status", status}};
  if (location) image["location"] = *location;
  return image;
}

class AssessmentBackendTest : public ProvidersTest {
 protected:
  AssessmentBackendTest() {
    clock_.setAutoAdvance(false);
    backend_.on("GET", "/go-api/assessments/a1", [this](const FakeRequest&) { return assessmentAnswer; });
    backend_.on("GET", kFilesPath, [this](const FakeRequest&) {
      return FakeResponse{.body = Json{{"images", images}, {"files", files}}.dump()};
    });
    backend_.on("GET", kDamageItemsPath, [this](const FakeRequest& request) {
      const std::string imageId = request.queryParams.count("imageId") ? request.queryParams.at("imageId") : "";
      if (failingDamageImages.count(imageId)) return FakeResponse{.status = 400, .body = R"({"error":"no"})"};
      return FakeResponse{.body =
                              Json{{"damageItems", damage.count(imageId) ? damage[imageId] : Json::array()}}.dump()};
    });
    backend_.on("GET", kTreePath, [this](const FakeRequest&) { return FakeResponse{.body = tree.dump()}; });
    backend_.onPrefix("GET", "/go-api/assessment-images/", [this](const FakeRequest& request) {
      const std::string rest = request.path.substr(std::string("/go-api/assessment-images/").size());
      const auto slash = rest.find('/');
      const std::string id = rest.substr(0, slash);
      if (slash != std::string::npos) {
        return FakeResponse{.body = (measurements.count(id) ? measurements[id] : Json::array()).dump()};
      }
      for (const Json& image : images) {
        if (image["id"] == id) return FakeResponse{.body = image.dump()};
      }
      return FakeResponse{.status = 404, .body = R"({"error":"no such image"})"};
    });
    backend_.on("GET", kDetailStreamPath, [this](const FakeRequest&) {
      streams.emplace_back();
      return FakeResponse::streaming(streams.back());
    });
  }

  // Runs the loop until nothing is ready.
  static void settle() {
    for (int round = 0; round < 3; ++round) runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  // Lets the HTTP client's retry waits pass while `future` runs.
  template <class T>
  T withTimePassing(platform::Future<T> future) {
    clock_.setAutoAdvance(true);
    struct Restore {
      platform::VirtualClock& clock;
      ~Restore() { clock.setAutoAdvance(false); }
    } restore{clock_};
    return runUntilComplete(future, std::chrono::seconds(10));
  }

  // Waits for `condition`, virtual time passing whenever the loop is idle.
  bool waitWithTimePassing(const std::function<bool()>& condition) {
    clock_.setAutoAdvance(true);
    const bool holds = runLoopUntil(condition, std::chrono::seconds(10));
    clock_.setAutoAdvance(false);
    return holds;
  }

  [[nodiscard]] std::size_t requestsTo(const std::string& method, const std::string& path) const {
    return backend_.requestCount(method, path);
  }
  [[nodiscard]] std::vector<std::string> idsOf(const std::vector<std::shared_ptr<AssessmentImage>>& list) const {
    std::vector<std::string> ids;
    for (const auto& image : list) ids.push_back(image->id.value_or("-"));
    return ids;
  }
  template <class Record>
  [[nodiscard]] static std::vector<std::string> recordIds(const std::vector<std::shared_ptr<Record>>& list) {
    std::vector<std::string> ids;
    for (const auto& record : list) ids.push_back(record->id.value_or("-"));
    return ids;
  }

  // Writes one event on the latest stream.
  void sendEvent(const std::string& name, const Json& data) {
    streams.back().write("event: " + name + "\ndata: " + data.dump() + "\n\n");
  }
  void waitForStream() {
    ASSERT_TRUE(runLoopUntil([this] { return !streams.empty() && streams.back().connected(); }));
    settle();
  }
  // The client has closed the latest stream (a write makes the server notice).
  bool streamEnded() {
    return runLoopUntil([this] {
      streams.back().write(": probe\n");
      return streams.back().ended();
    });
  }

  FakeResponse assessmentAnswer{.body = R"({"id":"a1","category":"DAMAGEASSESSMENT"})"};
  Json images = Json::array();
  Json files = Json::array();
  std::map<std::string, Json> damage;
  std::set<std::string> failingDamageImages;
  Json tree = Json{{"allItems", Json::array()}};
  std::map<std::string, Json> measurements;
  std::deque<FakeStream> streams;
};

class AssessmentDetailTest : public AssessmentBackendTest {
 protected:
  ~AssessmentDetailTest() override { listening_.close(); }

  // The controller of "a1", kept alive as a watching screen would.
  AssessmentDetailController& controller() {
    if (!listening_.isActive()) listening_ = watch(assessmentDetailControllerProvider("a1"));
    return container_.notifier(assessmentDetailControllerProvider("a1"));
  }
  [[nodiscard]] const AssessmentDetailState& state() { return controller().current(); }

  void load() {
    runUntilComplete(controller().loadAssessment(std::make_shared<Assessment>("a1")));
    settle();
  }
  // The screen goes away; the controller is disposed at the end of the turn.
  void closeScreen(AssessmentDetailController& held) {
    listening_.close();
    ASSERT_TRUE(runLoopUntil([&held] { return held.isDisposed(); }));
  }

 private:
  platform::ProviderSubscription listening_;
};

}  // namespace tessarel::test
