#pragma once

// A signed-in container against a loopback backend that lists 50 projects at once and answers every request under
// one project after 100 ms, counting the requests held at once. For the hub providers' fan-out benchmarks.

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/core/auth_controller.h"
#include "bench/support/loop_measures.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/models/user.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/support/fake_backend.h"

namespace tessarel::bench {

constexpr int kSlowProjects = 50;
constexpr guint kAnswerAfterMs = 100;

inline int inFlight = 0;
inline int maxInFlight = 0;

// Answers after `delayMs`, counting the answers held at once.
inline test::FakeResponse answerAfter(guint delayMs, std::string body, unsigned status) {
  ++inFlight;
  maxInFlight = std::max(maxInFlight, inFlight);
  test::FakeHold hold;
  auto* held = new test::FakeHold(hold);
  g_timeout_add(
      delayMs,
      [](gpointer data) {
        auto* owned = static_cast<test::FakeHold*>(data);
        --inFlight;
        owned->release();
        delete owned;
        return G_SOURCE_REMOVE;
      },
      held);
  return test::FakeResponse{.status = status, .body = std::move(body), .hold = hold};
}

inline test::FakeResponse after100Ms(std::string body, unsigned status) {
  return answerAfter(kAnswerAfterMs, std::move(body), status);
}

inline std::string slowProjectsReply() {
  Json projects = Json::array();
  for (int i = 0; i < kSlowProjects; ++i) projects.push_back({{"id", "prj-" + std::to_string(i)}, {"name", "Project"}});
  return projects.dump();
}

// Every GET under "/go-api/pm/projects/" answers `projectReply` after 100 ms.
struct SlowProjectBackend {
  test::ScopedFakeAuthSeam seam;
  test::FakeBackend backend;
  platform::ProviderContainer container;
  platform::ProviderSubscription client;

  explicit SlowProjectBackend(std::string projectReply) {
    Config::overrideRestBaseUrl(backend.baseUrl());
    backend.setRecording(false);
    const std::string projects = slowProjectsReply();
    backend.on("GET", "/go-api/pm/projects",
               [projects](const test::FakeRequest&) { return test::FakeResponse{.body = projects}; });
    backend.onPrefix("GET", "/go-api/pm/projects/",
                     [projectReply](const test::FakeRequest&) { return after100Ms(projectReply, 200); });
    using Client = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    client = container.listen(httpClientControllerProvider, [](const Client*, const Client&) {});
    container.notifier(test::fakeAuthControllerProvider).signIn("user-bench");
    container.notifier(authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(
            std::make_shared<User>("user-bench", "bench@b.nz", "Bench", "User")));
  }
  ~SlowProjectBackend() { Config::overrideRestBaseUrl(std::nullopt); }

  std::shared_ptr<HttpClientWrapper> httpClient() {
    return runLoopUntilReady(container.future(httpClientControllerProvider));
  }
};

// Every project's `tail` ("/proposals") one after another through `client`, each reply only awaited: what reading
// them in turn costs.
inline platform::Future<void> readProjectsInTurn(std::shared_ptr<HttpClientWrapper> client, std::string base,
                                                 std::string tail) {
  for (int i = 0; i < kSlowProjects; ++i) {
    auto reading = client->get(base + "/go-api/pm/projects/prj-" + std::to_string(i) + tail);
    try {
      (void)co_await reading;
    } catch (const std::exception&) {
    }
  }
}

inline double millisecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace tessarel::bench
