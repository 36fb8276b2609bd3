/*
 * Checks how panels are placed and sized for the host's width, and how the panel stack and the
 * location's query stay in step. The layout cases pass plain values to free functions. The URL
 * cases drive a PanelUrlSync through a fixture that plays the host: a location is handed to the
 * controller, a changed stack is written into a location string, and both directions are counted
 * so that an echo shows up. The registry case alters a table shared by the whole program and has
 * to put it back.
 */
#include "hub/app/panel_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/app/cadix_panel_registry.h"
#include "hub/features/finance_hub/approvals/contact_panel_body.h"
#include "hub/providers/panel_controller.h"
#include "platform/state/provider_container.h"

namespace cadix::panel_layout_test {
namespace {

struct PlacementCase {
  double width;
  PanePlacement placement;
};

TEST(PanelLayoutTest, ThePlacementFollowsTheHostsWidth) {
  // Both sides of each boundary are listed: 1280 docks right and 1279 at the bottom, 900 docks at
  // the bottom and 899 fills the screen, so each limit belongs to the wider placement.
  const std::vector<PlacementCase> cases{
      {1920, PanePlacement::dockedRight}, {1280, PanePlacement::dockedRight}, {1279, PanePlacement::dockedBottom},
      {900, PanePlacement::dockedBottom}, {899, PanePlacement::fullScreen},   {320, PanePlacement::fullScreen},
  };
  for (const PlacementCase& c : cases) EXPECT_EQ(panePlacementFor(c.width), c.placement) << c.width;
}

TEST(PanelLayoutTest, ACaptureSheetIsWiderThanTheOthersAndEverySheetAtMostNinetyPercentHigh) {
  EXPECT_EQ(sheetMaxWidth(CaptureSheet("p1", "", "", "")), 660);
  EXPECT_EQ(sheetMaxWidth(InterceptSheet("x1", "p1")), 560);
  EXPECT_EQ(sheetMaxHeight(800), 720);
}

TEST(PanelLayoutTest, TheTrailNamesEveryInspectorButTheNewestOldestFirst) {
  const std::vector<PanelRequestPtr> three{std::make_shared<TaskPanel>("p1", "t1"),
                                           std::make_shared<InvoiceInspector>("i1", "p1"),
                                           std::make_shared<ContactInspector>("c1")};
  // The newest inspector is the last element, so the contact at the back is left out of the text.
  // With a single inspector that one is the newest, and the trail is empty.
  EXPECT_EQ(inspectorTrailText(three), "Task  \u203a  Invoice");
  EXPECT_EQ(inspectorTrailText({three.front()}), "");
}

// The host's two directions, as it runs them: the router's location, the controller's stack, and a count of every
// router update and every stack set from the location.
class PanelUrlSyncTest : public testing::Test {
 protected:
  PanelController& controller() { return container_.notifier(panelControllerProvider); }

  // The location changed: what the host sets after the frame.
  void locationIs(std::string location) {
    // The parameter is taken by value because stackChanged() passes `location_` itself; moving
    // from a reference to it would be a move onto itself.
    location_ = std::move(location);
    if (auto parsed = sync_.fromUrl(location_, controller().state())) {
      // Settled before the stack is reported: toUrl() refuses while a direction is pending, so
      // stackChanged() below would otherwise prove nothing.
      sync_.settle();
      ++setFromUrl_;
      controller().setFromUrl(*parsed);
      stackChanged();
    }
  }
  // The stack changed: the router update, whose own change is then read back as the router's rebuild would.
  void stackChanged() {
    if (auto next = sync_.toUrl(location_, controller().state())) {
      ++routerUpdates_;
      location_ = *next;
      // Read back before settle(), as the router's rebuild would arrive in the middle of the
      // update. A read-back that was taken for a new location would raise `setFromUrl_`.
      locationIs(location_);
      sync_.settle();
    }
  }

  tessarel::platform::ProviderContainer container_;
  PanelUrlSync sync_;
  std::string location_ = "/cadix/projects/p1/flow?who=team";
  int routerUpdates_ = 0;
  int setFromUrl_ = 0;
};

TEST_F(PanelUrlSyncTest, OpeningAPanelWritesItsKeyOnceAndReadsNothingBack) {
  controller().open(std::make_shared<TaskPanel>("p1", "t9"));
  stackChanged();
  // The query that was there stays in front, and the panel's key is appended to it.
  EXPECT_EQ(location_, "/cadix/projects/p1/flow?who=team&inspect=task:p1:t9");
  EXPECT_EQ(routerUpdates_, 1);
  EXPECT_EQ(setFromUrl_, 0);
}

TEST_F(PanelUrlSyncTest, ClosingTheLastPanelDropsItsKeyAndAQueryLeftEmptyDropsTheQuestionMark) {
  location_ = "/cadix/projects/p1?sheet=capture:p1";
  locationIs(location_);
  // Opening from the location counts as one set and no router update, so the single update
  // expected at the end is the one from closing the sheet.
  EXPECT_EQ(setFromUrl_, 1);
  ASSERT_TRUE(controller().state().sheet);
  controller().closeSheet();
  stackChanged();
  EXPECT_EQ(location_, "/cadix/projects/p1");
  EXPECT_EQ(routerUpdates_, 1);
}

TEST_F(PanelUrlSyncTest, ALocationThatMatchesTheStackCausesNoUpdateInEitherDirection) {
  controller().open(std::make_shared<ContactInspector>("c1"));
  stackChanged();
  const int updates = routerUpdates_;
  locationIs(location_);
  // Another path and another order of the query's keys, yet the same contact: panels are compared,
  // not the text of the location.
  locationIs("/cadix/projects/p1/schedule?inspect=contact:c1&who=team");
  stackChanged();
  EXPECT_EQ(routerUpdates_, updates);
  EXPECT_EQ(setFromUrl_, 0);
}

TEST_F(PanelUrlSyncTest, WhileOneDirectionIsPendingNeitherStarts) {
  // The parsed stack is deliberately not applied, which leaves the controller without panels and
  // the sync pending until settle().
  EXPECT_TRUE(sync_.fromUrl("/cadix/projects?pane=programme:p1", controller().state()));
  EXPECT_TRUE(sync_.syncing());
  EXPECT_FALSE(sync_.fromUrl("/cadix/projects?pane=programme:p2", controller().state()));
  controller().open(std::make_shared<ContactInspector>("c1"));
  // There is something to write here, the contact just opened; the same call succeeds once the
  // sync has settled.
  EXPECT_FALSE(sync_.toUrl("/cadix/projects", controller().state()));
  sync_.settle();
  EXPECT_TRUE(sync_.toUrl("/cadix/projects", controller().state()));
}

TEST_F(PanelUrlSyncTest, TheProbeLocationOpensTheSheetOverBothInspectors) {
  // Inspectors are separated by commas, oldest first, and the empty field between the two colons
  // of the sheet's token must not stop it from parsing.
  locationIs("/cadix/projects/p1/flow?inspect=task:p1:t9,invoice:i3:p1&sheet=capture:p1::2025-03-04");
  const PanelStack& stack = controller().state();
  ASSERT_EQ(stack.inspector.size(), 2u);
  EXPECT_EQ(stack.inspector.back()->urlToken(), "invoice:i3:p1");
  EXPECT_EQ(inspectorTrailText(stack.inspector), "Task");
  ASSERT_TRUE(stack.sheet);
  EXPECT_EQ(sheetMaxWidth(*stack.sheet), 660);
  controller().closeSheet();
  stackChanged();
  EXPECT_EQ(location_, "/cadix/projects/p1/flow?inspect=task:p1:t9,invoice:i3:p1");
  EXPECT_EQ(setFromUrl_, 1);
  EXPECT_EQ(routerUpdates_, 1);
}

TEST(CadixPanelRegistryTest, EveryKindHasItsKeyAndAnUnregisteredKeyFailsWithItsName) {
  // A key is not always the kind's name: dailyLog has a hyphen in it and purchaseOrder is
  // shortened to "po".
  EXPECT_EQ(panelRegistryKey(PanelKind::dailyLog), "inspect:daily-log");
  EXPECT_EQ(panelRegistryKey(PanelKind::purchaseOrder), "inspect:po");
  EXPECT_EQ(panelBodyName(PanelKind::documents), "ProjectDocumentsBody");
  // A null builder has to count as no registration at all.
  registerPanelBody("inspect:contact", nullptr);
  tessarel::platform::ProviderContainer container;
  Gtk::Widget* none = nullptr;
  try {
    (void)panelBodyFor(*none, container, std::make_shared<ContactInspector>("c1"));
    ADD_FAILURE() << "no failure";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "No panel body registered for inspect:contact");
  }
  // The registry is the program's: the window tests beside this one open contacts.
  registerPanelBody("inspect:contact",
                    [](Gtk::Widget&, tessarel::platform::ProviderContainer& container,
                       const PanelRequestPtr& request) -> Gtk::Widget* {
                      // The cast relies on this key being used for contact requests only. The
                      // managed widget belongs to the container it is added to.
                      return Gtk::make_managed<ContactInspectorBody>(container,
                                                                     static_cast<const ContactInspector&>(*request));
                    });
}

}  // namespace
}  // namespace cadix::panel_layout_test
