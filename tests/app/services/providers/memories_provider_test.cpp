// The tab lists of memories and their edits, against a small memories resource on the fake backend in virtual time:
// the context memory each scope gets, what stays cached, and what each refresh and edit fetches again.

#include "app/services/providers/memories_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"
#include "shared/src/memory/memories_scope_provider.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::memories_provider_test {
namespace {

constexpr const char* kMemoriesTabPath = "/go-api/memories";
constexpr const char* kMemoriesTabPrefix = "/go-api/memories/";
// The start of the message is fixed here and the text of the failure follows it, so warned()
// matches by this prefix.
constexpr const char* kContextWarning = "memoriesProvider: auto-create TESSAREL failed: ";

const MemoriesKey kUserTab{.scope = MemoryScope::user};

// A small memories resource kept in `stored`: the handlers list, add, look up and delete its
// records, so a fetch made after an edit shows what the edit left behind. The handlers read the
// members at request time, which lets a test change a status or seed a record between two fetches.
class MemoriesProviderTest : public test::ProvidersTest {
 protected:
  MemoriesProviderTest() {
    backend_.on("GET", kMemoriesTabPath, [this](const test::FakeRequest& request) {
      if (listStatus != 200) return test::FakeResponse{.status = listStatus, .body = R"({"error":"down"})"};
      Json listed = Json::array();
      for (const Json& memory : stored) {
        // Filters by scope alone and ignores the assessment id, so a wrong or absent id can't show
        // in the names; the first test checks the query text for that.
        if (memory["scope"] == request.queryParams.at("scope")) listed.push_back(memory);
      }
      return test::FakeResponse{.status = 200, .body = Json{{"memories", listed}}.dump()};
    });
    backend_.on("POST", kMemoriesTabPath, [this](const test::FakeRequest& request) {
      if (createStatus != 201) return test::FakeResponse{.status = createStatus, .body = R"({"error":"refused"})"};
      const Json body = parseJson(request.body);
      // New records go to the end of `stored`, so stored.back() is the latest one. The counter
      // never goes down, so a memory made after a deletion gets a new uid: m-1, then m-2.
      add("m-" + std::to_string(++createdCount), body["name"], body["scope"]);
      return test::FakeResponse{.status = 201, .body = Json{{"id", stored.back()["uid"]}}.dump()};
    });
    backend_.onPrefix("GET", kMemoriesTabPrefix, [this](const test::FakeRequest& request) {
      const Json* memory = find(request.path.substr(std::string(kMemoriesTabPrefix).size()));
      return memory ? test::FakeResponse{.status = 200, .body = memory->dump()} : test::FakeResponse{.status = 404};
    });
    backend_.onPrefix("DELETE", kMemoriesTabPrefix, [this](const test::FakeRequest& request) {
      const std::string uid = request.path.substr(std::string(kMemoriesTabPrefix).size());
      std::erase_if(stored, [&](const Json& memory) { return memory["uid"] == uid; });
      return test::FakeResponse{.status = 200, .body = R"({"ok":true})"};
    });
    // An update is accepted but leaves `stored` as it was, so it shows by the extra list fetch it
    // causes, not by a changed name.
    backend_.onPrefix("PUT", kMemoriesTabPrefix, [](const test::FakeRequest&) {
      return test::FakeResponse{.status = 200, .body = R"({"ok":true})"};
    });
  }

  void add(const std::string& uid, const std::string& name, const std::string& scope = "user") {
    stored.push_back(Json{{"uid", uid},
                          {"name", name},
                          {"content", "Notes."},
                          {"scope", scope},
                          {"createdAt", "2026-05-01T10:00:00Z"},
                          {"updatedAt", "2026-05-01T10:00:00Z"}});
  }
  const Json* find(const std::string& uid) const {
    const auto found = std::find_if(stored.begin(), stored.end(), [&](const Json& m) { return m["uid"] == uid; });
    return found == stored.end() ? nullptr : &*found;
  }

  // The names of the tab list, or its failure's message.
  std::string tab(const MemoriesKey& key = kUserTab) {
    try {
      const std::vector<Memory> memories = test::runUntilComplete(container_.future(memoriesProvider(key)));
      // Starting from a fixed word keeps an empty list ("listed") apart from a failure, whose
      // message is returned instead.
      std::string names = "listed";
      for (const Memory& memory : memories) names += " " + memory.name;
      return names;
    } catch (const std::exception& error) {
      return error.what();
    }
  }

  [[nodiscard]] std::size_t lists() const { return backend_.requestCount("GET", kMemoriesTabPath); }
  [[nodiscard]] std::size_t creations() const { return backend_.requestCount("POST", kMemoriesTabPath); }

  static bool warned() {
    const std::vector<std::string> messages = loggedMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [](const std::string& message) { return message.starts_with(kContextWarning); });
  }

  std::vector<Json> stored;
  int createdCount = 0;
  unsigned listStatus = 200;
  unsigned createStatus = 201;
};

// Each row seeds one scope and loads its tab list. A context memory the load has just created is
// put in front, while one already in the list keeps its place: an empty list gives TESSAREL alone,
// but roof and TESSAREL stay in that order. The name match heeds case, and the assessment scope
// creates nothing without a non-empty assessment id.
TEST_F(MemoriesProviderTest, EachScopeGetsTheContextMemoryFirstOnlyWhenItsListLacksIt) {
  const struct {
    const char* label;
    std::vector<std::string> names;
    MemoriesKey key;
    std::string tab;
    std::size_t created;
    std::string sent;
  } cases[] = {
      {"an empty user list", {}, kUserTab, "listed TESSAREL", 1, "scope=user"},
      {"a list with one already", {"roof", "TESSAREL"}, kUserTab, "listed roof TESSAREL", 0, "scope=user"},
      {"one in lower case does not count", {"tessarel"}, kUserTab, "listed TESSAREL tessarel", 1, "scope=user"},
      {"an assessment's",
       {},
       {.assessmentId = "asm-1", .scope = MemoryScope::assessment},
       "listed TESSAREL",
       1,
       "scope=assessment&assessment_uid=asm-1"},
      {"the assessment scope without an assessment",
       {},
       {.scope = MemoryScope::assessment},
       "listed",
       0,
       "scope=assessment"},
      {"the assessment scope with an empty id",
       {},
       {.assessmentId = "", .scope = MemoryScope::assessment},
       "listed",
       0,
       "scope=assessment"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    stored.clear();
    const std::string scope = memoryScopeValue(row.key.scope);
    for (const std::string& name : row.names) add("seed-" + name, name, scope);
    backend_.clearRequests();
    // Three rows share kUserTab, so without this the second and third would read the list cached
    // by the first.
    container_.invalidate(memoriesProvider(row.key));
    EXPECT_EQ(tab(row.key), row.tab);
    EXPECT_EQ(creations(), row.created);
    ASSERT_FALSE(backend_.requests().empty());
    // The list is fetched before a creation is decided, so the first request is the one whose
    // query counts. An empty assessment id is left out of it just like a missing one.
    EXPECT_EQ(backend_.requests().front().query, row.sent);
  }
}

TEST_F(MemoriesProviderTest, AFailedCreationIsLoggedAndTheListStillLoads) {
  add("m-roof", "roof");
  createStatus = 400;
  EXPECT_EQ(tab(), "listed roof");
  EXPECT_EQ(creations(), 1U);
  EXPECT_TRUE(warned());
}

TEST_F(MemoriesProviderTest, ListsStayCachedFailuresTooUntilTheTabListIsInvalidated) {
  listStatus = 400;
  const std::string failed = tab();
  EXPECT_FALSE(failed.starts_with("listed")) << failed;
  EXPECT_EQ(tab(), failed);
  // Virtual time moves on and the due events run, so that a retry on a timer would raise the
  // count.
  clock_.advance(std::chrono::minutes(5));
  test::runPendingEvents();
  EXPECT_EQ(lists(), 1U) << "a failed list is not retried by itself";

  listStatus = 200;
  add("m-1", "TESSAREL");
  EXPECT_EQ(tab(), failed) << "still cached";
  container_.invalidate(memoriesProvider(kUserTab));
  EXPECT_EQ(tab(), "listed TESSAREL");
  EXPECT_EQ(lists(), 2U) << "invalidating the tab list fetched its scope list again";
  EXPECT_EQ(tab(), "listed TESSAREL");
  EXPECT_EQ(lists(), 2U);
}

TEST_F(MemoriesProviderTest, EditsRefreshTheirListsAndDeletingTheContextMemoryBringsANewOne) {
  add("m-roof", "roof");
  const auto watching = watch(memoriesProvider(kUserTab));
  // The load creates m-1 and shows it first, though `stored` holds it after roof.
  EXPECT_EQ(tab(), "listed TESSAREL roof");
  const std::string context = stored.back()["uid"];

  test::runUntilComplete(deleteMemory(providerRef(), context, std::nullopt, MemoryScope::user));
  // The deletion made the list stale; the fresh one lacks a context memory, so this load creates
  // m-2 and again puts it in front.
  EXPECT_EQ(tab(), "listed TESSAREL roof");
  EXPECT_EQ(creations(), 2U);
  EXPECT_NE(stored.back()["uid"], context) << "a new context memory";

  // Taken after the reload has settled, so that it leaves out the fetch the deletion caused.
  const std::size_t before = lists();
  const Memory created =
      test::runUntilComplete(createMemory(providerRef(), MemoryScope::user, std::nullopt, "  Tiles. ", " tiles "));
  EXPECT_EQ(created.name, "tiles");
  // TESSAREL is now part of the fetched list and nothing is created, so the names come in the
  // order of `stored`.
  EXPECT_EQ(tab(), "listed roof TESSAREL tiles");
  test::runUntilComplete(updateMemory(providerRef(), "m-roof", std::nullopt, "New.", "roof", MemoryScope::user));
  EXPECT_EQ(tab(), "listed roof TESSAREL tiles");
  test::runPendingEvents();
  EXPECT_EQ(lists(), before + 2) << "one fetch per edit";

  // A failed edit refreshes nothing.
  EXPECT_THROW(test::runUntilComplete(createMemory(providerRef(), MemoryScope::user, std::nullopt, " ", "blank")),
               std::invalid_argument);
  // Lets a refresh that was merely queued reach the backend before the count is read.
  test::runPendingEvents();
  EXPECT_EQ(lists(), before + 2);
}

}  // namespace
}  // namespace tessarel::memories_provider_test
