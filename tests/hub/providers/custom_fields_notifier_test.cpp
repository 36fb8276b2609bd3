/*
 * Drives the custom fields notifier through its provider against a fake backend and compares the
 * requests sent with the list held afterwards. The GET handler serves `listed` and the PUT handler
 * echoes what was written, but neither stores a write, so a refetch brings back the starting list.
 * Most tests load the list first, clear the request log, act, and then read the log, so that the
 * loading GET does not count.
 */
#include "hub/providers/custom_fields_notifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shared/src/errors/api_error.h"
#include "tests/hub/providers/hub_notifier_test_fixture.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::custom_fields_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;
using Fields = CustomFieldsNotifier::Fields;

// The id "p/1" holds a slash, which must travel as %2F. This constant is compared with `rawPath`,
// while the handlers below are registered under the decoded path.
constexpr const char* kFieldsPath = "/go-api/pm/projects/p%2F1/custom-fields";

// Without a key the member is left out rather than sent as null, which gives the tests a field
// that has no order key at all.
Json fieldJson(const std::string& id, std::optional<std::int64_t> orderKey) {
  Json field = {{"id", id}, {"name", "Field " + id}, {"fieldType", "TEXT"}};
  if (orderKey) field["orderKey"] = *orderKey;
  return field;
}

class CustomFieldsNotifierTest : public test::HubNotifierTest {
 protected:
  // The handlers capture `this` and read `listed` and `failingId` when a request arrives, so a
  // test may change either one after construction.
  CustomFieldsNotifierTest() {
    tessarel::test::useTelemetryInThisTest();
    backend_.on("GET", "/go-api/pm/projects/p/1/custom-fields",
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = listed.dump()}; });
    // Every PUT answers the field with the body's members merged in, unless `failingId` names it.
    backend_.onPrefix("PUT", "/go-api/pm/projects/p/1/custom-fields/", [this](const FakeRequest& request) {
      const std::string id = request.path.substr(request.path.rfind('/') + 1);
      if (id == failingId) return FakeResponse{.status = 400, .body = R"({"message": "write refused"})"};
      // The reply holds the id and the sent members and nothing else. A test can therefore tell a
      // merge of the reply from a replacement of the whole record.
      Json reply = {{"id", id}};
      const Json body = Json::parse(request.body);
      for (const auto& [key, value] : body.items()) reply[key] = value;
      return FakeResponse{.status = 200, .body = reply.dump()};
    });
  }

  Fields loaded() { return runUntilComplete(container_.future(customFieldsProvider("p/1"))); }
  CustomFieldsNotifier& notifier() { return container_.notifier(customFieldsProvider("p/1")); }
  std::vector<std::string> heldIds() { return HubNotifierTest::heldIds(customFieldsProvider("p/1")); }
  // "PUT <id> <body>" of each write since the last clear.
  std::vector<std::string> writes() const {
    // Bodies are compared as raw text, so the expected strings fix the members and their order as
    // well as the order of the writes.
    std::vector<std::string> sent;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method != "PUT") continue;
      sent.push_back(request.path.substr(request.path.rfind('/') + 1) + " " + request.body);
    }
    return sent;
  }
  int listRequests() const {
    return static_cast<int>(std::ranges::count_if(backend_.requests(), [](const FakeRequest& request) {
      return request.method == "GET" && request.rawPath == kFieldsPath;
    }));
  }

  // "b" has no key and "c" already has 1. The reorder tests rely on this: renumbering from 0 must
  // write "b" even at index 0, and can leave "c" alone at index 1.
  Json listed = Json::array({fieldJson("a", 0), fieldJson("b", std::nullopt), fieldJson("c", 1)});
  std::string failingId;
};

TEST_F(CustomFieldsNotifierTest, ACreatedFieldTakesOneMoreThanTheLargestKeyOrZeroForAnEmptyList) {
  struct Case {
    const char* label;
    Json listed;
    std::int64_t expected;
  };
  // A field without a key counts as 0 here, which sets it apart from an empty list: no fields give
  // 0, one keyless field gives 0 + 1 = 1, and keys 0, 3 and none give 3 + 1 = 4.
  const Case cases[] = {
      {"empty", Json::array(), 0},
      {"0, 3 and none", Json::array({fieldJson("a", 0), fieldJson("b", 3), fieldJson("c", std::nullopt)}), 4},
      {"none alone", Json::array({fieldJson("a", std::nullopt)}), 1},
  };
  for (const Case& each : cases) {
    Fields fields;
    for (const Json& field : each.listed) {
      fields.push_back(
          std::make_shared<tessarel::CustomFieldDefinition>(tessarel::CustomFieldDefinition::fromJson(field)));
    }
    EXPECT_EQ(CustomFieldsNotifier::nextOrderKey(fields), each.expected) << each.label;
  }
}

TEST_F(CustomFieldsNotifierTest, CreateSendsTheOptionsAsOneJsonTextAndAppendsTheField) {
  EXPECT_EQ(loaded().size(), 3u);
  backend_.on("POST", "/go-api/pm/projects/p/1/custom-fields", [](const FakeRequest& request) {
    Json reply = Json::parse(request.body);
    reply["id"] = "new";
    return FakeResponse{.status = 200, .body = reply.dump()};
  });
  backend_.clearRequests();
  const auto created = runUntilComplete(notifier().createField(
      tessarel::CustomFieldType::SINGLE_SELECT, "Trade",
      std::vector<tessarel::CustomFieldOption>{{"o1", "Roofing", "#C2410C"}, {"o2", "Plumbing"}}));
  // The order key is 2 because the largest loaded key is 1. `options` is a string that itself
  // contains JSON, hence the escaped quotes, and the second option has no colour, so its object
  // has no color member.
  EXPECT_EQ(
      onlyRequest().body,
      R"({"name":"Trade","fieldType":"SINGLE_SELECT","orderKey":2,"assessment":{"id":"p/1"},)"
      R"("options":"[{\"id\":\"o1\",\"label\":\"Roofing\",\"color\":\"#C2410C\"},{\"id\":\"o2\",\"label\":\"Plumbing\"}]"})");
  // The handler echoed `options` as text, so this also checks that the text is read back into two
  // options.
  EXPECT_EQ(created->optionsList().size(), 2u);
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"a", "b", "c", "new"}));

  backend_.clearRequests();
  (void)runUntilComplete(
      notifier().createField(tessarel::CustomFieldType::TEXT, "Code", std::vector<tessarel::CustomFieldOption>{}));
  EXPECT_FALSE(Json::parse(onlyRequest().body).contains("options")) << "an empty list sends none";
}

TEST_F(CustomFieldsNotifierTest, MovingTheFirstOfThreeTo99PutsItLastAndWritesOnlyTheChangedKeysInTurn) {
  (void)loaded();
  backend_.clearRequests();
  // The target 99 is clamped to the end, giving b, c, a with keys 0, 1, 2. "b" goes from none to 0
  // and "a" from 0 to 2, while "c" keeps 1 and is not written.
  runUntilComplete(notifier().reorderField(0, 99));
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"b", "c", "a"}));
  EXPECT_EQ(writes(), (std::vector<std::string>{R"(b {"orderKey":0})", R"(a {"orderKey":2})"}))
      << "c already has key 1";
  EXPECT_EQ(listRequests(), 0);
  std::vector<std::int64_t> keys;
  for (const auto& field : *container_.read(customFieldsProvider("p/1")).value()) keys.push_back(*field->orderKey);
  EXPECT_EQ(keys, (std::vector<std::int64_t>{0, 1, 2}));

  backend_.clearRequests();
  // Three fields have indexes 0 to 2, so 3 is the first index past the end. The last call moves a
  // field onto its own place.
  runUntilComplete(notifier().reorderField(3, 0));
  runUntilComplete(notifier().reorderField(-1, 0));
  runUntilComplete(notifier().reorderField(1, 1));
  EXPECT_TRUE(backend_.requests().empty()) << "out of range or in place: nothing";
}

TEST_F(CustomFieldsNotifierTest, AFailedReorderWriteIsLoggedRefetchedAndRethrown) {
  (void)loaded();
  // Moving "a" to the end writes "b" first and "a" second, so the refusal comes after one write
  // has already gone through. That is why the list is fetched again instead of just being put
  // back.
  failingId = "a";
  backend_.clearRequests();
  const auto failure = tessarel::test::failureOf<tessarel::ApiError>(notifier().reorderField(0, 2));
  EXPECT_EQ(writes().size(), 2u) << "b was written before a failed";
  EXPECT_EQ(listRequests(), 1);
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"a", "b", "c"})) << "the server's order";
  const std::vector<std::string> messages = tessarel::test::bufferedLogMessages();
  EXPECT_TRUE(std::ranges::any_of(messages, [&failure](const std::string& message) {
    return message == "Custom field reorder failed project=p/1: " + std::string(failure.what());
  }));
}

TEST_F(CustomFieldsNotifierTest, RenameMergesTheReplyAndDeleteIsAPutOfDeletedAt) {
  (void)loaded();
  // This copies the vector but shares the records it points to, so the new name showing up through
  // `fields[1]` means the held record was changed in place.
  const Fields fields = *container_.read(customFieldsProvider("p/1")).value();
  backend_.clearRequests();
  runUntilComplete(notifier().renameField(fields[1], "Trade"));
  EXPECT_EQ(fields[1]->name, "Trade");
  EXPECT_EQ(fields[1]->orderKey, std::nullopt) << "only the reply's members are merged";
  runUntilComplete(notifier().deleteField(fields[0]));
  const std::vector<std::string> sent = writes();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0], R"(b {"name":"Trade"})");
  // The timestamp differs from run to run, so just the text before it and the closing UTC mark are
  // compared.
  EXPECT_TRUE(sent[1].starts_with(R"(a {"deletedAt":")")) << sent[1];
  EXPECT_TRUE(sent[1].ends_with(R"(Z"})")) << sent[1];
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(std::ranges::none_of(backend_.requests(), [](const FakeRequest& r) { return r.method == "DELETE"; }));
}

}  // namespace
}  // namespace cadix::custom_fields_notifier_test
