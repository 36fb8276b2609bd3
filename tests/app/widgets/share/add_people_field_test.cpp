// The add-people field in a real window over the fake backend on loopback: the company's members as suggestions,
// the selection and its grants one after another, the e-mail lookup, the invitation row, and the field inside the
// share dialog, where Done commits the selection.

#include "app/widgets/share/add_people_field.h"

#include <gtest/gtest.h>

#include <gtkmm/entry.h>
#include <cstdint>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/widgets/share/share_commit_scope.h"
#include "app/widgets/share/share_dialog.h"
#include "app/widgets/share/user_role_team_panel.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel {
namespace {

// The last member has the id that source() puts on the roster, so a full list of four leaves three
// people to suggest.
constexpr const char* kMembers =
    R"({"userRoles":[{"id":"m1","user":{"id":"u-zoe","email":"zoe@firm.example","firstName":"Zoe"}},)"
    R"({"id":"m2","user":{"id":"u-amy","email":"amy@firm.example","firstName":"Amy"}},)"
    R"({"id":"m3","user":{"id":"u-ben","email":"ben@firm.example","firstName":"Ben"}},)"
    R"({"id":"m4","user":{"id":"user-a","email":"a@b.nz","firstName":"Ann"}}]})";

// The id is the user's own with "r-" in front, so user-a becomes r-user-a. What links an entry to
// a company member is the user id inside it.
std::shared_ptr<UserRole> rosterEntry(const std::string& userId, const std::string& email) {
  auto made = std::make_shared<UserRole>("r-" + userId);
  made->user = std::make_shared<User>(userId, email, "Ann", "Lee");
  made->role = Role::owner;
  return made;
}

// Sets up a company with four members and a roster with one of them, and records what the field
// does: grants asked for, queries reported, and notices of people added or invited. A test sets
// failingId_ or holding_ before granting to make a grant fail or wait.
class AddPeopleFieldTest : public test::QuoteDialogsTest {
 protected:
  void SetUp() override {
    test::QuoteDialogsTest::SetUp();
    // A skip in the base class returns from the base SetUp alone, so this one has to stop by
    // itself before it uses what was not set up.
    if (IsSkipped()) return;
    // The members are asked for by company, so this reply supplies the id c1 that appears in the
    // path below.
    backend_.respond("GET", "/go-api/companies", 200,
                     R"({"userRoles":[{"id":"r1","entity":{"id":"c1","userType":"COMPANY"}}]})");
    backend_.respond("GET", "/go-api/companies/c1/members", 200, kMembers);
  }
  // The roster the field adds to, as its panel gives it.
  RosterSource source() {
    return RosterSource{
        .loadUsers = [] { return std::vector<std::shared_ptr<UserRole>>{rosterEntry("user-a", "a@b.nz")}; },
        .addUser =
            [this](std::shared_ptr<User> user, Role role) {
              // Written down before the outcome is decided, so granted_ lists attempts in order,
              // including a refused one, in the form "u-amy:ADMIN".
              granted_.push_back(user->id.value_or("") + ":" + std::string(role.toJson()));
              if (user->id == failingId_) {
                // The refusal is returned as a failed future instead of being thrown from the
                // call; its text "refused" is later expected in the field's error.
                return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("refused")));
              }
              // A waiting grant hangs on the one shared completer, so a single complete() lets it
              // finish.
              if (holding_) return held_.future();
              return platform::Future<void>::ready();
            },
        .duplicateMessage = "This user is already part of the assessment",
        .canManage = true,
    };
  }
  AddPeopleFieldOptions options() {
    return AddPeopleFieldOptions{
        .container = &container_,
        .rosterKey = "assessment:a1",
        .onQueryChanged = [this](const std::string& text) { queries_.push_back(text); },
    };
  }
  AddPeopleField& open(AddPeopleFieldOptions given, bool inDialog = false, RosterSource roster = {}) {
    openWindow(900, 700);
    // The panel's part: its roster and its notices, which count the adds.
    const auto provider = rosterControllerProvider(given.rosterKey);
    // The subscription is kept in a member because it has to last as long as the test listens. It
    // is made before the roster source and the field exist, so their notices are not missed.
    panel_ = container_.listen(provider, [this, provider](const std::uint64_t*, const std::uint64_t&) {
      for (const ScreenNotice& notice : container_.notifier(provider).takeNotices()) {
        // Counts notices, not people: one run of grants that succeeds as a whole raises it by one,
        // and a run that stops on an error leaves it alone.
        if (notice.text == "User added successfully") ++added_;
        if (notice.text.starts_with("Invitation sent to ")) invited_.push_back(notice.text);
      }
    });
    // A roster without an addUser function stands for "none given" and is replaced by the
    // fixture's own source.
    container_.notifier(provider).use(roster.addUser ? std::move(roster) : source());
    auto* host = static_cast<Gtk::Box*>(overlay_->get_child());
    Gtk::Box* parent = host;
    // The commit scope is put between the host box and the field. This nesting is the sole
    // difference between the field on its own and the field as it stands in a dialog.
    if (inDialog) {
      auto* scope = Gtk::make_managed<ShareCommitScope>(commits_);
      host->pack_start(*scope, true, true);
      parent = scope;
    }
    auto* field = Gtk::make_managed<AddPeopleField>(std::move(given));
    parent->pack_start(*field, false, false);
    host->show_all();
    // The members arrive over HTTP, so the field is handed back once the first suggestion is
    // there. The outcome of the wait is not checked here; a test whose suggestions never came
    // fails at its own expectations.
    test::runLoopUntil([this] { return find("add_people_field_user_u-amy") != nullptr; });
    settle();
    return *field;
  }
  std::string typed() { return test::findWidgetAs<Gtk::Entry>(*window_, "add_people_field_input")->get_text(); }
  void type(const std::string& text) {
    // Replaces the whole text instead of adding to it, so a second call stands for the user
    // clearing the entry and typing something else.
    test::findWidgetAs<Gtk::Entry>(*window_, "add_people_field_input")->set_text(text);
    settle();
  }
  std::vector<std::string> suggested() {
    std::vector<std::string> ids;
    // The ids are looked up one by one in this order, so the result follows this list whatever the
    // order on screen. A new user has to be added here before a test can see it.
    for (const char* id : {"u-amy", "u-ben", "u-zoe", "user-a", "u-out"}) {
      if (find(std::string("add_people_field_user_") + id)) ids.push_back(id);
    }
    return ids;
  }

  std::shared_ptr<ShareCommitController> commits_ = std::make_shared<ShareCommitController>();
  platform::ProviderSubscription panel_;
  std::vector<std::string> invited_;
  std::vector<std::string> granted_;
  std::vector<std::string> queries_;
  // The user whose grant is refused. It is empty by default, which matches none of the ids used
  // here.
  std::string failingId_;
  // While set, every grant waits for held_.
  bool holding_ = false;
  platform::Completer<void> held_;
  int added_ = 0;
};

TEST_F(AddPeopleFieldTest, TheMembersNotOnTheRosterAreSuggestedAndTheSelectionCountsOnTheButton) {
  open(options());
  EXPECT_EQ(suggested(), (std::vector<std::string>{"u-amy", "u-ben", "u-zoe"})) << "by e-mail, the roster left out";
  tick("add_people_field_user_u-zoe");
  tick("add_people_field_user_u-amy");
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*window_, "add_people_field_add")->get_label(), "Add 2");
  EXPECT_EQ(text("add_people_field_role_description"), "Full access to all features");
  type("ben");
  EXPECT_EQ(suggested(), std::vector<std::string>{"u-ben"});
  EXPECT_NE(find("add_people_field_chip_u-zoe"), nullptr) << "a selected user keeps its chip when filtered out";
  // Queries are reported as they are typed, so the last one is the text in the entry now.
  EXPECT_EQ(queries_.back(), "ben");
  press("add_people_field_chip_remove_u-amy");
  // Removing Amy leaves Zoe selected, and for one person the button carries no number.
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*window_, "add_people_field_add")->get_label(), "Add");
}

TEST_F(AddPeopleFieldTest, TheSecondOfThreeGrantsFailingKeepsTwoSelectedWithTheError) {
  failingId_ = "u-ben";
  open(options());
  tick("add_people_field_user_u-amy");
  tick("add_people_field_user_u-ben");
  tick("add_people_field_user_u-zoe");
  press("add_people_field_add");
  // The error label is part of the field from the start and merely hidden, so the test waits for
  // it to become visible and not for it to exist.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_people_field_error")->get_visible(); }));
  // Zoe was selected third and is missing here: the run ends at Ben's refusal and her grant is not
  // tried.
  EXPECT_EQ(granted_, (std::vector<std::string>{"u-amy:ADMIN", "u-ben:ADMIN"})) << "one after another, stopping";
  EXPECT_EQ(text("add_people_field_error"), "Error adding users: refused");
  // Amy's grant had gone through, so her chip is gone. Ben and Zoe keep theirs, which lets the
  // user press the button again without granting Amy twice.
  EXPECT_EQ(find("add_people_field_chip_u-amy"), nullptr);
  EXPECT_NE(find("add_people_field_chip_u-ben"), nullptr);
  EXPECT_NE(find("add_people_field_chip_u-zoe"), nullptr);
  // No success notice appears even though Amy was added, because the run as a whole failed.
  EXPECT_EQ(added_, 0);
}

TEST_F(AddPeopleFieldTest, TextTypedWhileTheGrantsRunIsKeptAndOnlyTheTextTheyWereFoundByGoes) {
  holding_ = true;
  open(options());
  type("amy");
  tick("add_people_field_user_u-amy");
  press("add_people_field_add");
  // The text changes from "amy" to "ben" between the press and the end of the grant, which is the
  // moment the test is about.
  type("ben");
  held_.complete();
  ASSERT_TRUE(test::runLoopUntil([this] { return added_ == 1; }));
  settle();
  // The field may clear the text the user was found by, "amy", but the entry holds something else
  // by now and has to be left alone.
  EXPECT_EQ(typed(), "ben") << "the words typed during the grant are kept";

  // From here on grants succeed at once, so the text cannot change while one is running.
  holding_ = false;
  tick("add_people_field_user_u-ben");
  press("add_people_field_add");
  ASSERT_TRUE(test::runLoopUntil([this] { return added_ == 2; }));
  settle();
  // This time the entry still holds "ben", the text that Ben was found by, so it is cleared.
  EXPECT_EQ(typed(), "") << "the text the grant was found by goes with it";
}

TEST_F(AddPeopleFieldTest, InsideTheShareDialogTheSelectionWaitsForDone) {
  failingId_ = "u-zoe";
  AddPeopleField& field = open(options(), true);
  tick("add_people_field_user_u-amy");
  EXPECT_EQ(text("add_people_field_role_description"), "Full access to all features — applied when you press Done");
  // In a dialog the field has no button of its own. Ticking a name grants nothing, and the commit
  // below is what starts the grants.
  EXPECT_EQ(find("add_people_field_add"), nullptr);
  EXPECT_TRUE(granted_.empty());
  // The commit answers true when the dialog may close, that is, when the selection has been
  // granted.
  EXPECT_TRUE(test::runUntilComplete(commits_->commit()));
  EXPECT_EQ(granted_, std::vector<std::string>{"u-amy:ADMIN"});
  EXPECT_EQ(added_, 1);
  EXPECT_EQ(field.selectedCount(), 0U);
  tick("add_people_field_user_u-zoe");
  EXPECT_FALSE(test::runUntilComplete(commits_->commit())) << "a failed grant keeps the dialog open";
  // The refused user stays selected, so pressing Done again would try the same grant once more.
  EXPECT_EQ(field.selectedCount(), 1U);
}

TEST_F(AddPeopleFieldTest, AnAddressWithoutATargetIsLookedUpAndWithOneInvitedLowerCased) {
  // A 404 from the lookup is an ordinary answer and is shown as "No user found with this email",
  // not as a failure of the request.
  backend_.respond("GET", "/go-api/users/by-email", 404, R"({"error":"not found"})");
  open(options());
  type("nobody@else.example");
  EXPECT_EQ(find("add_people_invite_tile"), nullptr) << "no invitation without a target";
  press("add_people_field_lookup");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_people_field_error")->get_visible(); }));
  EXPECT_EQ(text("add_people_field_error"), "No user found with this email");
  // The first window goes with its field, then the subscription is dropped and the pending events
  // are run, so nothing from the first half is left when open() builds a second window.
  window_.reset();
  panel_ = {};
  test::pumpEvents();

  backend_.respond("POST", "/go-api/share-invites", 200,
                   R"({"invite":{"id":"inv-9","invitedEmail":"new.person@example.com","role":"VIEWER"}})");
  backend_.respond("GET", "/go-api/share-invites", 200, R"({"invites":[]})");
  RosterSource invited = source();
  // Having a target is what turns an unknown address into an invitation row; the first half of
  // this test used the same source without one.
  invited.inviteTarget =
      ShareInviteTarget{.entityType = ShareInviteEntityType::assessment, .entityId = "a1", .label = "this assessment"};
  AddPeopleFieldOptions other = options();
  // A second key gives this field a roster of its own, separate from the one the first half used.
  other.rosterKey = "assessment:a2";
  open(std::move(other), false, std::move(invited));
  type(" New.Person@Example.com");
  EXPECT_EQ(text("add_people_invite_title"), "Invite \"new.person@example.com\"");
  auto* role = test::findWidgetAs<Gtk::ComboBoxText>(*window_, "add_people_invite_role");
  ASSERT_NE(role, nullptr);
  // An invitation starts out as VIEWER, unlike the direct grants above, which go out as ADMIN.
  EXPECT_EQ(role->get_active_id(), "VIEWER");
  (void)test::waitForPaintedFrame(*overlay_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "add_people_invitation_row"));
  press("add_people_invite_button");
  ASSERT_TRUE(test::runLoopUntil([this] { return !invited_.empty(); }));
  EXPECT_EQ(invited_, std::vector<std::string>{"Invitation sent to new.person@example.com"});
  const test::FakeRequest* sentInvite = nullptr;
  for (const auto& each : backend_.requests()) {
    // The method is compared as well as the path, because the list of invitations is read with a
    // GET from the same path.
    if (each.method == "POST" && each.path == "/go-api/share-invites") sentInvite = &each;
  }
  ASSERT_NE(sentInvite, nullptr);
  const auto& request = *sentInvite;
  EXPECT_EQ(request.path, "/go-api/share-invites");
  EXPECT_NE(request.body.find(R"("email":"new.person@example.com")"), std::string::npos) << request.body;
  EXPECT_NE(request.body.find(R"("role":"VIEWER")"), std::string::npos);
}

TEST_F(AddPeopleFieldTest, TheShareDialogShowsTheSuggestionsAndTheDoneNote) {
  openWindow(1000, 860);
  // The configuration has an access section and no link section, which is why the copy button and
  // the divider are expected to be missing further down.
  ShareConfig config{
      .title = "Storm damage — 14 Kurrajong St",
      .access = ShareAccessSection{.builder = [this]() -> Gtk::Widget* {
        // The real panel supplies the roster here, so the fixture's source() and the hand-made
        // commit scope of open() are not used.
        return Gtk::make_managed<UserRoleTeamPanel>(UserRoleTeamPanelOptions{
            .texts = {.emptyText = "No users yet", .duplicateMessage = "Already on it"},
            .canManage = true,
            .loadUsers = [] { return std::vector<std::shared_ptr<UserRole>>{rosterEntry("user-a", "a@b.nz")}; },
            .container = &container_,
            .onAddUser = [](std::shared_ptr<User>, Role) { return platform::Future<void>::ready(); },
        });
      }}};
  config.container = &container_;
  // The future completes when the dialog closes, so it is kept until the end to see whether Done
  // really closed it.
  platform::Future<void> closed = ShareDialog::show(*overlay_->get_child(), std::move(config));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_people_field_user_u-amy") != nullptr; }));
  tick("add_people_field_user_u-amy");
  tick("add_people_field_user_u-ben");
  // The test sets up no commit scope, so the "applied when you press Done" wording shows that the
  // field found itself in a dialog.
  EXPECT_EQ(text("add_people_field_role_description"), "Full access to all features — applied when you press Done");
  EXPECT_EQ(find("share_dialog_copy"), nullptr) << "an access section alone has no copy button";
  EXPECT_EQ(find("share_dialog_link_divider"), nullptr);
  (void)test::waitForPaintedFrame(*overlay_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "share_dialog_suggestions_done_note"));
  // Done has two selected people to grant first. Both grants succeed at once through onAddUser, so
  // the dialog is free to close.
  press("share_dialog_done");
  ASSERT_TRUE(test::runLoopUntil([&closed] { return closed.isReady(); }));
}

}  // namespace
}  // namespace tessarel
