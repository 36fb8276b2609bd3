// The calibration board's memories and report on the fake backend, the stage they lead to, and the staged documents.

#include "app/services/providers/calibration_providers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/services/providers/calibration_stage_provider.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::calibration_providers_test {
namespace {

// The arguments are pasted into the JSON unescaped, so a caller must pass text that is already
// valid inside a JSON string. The blank report further down writes \\n and \\t in C++ for this
// reason: the reply then carries the escapes \n and \t, which decode to white space. A bare quote
// or line break would spoil the whole reply.
std::string memoryJson(const std::string& uid, const std::string& name, const std::string& content) {
  return R"({"uid":")" + uid + R"(","name":")" + name + R"(","content":")" + content +
         R"(","scope":"board","createdAt":"2024-03-05T10:00:00Z","updatedAt":"2024-03-05T10:00:00Z"})";
}

// The constructor gives the stage's other inputs empty replies, so the board's memories alone
// decide what these tests see.
class CalibrationBoardTest : public test::ProvidersTest {
 protected:
  CalibrationBoardTest() {
    backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
    backend_.respond("GET", "/go-api/user-products", 200, R"({"products":[],"total":0})");
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[]})");
  }
  // The text lands between the array's brackets as it is, so callers join several memories with
  // commas themselves and can slip in entries that are not objects. This changes just the fake's
  // reply; a test that swaps boards also invalidates the provider to have it read again.
  void board(const std::string& memories) {
    backend_.respond("GET", "/go-api/memories", 200, R"({"memories":[)" + memories + "]}");
  }
  std::vector<Memory> boardMemories() {
    // Held in a local so that the provider has a listener for as long as its future is awaited.
    auto watching = watch(calibrationBoardMemoriesProvider);
    return test::runUntilComplete(container_.future(calibrationBoardMemoriesProvider));
  }
  CalibrationStage settledStage() {
    auto watching = watch(calibrationStageProvider);
    // The stage can already have an answer while some inputs are loading, so its value alone does
    // not show that the work is done. The wait therefore also covers the report, both counts and
    // an idle main context before the stage is read.
    test::runLoopUntil([this] {
      return !g_main_context_pending(nullptr) && !container_.read(calibrationReportProvider).isLoading() &&
             !container_.read(calibrationRateCountProvider).isLoading() &&
             !container_.read(calibrationRuleCountProvider).isLoading();
    });
    return container_.read(calibrationStageProvider);
  }
};

TEST_F(CalibrationBoardTest, TheBoardListAsksForTheRateExtractionBoardAndKeepsTheObjectsInOrder) {
  // A bare string sits between the two objects. The expected size of 2 shows that such an entry is
  // dropped without failing the list or disturbing the order of the rest.
  board(memoryJson("b1", "Labour", "Labour at 95/h.") + R"(,"stray",)" + memoryJson("b2", "Margin", "30%"));
  const std::vector<Memory> memories = boardMemories();
  ASSERT_EQ(memories.size(), 2U);
  EXPECT_EQ(memories[0].uid, "b1");
  EXPECT_EQ(memories[1].uid, "b2");
  // Other routes may have been asked too, so the request is looked up by path. The ASSERT must
  // come before the iterator is dereferenced.
  const auto asked = std::find_if(backend_.requests().begin(), backend_.requests().end(),
                                  [](const auto& request) { return request.path == "/go-api/memories"; });
  ASSERT_NE(asked, backend_.requests().end());
  EXPECT_EQ(asked->queryParams.at("scope"), "board");
  EXPECT_EQ(asked->queryParams.at("category"), "rate-extraction");
}

TEST_F(CalibrationBoardTest, AnyTwoHundredReadsTheBoardAndAWithoutContentReplyIsAnEmptyBoard) {
  // The status and the body vary together: 200 and 201 carry one memory, 202 has an object without
  // a memories key, and 204 has no body at all. The last two must give an empty list, not an
  // error.
  const struct {
    int status;
    std::string body;
    std::size_t memories;
  } cases[] = {
      {200, R"({"memories":[)" + memoryJson("m1", "CALIBRATION_REPORT", "rates") + "]}", 1},
      {201, R"({"memories":[)" + memoryJson("m1", "CALIBRATION_REPORT", "rates") + "]}", 1},
      {202, R"({"queued":true})", 0},
      {204, "", 0},
  };
  for (const auto& each : cases) {
    // Drops the list of the case before, so that each case is judged by its own reply.
    container_.invalidate(calibrationBoardMemoriesProvider);
    backend_.respond("GET", "/go-api/memories", each.status, each.body);
    EXPECT_EQ(boardMemories().size(), each.memories) << each.status;
  }
}

TEST_F(CalibrationBoardTest, AFailedReplyFailsTheListAndTheReportAndIsLogged) {
  backend_.respond("GET", "/go-api/memories", 404, R"({"message":"no board"})");
  // Only the report is watched here. It is computed from the board's list, so the 404 has to
  // travel through the list to reach it.
  auto watching = watch(calibrationReportProvider);
  test::runLoopUntil([this] { return container_.read(calibrationReportProvider).hasError(); });
  EXPECT_TRUE(container_.read(calibrationReportProvider).hasError());
  const std::vector<std::string> logged = loggedMessages();
  // Both the fixed prefix and the backend's own message must be on the same line, which shows that
  // the cause is logged along with the fact of the failure.
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                          [](const std::string& line) {
                            return line.starts_with("calibrationBoardMemories: error fetching board memories: ") &&
                                   line.find("no board") != std::string::npos;
                          }))
      << "logged: " << (logged.empty() ? "" : logged.back());
}

TEST_F(CalibrationBoardTest, TheReportIsTheFirstNamedMemoryWithContent) {
  // In the last case b1 has the right name but only a space as content, so it is passed over. b2
  // is the first with content and wins, and b3 is never chosen although it qualifies as well.
  const struct {
    const char* what;
    std::string memories;
    std::optional<std::string> uid;
  } cases[] = {
      {"no report", memoryJson("b1", "Labour", "95/h"), std::nullopt},
      {"a blank report", memoryJson("b1", "CALIBRATION_REPORT", " \\n\\t "), std::nullopt},
      {"a blank one then two with content",
       memoryJson("b1", "CALIBRATION_REPORT", " ") + "," + memoryJson("b2", "CALIBRATION_REPORT", "<h1>A</h1>") + "," +
           memoryJson("b3", "CALIBRATION_REPORT", "<h1>B</h1>"),
       "b2"},
  };
  // One subscription spans all the cases, so the same report provider has to follow the board as
  // it changes.
  auto watching = watch(calibrationReportProvider);
  for (const auto& c : cases) {
    board(c.memories);
    // The order matters: the new reply is in place first, then the list is invalidated and
    // awaited, and then the report is given time to settle. Reading the report sooner could return
    // the answer of the case before.
    container_.invalidate(calibrationBoardMemoriesProvider);
    (void)test::runUntilComplete(container_.future(calibrationBoardMemoriesProvider));
    test::runLoopUntil([this] { return !container_.read(calibrationReportProvider).isLoading(); });
    const std::optional<Memory> found = test::runUntilComplete(container_.future(calibrationReportProvider));
    // Reduces the memory to its uid so that "no report" and "this report" compare as one optional
    // value.
    EXPECT_EQ(found ? std::optional(found->uid) : std::nullopt, c.uid) << c.what;
  }
}

TEST_F(CalibrationBoardTest, OnlyAReportWithContentCalibrates) {
  // The name alone is not enough: with the other inputs empty, a report of two spaces leaves the
  // stage at notStarted.
  const struct {
    const char* what;
    std::string memories;
    CalibrationStage stage;
  } cases[] = {
      {"a blank report", memoryJson("b1", "CALIBRATION_REPORT", "  "), CalibrationStage::notStarted},
      {"a report", memoryJson("b1", "CALIBRATION_REPORT", "<p>Done</p>"), CalibrationStage::calibrated},
  };
  for (const auto& c : cases) {
    board(c.memories);
    container_.invalidate(calibrationBoardMemoriesProvider);
    // Compared through toString so that a failure prints the stages readably.
    EXPECT_EQ(toString(settledStage()), toString(c.stage)) << c.what;
  }
}

TEST_F(CalibrationBoardTest, TheStagedSetKeepsItsOrderAndNotifiesOnlyWhenItsMembersChange) {
  std::vector<std::vector<std::string>> seen;
  // The listener writes to seen by reference, so seen is declared first and outlives the
  // subscription.
  auto listening = container_.listen(
      calibrationStagedFilesProvider,
      [&](const std::vector<std::string>*, const std::vector<std::string>& next) { seen.push_back(next); });
  CalibrationStagedFiles& staged = container_.notifier(calibrationStagedFilesProvider);
  EXPECT_TRUE(container_.read(calibrationStagedFilesProvider).empty());
  // Runs one step and checks that the listener was not called during it, which proves more than an
  // unchanged list would.
  const auto quiet = [&](const char* what, const std::function<void()>& step) {
    const std::size_t before = seen.size();
    step();
    EXPECT_EQ(seen.size(), before) << what;
  };
  // The repeated c within the first batch is dropped, giving c, a. The second batch adds only b,
  // as a is already staged, so the order is that of first arrival: c, a, b.
  staged.addAll({"c", "a", "c"});
  staged.addAll({"b", "a"});
  EXPECT_EQ(container_.read(calibrationStagedFilesProvider), (std::vector<std::string>{"c", "a", "b"}));
  quiet("adding only staged uids", [&] { staged.addAll({"a", "b"}); });
  quiet("removing a uid not staged", [&] { staged.remove("z"); });
  quiet("removing none of the staged", [&] { staged.removeAll({"x", "y"}); });
  staged.remove("a");
  EXPECT_EQ(container_.read(calibrationStagedFilesProvider), (std::vector<std::string>{"c", "b"}));
  // A batch that is only partly staged still counts as a change: b goes, x is ignored, and the
  // listener hears of it once.
  staged.removeAll({"b", "x"});
  EXPECT_EQ(container_.read(calibrationStagedFilesProvider), (std::vector<std::string>{"c"}));
  staged.clear();
  EXPECT_TRUE(container_.read(calibrationStagedFilesProvider).empty());
  // The five are the two addAll calls at the start, remove, the removeAll that took b, and clear.
  // The three quiet steps add none.
  EXPECT_EQ(seen.size(), 5U);
}

}  // namespace
}  // namespace tessarel::calibration_providers_test
