// The Team page of an assessment in a real window over the fake backend on loopback: the roster as a manager and
// as a viewer, the pending invitations, the restricted link, the assessment's roles after each user-role call, and
// the roster's writes while the page is built again.

#include "app/screens/assessments/widgets/team/assessment_team_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/assessment_team_flows.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel {
namespace {

// The invitations path carries no assessment id, while the link path is bound to "a1", the id that
// assessment() gives its record. Changing that id means changing the paths here and in the tests.
constexpr const char* kInvitesPath = "/go-api/share-invites";
constexpr const char* kLinkPath = "/go-api/assessments/a1/share-link";

// An empty userId leaves the user unset, which gives the entry without a person that the roster
// has to skip. The last name is the same for each user made here, so tests tell people apart by
// first name, mail or id.
std::shared_ptr<UserRole> teamRole(const std::string& id, const std::string& userId, const std::string& first,
                                   const std::string& email, Role role) {
  auto made = std::make_shared<UserRole>(id);
  if (!userId.empty()) made->user = std::make_shared<User>(userId, email, first, "Nair");
  made->role = role;
  return made;
}

// Writes each role as "id:ROLE" in list order, so one comparison covers membership, role and
// position: r-2 as an editor gives "r-2:EDITOR". A missing id becomes an empty string, but the
// role itself must be set because it is dereferenced.
std::vector<std::string> idsOf(const std::vector<std::shared_ptr<UserRole>>& roles) {
  std::vector<std::string> ids;
  for (const auto& role : roles) ids.push_back(role->id.value_or("") + ":" + std::string(role->role->toJson()));
  return ids;
}

class AssessmentTeamTabTest : public test::QuoteDialogsTest {
 protected:
  // The role passed in goes to r-1, the entry of the signed-in user, and so decides what the page
  // allows. The other three are fixed: an editor, a viewer and r-4, which has no user.
  std::shared_ptr<Assessment> assessment(Role mine) {
    auto made = std::make_shared<Assessment>("a1");
    made->userRoles = {teamRole("r-1", "user-a", "Ann", "a@b.nz", mine),
                       teamRole("r-2", "user-p", "Priya", "priya@example.com", Role::editor),
                       teamRole("r-3", "user-v", "Vic", "vic@example.com", Role::viewer),
                       teamRole("r-4", "", "", "", Role::viewer)};
    return made;
  }
  // The invitations reply is registered before the tab exists, because binding an assessment can
  // already send the request. The tab is bound before it is shown, and the loop is then run so
  // that tests start from a laid-out page.
  void open(std::shared_ptr<Assessment> shown, int width = 1280) {
    // One invitation is pending and one expired, so a test can tell filtering from an empty reply.
    // The pending role is sent in lower case on purpose: the owner's page is expected to show it
    // as "EDITOR".
    backend_.respond("GET", kInvitesPath, 200,
                     R"({"invites":[{"id":"inv-1","invitedEmail":"new@example.com","role":"editor",)"
                     R"("status":"PENDING","expiresAt":"2031-04-02T03:00:00Z"},)"
                     R"({"id":"inv-2","invitedEmail":"old@example.com","role":"VIEWER","status":"EXPIRED"}]})");
    openWindow(width, 900);
    // A managed widget belongs to the container it is packed into. The window therefore deletes
    // the tab, and tab_ must not be used after window_.reset() until open() has run again.
    tab_ = Gtk::make_managed<AssessmentTeamTab>(container_);
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*tab_, true, true);
    tab_->bind(std::move(shown));
    tab_->show_all();
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // Gives an empty string while no toast is up, so a test can wait for it to become non-empty.
  std::string toast() { return find("toast_text") ? text("toast_text") : ""; }
  // Counts by path alone, whatever the method, over the requests the fake backend has recorded so
  // far.
  std::size_t requestsTo(const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : backend_.requests()) count += request.path == path ? 1 : 0;
    return count;
  }

  AssessmentTeamTab* tab_ = nullptr;
};

TEST_F(AssessmentTeamTabTest, AnOwnerManagesTheTeamAndSeesThePendingInvitations) {
  open(assessment(Role::owner));
  EXPECT_EQ(text("user_role_team_panel_title"), "Team Members");
  EXPECT_EQ(text("user_role_team_panel_subtitle"), "Manage users and their access levels for this assessment.");
  EXPECT_NE(find("add_people_field_input"), nullptr);
  EXPECT_EQ(find("user_role_team_panel_read_only"), nullptr);
  EXPECT_NE(find("user_role_team_panel_role_r-2"), nullptr);
  EXPECT_EQ(find("user_role_team_panel_row_r-4"), nullptr) << "an entry without a user is never listed";
  // The invitations arrive after the page is built, so the test waits for the pending one. This
  // wait also gives meaning to the later check that inv-2 is absent: before the reply, neither of
  // them would be there.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("user_role_team_panel_invite_inv-1") != nullptr; }));
  EXPECT_EQ(text("user_role_team_panel_invite_detail_inv-1"), "EDITOR — expires 2031-04-02");
  EXPECT_TRUE(find("user_role_team_panel_invite_inv-1")->is_visible());
  EXPECT_EQ(find("user_role_team_panel_invite_inv-2"), nullptr) << "an expired invitation is not pending";
  EXPECT_NE(find("user_role_team_panel_table_header"), nullptr) << "a table from 768 px";
  EXPECT_EQ(find("user_role_team_panel_avatar_r-2"), nullptr);
  EXPECT_NE(find("user_role_team_panel_card"), nullptr);
  (void)test::waitForPaintedFrame(*overlay_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_team_tab_1280"));
  // Crossing the 768 px border makes the page swap its table for cards, which happens only once
  // the new width has been handled. The avatar exists on cards only, so its appearance marks the
  // end of the switch.
  window_->resize(700, 900);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("user_role_team_panel_avatar_r-2") != nullptr; }))
      << "cards below 768 px";
  EXPECT_EQ(find("user_role_team_panel_table_header"), nullptr);
  EXPECT_EQ(text("user_role_team_panel_avatar_r-2"), "P");
  EXPECT_NE(find("user_role_team_panel_role_r-2"), nullptr);
  EXPECT_NE(find("user_role_team_panel_remove_r-2"), nullptr);
  settle();
  (void)test::waitForPaintedFrame(*overlay_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_team_tab_700"));
}

TEST_F(AssessmentTeamTabTest, RebindingTheSameAssessmentShowsTheRecordGivenNowAndItsChangesRewriteThatRecord) {
  // Kept beside the reloaded record below. Both have the id "a1" but are separate objects, so the
  // test can tell a page that follows the id from one that follows the object it was last given.
  auto first = assessment(Role::owner);
  open(first);
  ASSERT_NE(find("user_role_team_panel_row_r-2"), nullptr);
  // The workspace built again with the assessment as reloaded: Priya left, Zoe joined.
  auto reloaded = assessment(Role::owner);
  // Only r-1 is in both lists. r-2 has to disappear and r-5 has to appear, which a page still
  // reading the first record would get wrong both ways.
  reloaded->userRoles = {teamRole("r-1", "user-a", "Ann", "a@b.nz", Role::owner),
                         teamRole("r-5", "user-z", "Zoe", "zoe@example.com", Role::viewer)};
  tab_->bind(reloaded);
  settle();
  EXPECT_EQ(find("user_role_team_panel_row_r-2"), nullptr) << "the roster shows the record given now";
  ASSERT_NE(find("user_role_team_panel_row_r-5"), nullptr);

  backend_.respond("PATCH", "/go-api/assessments/a1/user-roles/r-5", 200, R"({"id":"r-5","role":"EDITOR"})");
  auto* role = dynamic_cast<Gtk::ComboBoxText*>(find("user_role_team_panel_role_r-5"));
  ASSERT_NE(role, nullptr);
  // Setting the active id emits the same change signal as a choice made by hand, and that starts
  // the PATCH.
  role->set_active_id("EDITOR");
  // The list ends in "r-5:VIEWER" until the reply is applied, so waiting for "r-5:EDITOR" at the
  // end cannot pass early.
  ASSERT_TRUE(test::runLoopUntil([&] { return idsOf(reloaded->userRoles).back() == "r-5:EDITOR"; }))
      << "the change rewrites the record shown now";
  EXPECT_EQ(idsOf(first->userRoles).size(), 4U) << "never the first one";
}

// An admin manages everyone but themselves: their own row carries "You" and a plain role, a nameless member reads
// "Unknown" with the avatar letter "U", in the table and on the cards alike.
TEST_F(AssessmentTeamTabTest, TheUsersOwnRowIsPlainAndANamelessMemberIsUnknown) {
  auto shown = assessment(Role::admin);
  // Built with an id and a mail address but no first or last name, which is what makes the roster
  // fall back to "Unknown".
  auto nameless = std::make_shared<UserRole>("r-5");
  nameless->user = std::make_shared<User>("user-n", "n@example.com");
  nameless->role = Role::guest;
  shown->userRoles.push_back(nameless);
  // The widths lie on either side of 768 px, so the same expectations run against the table first
  // and the cards second.
  for (const int width : {1280, 700}) {
    open(shown, width);
    ASSERT_TRUE(test::runLoopUntil([this] { return find("user_role_team_panel_row_r-5") != nullptr; }));
    EXPECT_EQ(text("user_role_team_panel_you"), "You") << width;
    EXPECT_EQ(find("user_role_team_panel_role_r-1"), nullptr) << "no menu on one's own row at " << width;
    EXPECT_EQ(find("user_role_team_panel_remove_r-1"), nullptr) << width;
    EXPECT_EQ(text("user_role_team_panel_role_text_r-1"), "ADMIN") << width;
    EXPECT_NE(find("user_role_team_panel_remove_r-2"), nullptr) << width;
    EXPECT_EQ(text("user_role_team_panel_name_r-5"), "Unknown") << width;
    if (width < 768) {
      EXPECT_EQ(text("user_role_team_panel_avatar_r-5"), "U");
    }
    // The row's menu holds the one item, in the error colour, which asks before anything goes.
    auto* menu = dynamic_cast<Gtk::MenuButton*>(find("user_role_team_panel_remove_r-5"));
    ASSERT_NE(menu, nullptr) << width;
    ASSERT_NE(menu->get_popup(), nullptr) << width;
    ASSERT_EQ(menu->get_popup()->get_children().size(), 1u) << width;
    // The popup of a menu button is a window of its own and not a child of the button, so the
    // search has to start at the popup.
    auto* item = dynamic_cast<Gtk::MenuItem*>(
        test::findWidgetByName(*menu->get_popup(), "user_role_team_panel_remove_item_r-5"));
    ASSERT_NE(item, nullptr) << width;
    EXPECT_EQ(dynamic_cast<Gtk::Label*>(item->get_child())->get_text(), "Remove user") << width;
    // get_text gives the visible words without markup, while get_label keeps the markup. The
    // colour can therefore only be found in the latter, written as the theme's error colour in CSS
    // form.
    EXPECT_NE(dynamic_cast<Gtk::Label*>(item->get_child())
                  ->get_label()
                  .find(ThemeStyleProvider::currentTheme().colorScheme.error.withOpacity(1).css()),
              std::string::npos)
        << width;
    // Activating the item runs its handler without opening the menu on screen. The question that
    // follows is cancelled, so r-5 is still in the shared record for the second width.
    item->activate();
    ASSERT_TRUE(test::runLoopUntil([this] { return find("user_role_team_panel_remove_question_message") != nullptr; }));
    EXPECT_EQ(text("user_role_team_panel_remove_question_message"),
              "Are you sure you want to remove this user from this assessment?");
    press("user_role_team_panel_remove_question_cancel");
    ASSERT_TRUE(test::runLoopUntil([this] { return find("user_role_team_panel_remove_question_message") == nullptr; }));
    // Drops the window, and with it the managed tab, so that the next round builds a fresh page at
    // its own width and does not find widgets of this one.
    window_.reset();
    settle();
  }
}

TEST_F(AssessmentTeamTabTest, AViewerReadsTheTeamLoadsNoInvitationsAndStillCopiesTheLink) {
  // Registered before the page opens, though the request is sent only when the copy button is
  // pressed.
  backend_.respond("POST", kLinkPath, 200, R"({"link":"https://app.example/a/a1?ref=x"})");
  open(assessment(Role::viewer));
  EXPECT_EQ(text("user_role_team_panel_subtitle"), "View team members. Only owners and admins can manage users.");
  EXPECT_EQ(text("user_role_team_panel_read_only"), "Read Only");
  auto* filter = test::findWidgetAs<Gtk::Entry>(*window_, "user_role_team_panel_filter");
  ASSERT_NE(filter, nullptr);
  EXPECT_EQ(filter->get_placeholder_text(), "Search users...");
  EXPECT_EQ(find("add_people_field_input"), nullptr);
  EXPECT_EQ(find("user_role_team_panel_role_r-2"), nullptr);
  // The leading blank is part of the search and matches nobody. The upper-case "PRIYA" below does
  // match, so the filter ignores case but does not trim.
  filter->set_text(" priya");
  settle();
  EXPECT_EQ(find("user_role_team_panel_row_r-2"), nullptr) << "the filter is matched as typed";
  filter->set_text("PRIYA");
  settle();
  EXPECT_NE(find("user_role_team_panel_row_r-2"), nullptr);
  EXPECT_EQ(find("user_role_team_panel_row_r-3"), nullptr);
  filter->set_text("");
  settle();
  (void)test::waitForPaintedFrame(*overlay_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_team_tab_read_only"));
  press("assessment_team_copy_link");
  ASSERT_TRUE(test::runLoopUntil([this] { return toast() == "Restricted link copied to clipboard"; }));
  // The link must reach the clipboard unchanged, its query part included. wait_for_text runs the
  // main loop until the clipboard has answered.
  EXPECT_EQ(Gtk::Clipboard::get()->wait_for_text(), "https://app.example/a/a1?ref=x");
  // Checked last, after the page has been opened, filtered and used, so that a request sent late
  // would have been recorded too.
  EXPECT_EQ(requestsTo(kInvitesPath), 0U);
}

TEST_F(AssessmentTeamTabTest, ThePressesWhileALinkIsMadeAreIgnoredAndAnEmptyLinkFails) {
  // Keeps the reply back until release(). The handler captures a copy, yet the count and the
  // release are seen through this one, so copies share their state.
  test::FakeHold hold;
  backend_.on("POST", kLinkPath, [hold](const test::FakeRequest&) {
    // The status is 200 and only the link is empty, so the failure has to be noticed in the body
    // and not in the status.
    return test::FakeResponse{.status = 200, .body = R"({"link":""})", .hold = hold};
  });
  open(assessment(Role::viewer));
  press("assessment_team_copy_link");
  // Waits until the first request has reached the backend. The two presses that follow then surely
  // fall into the time it is under way.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  press("assessment_team_copy_link");
  press("assessment_team_copy_link");
  hold.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return !toast().empty(); }));
  EXPECT_EQ(toast(), "Failed to copy restricted link: The server returned an empty restricted link");
  // Three presses, one request. The count is read after the toast, when the held call has ended.
  EXPECT_EQ(requestsTo(kLinkPath), 1U);
}

TEST_F(AssessmentTeamTabTest, TheUserRoleCallsRewriteTheAssessmentsRoles) {
  auto shown = assessment(Role::owner);
  // The reply carries the id r-2, which the list already holds as an editor. The old entry is
  // taken out and the returned one appended, so r-1, r-2, r-3, r-4 becomes r-1, r-3, r-4, r-2 with
  // the new role.
  backend_.respond("POST", "/go-api/assessments/a1/user-roles", 200,
                   R"({"id":"r-2","role":"VIEWER","user":{"id":"user-p","email":"priya@example.com"}})");
  test::runUntilComplete(
      addAssessmentTeamMember(&container_, shown, std::make_shared<User>("user-p", "priya@example.com"), Role::viewer));
  EXPECT_EQ(idsOf(shown->userRoles), (std::vector<std::string>{"r-1:OWNER", "r-3:VIEWER", "r-4:VIEWER", "r-2:VIEWER"}))
      << "a returned existing id ends up once, at the end";
  // The request names the user by id alone, although the User passed in also has a mail address.
  EXPECT_EQ(backend_.requests().back().body, R"({"user":{"id":"user-p"},"role":"VIEWER"})");

  backend_.respond("PATCH", "/go-api/assessments/a1/user-roles/r-3", 200, R"({"id":"r-3","role":"EDITOR"})");
  // Index 1 is r-3 by now, because r-2 moved to the end in the step before. These steps build on
  // each other, so their order matters. A changed role keeps its place in the list.
  test::runUntilComplete(changeAssessmentTeamRole(&container_, shown, shown->userRoles[1], Role::editor));
  EXPECT_EQ(idsOf(shown->userRoles), (std::vector<std::string>{"r-1:OWNER", "r-3:EDITOR", "r-4:VIEWER", "r-2:VIEWER"}));

  backend_.respond("DELETE", "/go-api/assessments/a1/user-roles/r-4", 204, "");
  // Index 2 is r-4, the entry without a user: removal goes by the id of the role and needs no
  // person behind it. The 204 reply has an empty body.
  test::runUntilComplete(removeAssessmentTeamMember(&container_, shown, shown->userRoles[2]));
  EXPECT_EQ(idsOf(shown->userRoles), (std::vector<std::string>{"r-1:OWNER", "r-3:EDITOR", "r-2:VIEWER"}));

  // The error has to reach the caller as an exception, and the list may change only after success,
  // so the three roles left by the earlier steps remain.
  backend_.respond("DELETE", "/go-api/assessments/a1/user-roles/r-3", 500, R"({"error":"down"})");
  EXPECT_ANY_THROW(test::runUntilComplete(removeAssessmentTeamMember(&container_, shown, shown->userRoles[1])));
  EXPECT_EQ(shown->userRoles.size(), 3U) << "a failed call leaves the roles";
}

// The roster's writes while the workspace binds the assessment as reloaded, which builds the panel again: one request,
// one toast, and what was typed into the field kept.
class AssessmentTeamRebuildDuringWriteTest : public AssessmentTeamTabTest,
                                             public testing::WithParamInterface<std::string> {
 protected:
  // Sets up the two calls behind the people suggestions: the companies give c1, and the members of
  // c1 give Amy and Ben. Both replies come before open(), so the field can find them as soon as it
  // asks.
  void openWithMembers() {
    backend_.respond("GET", "/go-api/companies", 200,
                     R"({"userRoles":[{"id":"c-r1","entity":{"id":"c1","userType":"COMPANY"}}]})");
    backend_.respond("GET", "/go-api/companies/c1/members", 200,
                     R"({"userRoles":[{"id":"m1","user":{"id":"u-amy","email":"amy@firm.example","firstName":"Amy"}},)"
                     R"({"id":"m2","user":{"id":"u-ben","email":"ben@firm.example","firstName":"Ben"}}]})");
    shown_ = assessment(Role::owner);
    open(shown_);
  }
  // Binds the same object again, which builds the panel anew while the tab itself stays.
  void rebind() {
    tab_->bind(shown_);
    settle();
  }
  void typeInto(const std::string& text) {
    if (auto* entry = test::findWidgetAs<Gtk::Entry>(*window_, "add_people_field_input")) entry->set_text(text);
    settle();
  }
  // A missing field gives a marker text and not an empty one, so a field lost in the rebuild is
  // told apart from one that was cleared.
  std::string typed() {
    auto* entry = test::findWidgetAs<Gtk::Entry>(*window_, "add_people_field_input");
    return entry ? std::string(entry->get_text()) : "<no field>";
  }

  // Describes the write to the shared rebuild check: the request to count, its reply, and
  // callbacks for opening, pressing, rebuilding and typing. The callbacks capture the fixture, so
  // the case must not outlive the running test. The name is only a label and does not select a
  // scenario.
  test::RebuildDuringWriteCase caseNamed(const std::string& name) {
    return {.name = name,
            .method = "POST",
            .path = "/go-api/assessments/a1/user-roles",
            .reply = {.body = R"({"id":"r-9","role":"ADMIN","user":{"id":"u-amy","email":"amy@firm.example"}})"},
            .open =
                [this] {
                  openWithMembers();
                  typeInto("amy");
                  // The tick box for Amy exists only once the members have been loaded and matched
                  // with "amy", so pressing has to wait for it.
                  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_people_field_user_u-amy") != nullptr; }));
                },
            .press =
                [this] {
                  auto* tick = test::findWidgetAs<Gtk::CheckButton>(*window_, "add_people_field_user_u-amy");
                  // set_active and clicked work from code even on a disabled widget. Checking
                  // sensitivity, and mapping for the button, keeps a press from doing what a user
                  // could not do. A box already ticked stays as it is.
                  if (tick && tick->is_sensitive() && !tick->get_active()) tick->set_active(true);
                  settle();
                  auto* add = test::findWidgetAs<Gtk::Button>(*window_, "add_people_field_add");
                  if (add && add->get_mapped() && add->is_sensitive()) add->clicked();
                  settle();
                },
            .rebuild = [this] { rebind(); },
            .typeOn = [this] { typeInto("ben"); },
            .typed = [this] { return typed(); },
            .typedAfter = "ben",
            .outcomesShown = [this] { return static_cast<int>(toasts_.count("User added successfully")); }};
  }

  // Held so that rebind() can pass the same record that the page was opened with.
  std::shared_ptr<Assessment> shown_;
  test::ToastWatch toasts_;
};

TEST_P(AssessmentTeamRebuildDuringWriteTest, AWriteIsSentOnceAndToastedOnceWithWhatWasTypedKept) {
  test::runRebuildDuringWrite(backend_, caseNamed(GetParam()));
}

// The parameter itself becomes the test's name, so a value added here must be unique and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(RosterWrites, AssessmentTeamRebuildDuringWriteTest,
                         testing::Values("PeopleAddedWhileTheWorkspaceBindsTheReloadedAssessment"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tessarel
