/*
 * Checks which drops of one issue onto another are allowed, either as a reorder beside the target
 * or as a new child of it. The fixture builds one list with chains, a parent cycle and several
 * types, and hands it to the rules, while a map by id gives the tests the same records to pass in.
 */
#include "hub/providers/issue_drop_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shared/src/models/line_item.h"

namespace cadix::issue_drop_rules_test {
namespace {

// The parent is a bare record holding only an id. G's parent C therefore does not say that its own
// parent is P, and walking further up needs the full list.
std::shared_ptr<tessarel::LineItem> issue(const std::string& id, const std::string& type,
                                          std::optional<std::string> parent = std::nullopt) {
  auto made = std::make_shared<tessarel::LineItem>(id);
  made->lineItemType = type;
  if (parent) made->parentLineItem = std::make_shared<tessarel::LineItem>(*parent);
  return made;
}

// P > C > G are tasks; H is a task the filters hide, between A and X; L1 and L2 run their parents in a circle.
class IssueDropRulesTest : public testing::Test {
 protected:
  IssueDropRulesTest() {
    IssueList list = {issue("P", "TASK"),        issue("C", "TASK", "P"), issue("G", "TASK", "C"),
                      issue("A", "TASK"),        issue("H", "TASK", "A"), issue("X", "TASK", "H"),
                      issue("T", "TASK"),        issue("B1", "BUG"),      issue("B2", "BUG"),
                      issue("S", "STORY"),       issue("M", "MILESTONE"), issue("L1", "TASK", "L2"),
                      issue("L2", "TASK", "L1"), issue("U", "")};
    // The map is filled before the list is moved into the rules, as the list must not be read
    // afterwards. Both share the same records.
    for (const auto& entry : list) byId[*entry->id] = entry;
    rules.emplace(std::make_shared<const IssueList>(std::move(list)));
  }
  // An id that is not in the fixture throws here, so a typing mistake in a test fails at once.
  const tessarel::LineItem& operator[](const std::string& id) { return *byId.at(id); }

  std::map<std::string, std::shared_ptr<tessarel::LineItem>> byId;
  std::optional<IssueDropRules> rules;
};

// Dropping P on C or G would make it its own descendant. The walk climbs from the target: X leads
// to H and then to A, so A cannot go onto X.
TEST_F(IssueDropRulesTest, ItselfAndItsOwnSubtreeAreRefusedForEveryDrop) {
  for (const char* target : {"P", "C", "G"}) {
    EXPECT_FALSE(rules->canReorder((*this)["P"], (*this)[target], true)) << target;
    EXPECT_FALSE(rules->canReparent((*this)["P"], (*this)[target])) << target;
  }
  EXPECT_FALSE(rules->canReparent((*this)["A"], (*this)["X"])) << "a parent hidden by the filters still counts";
  EXPECT_FALSE(rules->canReorder((*this)["A"], (*this)["X"], true));
  EXPECT_TRUE(rules->isInSubtree("P", "G"));
  EXPECT_FALSE(rules->isInSubtree("G", "P"));
  // L1 and L2 name each other as parent, so a walk that waited for a root would never return.
  EXPECT_FALSE(rules->isInSubtree("P", "L1")) << "a parent cycle ends the walk";
}

// C already sits under P, so making it a child of P again would change nothing, while placing it
// beside P is a real move.
TEST_F(IssueDropRulesTest, TheCurrentParentsMiddleIsRefusedButItsBandsAreNot) {
  EXPECT_FALSE(rules->canReparent((*this)["C"], (*this)["P"]));
  EXPECT_TRUE(rules->canReorder((*this)["C"], (*this)["P"], true));
}

// The dragged types are tried on targets outside their own subtree and parent, so the type alone
// decides each row. The relation has a direction: T may go into S, but S may not go into T.
TEST_F(IssueDropRulesTest, OnlyATypeTheTargetTakesBecomesItsSubtask) {
  const struct {
    const char* dragged;
    const char* target;
    bool taken;
  } cases[] = {
      {"T", "P", true},                        // TASK into TASK
      {"B1", "P", true},                       // BUG into TASK
      {"B1", "B2", false}, {"S", "T", false},  // STORY into TASK
      {"T", "M", false},                       // anything into MILESTONE
      {"T", "S", true},                        // TASK into STORY
      {"U", "T", false},                       // no type reads as MATERIAL, nobody's child
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rules->canReparent((*this)[c.dragged], (*this)[c.target]), c.taken) << c.dragged << " on " << c.target;
  }
}

// The last argument says whether both rows belong to the same project. With the same pair of
// issues, only that flag turns the reorder from refused to allowed.
TEST_F(IssueDropRulesTest, AReorderBesideAnotherProjectsRowIsRefusedWhileAReparentDoesNotAskTheProject) {
  EXPECT_FALSE(rules->canReorder((*this)["T"], (*this)["P"], false));
  EXPECT_TRUE(rules->canReorder((*this)["T"], (*this)["P"], true));
  EXPECT_TRUE(rules->canReparent((*this)["T"], (*this)["P"]));
}

}  // namespace
}  // namespace cadix::issue_drop_rules_test
