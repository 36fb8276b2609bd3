// The Invites tab as scripts/run shows it: the development backend's two invitations of the demo account, at a wide
// and a narrow width, answered one by one until none is left.

#include "app/screens/settings/tabs/pending_invites.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::pending_invites_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Drives the Invites tab in a real window, finding widgets by name and answering the seeded
// invitations through on-screen clicks. One test walks a single window through accept, a decline
// that fails, refresh and a decline that succeeds, so each step relies on the list the step before
// it left. The other holds a decline's reply until the tab is gone. Answers arrive through the run
// loop, so a step waits for its toast or widget before the next one starts.
class PendingInvitesTest : public test::SignedInWindowTest {
 protected:
  // A widget that is no label reads as empty text, so a wrong widget type shows up as a failed
  // comparison and not as a crash.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(&shown(name));
    return label ? label->get_text().raw() : "";
  }
  // A resize is a request that takes effect in the loop, hence the wait for the allocated width.
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
};

TEST_F(PendingInvitesTest, TheInvitationsShowAsATableWideAndAsCardsNarrowThenEachAnswerIsSaid) {
  show("/settings?tab=Invites", false, 1280);
  shown("pending_invites_table");
  EXPECT_EQ(textOf("pending_invite_company_role-invite-ridgeline"), "Ridgeline Roofing");
  EXPECT_EQ(textOf("pending_invite_legal_role-invite-ridgeline"), "Ridgeline Roofing Ltd");
  EXPECT_EQ(textOf("pending_invite_role_role-invite-ridgeline"), "MANAGER");
  EXPECT_EQ(textOf("pending_invite_legal_role-invite-southern"), "—") << "no legal name";
  EXPECT_EQ(textOf("pending_invite_role_role-invite-southern"), "GUEST") << "no role on the wire";
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "settings_invites_1280"));

  // At 767 the cards replace the table, so the widget names checked from here on are the cards'.
  resizeTo(767);
  shown("pending_invite_card_role-invite-ridgeline");
  EXPECT_EQ(find("pending_invites_table"), nullptr);
  EXPECT_EQ(find("pending_invite_legal_role-invite-southern"), nullptr) << "a card leaves a missing legal name out";
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "settings_invites_767"));

  ASSERT_TRUE(clickOnScreenUntil("pending_invite_accept_role-invite-ridgeline",
                                 [this] { return toasted("Invite accepted successfully."); }));
  // The toast and the reloaded list need not arrive together. The next step needs the accepted
  // card gone and the other one laid out.
  ASSERT_TRUE(runLoopUntil(
      [this] {
        return find("pending_invite_card_role-invite-ridgeline") == nullptr &&
               laidOut("pending_invite_card_role-invite-southern");
      },
      kBound));
  // An invitation withdrawn meanwhile: the answer fails, is said, and the row stays until the list is loaded again.
  const Json southern = *backend_.store().find("userRoles", "role-invite-southern");
  // The record was copied before its removal so that the same invitation can be put back further
  // down.
  ASSERT_TRUE(backend_.store().remove("userRoles", "role-invite-southern"));
  ASSERT_TRUE(clickOnScreenUntil("pending_invite_decline_role-invite-southern",
                                 [this] { return toasted("Error declining invite: "); }));
  EXPECT_FALSE(toasted("Invite declined."));
  EXPECT_TRUE(laidOut("pending_invite_card_role-invite-southern"));
  ASSERT_TRUE(clickOnScreenUntil("pending_invites_refresh", [this] { return laidOut("pending_invites_empty"); }));
  // With the record back in the store, a refresh brings the card back and the decline can be tried
  // again, this time to succeed.
  backend_.store().create("userRoles", southern);
  ASSERT_TRUE(clickOnScreenUntil("pending_invites_refresh",
                                 [this] { return laidOut("pending_invite_card_role-invite-southern"); }));
  ASSERT_TRUE(clickOnScreenUntil("pending_invite_decline_role-invite-southern",
                                 [this] { return toasted("Invite declined."); }));
  shown("pending_invites_empty");
  EXPECT_TRUE(laidOut("settings_tab_Users")) << "the demo's own company stays loaded";
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "settings_invites_empty_767"));
}

TEST_F(PendingInvitesTest, AnAnswerThatFailsAfterTheUserLeftTheTabEndsWithoutTheTab) {
  test::FakeHold hold;
  // The handler holds a copy of the hold while the test reads and releases its own, so the two
  // share one state.
  backend_.rest().on("POST", "/go-api/user-roles/role-invite-southern/decline", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.status = 409, .body = R"({"error":"withdrawn"})", .hold = hold};
  });
  show("/settings?tab=Invites", false, 1280);
  ASSERT_TRUE(clickOnScreenUntil("pending_invite_decline_role-invite-southern", [&] { return hold.held() > 0; }));
  // The tab must be gone before the reply is released, or the failure would still find a tab to
  // show it.
  ASSERT_TRUE(clickOnScreenUntil("settings_tab_Security", [this] { return find("PendingInvites") == nullptr; }));

  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 0; }, kBound));
  // Lets whatever the late reply queued run first. Without this the two checks for missing toasts
  // could pass merely by being early.
  test::runUntilIdle();
  EXPECT_FALSE(toasted("Error declining invite: ")) << "no invitations are shown any more to say it over";
  EXPECT_FALSE(toasted("Invite declined."));
  shown("SecuritySettings");
}

}  // namespace
}  // namespace tessarel::pending_invites_test
