/*
 * Opens the share dialog from a label in a test window and follows it through loading, a mode
 * menu, a theme switch, a removal question and an early close. The fixture supplies every section
 * with in-memory callbacks, and the link mode comes from a Completer that a test completes by
 * hand, which holds the dialog in its loading state until then. The calls to the two link loaders
 * are recorded in order, which shows that the public link is requested only after the mode has
 * arrived as public. Widgets are looked up by name, and results that arrive through the main loop
 * are awaited with runLoopUntil.
 */
#include "app/widgets/share/share_dialog.h"

#include <gtest/gtest.h>

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/popover.h>
#include <gtkmm/window.h>
#include "platform/state/provider_container.h"

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/share/user_role_team_panel.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// The role id and the user id differ: "r-2" belongs to user "u-r-2", and the panel's widget names
// end in the role id. Everyone gets the surname Lee, which is why the removal question speaks of
// "Priya Lee".
std::shared_ptr<UserRole> roleOf(const std::string& id, const std::string& first, const std::string& email, Role role) {
  auto made = std::make_shared<UserRole>(id);
  made->user = std::make_shared<User>("u-" + id, email, first, "Lee");
  made->role = role;
  return made;
}

class ShareDialogTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The window goes first and the events are pumped after it, so whatever its destruction queues
  // still runs while the fixture's members exist. The dialog's callbacks capture this and would
  // otherwise reach a dead fixture.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  ShareConfig config() {
    ShareLinkSection link{
        .canChangeMode = true,
        .loadMode =
            [this] {
              asked_.push_back("loadMode");
              // Stays pending until a test completes mode_, so the loading state can be inspected
              // for as long as needed.
              return mode_.future();
            },
        .loadPublicUrl =
            [this] {
              asked_.push_back("loadPublicUrl");
              // Ready at once: after the mode is completed, no second step by the test is needed
              // for the link to appear.
              return platform::Future<std::optional<std::string>>::ready(std::string("https://share.example/p/1"));
            },
        .restrictedHelpText = "Only people with access can open the link.",
        .publicHelpText = "Anyone with the link can view this report.",
    };
    ShareAccessSection access{.builder = [this] {
      // Each call of the builder makes a new managed panel, which the container it is placed in
      // will own.
      return Gtk::make_managed<UserRoleTeamPanel>(UserRoleTeamPanelOptions{
          .texts = {.emptyText = "No users have been added to this report.",
                    .removeTitle = "Remove Access",
                    .removeConfirmation = "Remove {name}? {name} loses access."},
          .canManage = true,
          .loadUsers =
              [] {
                // One owner and one viewer, because the two rows must differ: the viewer gets a
                // role control and the owner gets none.
                return std::vector<std::shared_ptr<UserRole>>{
                    roleOf("r-1", "Sam", "sam@example.com", Role::owner),
                    roleOf("r-2", "Priya", "priya@example.com", Role::viewer)};
              },
          .container = &container_,
          .onRemoveUser = [](std::shared_ptr<UserRole>) { return platform::Future<void>::ready(); },
      });
    }};
    ShareEmailSection email{
        .send = [](std::string, std::string, ShareLinkMode) { return platform::Future<void>::ready(); }};
    // The title has a space at each end to show that it is quoted exactly as given, as in Share "
    // 12 Harbour St ".
    return ShareConfig{
        .title = " 12 Harbour St ", .container = &container_, .access = access, .link = link, .email = email};
  }

  // The anchor has to sit in a shown window before show() is called with it. Afterwards the loop
  // gives the dialog five rounds of events and frames; a frame that fails to come is ignored here
  // and does not fail the test.
  void open() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1000, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    anchor_ = Gtk::make_managed<Gtk::Label>("Workspace");
    overlay->add(*anchor_);
    window_->add(*overlay);
    window_->show_all();
    test::pumpEvents();
    closed_ = ShareDialog::show(*anchor_, config());
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : std::string("<none>");
  }

  // Declared before window_ and therefore destroyed after it, since the dialog's widgets hold a
  // pointer to this container.
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Label* anchor_ = nullptr;
  platform::Completer<ShareLinkMode> mode_;
  std::vector<std::string> asked_;
  // Starts out ready, so waiting on it means something only after open() has stored the dialog's
  // own future here.
  platform::Future<void> closed_ = platform::Future<void>::ready();
};

TEST_F(ShareDialogTest, ItOpensRestrictedThenShowsThePublicLinkTheServerHolds) {
  open();
  EXPECT_EQ(labelText("share_dialog_title"), "Share \" 12 Harbour St \"");
  auto* loading = test::findWidgetByName(*window_, "share_dialog_link_loading");
  ASSERT_NE(loading, nullptr);
  EXPECT_TRUE(loading->get_visible()) << "while the mode is read";
  EXPECT_NE(test::findWidgetByName(*window_, "user_role_team_panel_row_r-2"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*window_, "user_role_team_panel_role_r-1"), nullptr) << "an owner keeps the role";
  EXPECT_NE(test::findWidgetByName(*window_, "user_role_team_panel_role_r-2"), nullptr);
  // The dialog has been through several rounds by now, yet the public link has not been requested:
  // its loader waits for the mode.
  EXPECT_EQ(asked_, (std::vector<std::string>{"loadMode"}));

  mode_.complete(ShareLinkMode::public_);
  // The link text needs both steps, the mode and then the URL, so waiting for it covers the two at
  // once.
  ASSERT_TRUE(test::runLoopUntil([this] { return labelText("share_dialog_link") == "https://share.example/p/1"; }));
  EXPECT_EQ(labelText("share_dialog_link_description"), "Anyone with the link can view this report.");
  // The pointer was taken before the mode arrived, so this also relies on the loading widget being
  // hidden and not destroyed.
  EXPECT_FALSE(loading->get_visible());
  EXPECT_EQ(labelText("share_dialog_mode_label"), "Anyone with the link");
  EXPECT_EQ(labelText("share_dialog_copy_label"), "Copy public link");
  EXPECT_EQ(labelText("share_dialog_email_title"), "Send via email");
  auto* mode = test::findWidgetByName(*window_, "share_dialog_mode");
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->get_tooltip_text(), "Change who can open this");
  (void)test::waitForPaintedFrame(*window_);
  ASSERT_TRUE(test::saveScreenshot(*window_, "share_dialog"));

  auto* close = test::findWidgetAs<Gtk::Button>(*window_, "share_dialog_close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->get_tooltip_text(), "Close");
  close->clicked();
  EXPECT_TRUE(test::runLoopUntil([this] { return closed_.isReady(); }));
}

// The public mode with its menu open, the current entry bold and checked, and the dialog repainted by a live theme
// switch.
TEST_F(ShareDialogTest, ThePublicModesMenuAndALiveThemeSwitch) {
  open();
  mode_.complete(ShareLinkMode::public_);
  // The copy label changes with the mode, so this makes sure the public mode is in force before
  // the menu is opened.
  ASSERT_TRUE(test::runLoopUntil([this] { return labelText("share_dialog_copy_label") == "Copy public link"; }));
  auto* mode = test::findWidgetAs<Gtk::MenuButton>(*window_, "share_dialog_mode");
  ASSERT_NE(mode, nullptr);
  // Shown at once, so the picture is never taken mid-fade.
  mode->get_popover()->set_transitions_enabled(false);
  mode->set_active(true);
  // is_visible() also takes the ancestors into account, so it turns true only when the popover
  // itself is shown. The restricted check below is read with get_visible(), its own flag alone,
  // which must be false even in an open menu.
  ASSERT_TRUE(test::runLoopUntil([this] {
    Gtk::Widget* check = test::findWidgetByName(*window_, "share_dialog_mode_public_check");
    return check && check->is_visible();
  }));
  EXPECT_FALSE(test::findWidgetByName(*window_, "share_dialog_mode_restricted_check")->get_visible());
  EXPECT_EQ(labelText("share_dialog_mode_restricted_subtitle"), "Only people you invite");
  EXPECT_EQ(labelText("share_dialog_mode_public_subtitle"), "No sign-in needed");
  auto* publicLabel = test::findWidgetAs<Gtk::Label>(*window_, "share_dialog_mode_public_label");
  // get_label() returns the markup source, where get_text() would drop it; the weight 700 is what
  // makes the current entry bold.
  EXPECT_NE(publicLabel->get_label().find("700"), std::string::npos) << publicLabel->get_label();
  for (int turn = 0; turn < 3; ++turn) (void)test::waitForPaintedFrame(*window_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "share_dialog_public_menu"));
  mode->set_active(false);
  test::pumpEvents();

  // The title's markup carries its colour as text, so finding the dark onSurface value there
  // proves that the open dialog was redrawn with the new theme. The switch applies to the whole
  // screen and would outlast this window, hence the call with default options at the end.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  test::pumpEvents();
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "share_dialog_title");
  EXPECT_NE(title->get_label().find(dark.colorScheme.onSurface.withOpacity(1).css()), std::string::npos)
      << title->get_label();
  EXPECT_NE(test::findWidgetByName(*window_, "user_role_team_panel_row_r-2"), nullptr) << "the roster stays";
  for (int turn = 0; turn < 3; ++turn) (void)test::waitForPaintedFrame(*window_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "share_dialog_theme_live"));
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(ShareDialogTest, TheRemovalQuestionNamesThePersonWhereverItsTextSaysName) {
  open();
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*window_, "user_role_team_panel_remove_r-2");
  ASSERT_NE(menu, nullptr);
  // A Gtk menu lives in a toplevel of its own, so the item is searched for from the popup and not
  // from window_. Activating it directly means the menu never has to be opened.
  ASSERT_NE(menu->get_popup(), nullptr);
  auto* item =
      dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*menu->get_popup(), "user_role_team_panel_remove_item_r-2"));
  ASSERT_NE(item, nullptr);
  item->activate();
  ASSERT_TRUE(test::runLoopUntil(
      [this] { return test::findWidgetByName(*window_, "user_role_team_panel_remove_question_message") != nullptr; }));
  // The configured text holds {name} twice, and both places must receive the full name.
  EXPECT_EQ(labelText("user_role_team_panel_remove_question_message"), "Remove Priya Lee? Priya Lee loses access.");
}

TEST_F(ShareDialogTest, ADialogClosedWhileItLoadsAsksNothingMore) {
  open();
  auto* close = test::findWidgetAs<Gtk::Button>(*window_, "share_dialog_close");
  ASSERT_NE(close, nullptr);
  close->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return closed_.isReady(); }));
  // These rounds let the closing finish before the late answer comes, so that the mode reaches a
  // dialog that is already gone.
  for (int turn = 0; turn < 3; ++turn) test::pumpEvents();
  // Public is the mode that would lead to a request for the link; with restricted, the check on
  // asked_ would prove nothing.
  mode_.complete(ShareLinkMode::public_);
  for (int turn = 0; turn < 3; ++turn) test::pumpEvents();
  EXPECT_EQ(asked_, (std::vector<std::string>{"loadMode"})) << "the public link is not asked for";
  EXPECT_EQ(test::findWidgetByName(*window_, "toast_text"), nullptr);
}

}  // namespace
}  // namespace tessarel
