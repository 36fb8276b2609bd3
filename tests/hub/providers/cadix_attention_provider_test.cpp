/*
 * Checks how the attention feed is fetched, kept and refused, for the whole portfolio or for one
 * project. Each load reads the provider for a key of project and scope, and the fake backend's
 * request list shows whether that read went to the network or was answered from what is kept.
 */
#include "hub/providers/cadix_attention_provider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::cadix_attention_provider_test {
namespace {

using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// The total of 3 differs from the single item, so a test can tell the server's count from the
// length of the list.
constexpr const char* kOneItemFeed =
    R"({"contractVersion": 1, "total": 3, "items": [{"id": "a1", "projectId": "p1",
    "primaryAction": {"key": "project.task.open", "target": {"type": "TASK", "id": "t1"}}}]})";

class CadixAttentionProviderTest : public tessarel::test::SignedInBackendTest {
 protected:
  void answer(const std::string& path, std::string body) {
    backend_.on("GET", path, [body](const FakeRequest&) { return FakeResponse{.status = 200, .body = body}; });
  }

  // Uses the raw path, where percent escapes are still visible.
  [[nodiscard]] std::vector<std::string> sent() const {
    std::vector<std::string> seen;
    for (const FakeRequest& request : backend_.requests()) seen.push_back(request.rawPath + "?" + request.query);
    return seen;
  }

  CadixAttentionResponse loaded(const CadixAttentionKey& key) {
    return tessarel::test::runUntilComplete(container_.future(cadixAttentionProvider(key)));
  }
};

TEST_F(CadixAttentionProviderTest, PortfolioAndProjectFeedsAskTheirPathsForTheAudienceAndAreKeptPerKey) {
  answer("/go-api/pm/attention", kOneItemFeed);
  answer("/go-api/pm/projects/p/1/attention", kOneItemFeed);
  EXPECT_EQ(loaded({}).total, 3);
  // The slash in the id must go out as %2F, or it would split the path into one more segment.
  EXPECT_EQ(loaded({.projectId = "p/1", .scope = DayRailScope::team}).items.size(), 1u);
  // The same key as the first load: the list below has two requests for three loads.
  EXPECT_EQ(loaded({}).total, 3);
  EXPECT_EQ(sent(), (std::vector<std::string>{"/go-api/pm/attention?who=mine&limit=50",
                                              "/go-api/pm/projects/p%2F1/attention?who=team&limit=50"}));
  EXPECT_EQ(backend_.requests()[0].headers.get("Authorization"), clientBearer());
  EXPECT_EQ(cadixAttentionProvider({.projectId = "p1", .scope = DayRailScope::team}).name(),
            "cadixAttentionProvider(p1/team)");
}

TEST_F(CadixAttentionProviderTest, InvalidatingTheFamilyRefetchesEveryKey) {
  answer("/go-api/pm/attention", kOneItemFeed);
  answer("/go-api/pm/projects/p1/attention", kOneItemFeed);
  (void)loaded({});
  (void)loaded({.projectId = "p1"});
  // Lets the first loads settle before their requests are forgotten, so that the count at the end
  // holds refetches only.
  tessarel::test::pumpEvents();
  backend_.clearRequests();

  container_.invalidateFamily(cadixAttentionProvider);
  (void)loaded({});
  (void)loaded({.projectId = "p1"});
  EXPECT_EQ(backend_.requests().size(), 2u);
}

TEST_F(CadixAttentionProviderTest, ABodyThatIsNoObjectOrAnUnsupportedVersionIsTheErrorState) {
  // An empty body and an array give the same message; an object gets as far as the version check,
  // which names the version it found.
  for (const auto& [body, message] : std::vector<std::pair<std::string, std::string>>{
           {"", "Invalid Cadix attention response"},
           {"[1]", "Invalid Cadix attention response"},
           {R"({"contractVersion": 2})", "Unsupported attention contract version 2"}}) {
    answer("/go-api/pm/attention", body);
    // Without this the second row would get the result kept from the first, as the key is the
    // same.
    container_.invalidateFamily(cadixAttentionProvider);
    EXPECT_EQ(tessarel::test::failureMessageOf<tessarel::FormatError>(container_.future(cadixAttentionProvider({}))),
              message);
  }
}

}  // namespace
}  // namespace cadix::cadix_attention_provider_test
