/*
 * Covers how code compliances are grouped and how the dialog presents them. The first tests call
 * the grouping and sorting functions directly; the others open the dialog in a test window and
 * read its tabs, cards and size. Entries with the same code and status merge into one group,
 * general ones share a tab, and specific ones go to the tab of the kind of item they came from.
 * Each dialog test keeps the future it gets on opening, presses close and runs the loop until that
 * future completes.
 */
#include "app/screens/assessments/dialogs/code_compliance_dialog.h"

#include <gtest/gtest.h>

#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/screens/assessments/dialogs/dialog_test_window.h"

namespace tessarel::test {
namespace {

// The status may be absent, which is an input of its own: grouping and cards treat it as required.
CodeCompliance compliance(std::string code, std::optional<ComplianceStatus> status, ComplianceCategory category,
                          std::optional<std::string> description = std::nullopt) {
  CodeCompliance made;
  made.code = std::move(code);
  made.status = status;
  made.category = category;
  made.description = std::move(description);
  return made;
}

// Works for damage items and line items alike, since both are built from an id and hold a list of
// compliances.
template <class Item>
std::shared_ptr<Item> carrying(const std::string& id, std::vector<CodeCompliance> compliances) {
  auto item = std::make_shared<Item>(id);
  item->codeCompliances = std::move(compliances);
  return item;
}

// Joins each key with its group's size, as in "B1|required x2", so one comparison covers order,
// merging and counts.
std::vector<std::string> keysOf(const std::vector<ComplianceGroup>& groups) {
  std::vector<std::string> keys;
  for (const ComplianceGroup& group : groups)
    keys.push_back(group.key + " x" + std::to_string(group.compliances.size()));
  return keys;
}

constexpr auto kGeneral = ComplianceCategory::general;
constexpr auto kSpecific = ComplianceCategory::specific;

TEST(ComplianceGroupsTest, RepeatsMergeByCodeAndStatusAcrossItemsInTheOrderMet) {
  // B1 comes once without a status from a damage item and once as required from a line item; both
  // are general, so they meet in one group of two. E2 is specific and repeated on two damage
  // items, G12 is specific on a line item, and d3 has no compliances and adds nothing.
  const CodeComplianceDialogInputs inputs{
      .damageItems = {carrying<DamageItem>("d1", {compliance("E2", ComplianceStatus::required, kSpecific, "Wet"),
                                                  compliance("B1", std::nullopt, kGeneral, "Structure")}),
                      carrying<DamageItem>("d2", {compliance("E2", ComplianceStatus::required, kSpecific, "Wet")}),
                      std::make_shared<DamageItem>("d3")},
      .lineItems = {carrying<LineItem>("l1", {compliance("B1", ComplianceStatus::required, kGeneral, "Other"),
                                              compliance("G12", ComplianceStatus::compliant, kSpecific)})}};
  const ComplianceTabs tabs = groupCompliances(inputs);
  EXPECT_EQ(keysOf(tabs.general), std::vector<std::string>({"B1|required x2"}));
  EXPECT_EQ(keysOf(tabs.damageItems), std::vector<std::string>({"E2|required x2"}));
  EXPECT_EQ(keysOf(tabs.scopeItems), std::vector<std::string>({"G12|compliant x1"}));
  // Descriptions are listed once each, in the order met: two times "Wet" gives one entry, while
  // the differing texts of B1 are both kept.
  EXPECT_EQ(tabs.damageItems[0].descriptions(), std::vector<std::string>({"Wet"}));
  EXPECT_EQ(tabs.general[0].descriptions(), std::vector<std::string>({"Structure", "Other"}));
  EXPECT_EQ(tabs.general[0].status(), ComplianceStatus::required);
}

TEST(ComplianceGroupsTest, GroupsSortByCodeBytesThenNonCompliantRequiredCompliant) {
  std::vector<ComplianceGroup> groups;
  // Bytes put capitals before small letters, so B and Ba come before a and b, and B before Ba as
  // the shorter prefix. The status decides only within one code, where the order is not
  // alphabetical: non-compliant, required, compliant.
  for (const char* key : {"b|compliant", "B|required", "B|compliant", "B|non_compliant", "Ba|required", "a|required"}) {
    const std::string text = key;
    // Cuts the key at the bar and builds the compliance from the two parts, so key and content
    // agree whichever of them the sort reads.
    const std::string status = text.substr(text.find('|') + 1);
    groups.push_back(
        {.key = text,
         .compliances = {compliance(text.substr(0, text.find('|')),
                                    ComplianceStatus::fromString(status == "non_compliant" ? "NON_COMPLIANT"
                                                                 : status == "compliant"   ? "COMPLIANT"
                                                                                           : "REQUIRED"),
                                    kGeneral)}});
  }
  std::vector<std::string> order;
  for (const ComplianceGroup& group : sortedComplianceGroups(groups)) order.push_back(group.key);
  EXPECT_EQ(order, std::vector<std::string>(
                       {"B|non_compliant", "B|required", "B|compliant", "Ba|required", "a|required", "b|compliant"}));
}

class CodeComplianceDialogTest : public DialogWindowTest {
 protected:
  // The size of the card as drawn, inside the border of its shadow.
  std::pair<int, int> cardSize() {
    auto* dialog = dynamic_cast<DecoratedBox*>(find("code_compliance_dialog"));
    // A missing dialog gives a size of zero, so the comparison fails with readable numbers instead
    // of a null access.
    if (!dialog) return {0, 0};
    const PaintRect drawn = dialog->decoratedRect();
    return {static_cast<int>(drawn.width), static_cast<int>(drawn.height)};
  }
  // Gives tab counts of 2, 1 and 1: B1 appears with two different statuses and stays two groups,
  // E2/AS1 appears twice alike and becomes one, and G12 stands alone without a status.
  static CodeComplianceDialogInputs sample() {
    return {.damageItems = {carrying<DamageItem>(
                                "d1", {compliance("E2/AS1", ComplianceStatus::required, kSpecific, "Keep water out"),
                                       compliance("B1", ComplianceStatus::nonCompliant, kGeneral, "Bracing")}),
                            carrying<DamageItem>(
                                "d2", {compliance("E2/AS1", ComplianceStatus::required, kSpecific, "Keep water out")})},
            .lineItems = {
                carrying<LineItem>("l1", {compliance("B1", ComplianceStatus::compliant, kGeneral, "Bracing checked"),
                                          compliance("G12", std::nullopt, kSpecific, "Hot water")})}};
  }
};

TEST_F(CodeComplianceDialogTest, AnImageWithoutCompliancesShowsThreeEmptyTabs) {
  platform::Future<void> shown = showCodeComplianceDialog(*screen_, {});
  ASSERT_TRUE(shows("code_compliance_dialog"));
  // The three tabs stay in place with a count of 0, each with its own message, so empty input is a
  // normal case and not an error.
  EXPECT_EQ(text("code_compliance_tab_0"), "General (0)");
  EXPECT_EQ(text("code_compliance_tab_1"), "Damage Items (0)");
  EXPECT_EQ(text("code_compliance_tab_2"), "Scope Items (0)");
  EXPECT_EQ(text("code_compliance_empty_0"), "No general code compliances found for this assessment image.");
  EXPECT_EQ(text("code_compliance_empty_1"),
            "No specific code compliances found for damage items in this assessment image.");
  EXPECT_EQ(text("code_compliance_empty_2"),
            "No specific code compliances found for scope items in this assessment image.");
  ASSERT_TRUE(press("code_compliance_close"));
  runUntilComplete(shown);
  EXPECT_FALSE(find("code_compliance_dialog"));
}

TEST_F(CodeComplianceDialogTest, TabsCountGroupsAndCardsShowInstancesNonCompliantFirst) {
  platform::Future<void> shown = showCodeComplianceDialog(*screen_, sample());
  ASSERT_TRUE(shows("code_compliance_dialog"));
  EXPECT_EQ(text("code_compliance_tab_0"), "General (2)");
  EXPECT_EQ(text("code_compliance_tab_1"), "Damage Items (1)");
  EXPECT_EQ(text("code_compliance_tab_2"), "Scope Items (1)");
  // Names hold the tab and then the card's place in it, so 0_0 is the first general card. The
  // count label exists only for groups of more than one, which is why this card has none while
  // E2/AS1 shows two instances.
  EXPECT_EQ(text("code_compliance_card_0_0_status"), "Non-Compliant");
  EXPECT_EQ(text("code_compliance_card_0_1_status"), "Compliant");
  EXPECT_FALSE(find("code_compliance_card_0_0_count"));
  EXPECT_EQ(text("code_compliance_card_1_0_title"), "E2/AS1");
  EXPECT_EQ(text("code_compliance_card_1_0_count"), "2 instances");
  // Both instances carry the same text, so it is shown once and there is no second description.
  EXPECT_EQ(text("code_compliance_card_1_0_description_0"), "Keep water out");
  EXPECT_FALSE(find("code_compliance_card_1_0_description_1"));
  // G12 was given no status, and its card reads as required.
  EXPECT_EQ(text("code_compliance_card_2_0_status"), "Required");
  EXPECT_EQ(cardSize(), std::make_pair(900, 700));
  EXPECT_TRUE(saveScreenshot(*window_, "compliance_1280"));
  ASSERT_TRUE(press("code_compliance_close"));
  runUntilComplete(shown);
}

TEST_F(CodeComplianceDialogTest, UnderAMobileWidthTheDialogFillsTheWindow) {
  // The fixture's window is dropped first, so that the dialog opens in one of the size under test.
  window_.reset();
  open(767, 900);
  platform::Future<void> shown = showCodeComplianceDialog(*screen_, sample());
  ASSERT_TRUE(shows("code_compliance_dialog"));
  // The card's size is read from its drawn rectangle, so a frame has to be painted before it is
  // compared.
  ASSERT_TRUE(waitForPaintedFrame(*window_));
  EXPECT_EQ(cardSize(), std::make_pair(767, 900));
  EXPECT_TRUE(saveScreenshot(*window_, "compliance_767"));
  ASSERT_TRUE(press("code_compliance_close"));
  runUntilComplete(shown);
}

TEST_F(CodeComplianceDialogTest, SmallerWindowsGetEightyPercent) {
  window_.reset();
  open(1000, 800);
  platform::Future<void> shown = showCodeComplianceDialog(*screen_, sample());
  ASSERT_TRUE(shows("code_compliance_dialog"));
  ASSERT_TRUE(waitForPaintedFrame(*window_));
  // Eighty percent of 1000 by 800 is 800 by 640. Both stay below the 900 by 700 seen in the
  // default window, so here the share sets the size.
  EXPECT_EQ(cardSize(), std::make_pair(800, 640));
  ASSERT_TRUE(press("code_compliance_close"));
  runUntilComplete(shown);
}

}  // namespace
}  // namespace tessarel::test
