#pragma once

// The mailbox's state against the fake backend on loopback in virtual time, signed in: a listener keeps each
// auto-disposed provider alive, telemetry keeps what was logged and recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::test {

class MailboxBackendTest : public SignedInBackendTest {
 protected:
  MailboxBackendTest() { useTelemetryInThisTest(); }

  // Keeps `provider` alive for the test and counts its changes.
  template <class P>
  typename P::Notifier& listened(const P& provider) {
    subscriptions_.push_back(
        container_.listen(provider, [this](const typename P::Value*, const typename P::Value&) { ++changes_; }));
    return container_.notifier(provider);
  }

  // Answers `body` to every request of the method and path.
  void answer(const std::string& method, const std::string& path, std::string body, unsigned status = 200) {
    backend_.on(method, path,
                [body, status](const FakeRequest&) { return FakeResponse{.status = status, .body = body}; });
  }

  [[nodiscard]] std::vector<std::string> requestLines() const {
    std::vector<std::string> lines;
    for (const FakeRequest& request : backend_.requests()) {
      lines.push_back(request.method + " " + request.path + (request.query.empty() ? "" : "?" + request.query));
    }
    return lines;
  }

  // The context the last exception record was recorded under.
  [[nodiscard]] static std::string lastRecordedContext() {
    const Json* record = lastTelemetryRecord("exception");
    return record ? record->value("context", "") : "";
  }

  [[nodiscard]] static bool logged(const std::string& start) {
    for (const std::string& message : bufferedLogMessages()) {
      if (message.starts_with(start)) return true;
    }
    return false;
  }

  std::vector<platform::ProviderSubscription> subscriptions_;
  int changes_ = 0;
};

}  // namespace tessarel::test
