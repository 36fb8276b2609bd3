#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/state/provider_container.h"

namespace tessarel::floating_chat_panel_controller_test {
namespace {

using Uids = std::vector<std::string>;
using State = FloatingChatPanelState;

class FloatingChatPanelControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    listening_ =
        container_.listen(floatingChatPanelControllerProvider,
                          [this](const FloatingChatPanelState*, const FloatingChatPanelState&) { ++published_; });
  }
  FloatingChatPanelController& panel() { return container_.notifier(floatingChatPanelControllerProvider); }
  const FloatingChatPanelState& state() { return container_.read(floatingChatPanelControllerProvider); }

  // A 500 × 650 panel placed in the 1440 × 900 corner, at (916, 226), floating: opened before its first placement.
  void placeIn1440() {
    panel().setMinimized(false, {});
    panel().initializeDefaultPosition({1440, 900});
    published_ = 0;
  }

  platform::ProviderContainer container_;
  platform::ProviderSubscription listening_;
  int published_ = 0;
};

TEST_F(FloatingChatPanelControllerTest, ASessionWithoutEntriesHasNoSelectionAndNothingDismissed) {
  EXPECT_EQ(state().selectedLineItemUidsFor("a1"), Uids{});
  EXPECT_FALSE(state().isContextDismissed("a1", "image:i1"));
}

TEST_F(FloatingChatPanelControllerTest, SelectionsAreStoredPerSessionKeyAndAnEmptyOneReplacesTheOldOne) {
  panel().setSelectedLineItemUidsForChat("a1", {"l1", "", "l1", "l2"});
  panel().setSelectedLineItemUidsForChat("a2", {"m1"});
  EXPECT_EQ(state().selectedLineItemUidsFor("a1"), (Uids{"l1", "", "l1", "l2"})) << "kept as selected";
  EXPECT_EQ(state().selectedLineItemUidsFor("a2"), Uids{"m1"});
  panel().setSelectedLineItemUidsForChat("a1", {});
  EXPECT_EQ(state().selectedLineItemUidsFor("a1"), Uids{});
  EXPECT_TRUE(state().selectedLineItemUidsBySessionKey.contains("a1")) << "the key stays";
  EXPECT_EQ(published_, 3);
}

TEST_F(FloatingChatPanelControllerTest, DismissingAContextKeyTwiceStoresItOnceAndPublishesOnce) {
  panel().dismissChatContext("a1", "file:f1:3");
  panel().dismissChatContext("a1", "file:f1:3");
  panel().dismissChatContext("a1", "image:i1");
  EXPECT_EQ(published_, 2);
  EXPECT_EQ(state().dismissedContextKeysBySessionKey.at("a1"), (Uids{"file:f1:3", "image:i1"}));
  EXPECT_TRUE(state().isContextDismissed("a1", "file:f1:3"));
  EXPECT_FALSE(state().isContextDismissed("a1", "file:f1:4")) << "another page is another key";
  EXPECT_FALSE(state().isContextDismissed("a2", "file:f1:3")) << "another session";
}

TEST_F(FloatingChatPanelControllerTest, MinimisingKeepsThePerSessionChoices) {
  panel().dismissChatContext("a1", "image:i1");
  panel().setMinimized(true, {1440, 900});
  EXPECT_TRUE(state().isMinimized);
  EXPECT_TRUE(state().isContextDismissed("a1", "image:i1"));
}

TEST_F(FloatingChatPanelControllerTest, TheRecordStartsUnplacedAsTheBubbleOfA500By650PanelWithTheDefaultDockedWidth) {
  EXPECT_TRUE(state().needsPositionInit());
  EXPECT_EQ(state().size, (Size2D{500, 650}));
  EXPECT_TRUE(state().isMinimized) << "the user opens it";
  EXPECT_FALSE(state().isDocked);
  EXPECT_EQ(state().dockedWidth, 420);
}

struct FirstPlacementCase {
  const char* label;
  Size2D available;
  Point2D position;
  bool docked;
  double dockedWidth;
};

TEST_F(FloatingChatPanelControllerTest, FirstPlacementPutsThePanelInTheCornerAndDocksFrom1600Wide) {
  const FirstPlacementCase cases[] = {
      {"full HD: docked at 0.28 of the width", {1920, 1080}, {1396, 406}, true, 537.6},
      {"below 1600: floating, 420", {1440, 900}, {916, 226}, false, 420},
      {"1600 exactly: docked at 0.25", {1600, 900}, {1076, 226}, true, 400},
  };
  for (const FirstPlacementCase& c : cases) {
    platform::ProviderContainer container;
    FloatingChatPanelController& controller = container.notifier(floatingChatPanelControllerProvider);
    controller.setMinimized(false, {});
    controller.initializeDefaultPosition(c.available);
    const State& placed = container.read(floatingChatPanelControllerProvider);
    EXPECT_EQ(placed.position, c.position) << c.label;
    EXPECT_EQ(placed.isDocked, c.docked) << c.label;
    EXPECT_DOUBLE_EQ(placed.dockedWidth, c.dockedWidth) << c.label;
    EXPECT_FALSE(placed.needsPositionInit()) << c.label;
  }
}

TEST_F(FloatingChatPanelControllerTest, TheFirstPlacementOfTheStartingBubblePutsItInTheCorner) {
  panel().initializeDefaultPosition({1440, 900});
  EXPECT_EQ(state().position, (Point2D{1360, 820}));
}

TEST_F(FloatingChatPanelControllerTest, FirstPlacementOnAPlacedRecordOrAnUnusableSizeChangesNothing) {
  panel().initializeDefaultPosition({0, 900});
  panel().initializeDefaultPosition({1440, 0});
  EXPECT_EQ(published_, 0);
  EXPECT_TRUE(state().needsPositionInit());
  placeIn1440();
  panel().initializeDefaultPosition({1920, 1080});
  EXPECT_EQ(published_, 0);
  EXPECT_EQ(state().position, (Point2D{916, 226})) << "placed once";
  EXPECT_FALSE(state().isDocked);
}

TEST_F(FloatingChatPanelControllerTest, TheDockedWidthFollowsTheAvailableWidth) {
  const std::pair<double, double> cases[] = {
      {1599, 420}, {1600, 400}, {1919, 479.75}, {1920, 537.6}, {3000, 800}, {0, 420},
  };
  for (const auto& [width, docked] : cases) {
    EXPECT_DOUBLE_EQ(State::computeDockedWidth(width), docked) << "width " << width;
  }
}

TEST_F(FloatingChatPanelControllerTest, MinimisingPutsTheBubbleInTheCornerAndExpandingReturnsBesideIt) {
  placeIn1440();
  panel().setMinimized(true, {1440, 900});
  EXPECT_TRUE(state().isMinimized);
  EXPECT_EQ(state().position, (Point2D{1360, 820}));
  panel().expandFromMinimized({1440, 900});
  EXPECT_FALSE(state().isMinimized);
  EXPECT_EQ(state().position, (Point2D{916, 226}));
  EXPECT_EQ(published_, 2);
}

TEST_F(FloatingChatPanelControllerTest, MinimisingWithoutAUsableSizeLeavesTheBubbleInThePanelsCorner) {
  panel().setMinimized(false, {});
  panel().updatePosition({100, 100}, {1440, 900});
  panel().setMinimized(true, {0, 900});
  EXPECT_EQ(state().position, (Point2D{544, 694}));
}

TEST_F(FloatingChatPanelControllerTest, RestoringOnlyClearsTheFlagAndExpandingWithoutASizeKeepsThePosition) {
  placeIn1440();
  panel().setMinimized(true, {1440, 900});
  panel().setMinimized(false, {1440, 900});
  EXPECT_FALSE(state().isMinimized);
  EXPECT_EQ(state().position, (Point2D{1360, 820})) << "setMinimized(false) does not move";
  panel().setMinimized(true, {1440, 900});
  panel().expandFromMinimized({});
  EXPECT_FALSE(state().isMinimized);
  EXPECT_EQ(state().position, (Point2D{1360, 820}));
}

TEST_F(FloatingChatPanelControllerTest, OperationsThatChangeNothingPublishNothing) {
  placeIn1440();
  panel().setMinimized(false, {1440, 900});
  panel().expandFromMinimized({1440, 900});
  panel().setMinimized(true, {1440, 900});
  panel().setMinimized(true, {1440, 900});
  panel().reAnchorBottomRight({0, 0}, true);
  EXPECT_EQ(published_, 1);
}

TEST_F(FloatingChatPanelControllerTest, EveryOtherWritePublishesEvenWhenTheValuesStayTheSame) {
  placeIn1440();
  panel().updatePosition({916, 226}, {1440, 900});
  panel().reAnchorBottomRight({1440, 900}, false);
  EXPECT_EQ(published_, 2);
}

TEST_F(FloatingChatPanelControllerTest, DockingRestoresAMinimisedPanelAndUndockingLeavesItRestored) {
  placeIn1440();
  panel().setMinimized(true, {1440, 900});
  panel().toggleDocked();
  EXPECT_TRUE(state().isDocked);
  EXPECT_FALSE(state().isMinimized);
  panel().toggleDocked();
  EXPECT_FALSE(state().isDocked || state().isMinimized);
}

struct BubbleReserveCase {
  const char* label;
  void (*arrange)(FloatingChatPanelController&);
  double reserve;
};

TEST_F(FloatingChatPanelControllerTest, HostsKeepAStripClearOnlyForTheBubbleInItsCorner) {
  const BubbleReserveCase cases[] = {
      {"unplaced", [](FloatingChatPanelController&) {}, 0},
      {"the bubble in the corner",
       [](FloatingChatPanelController& panel) {
         panel.initializeDefaultPosition({1440, 900});
       },
       80},
      {"the bubble dragged away",
       [](FloatingChatPanelController& panel) {
         panel.initializeDefaultPosition({1440, 900});
         panel.updatePosition({700, 400}, {1440, 900});
       },
       0},
      {"floating",
       [](FloatingChatPanelController& panel) {
         panel.initializeDefaultPosition({1440, 900});
         panel.expandFromMinimized({1440, 900});
       },
       0},
      {"docked",
       [](FloatingChatPanelController& panel) {
         panel.initializeDefaultPosition({1920, 1080});
       },
       0},
  };
  for (const BubbleReserveCase& c : cases) {
    platform::ProviderContainer container;
    c.arrange(container.notifier(floatingChatPanelControllerProvider));
    const Size2D available =
        container.read(floatingChatPanelControllerProvider).isDocked ? Size2D{1920, 1080} : Size2D{1440, 900};
    EXPECT_EQ(container.read(floatingChatPanelControllerProvider).bubbleReserveIn(available), c.reserve) << c.label;
    EXPECT_EQ(container.read(floatingChatPanelControllerProvider).bubbleReserveIn({}), 0) << c.label << ", no size";
  }
}

struct SizeCase {
  const char* label;
  Size2D size;
  Point2D position;
  Size2D available;
  Size2D wantSize;
  Point2D wantPosition;
};

TEST_F(FloatingChatPanelControllerTest, ResizingKeepsTheSizeWithinBoundsAndThePanelReachable) {
  const SizeCase cases[] = {
      {"within bounds", {600, 500}, {300, 200}, {1440, 900}, {600, 500}, {300, 200}},
      {"too wide and too low", {900, 200}, {300, 200}, {1440, 900}, {800, 300}, {300, 200}},
      {"too narrow, taller than 0.8 of the height", {100, 800}, {300, 200}, {1440, 900}, {400, 720}, {300, 200}},
      {"x bounded by the new width", {900, 200}, {-1000, 200}, {1440, 900}, {800, 300}, {-750, 200}},
      {"x and y at most 50 before the far edges", {500, 500}, {1500, 950}, {1440, 900}, {500, 500}, {1390, 850}},
      {"y not above the top", {500, 500}, {0, -30}, {1440, 900}, {500, 500}, {0, 0}},
      {"an area lower than 375: the smallest height", {500, 500}, {0, 100}, {1440, 300}, {500, 300}, {0, 100}},
      {"an area lower than 50: y at the top", {500, 500}, {0, 100}, {1440, 40}, {500, 300}, {0, 0}},
  };
  for (const SizeCase& c : cases) {
    panel().updateSize(c.size, c.position, c.available);
    EXPECT_EQ(state().size, c.wantSize) << c.label;
    EXPECT_EQ(state().position, c.wantPosition) << c.label;
  }
}

TEST_F(FloatingChatPanelControllerTest, MovingUsesTheStoredFloatingWidthEvenForTheBubble) {
  placeIn1440();
  panel().setMinimized(true, {1440, 900});
  panel().updatePosition({-2000, 5000}, {1440, 900});
  EXPECT_EQ(state().position, (Point2D{-450, 850}));
  panel().updatePosition({5000, -5}, {1440, 900});
  EXPECT_EQ(state().position, (Point2D{1390, 0}));
}

TEST_F(FloatingChatPanelControllerTest, ReAnchoringPutsThePanelOrTheBubbleBackInTheCornerOnlyOncePlaced) {
  panel().reAnchorBottomRight({1440, 900}, false);
  EXPECT_EQ(published_, 0) << "not yet placed";
  EXPECT_TRUE(state().needsPositionInit());
  placeIn1440();
  panel().reAnchorBottomRight({1280, 800}, false);
  EXPECT_EQ(state().position, (Point2D{756, 126}));
  EXPECT_EQ(state().dockedWidth, 420) << "floating: the docked width stays";
  panel().reAnchorBottomRight({1280, 800}, true);
  EXPECT_EQ(state().position, (Point2D{1200, 720}));
  panel().toggleDocked();
  panel().reAnchorBottomRight({1920, 1080}, false);
  EXPECT_DOUBLE_EQ(state().dockedWidth, 537.6) << "docked: the width follows the area";
}

TEST_F(FloatingChatPanelControllerTest, DraggingTheDockedEdgeKeepsTheWidthBetween300And70PercentOfTheArea) {
  const std::pair<double, double> cases[] = {{-50, 470}, {-500, 700}, {200, 300}, {0, 420}};
  for (const auto& [dx, want] : cases) {
    panel().setState({.dockedWidth = 420});
    panel().updateDockedWidth(dx, 1000);
    EXPECT_DOUBLE_EQ(state().dockedWidth, want) << "dx " << dx;
  }
  panel().setState({.dockedWidth = 420});
  panel().updateDockedWidth(-100, 200);
  EXPECT_EQ(state().dockedWidth, 300) << "a narrow area still allows 300";
}

}  // namespace
}  // namespace tessarel::floating_chat_panel_controller_test
