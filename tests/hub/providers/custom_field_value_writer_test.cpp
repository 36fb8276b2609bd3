/*
 * Checks how custom field edits are written back to an issue when several are made in quick
 * succession, from two places, or when one fails. All fields of an issue live in one JSON text, so
 * each save sends the whole text and has to start from the newest one. The fixture's backend keeps
 * one stored issue behind a list path and a detail path, and can hold back or refuse its PUTs.
 * Tests save through either path and compare the texts sent, in order.
 */
#include "hub/providers/custom_field_value_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/custom_field_value_rules.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "shared/src/models/line_item.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::custom_field_value_writer_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

constexpr const char* kListPath = "/go-api/pm/projects/p1/issues";
// The same issue has two PUT paths; the one used depends on the route in the write target.
constexpr const char* kDetailPath = "/go-api/pm/issues/t";

// Results are compared as text, so the order of keys and the form of numbers count as well as the
// content. An absent or unreadable base is treated as having no fields.
TEST(CustomFieldValueWriterTextTest, EverySaveWritesTheWholeObjectKeepingTheOtherFieldsInOrder) {
  using Fields = std::vector<std::pair<std::string, std::optional<Json>>>;
  const struct {
    const char* label;
    std::optional<std::string> base;
    Fields fields;
    std::string text;
  } cases[] = {
      {"no text yet", std::nullopt, {{"f", Json("x")}}, R"({"v":1,"fields":{"f":"x"}})"},
      {"an unreadable text", "{not json", {{"f", Json("x")}}, R"({"v":1,"fields":{"f":"x"}})"},
      {"a replaced field keeps its place, the version becomes 1",
       R"({"v":2,"fields":{"a":1,"f":"old","z":true}})",
       {{"f", Json("new")}},
       R"({"v":1,"fields":{"a":1,"f":"new","z":true}})"},
      {"a cleared field loses its key",
       R"({"v":1,"fields":{"a":1,"f":"x"}})",
       {{"f", std::nullopt}},
       R"({"v":1,"fields":{"a":1}})"},
      {"merged changes apply in order",
       R"({"v":1,"fields":{"a":1}})",
       {{"b", Json(2.0)}, {"a", std::nullopt}, {"b", Json(3.0)}},
       R"({"v":1,"fields":{"b":3.0}})"},
  };
  // In the merged case "b" is set to 2.0, "a" is removed and "b" is set again, which leaves 3.0:
  // the last change to a key wins.
  for (const auto& c : cases) EXPECT_EQ(CustomFieldValueWriter::applyChanges(c.base, c.fields), c.text) << c.label;
}

// Project "p1" with the TASK "t" holding {"keep": "x"}; both PUT paths store the "set" members and answer the
// stored issue, held back while `hold` is set, 500 while `failing`.
class CustomFieldValueWriterTest : public tessarel::test::SignedInBackendTest {
 protected:
  CustomFieldValueWriterTest() {
    // customFieldValues is a text that itself contains JSON, not a nested object.
    stored = {{"id", "t"},
              {"name", "Task"},
              {"lineItemType", "TASK"},
              {"customFieldValues", R"({"v":1,"fields":{"keep":"x"}})"}};
    backend_.on("GET", kListPath, [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = Json::array({stored}).dump()};
    });
    backend_.on("GET", kDetailPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = stored.dump()}; });
    // Reads failing and hold at the time of each request, so a test can change them between saves.
    // A refused PUT returns before the update and leaves the stored issue as it was.
    const auto put = [this](const FakeRequest& request) {
      if (failing) return FakeResponse{.status = 500, .body = R"({"message": "storage down"})"};
      // Changes just the members under "set"; the rest of the issue stays. This happens before a
      // held answer is released.
      stored.update(Json::parse(request.body).at("set"));
      return FakeResponse{.status = 200, .body = stored.dump(), .hold = hold};
    };
    backend_.on("PUT", std::string(kListPath) + "/t", put);
    backend_.on("PUT", kDetailPath, put);
    // Loads the list and the detail up front, so both have their own idea of the issue before the
    // first save. The issue taken here is the list's.
    issue = tessarel::test::runUntilComplete(container_.future(issueProvider("p1"))).at(0);
    (void)tessarel::test::runUntilComplete(container_.future(issueDetailProvider("t")));
    writer = container_.read(customFieldValueWriterProvider);
    // Forgets the loading requests, so that a test starts with an empty record.
    backend_.clearRequests();
  }

  // The customFieldValues texts the PUTs carried.
  std::vector<std::string> sentTexts() const {
    std::vector<std::string> texts;
    for (const FakeRequest& request : backend_.requests()) {
      // Refused PUTs are listed too, since the request was sent all the same.
      if (request.method == "PUT") texts.push_back(Json::parse(request.body).at("set").at("customFieldValues"));
    }
    return texts;
  }

  // The two targets differ in their route alone and carry the same issue, as edits of one issue
  // made in two places.
  CustomFieldWriteTarget chip() const { return {CustomFieldWriteRoute::issueList, "p1", issue}; }
  CustomFieldWriteTarget section() const { return {CustomFieldWriteRoute::issueDetail, "p1", issue}; }

  Json stored;
  // Empty means that a PUT is answered at once.
  std::optional<FakeHold> hold;
  bool failing = false;
  std::shared_ptr<tessarel::LineItem> issue;
  std::shared_ptr<CustomFieldValueWriter> writer;
};

// The first save is under way when two more arrive by different routes. They wait, and are then
// sent as a single write on top of the first one's answer.
TEST_F(CustomFieldValueWriterTest, QuickEditsOfOneIssueAreMergedAndNoneDropsAnother) {
  hold = FakeHold();
  auto first = writer->save(chip(), "a", Json("1"));
  // Waits until the first PUT is really held; before that, the later saves might still have joined
  // it.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold->held() == 1; }));
  auto second = writer->save(chip(), "b", customFieldNumberValue("5"));
  auto third = writer->save(section(), "keep", std::nullopt);
  EXPECT_TRUE(writer->busy("t"));
  // Gives a second write every chance to start, so that the count of one below means something.
  tessarel::test::runUntilIdle();
  EXPECT_EQ(sentTexts().size(), 1U) << "one write in flight per issue";
  hold->release();
  tessarel::test::runUntilComplete(std::move(first));
  tessarel::test::runUntilComplete(std::move(second));
  tessarel::test::runUntilComplete(std::move(third));
  // The second text starts from keep and "a", adds "b" and removes "keep". Two PUTs for three
  // saves show the merge, and all three futures complete.
  EXPECT_EQ(sentTexts(), (std::vector<std::string>{R"({"v":1,"fields":{"keep":"x","a":"1"}})",
                                                   R"({"v":1,"fields":{"a":"1","b":5.0}})"}));
  EXPECT_FALSE(writer->busy("t"));
}

// The detail was loaded before the chip's edit and knows "keep" alone. Building on it would write
// "a" away, so the base must be the last answer, whichever route it came by.
TEST_F(CustomFieldValueWriterTest, ASectionEditAfterAChipEditBuildsOnTheChipsAnswerNotTheStaleDetail) {
  tessarel::test::runUntilComplete(writer->save(chip(), "a", Json("1")));
  tessarel::test::runUntilComplete(writer->save(section(), "b", Json::array({"o1"})));
  EXPECT_EQ(sentTexts(), (std::vector<std::string>{R"({"v":1,"fields":{"keep":"x","a":"1"}})",
                                                   R"({"v":1,"fields":{"keep":"x","a":"1","b":["o1"]}})"}));
  // The detail also takes over the answer and ends with all three fields, including the one saved
  // through the list.
  const auto* detail = container_.read(issueDetailProvider("t")).value();
  ASSERT_TRUE(detail && *detail);
  EXPECT_EQ((*detail)->customFieldValuesMap(), Json::parse(R"({"keep":"x","a":"1","b":["o1"]})"));
}

// A failed change is dropped and not kept for later: the next save must carry neither the change
// nor a second toast.
TEST_F(CustomFieldValueWriterTest, AFailedWriteIsToastedKeepsTheOldValueAndIsNotSentAgain) {
  std::vector<std::string> toasts;
  auto toast = std::make_shared<CustomFieldValueWriter::ErrorToast>(
      [&toasts](const std::string& text) { toasts.push_back(text); });
  failing = true;
  // The future completes normally although the PUT is refused; the failure is reported through the
  // toast.
  tessarel::test::runUntilComplete(writer->save(chip(), "a", Json("1"), toast));
  ASSERT_EQ(toasts.size(), 1U);
  EXPECT_EQ(toasts[0].rfind("Failed to save field: ", 0), 0U) << toasts[0];
  EXPECT_EQ(issue->customFieldValuesMap(), Json::parse(R"({"keep":"x"})"));
  failing = false;
  tessarel::test::runUntilComplete(writer->save(chip(), "b", Json("2"), toast));
  // Contains "b" but not "a", so this write was built on the value from before the failure.
  EXPECT_EQ(sentTexts().back(), R"({"v":1,"fields":{"keep":"x","b":"2"}})");
  EXPECT_EQ(toasts.size(), 1U);
}

}  // namespace
}  // namespace cadix::custom_field_value_writer_test
