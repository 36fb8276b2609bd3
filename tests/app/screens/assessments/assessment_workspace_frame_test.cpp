#include "app/screens/assessments/assessment_workspace_frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/assessment_display_ext.h"
#include "app/screens/assessments/assessment_header.h"
#include "app/screens/assessments/selection_state.h"
#include "app/services/providers/assessment_detail_state.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/role.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel::assessment_workspace_frame_test {
namespace {

// Reduces the tabs to their labels, so that a mismatch prints readable names and icons play no
// part in the comparison.
std::vector<std::string> labels(const std::vector<TabBarItem>& tabs) {
  std::vector<std::string> out;
  for (const TabBarItem& tab : tabs) out.push_back(tab.label);
  return out;
}

TEST(WorkspaceTabsTest, BothSetsCarryTodosAtIndexOneOnlyWhileThereAreTodos) {
  EXPECT_EQ(labels(desktopWorkspaceTabs(false)),
            (std::vector<std::string>{"Details", "Material List", "Measure", "Files", "Team", "Memory", "Reports",
                                      "Quote Requests", "Customer Quotes"}));
  EXPECT_EQ(labels(desktopWorkspaceTabs(true)),
            (std::vector<std::string>{"Details", "Todos", "Material List", "Measure", "Files", "Team", "Memory",
                                      "Reports", "Quote Requests", "Customer Quotes"}));
  EXPECT_EQ(labels(mobileWorkspaceTabs(false)),
            (std::vector<std::string>{"Images", "Items", "Chat", "Materials", "Files", "Team", "Memory", "Reports",
                                      "Quote Requests", "Customer Quotes"}));
  const std::vector<TabBarItem> mobile = mobileWorkspaceTabs(true);
  EXPECT_EQ(mobile.size(), 11u);
  EXPECT_EQ(mobile[1].label, "Todos");
  for (const TabBarItem& tab : mobile) EXPECT_FALSE(tab.icon.empty()) << tab.label;
  EXPECT_EQ(mobile[static_cast<std::size_t>(mobileChatTabIndex(true))].label, "Chat");
  EXPECT_EQ(mobileWorkspaceTabs(false)[static_cast<std::size_t>(mobileChatTabIndex(false))].label, "Chat");
}

struct IndexCase {
  const char* shows;
  int current;
  int count;
  bool changed;
  bool hasTodos;
  int expected;
};

TEST(WorkspaceTabsTest, TheShownPageStaysSelectedWhenTodosComeOrGo) {
  const std::vector<IndexCase> cases = {
      {"Reports stays Reports as Todos come", 6, 10, true, true, 7},
      {"Details stays Details as Todos come", 0, 10, true, true, 0},
      {"Material List moves behind Todos", 1, 10, true, true, 2},
      {"Customer Quotes, the last, stays last", 8, 10, true, true, 9},
      {"Todos gone falls back to Details", 1, 9, true, false, 0},
      {"Details stays as Todos go", 0, 9, true, false, 0},
      {"Reports stays Reports as Todos go", 7, 9, true, false, 6},
      {"Chat (mobile, 2) moves to 3", 2, 11, true, true, 3},
      {"Todos gone falls back to Images", 1, 10, true, false, 0},
      {"nothing changed", 5, 10, false, true, 5},
      {"an index past a shorter set is clamped", 12, 10, false, true, 9},
  };
  for (const IndexCase& c : cases) {
    EXPECT_EQ(syncedTabIndex(c.current, c.count, c.changed, c.hasTodos), c.expected) << c.shows;
  }
}

TEST(WorkspaceSplitTest, TheImagePanelTakesAnEighthFrom1200AndMoreBelow) {
  // The step lies exactly at 1200. In both layouts the first numbers add up to 1 (0.125 + 0.875
  // and 0.15 + 0.85), and the second numbers do not change with the width. Width 0 takes the
  // narrow shares here, although workspaceFrameFor() treats it as desktop.
  EXPECT_EQ(workspaceSplitAreas(1200), (std::vector<SplitArea>{{0.125, 0.08}, {0.875, 0.5}}));
  EXPECT_EQ(workspaceSplitAreas(2400), (std::vector<SplitArea>{{0.125, 0.08}, {0.875, 0.5}}));
  EXPECT_EQ(workspaceSplitAreas(1199), (std::vector<SplitArea>{{0.15, 0.08}, {0.85, 0.5}}));
  EXPECT_EQ(workspaceSplitAreas(0), (std::vector<SplitArea>{{0.15, 0.08}, {0.85, 0.5}}));
}

// The records a frame is made of.
struct FrameFixture {
  // The initialisers of the members below run before this body, so owner, opened and loaded
  // already exist here.
  FrameFixture() {
    owner->id = "user-a";
    auto role = std::make_shared<UserRole>();
    role->role = Role(Role::owner);
    role->user = owner;
    loaded->userRoles.push_back(role);
    loaded->category = "DAMAGEASSESSMENT";
    loaded->name = "Storm damage";
    state.assessment = loaded;
    // Both images start as succeeded, which makes the starting frame neither processing nor in
    // need of analysis.
    for (const char* id : {"i1", "i2"}) {
      auto image = std::make_shared<AssessmentImage>();
      image->id = id;
      state.images.push_back(image);
      state.processingStatus.insert_or_assign(id, ProcessingStatus::succeeded);
    }
  }
  // The inputs hold bare pointers into the fixture. The fixture must outlive them, and a later
  // change to f.state shows through inputs made earlier.
  WorkspaceInputs inputs(double width = 1280) {
    return {.state = &state, .opened = opened.get(), .user = owner.get(), .width = width};
  }

  std::shared_ptr<User> owner = std::make_shared<User>("user-a", "a@b.nz", "Ann", "Lee");
  // Same id as loaded but without a name, category or role, so a frame that read the wrong record
  // of the two would show it.
  std::shared_ptr<Assessment> opened = std::make_shared<Assessment>("a1");
  std::shared_ptr<Assessment> loaded = std::make_shared<Assessment>("a1");
  AssessmentDetailState state;
};

TEST(WorkspaceFrameTest, ThePageIsLoadingBeforeTheAssessmentThenTheErrorOverAnyAssessment) {
  FrameFixture f;
  AssessmentDetailState fresh;
  WorkspaceInputs inputs = f.inputs();
  // This state holds no assessment although the opened record is at hand, and the name reads
  // "Loading...": the frame takes it from the state.
  inputs.state = &fresh;
  EXPECT_EQ(workspaceFrameFor(inputs).page, WorkspacePage::workspace) << "before the load starts";
  EXPECT_EQ(workspaceFrameFor(inputs).body, WorkspaceBody::emptyUpload);
  EXPECT_EQ(workspaceFrameFor(inputs).emptyStateName, "Loading...");
  fresh.isLoading = true;
  EXPECT_EQ(workspaceFrameFor(inputs).page, WorkspacePage::loading);
  fresh.error = "boom";
  EXPECT_EQ(workspaceFrameFor(inputs).page, WorkspacePage::loading) << "loading without an assessment wins";
  // With an assessment present a running load no longer hides the workspace. The order is: loading
  // without an assessment, then an error, then the workspace.
  f.state.isLoading = true;
  EXPECT_EQ(workspaceFrameFor(f.inputs()).page, WorkspacePage::workspace) << "a reload keeps the workspace";
  f.state.isLoading = false;
  f.state.error = "Network down";
  const WorkspaceFrame failed = workspaceFrameFor(f.inputs());
  EXPECT_EQ(failed.page, WorkspacePage::error) << "an error replaces a loaded workspace";
  EXPECT_EQ(failed.error, "Network down");
}

TEST(WorkspaceFrameTest, TheBodyFollowsTheBreakpointAndTheImages) {
  FrameFixture f;
  // 768 is the first desktop width and 767 the last mobile one; header tabs and bottom bar swap at
  // the same step.
  EXPECT_EQ(workspaceFrameFor(f.inputs(768)).body, WorkspaceBody::desktop);
  EXPECT_FALSE(workspaceFrameFor(f.inputs(768)).bottomBar);
  EXPECT_TRUE(workspaceFrameFor(f.inputs(768)).headerTabs);
  EXPECT_EQ(workspaceFrameFor(f.inputs(767)).body, WorkspaceBody::mobile);
  EXPECT_TRUE(workspaceFrameFor(f.inputs(767)).bottomBar);
  EXPECT_FALSE(workspaceFrameFor(f.inputs(767)).headerTabs);
  EXPECT_EQ(workspaceFrameFor(f.inputs(0)).body, WorkspaceBody::desktop) << "in no window yet";
  // Without images the width no longer matters: both layouts give the upload body, with no tabs,
  // no bar and no chat.
  f.state.images.clear();
  for (const double width : {1280.0, 767.0}) {
    const WorkspaceFrame frame = workspaceFrameFor(f.inputs(width));
    EXPECT_EQ(frame.body, WorkspaceBody::emptyUpload) << width;
    EXPECT_FALSE(frame.bottomBar) << width;
    EXPECT_FALSE(frame.headerTabs) << width;
    EXPECT_FALSE(frame.chatAvailable) << width;
    EXPECT_EQ(frame.emptyStateName, "Storm damage");
  }
}

TEST(WorkspaceFrameTest, CommandsFollowTheEditRightTheCategoryAndTheSnapshot) {
  FrameFixture f;
  // Taken at a mobile width, because clearChat is never offered on desktop and could not be
  // checked there.
  const WorkspaceFrame owner = workspaceFrameFor(f.inputs(767));
  EXPECT_TRUE(owner.canEdit && owner.run && owner.generateReport && owner.editAssessment && owner.snapshots);
  EXPECT_TRUE(owner.chatAvailable && owner.clearChat);
  EXPECT_FALSE(workspaceFrameFor(f.inputs(1280)).clearChat) << "clear chat is a mobile command";

  WorkspaceInputs snapshot = f.inputs(767);
  // The user is still the owner, so this shows that a snapshot outranks ownership.
  snapshot.isSnapshot = true;
  const WorkspaceFrame read = workspaceFrameFor(snapshot);
  EXPECT_TRUE(read.snapshotStrip);
  EXPECT_FALSE(read.canEdit || read.run || read.generateReport || read.editAssessment || read.snapshots ||
               read.clearChat || read.chatAvailable);

  // state.assessment points to this same record, so the category stays BASICASSESSMENT for the
  // rest of the test, the stranger's frames included.
  f.loaded->category = "BASICASSESSMENT";
  const WorkspaceFrame basic = workspaceFrameFor(f.inputs());
  EXPECT_TRUE(basic.isBasic);
  EXPECT_FALSE(basic.run);
  EXPECT_TRUE(basic.generateReport && basic.editAssessment && basic.snapshots);

  WorkspaceInputs stranger = f.inputs(767);
  const User other("user-b", "b@b.nz", "Bo", "Ng");
  stranger.user = &other;
  EXPECT_FALSE(workspaceFrameFor(stranger).chatAvailable) << "neither an admin nor allowed by the role";
  // The role's right opens the chat only; editing still needs a role on this assessment.
  stranger.roleMayEditAssessments = true;
  const WorkspaceFrame byRole = workspaceFrameFor(stranger);
  EXPECT_FALSE(byRole.canEdit || byRole.run);
  EXPECT_TRUE(byRole.mayChat && byRole.chatAvailable);
}

TEST(WorkspaceFrameTest, ProcessingAndUnanalysedImagesAndTheAgentAreRead) {
  FrameFixture f;
  EXPECT_FALSE(workspaceFrameFor(f.inputs()).hasUnanalysedImages);
  // A missing status counts like notStarted: the image has not been analysed.
  f.state.processingStatus.erase("i2");
  EXPECT_TRUE(workspaceFrameFor(f.inputs()).hasUnanalysedImages) << "an image without a status";
  f.state.processingStatus.insert_or_assign("i2", ProcessingStatus::notStarted);
  EXPECT_TRUE(workspaceFrameFor(f.inputs()).hasUnanalysedImages);
  // One image in one of these states is enough, as i2 stays notStarted throughout. Errored, set
  // below, ends the processing.
  for (const ProcessingStatus status :
       {ProcessingStatus::queued, ProcessingStatus::inProgress, ProcessingStatus::inPreProcessing}) {
    f.state.processingStatus.insert_or_assign("i1", status);
    EXPECT_TRUE(workspaceFrameFor(f.inputs()).isProcessing) << status.toString();
  }
  f.state.processingStatus.insert_or_assign("i1", ProcessingStatus::errored);
  EXPECT_FALSE(workspaceFrameFor(f.inputs()).isProcessing);
  WorkspaceInputs running = f.inputs();
  running.agentRunning = true;
  EXPECT_FALSE(workspaceFrameFor(running).isAgentIdle);
  EXPECT_EQ(workspaceFrameFor(f.inputs()).assessmentId, "a1");
  AssessmentDetailState fresh;
  WorkspaceInputs before = f.inputs();
  before.state = &fresh;
  EXPECT_FALSE(workspaceFrameFor(before).assessmentId) << "no id before the assessment is loaded";
}

TEST(AssessmentHeaderRulesTest, TheRunControlIsDisabledAndUndottedWhileAnImageIsProcessed) {
  AssessmentHeaderOptions options;
  EXPECT_FALSE(headerRunControl(options).present);
  // The callback alone makes the control present. The menu form needs useRunMenu and an assessment
  // id as well.
  options.onRunDamageDetection = [] {};
  options.useRunMenu = true;
  EXPECT_EQ(headerRunControl(options), (HeaderRunControl{.present = true, .menu = false, .enabled = true}))
      << "no assessment id: the plain Run button";
  options.assessmentId = "a1";
  options.hasUnanalysedImages = true;
  EXPECT_EQ(headerRunControl(options), (HeaderRunControl{.present = true, .menu = true, .enabled = true, .dot = true}));
  // hasUnanalysedImages is still true here: processing disables the button and also hides its dot.
  options.isProcessing = true;
  EXPECT_EQ(headerRunControl(options), (HeaderRunControl{.present = true, .menu = true, .enabled = false}));
}

TEST(AssessmentHeaderRulesTest, TheMobileMenuListsItsEntriesUnderTheirConditions) {
  AssessmentHeaderOptions options;
  // Refresh is the one entry that depends on nothing.
  std::vector<HeaderMenuEntry> entries = headerMobileMenuEntries(options);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].label, "Refresh");
  options.onShowSnapshots = [] {};
  options.assessmentId = "a1";
  options.onEditAssessment = [] {};
  options.onClearChat = [] {};
  // The run callback is set too, yet no entry for it is expected below: running has its own
  // control.
  options.onRunDamageDetection = [] {};
  options.onGenerateReport = [] {};
  options.isAgentIdle = false;
  entries = headerMobileMenuEntries(options);
  std::vector<std::string> values;
  std::vector<std::string> texts;
  for (const HeaderMenuEntry& entry : entries) {
    values.push_back(entry.value);
    texts.push_back(entry.label);
  }
  EXPECT_EQ(values, (std::vector<std::string>{"refresh", "snapshots", "export", "edit", "clear_chat"}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Refresh", "Snapshots", "Export", "Edit Assessment", "Clear chat"}));
  EXPECT_FALSE(entries.back().enabled) << "clear chat waits while the agent runs";
  options.isAgentIdle = true;
  EXPECT_TRUE(headerMobileMenuEntries(options).back().enabled);
}

TEST(AssessmentDisplayTest, TheCategoryReadsAsItsDisplayName) {
  // Case does not matter. A category that is present but not recognised reads as "Damage
  // Assessment", while an empty or absent one reads as "Unknown".
  const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
      {"BASICASSESSMENT", "Rapid Assessment"},
      {"basicassessment", "Rapid Assessment"},
      {"DAMAGEASSESSMENT", "Damage Assessment"},
      {"GENERALWORKASSESSMENT", "General Work Assessment"},
      {"TENDERASSESSMENT", "Tender Assessment"},
      {"PROJECTMANAGEMENT", "Project Management"},
      {"X", "Damage Assessment"},
      {"", "Unknown"},
      {std::nullopt, "Unknown"},
  };
  for (const auto& [category, name] : cases) {
    Assessment assessment("a1");
    assessment.category = category;
    EXPECT_EQ(displayDamageType(assessment), name) << category.value_or("(none)");
  }
}

TEST(SelectionStateTest, ASelectionHoldsOneKindOfRecordAndPrintsItsType) {
  EXPECT_EQ(toString(SelectionType::none), "SelectionType.none");
  EXPECT_EQ(toString(SelectionType::damageItem), "SelectionType.damageItem");
  EXPECT_EQ(toString(SelectionType::lineItem), "SelectionType.lineItem");
  const SelectionState empty = SelectionState::empty();
  EXPECT_EQ(empty.type, SelectionType::none);
  EXPECT_FALSE(empty.lineItem() || empty.damageItem());
  auto item = std::make_shared<LineItem>("li-1");
  const SelectionState line = SelectionState::ofLineItem(item);
  EXPECT_EQ(line.lineItem(), item);
  EXPECT_FALSE(line.damageItem());
  // Two selections made separately from the same item compare equal, so choosing it again is no
  // change.
  EXPECT_EQ(line, SelectionState::ofLineItem(item));
  EXPECT_NE(line, empty);
}

TEST(WorkspaceTabIndexTest, TheQuoteTabsMoveOneOnWithTheTodosTab) {
  const struct {
    const char* label;
    bool mobile;
    bool hasTodos;
    int index;
  } cases[] = {
      {"Quote Requests", false, false, 7}, {"Quote Requests", false, true, 8},   {"Quote Requests", true, false, 8},
      {"Quote Requests", true, true, 9},   {"Customer Quotes", false, false, 8}, {"Customer Quotes", false, true, 9},
      {"Customer Quotes", true, false, 9}, {"Customer Quotes", true, true, 10},  {"Todos", false, true, 1},
      {"Todos", false, false, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(workspaceTabIndex(c.label, c.mobile, c.hasTodos), c.index)
        << c.label << (c.mobile ? " mobile" : " desktop") << (c.hasTodos ? " with todos" : "");
  }
}

}  // namespace
}  // namespace tessarel::assessment_workspace_frame_test
