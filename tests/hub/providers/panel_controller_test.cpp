/*
 * Opens and closes panels through the controller and compares the whole stack, written as one line
 * of text, after each step. The stack has a context pane, a list of inspectors and a sheet, and
 * opening one layer can clear others. A listener counts the published changes, which lets the
 * tests prove that a step without effect publishes nothing.
 */
#include "hub/providers/panel_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider_container.h"

namespace cadix::panel_controller_test {
namespace {

// The stack as "pane | inspectors | sheet".
std::string describedStack(const PanelStack& stack) {
  // Inspectors run from the oldest to the topmost, and "-" stands for an empty layer.
  std::string inspectors;
  for (const PanelRequestPtr& request : stack.inspector)
    inspectors += (inspectors.empty() ? "" : ",") + request->urlToken();
  return (stack.context ? stack.context->urlToken() : "-") + " | " + (inspectors.empty() ? "-" : inspectors) + " | " +
         (stack.sheet ? stack.sheet->urlToken() : "-");
}

// Makes a new object on each call, so the tests that open the same id twice depend on requests
// being compared by content, not by address.
PanelRequestPtr contact(const std::string& id) { return std::make_shared<ContactInspector>(id); }

class PanelControllerTest : public testing::Test {
 protected:
  PanelControllerTest() {
    listening_ =
        container_.listen(panelControllerProvider, [this](const PanelStack*, const PanelStack&) { ++changes_; });
  }

  PanelController& controller() { return container_.notifier(panelControllerProvider); }
  std::string stack() { return describedStack(container_.read(panelControllerProvider)); }

  tessarel::platform::ProviderContainer container_;
  // Declared after the container and therefore destroyed before it.
  tessarel::platform::ProviderSubscription listening_;
  int changes_ = 0;
};

TEST_F(PanelControllerTest, InspectorsMoveToTheTopAndTheFourthDropsTheOldest) {
  // The fourth inspector goes over the limit of three, so "a", the oldest, is dropped and b, c, d
  // stay.
  for (const char* id : {"a", "b", "c", "d"}) controller().open(contact(id));
  EXPECT_EQ(stack(), "- | contact:b,contact:c,contact:d | -");

  // Clears the inspectors altogether, whereas popInspector further down takes only the topmost.
  controller().closeInspector();
  // Opening "a" a second time moves it above "b" instead of adding it twice.
  for (const char* id : {"a", "b", "a"}) controller().open(contact(id));
  EXPECT_EQ(stack(), "- | contact:b,contact:a | -");
  controller().open(contact("a"));
  EXPECT_EQ(stack(), "- | contact:b,contact:a | -");
  controller().popInspector();
  EXPECT_EQ(stack(), "- | contact:b | -");
}

TEST_F(PanelControllerTest, EachLayerOpensOverTheOthersAsItShould) {
  controller().open(std::make_shared<ProgrammeContextPane>("p1"));
  controller().open(contact("c1"));
  controller().open(std::make_shared<CaptureSheet>("p1"));
  EXPECT_EQ(stack(), "programme:p1 | contact:c1 | capture:p1");

  // An inspector closes the sheet and keeps the pane.
  controller().open(std::make_shared<TaskPanel>("p1", "t1"));
  EXPECT_EQ(stack(), "programme:p1 | contact:c1,task:p1:t1 | -");

  // The open pane again changes nothing; another pane clears inspectors and sheet.
  controller().open(std::make_shared<CaptureSheet>("p1"));
  // Taken after the sheet was opened, so that only the repeated pane is measured.
  const int before = changes_;
  controller().open(std::make_shared<ProgrammeContextPane>("p1"));
  EXPECT_EQ(changes_, before);
  EXPECT_EQ(stack(), "programme:p1 | contact:c1,task:p1:t1 | capture:p1");
  // A pane for another project makes the layers above it obsolete, unlike the repeated pane just
  // before.
  controller().open(std::make_shared<ProgrammeContextPane>("p2"));
  EXPECT_EQ(stack(), "programme:p2 | - | -");
}

TEST_F(PanelControllerTest, CloseTopmostTakesTheSheetThenEveryInspectorThenThePane) {
  controller().open(std::make_shared<ProgrammeContextPane>("p1"));
  controller().open(contact("a"));
  controller().open(contact("b"));
  controller().open(std::make_shared<InterceptSheet>("x1", "p1"));
  // The result says whether there was something to close. Each call takes one layer, and both
  // inspectors go in a single step.
  EXPECT_TRUE(controller().closeTopmost());
  EXPECT_EQ(stack(), "programme:p1 | contact:a,contact:b | -");
  EXPECT_TRUE(controller().closeTopmost());
  EXPECT_EQ(stack(), "programme:p1 | - | -");
  EXPECT_TRUE(controller().closeTopmost());
  EXPECT_EQ(stack(), "- | - | -");
  const int before = changes_;
  EXPECT_FALSE(controller().closeTopmost());
  // On an empty stack the individual closing calls must also leave the change count as it was.
  controller().closeSheet();
  controller().closeInspector();
  controller().popInspector();
  controller().closeContext();
  EXPECT_EQ(changes_, before);
}

TEST_F(PanelControllerTest, AnEqualSheetOrLocationPublishesNothing) {
  controller().open(std::make_shared<CaptureSheet>("p1", "", "2025-03-04"));
  int before = changes_;
  controller().open(std::make_shared<CaptureSheet>("p1", "", "2025-03-04"));
  EXPECT_EQ(changes_, before);

  // The empty token and "bogus" are skipped, which leaves one task and three contacts.
  const PanelStack fromUrl = PanelStack::fromQuery(
      CadixLocation::parse("/cadix/projects/p1?inspect=task:p1:t1,,bogus,contact:c9,contact:c1,contact:c2"));
  controller().setFromUrl(fromUrl);
  // A location may hold more than three.
  EXPECT_EQ(stack(), "- | task:p1:t1,contact:c9,contact:c1,contact:c2 | -");
  before = changes_;
  // The path differs and the colons are percent-encoded, yet the parsed stack equals the present
  // one, so nothing is published.
  controller().setFromUrl(PanelStack::fromQuery(
      CadixLocation::parse("/elsewhere?inspect=task%3Ap1%3At1,contact:c9,contact:c1,contact:c2")));
  EXPECT_EQ(changes_, before);
}

}  // namespace
}  // namespace cadix::panel_controller_test
