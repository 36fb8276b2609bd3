#pragma once

// The frame of the finance and proposal providers' tests: a signed-in user's container against the fake backend,
// with helpers that answer paths, count what was sent and record the order in which watched providers reload.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::test {

using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

class FinanceProviderTest : public tessarel::test::SignedInBackendTest {
 protected:
  void answer(const std::string& method, const std::string& path, std::string body, unsigned status = 200) {
    backend_.on(method, path,
                [body, status](const FakeRequest&) { return FakeResponse{.status = status, .body = body}; });
  }
  void answer(const std::string& path, std::string body) { answer("GET", path, std::move(body)); }

  // "GET /raw/path?query" of every request so far, in order.
  [[nodiscard]] std::vector<std::string> sent() const {
    std::vector<std::string> seen;
    for (const FakeRequest& request : backend_.requests()) {
      seen.push_back(request.method + " " + request.rawPath + (request.query.empty() ? "" : "?" + request.query));
    }
    return seen;
  }
  // How many requests each raw path received.
  [[nodiscard]] std::map<std::string, int> countsByPath() const {
    std::map<std::string, int> counts;
    for (const FakeRequest& request : backend_.requests()) ++counts[request.rawPath];
    return counts;
  }

  template <class P>
  auto loaded(const P& provider) {
    return tessarel::test::runUntilComplete(container_.future(provider));
  }

  // Keeps `provider` watched and records `name` each time it starts a reload.
  template <class P>
  void watchReloads(const std::string& name, const P& provider) {
    using Value = typename P::Value;
    subscriptions_.push_back(container_.listen(provider, [this, name](const Value*, const Value& next) {
      if (next.isLoading()) reloads.push_back(name);
    }));
  }

  std::vector<std::string> reloads;

 private:
  std::vector<tessarel::platform::ProviderSubscription> subscriptions_;
};

}  // namespace cadix::test
