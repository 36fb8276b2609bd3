/*
 * Checks the path of an attention item from JSON reply to a button label and an in-app location.
 * Reading is strict about some members, and one bad item fails the whole reply, while stray list
 * entries are dropped. An item that was read is then asked whether its primary action and its
 * sources can run, and where they lead. The cases start from one valid task item and change a
 * member or two, so a changed result comes from that change.
 */
#include "hub/models/cadix_attention.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/models/cadix_config.h"

namespace cadix {
namespace {

using tessarel::Json;

// One task item of project p1, changed by each case.
Json taskItemJson() {
  // The stray values are deliberate: rank 2.9 must be cut to 2, the 5 must leave the allowed
  // actions, and "x" must leave the sources. Four sources stay, so the daily log d1 ends up at
  // index 2; the source cases below rely on that order.
  return Json::parse(R"({"id": "a1", "projectId": "p1", "projectName": "Mill", "kind": "OVERDUE_TASK", "rank": 2.9,
    "headline": "Late", "primaryAction": {"key": "project.task.open", "target": {"type": "TASK", "id": "t1"},
    "parameters": {"projectId": "p1"}}, "allowedActions": ["project.task.open", 5],
    "sources": [{"type": "TASK", "targetId": "t1"}, "x", {"type": "TASK", "targetId": "t2"},
    {"type": "DAILY_LOG", "targetId": "d1"}, {"type": "OTHER", "targetId": "t1"}]})");
}

// Puts a number and a text beside the item, so a reader that drops entries which are no object
// keeps one of the three, although the stated total stays 7.
Json replyWith(Json item) {
  Json reply = {{"contractVersion", 1}, {"total", 7}, {"items", Json::array({std::move(item), 3, "x"})}};
  return reply;
}

TEST(CadixAttention, AReplyKeepsItsTotalAndItsObjectItemsWithTextsAndCutNumbers) {
  const CadixAttentionResponse response = CadixAttentionResponse::fromJson(replyWith(taskItemJson()));
  EXPECT_EQ(response.total, 7);
  ASSERT_EQ(response.items.size(), 1u);
  const CadixAttentionItem& item = response.items[0];
  EXPECT_EQ(item.rank, 2);
  EXPECT_EQ(item.allowedActions, std::vector<std::string>{"project.task.open"});
  EXPECT_EQ(item.sources.size(), 4u);
  EXPECT_EQ(item.primaryAction.target.id, "t1");
  EXPECT_EQ(item.projectName, "Mill");
}

struct ReplyCase {
  const char* label;
  Json reply;
  const char* error;  // "" when the reply is read
};

// GoogleTest finds this by the type's namespace and prints the label in failure messages instead
// of the raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* os) { *os << c.label; }

class AttentionReply : public testing::TestWithParam<ReplyCase> {};

TEST_P(AttentionReply, IsReadOrFailsWhole) {
  const ReplyCase& c = GetParam();
  if (std::string(c.error).empty()) {
    EXPECT_NO_THROW((void)CadixAttentionResponse::fromJson(c.reply));
    return;
  }
  try {
    (void)CadixAttentionResponse::fromJson(c.reply);
    // Reached when no exception came. Without it, a bad reply that was read would pass the case
    // unnoticed.
    ADD_FAILURE() << "read";
  } catch (const tessarel::FormatError& error) {
    // The expected text is searched for inside the message, so a case may give just the member's
    // name, such as "rank".
    EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
  }
}

// Replaces the member or adds it: headline is in the base item already, criterion is not.
Json itemWith(const char* key, Json value) {
  Json item = taskItemJson();
  item[key] = std::move(value);
  return item;
}

Json withoutVersion() {
  Json reply = replyWith(taskItemJson());
  reply.erase("contractVersion");
  return reply;
}

Json withVersion(Json version) {
  Json reply = replyWith(taskItemJson());
  reply["contractVersion"] = std::move(version);
  return reply;
}

// Leaves the primary action an object but without its target, which fails with another message
// than a primary action of the wrong type.
Json actionWithoutTarget() {
  Json item = taskItemJson();
  item["primaryAction"].erase("target");
  return replyWith(item);
}

// The pairs show where the reader draws its line. Version 1.0 equals 1 and passes, while a missing
// version counts as 0 and is refused. A null headline is accepted, a number there is not. Items
// given as text do not fail the reply, but allowed actions given as text do.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttentionReply,
    testing::Values(ReplyCase{"version 1.0", withVersion(1.0), ""},
                    ReplyCase{"items not an array", Json{{"contractVersion", 1}, {"items", "none"}}, ""},
                    ReplyCase{"null texts", replyWith(itemWith("headline", nullptr)), ""},
                    ReplyCase{"version 2", withVersion(2), "Unsupported attention contract version 2"},
                    ReplyCase{"no version", withoutVersion(), "Unsupported attention contract version 0"},
                    ReplyCase{"a list", Json::array(), "attention response"},
                    ReplyCase{"text given a number", replyWith(itemWith("headline", 3)), "headline"},
                    ReplyCase{"rank given text", replyWith(itemWith("rank", "2")), "rank"},
                    ReplyCase{"allowed actions given text", replyWith(itemWith("allowedActions", "a")),
                              "allowedActions"},
                    ReplyCase{"criterion given a number", replyWith(itemWith("criterion", 1)), "criterion"},
                    ReplyCase{"no primary action", replyWith(itemWith("primaryAction", "open")),
                              "Attention item primaryAction is required"},
                    ReplyCase{"no target", actionWithoutTarget(), "Attention action target is required"}));

CadixAttentionItem itemFrom(const Json& json) { return CadixAttentionItem::fromJson(json); }

CadixAttentionItem taskItem() { return itemFrom(taskItemJson()); }

TEST(CadixAttention, LabelsComeFromTheKindOrTheActionTable) {
  CadixAttentionItem item = taskItem();
  EXPECT_EQ(cadixAttentionActionLabel(item), "Open task");
  // An empty allowed list stops the action from running but leaves its label, so the label must
  // not be used as a sign that the action is supported.
  item.allowedActions.clear();
  EXPECT_FALSE(cadixAttentionActionSupported(item));
  EXPECT_EQ(cadixAttentionActionLabel(item), "Open task");
  item.primaryAction.key = "project.unknown";
  EXPECT_EQ(cadixAttentionActionLabel(item), "Unavailable");
  // The key is still unknown here, so this label comes from the kind. The kind OVERDUE_TASK gave
  // no such label above, where the same key read "Unavailable".
  item.kind = "INVALID_PROGRAMME_BASELINE";
  EXPECT_EQ(cadixAttentionActionLabel(item), "Correct programme dates");
  item.primaryAction.key = "project.proposal.review";
  // With the kind gone, the label can come from nothing but the action key.
  item.kind.clear();
  EXPECT_EQ(cadixAttentionActionLabel(item), "Review proposal");
}

TEST(CadixAttention, AnActionRunsOnlyWhenKnownAimedExactlyAndAllowed) {
  EXPECT_TRUE(cadixAttentionActionSupported(taskItem()));
  // The target type is compared with its case, so "task" does not stand for "TASK".
  CadixAttentionItem lowerCase = taskItem();
  lowerCase.primaryAction.target.type = "task";
  EXPECT_FALSE(cadixAttentionActionSupported(lowerCase));
  CadixAttentionItem noId = taskItem();
  noId.primaryAction.target.id.clear();
  EXPECT_FALSE(cadixAttentionActionSupported(noId));
}

TEST(CadixAttention, SourcesRunByTheirTypeAndTarget) {
  const CadixAttentionItem item = taskItem();
  std::vector<bool> supported;
  for (const CadixAttentionSource& source : item.sources)
    supported.push_back(cadixAttentionSourceSupported(item, source));
  // Task t1 is the action's own target; t2 is a task but another one. The daily log passes
  // although the action aims at a task, and the type OTHER fails although its id is t1.
  EXPECT_EQ(supported, (std::vector<bool>{true, false, true, false}));

  CadixAttentionItem programme = taskItem();
  // The allowed list still holds just project.task.open, so a PROJECT_FIELD source is accepted
  // here without its action being in that list. What counts is that the source and the action's
  // target both name the item's project p1; changing either to p2 refuses it.
  programme.primaryAction = {.key = "project.programme.edit", .target = {.type = "PROJECT", .id = "p1"}};
  EXPECT_TRUE(cadixAttentionSourceSupported(programme, {.type = "PROJECT_FIELD", .targetId = "p1"}));
  EXPECT_FALSE(cadixAttentionSourceSupported(programme, {.type = "PROJECT_FIELD", .targetId = "p2"}));
  programme.primaryAction.target.id = "p2";
  EXPECT_FALSE(cadixAttentionSourceSupported(programme, {.type = "PROJECT_FIELD", .targetId = "p1"}));
}

struct DestinationCase {
  const char* label;
  const char* key;
  const char* targetType;
  const char* targetId;
  Json parameters;
  const char* expected;  // "" for unavailable
};

void PrintTo(const DestinationCase& c, std::ostream* os) { *os << c.label; }

class AttentionDestination : public testing::TestWithParam<DestinationCase> {};

// The starting location carries a who, a sheet and a pane. The who must survive, and the old sheet
// and pane must go, or the new page would open with a panel of the previous one.
TEST_P(AttentionDestination, KeepsOnlyWhoAndTheRequestedPanel) {
  const DestinationCase& c = GetParam();
  Json json = taskItemJson();
  json["primaryAction"] = {
      {"key", c.key}, {"target", {{"type", c.targetType}, {"id", c.targetId}}}, {"parameters", c.parameters}};
  // The key under test is put in the allowed list, even the unknown one, so a refusal has another
  // cause than that list.
  json["allowedActions"] = Json::array({c.key});
  const CadixConfig config{.basePath = "/cadix", .embedded = true};
  const std::optional<std::string> location =
      cadixAttentionActionLocation(config, "/cadix/projects?who=team&sheet=intercept:x:p9&pane=files", itemFrom(json));
  EXPECT_EQ(location.value_or(""), c.expected);
}

// Each kind of action opens its panel through its own query member: a task through inspect, a
// programme through pane, a proposal through sheet. The refused cases name no project, a project
// other than the item's p1, or a key that is not known.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttentionDestination,
    testing::Values(
        DestinationCase{"task",
                        "project.task.open",
                        "TASK",
                        "t1",
                        {{"projectId", "p1"}},
                        "/cadix/projects/p1?who=team&inspect=task:p1:t1"},
        DestinationCase{"numeric project id", "project.task.open", "TASK", "t1", {{"projectId", 42}}, ""},
        DestinationCase{"task without project", "project.task.open", "TASK", "t1", Json::object(), ""},
        DestinationCase{"task of another project", "project.task.open", "TASK", "t1", {{"projectId", "p2"}}, ""},
        DestinationCase{"programme", "project.programme.edit", "PROJECT", "p1", Json::object(),
                        "/cadix/projects/p1?who=team&pane=programme:p1"},
        DestinationCase{"programme of another project", "project.programme.edit", "PROJECT", "p2", Json::object(), ""},
        DestinationCase{"proposal",
                        "project.proposal.review",
                        "PROPOSAL",
                        "r1",
                        {{"projectId", "p1"}},
                        "/cadix/projects/p1?who=team&sheet=intercept:r1:p1"},
        DestinationCase{"unknown key", "project.unknown", "TASK", "t1", {{"projectId", "p1"}}, ""}));

TEST(CadixAttention, ANumericParameterComparesAsItsText) {
  Json json = taskItemJson();
  json["projectId"] = "42";
  // The number 42 matches the item's project id "42". In the table above the same number fails
  // because the item belongs to p1.
  json["primaryAction"]["parameters"] = {{"projectId", 42}};
  const CadixConfig config{.basePath = "/cadix"};
  EXPECT_EQ(cadixAttentionActionLocation(config, "/cadix/projects", itemFrom(json)).value_or(""),
            "/cadix/projects/42?inspect=task:42:t1");
}

TEST(CadixAttention, ADailyLogSourceOpensItsInspectorEvenWhenTheActionCannotRun) {
  CadixAttentionItem item = taskItem();
  item.primaryAction.key = "project.unknown";
  const CadixConfig config{.basePath = "/cadix"};
  // The current path ends in /flow and already inspects task t9; both are replaced. The order of
  // ids differs by panel: a daily log puts its own id before the project, a task puts the project
  // first.
  EXPECT_EQ(cadixAttentionSourceLocation(config, "/cadix/projects/p1/flow?inspect=task:p1:t9", item, item.sources[2])
                .value_or(""),
            "/cadix/projects/p1?inspect=daily-log:d1:p1");
  // Unlike the daily log, a task source depends on the item's action, which has an unknown key
  // here, so there is no location. The same source on an unchanged item does open, as the next
  // check shows.
  EXPECT_FALSE(cadixAttentionSourceLocation(config, "/cadix", item, item.sources[0]));
  EXPECT_EQ(cadixAttentionSourceLocation(config, "/cadix", taskItem(), taskItem().sources[0]).value_or(""),
            "/cadix/projects/p1?inspect=task:p1:t1");
}

}  // namespace
}  // namespace cadix
