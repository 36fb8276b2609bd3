// The development backend's memories, from the seed, reached through the application's memories client.

#include "tools/dev_backend/memories_replies.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/config/config.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/memory/memories_api.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::devbackend::memories_replies_test {
namespace {

using namespace std::chrono_literals;
using test::runUntilComplete;

// The one token that the backend's check accepts. Any other gets the request refused.
constexpr const char* kMemoriesToken = "memories-token";

// Keeps the order of the reply, so comparing with a list of names also checks the order.
std::vector<std::string> memoryNames(const std::vector<Memory>& memories) {
  std::vector<std::string> names;
  for (const Memory& memory : memories) names.push_back(memory.name);
  return names;
}

// Both token functions give the same token, so a client made with a wrong one cannot obtain a
// right one by asking the second function.
std::shared_ptr<HttpClientWrapper> memoriesClient(const std::string& token) {
  const TokenFunction tokens = [token] { return platform::Future<std::optional<std::string>>::ready(token); };
  return std::make_shared<HttpClientWrapper>(tokens, tokens);
}

class MemoriesRepliesTest : public testing::Test {
 protected:
  // The clock is replaced in the initialiser list, before the backend and the store declared after
  // it are built.
  MemoriesRepliesTest() : scoped_(clock_) {
    Config::overrideRestBaseUrl(rest_.baseUrl());
    serveMemories(rest_, store_, [](const test::FakeRequest& request) {
      return request.headers.get("Authorization") == std::string("Bearer ") + kMemoriesToken;
    });
  }
  // The base address is process-wide, so it is put back for the tests that follow.
  ~MemoriesRepliesTest() override { Config::overrideRestBaseUrl(std::nullopt); }

  std::vector<std::string> listed(MemoryQuery query) { return memoryNames(runUntilComplete(api_.list(query), 10s)); }

  platform::VirtualClock clock_;
  platform::ScopedClock scoped_;
  test::FakeBackend rest_;
  SeedStore store_ = SeedStore::load(std::filesystem::path(TESSAREL_DEV_BACKEND_SEED) / "records");
  MemoriesApi api_{memoriesClient(kMemoriesToken)};
};

TEST_F(MemoriesRepliesTest, TheSeedListsEachScopesMemoriesAndTwoOfTheStormAssessment) {
  EXPECT_EQ(listed({MemoryScope::user}), (std::vector<std::string>{"roof-materials", "client-preferences"}));
  const std::vector<std::string> company = listed({MemoryScope::company});
  EXPECT_NE(std::find(company.begin(), company.end(), "rate-calibration"), company.end());
  EXPECT_GE(company.size(), 2U);
  EXPECT_EQ(listed({MemoryScope::assessment, "asm-1001"}).size(), 2U);
  // An assessment without memories and, below, a query without any assessment both give an empty
  // list, not an error.
  EXPECT_TRUE(listed({MemoryScope::assessment, "tender-2003"}).empty());
  EXPECT_TRUE(listed({MemoryScope::assessment}).empty());
}

TEST_F(MemoriesRepliesTest, AMemoryIsCreatedReadUpdatedAndDeletedThroughTheClient) {
  // The spaces around the content and the name are trimmed on the way: " tender-notes " is stored
  // and listed as "tender-notes".
  const Memory created =
      runUntilComplete(api_.create(" Tiles only. ", " tender-notes ", {MemoryScope::assessment, "tender-2003"}), 10s);
  EXPECT_EQ(created.name, "tender-notes");
  EXPECT_EQ(created.content, "Tiles only.");
  EXPECT_EQ(created.assessmentUid, "tender-2003");
  EXPECT_EQ(listed({MemoryScope::assessment, "tender-2003"}), std::vector<std::string>{"tender-notes"});

  const Memory updated = runUntilComplete(api_.update(created.uid, "Metal only.", "tender-notes"), 10s);
  EXPECT_EQ(updated.content, "Metal only.");
  // An update changes the record in place, so the uid that the client holds stays valid for the
  // deletion below.
  EXPECT_EQ(updated.uid, created.uid);

  runUntilComplete(api_.delete_(created.uid), 10s);
  EXPECT_TRUE(listed({MemoryScope::assessment, "tender-2003"}).empty());
  EXPECT_THROW((void)runUntilComplete(api_.get(created.uid), 10s), ApiError);
  // The slash has to travel as part of the uid. If it split the path, the request could be taken
  // for one about the seeded "mem-roof-materials", so the count below checks that both user
  // memories are still there.
  EXPECT_THROW(runUntilComplete(api_.delete_("mem-roof-materials/x"), 10s), ApiError) << "a slash stays in the uid";
  EXPECT_EQ(listed({MemoryScope::user}).size(), 2U);
}

TEST_F(MemoriesRepliesTest, ARequestWithoutTheTokenIsRefused) {
  const MemoriesApi stranger(memoriesClient("someone-else"));
  // The same backend and the same query as a listing that succeeds elsewhere, so the token alone
  // causes the error.
  EXPECT_THROW((void)runUntilComplete(stranger.list({MemoryScope::user}), 10s), AuthenticationError);
}

}  // namespace
}  // namespace tessarel::devbackend::memories_replies_test
