/*
 * Covers the provider that fetches a company's custom prompts and the functions that create,
 * update and delete them. The provider keeps its list after the last watcher leaves, so a new
 * fetch has to be caused by a write. Whether a write causes one depends on the server having
 * accepted it, not on whether its reply could be read. Results are judged from three sides: the
 * value or error returned, the requests the fake backend recorded, and the log.
 */
#include "app/services/providers/custom_prompts_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/record_wire.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::custom_prompts_provider_test {
namespace {

// Serves both the list's GET and the create's POST, so counting fetches has to look at the method
// too.
constexpr const char* kPath = "/go-api/custom-prompts";

class CustomPromptsProviderTest : public test::ProvidersTest {
 protected:
  // Matches the opening alone, because the error lines go on with text that depends on the
  // failure.
  static bool logged(const std::string& opening) {
    const std::vector<std::string> messages = loggedMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.starts_with(opening); });
  }
  // Counts since the requests were last cleared, which lets a table row measure just its own
  // effect.
  std::size_t listFetches() const {
    const auto& requests = backend_.requests();
    return static_cast<std::size_t>(std::count_if(requests.begin(), requests.end(), [](const auto& request) {
      return request.method == "GET" && request.path == kPath;
    }));
  }
  // The outcome of a write as text: "done", or the failure's text form.
  static std::string outcomeOf(platform::Future<void> writing) {
    try {
      test::runUntilComplete(writing, std::chrono::minutes(1));
      return "done";
    } catch (...) {
      // The type name and the text are joined so that a case can look for a piece of either one.
      const ExceptionText failure = describeException(std::current_exception());
      return failure.typeName + ": " + failure.text;
    }
  }
};

TEST_F(CustomPromptsProviderTest, GivesTheCompanysPromptsInListOrder) {
  backend_.respond(
      "GET", kPath, 200,
      R"({"customPrompts":[{"id":"p1","name":"Roof","content":"Check the roof"},{"id":"p2","name":"Wet"}]})");
  // Taken before the fetch starts. Together with the clock read after it, this brackets the time
  // given to a prompt whose reply carries none.
  const std::int64_t before = localNow().microsecondsSinceEpoch();
  const auto watching = watch(customPromptsProvider);
  const auto prompts = test::runUntilComplete(container_.future(customPromptsProvider));
  ASSERT_EQ(prompts.size(), 2U);
  // Without times on the wire, a prompt shows when it was loaded.
  EXPECT_GE(prompts[1]->updatedAt.microsecondsSinceEpoch(), before);
  EXPECT_LE(prompts[1]->updatedAt.microsecondsSinceEpoch(), localNow().microsecondsSinceEpoch());
  EXPECT_EQ(prompts[0]->content, "Check the roof");
  EXPECT_EQ(prompts[1]->name, "Wet");
  // The second prompt arrives without content and reads as an empty text instead of failing the
  // whole list.
  EXPECT_EQ(prompts[1]->content, "");
  EXPECT_TRUE(logged("customPromptsProvider: fetching custom prompts"));
  EXPECT_TRUE(logged("customPromptsProvider: fetched 2 custom prompts"));
}

TEST_F(CustomPromptsProviderTest, AFailedFetchIsLoggedAndPassedOn) {
  backend_.respond("GET", kPath, 404, R"({"detail":"none"})");
  const auto watching = watch(customPromptsProvider);
  // The error has to reach whoever waits on the provider; logging it does not swallow it.
  const auto error = test::apiFailureOf(container_.future(customPromptsProvider), std::chrono::minutes(1));
  ASSERT_NE(error, nullptr);
  EXPECT_TRUE(logged("customPromptsProvider: error fetching custom prompts: "));
}

TEST_F(CustomPromptsProviderTest, TheListOutlivesItsWatchers) {
  backend_.respond("GET", kPath, 200, R"({"customPrompts":[{"id":"p1"}]})");
  {
    // The subscription ends with this block, leaving the provider without a watcher.
    const auto watching = watch(customPromptsProvider);
    EXPECT_EQ(test::runUntilComplete(container_.future(customPromptsProvider)).size(), 1U);
  }
  // Gives any clean-up queued by the closed subscription its chance to run. Without this the
  // second read might find the list simply because nothing had been processed yet.
  test::runPendingEvents();
  EXPECT_EQ(test::runUntilComplete(container_.future(customPromptsProvider)).size(), 1U);
  EXPECT_EQ(listFetches(), 1U);
}

struct WriteCase {
  std::string label;
  std::string method;
  std::string path;
  unsigned status;
  std::string reply;
  // Erased to a future without a value so that creates, updates and deletes fit in one table.
  std::function<platform::Future<void>(platform::ProviderContainer&)> write;
  // Looked for inside the outcome text, not compared whole, so a type name or an error code is
  // enough.
  std::string outcome;
  // Whether the list was fetched again afterwards.
  bool refreshed;
  std::string logLine;
};

// Checks the created record inside the coroutine and throws on a mismatch, so a wrong record shows
// up as a failed outcome even though the future carries no value. The container is held by
// reference and must outlive the call.
platform::Future<void> creating(platform::ProviderContainer& container) {
  auto writing = createCustomPrompt(container, "Check the gutters", "Gutters");
  const CustomPrompt prompt = co_await writing;
  if (prompt.id != "p9" || prompt.name != "Gutters") throw std::runtime_error("unexpected record " + prompt.id);
}

TEST_F(CustomPromptsProviderTest, ASuccessfulWriteRefreshesTheListAndAFailedOneKeepsIt) {
  const auto update = [](platform::ProviderContainer& c) { return updateCustomPrompt(c, "p1", "Dry", "Wet"); };
  const auto remove = [](platform::ProviderContainer& c) { return deleteCustomPrompt(c, "p1"); };
  // In the second row the server accepted the prompt but its time "soon" cannot be read: the
  // caller gets the error, yet the list is fetched again because the server's data changed. The
  // rows answered with 403 and 409 changed nothing there, so the loaded list stays.
  const std::vector<WriteCase> cases = {
      {"a created prompt is read from the reply", "POST", kPath, 201,
       R"({"id":"p9","name":"Gutters","content":"Check the gutters"})", creating, "done", true,
       "createCustomPrompt: name=Gutters"},
      {"a create whose record cannot be read still refreshes", "POST", kPath, 200, R"({"id":"p9","updatedAt":"soon"})",
       creating, "DateFormatError", true, "createCustomPrompt: error: "},
      {"an update answered without content succeeds", "PUT", "/go-api/custom-prompts/p1", 204, "", update, "done", true,
       "updateCustomPrompt: id=p1"},
      {"a delete succeeds", "DELETE", "/go-api/custom-prompts/p1", 200, "{}", remove, "done", true,
       "deleteCustomPrompt: id=p1"},
      {"a refused update keeps the list", "PUT", "/go-api/custom-prompts/p1", 403, R"({"error":"no"})", update,
       "AuthorizationError", false, "updateCustomPrompt: error: "},
      {"a refused create keeps the list", "POST", kPath, 409, R"({"error":"taken"})", creating, "HTTP_409", false,
       "createCustomPrompt: error: "},
  };
  backend_.respond("GET", kPath, 200, R"({"customPrompts":[{"id":"p1","name":"Roof"}]})");
  // The list is loaded and watched before the first row. Otherwise its initial fetch would be
  // counted as a refresh caused by a write.
  const auto watching = watch(customPromptsProvider);
  test::runUntilComplete(container_.future(customPromptsProvider));
  for (const WriteCase& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.clearRequests();
    backend_.respond(row.method, row.path, row.status, row.reply);
    const std::string outcome = outcomeOf(row.write(container_));
    EXPECT_TRUE(outcome.find(row.outcome) != std::string::npos) << outcome;
    // After an accepted write this waits for the new fetch; after a refused one it gives the list
    // already held, with no request.
    const auto prompts = test::runUntilComplete(container_.future(customPromptsProvider));
    EXPECT_EQ(prompts.size(), 1U);
    EXPECT_EQ(listFetches(), row.refreshed ? 1U : 0U);
    EXPECT_TRUE(logged(row.logLine)) << row.logLine;
    if (row.method == "POST") {
      // The requests were cleared at the start of the row, so the first one is the write. The body
      // is compared as text, which also fixes the order of its keys.
      EXPECT_EQ(backend_.requests().front().body, R"({"name":"Gutters","content":"Check the gutters"})");
    }
  }
}

}  // namespace
}  // namespace tessarel::custom_prompts_provider_test
