/*
 * Opens the share dialog for one file and for a selection in a real GTK window and checks the
 * widgets shown against the requests sent. The answers come from the scripted backend_ of the base
 * fixture, and widgets are found by name. A dialog test opens the window, starts the dialog over
 * anchor_, lets it settle and then acts on it. Two members carry the outcome: changed_ counts the
 * calls of the callback given to the dialog, and closed_ holds the future that the dialog
 * returned.
 */
#include "app/widgets/files/file_share_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/widgets/share/share_dialog.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Goes through the model's own JSON parser, so a missing "name" and an empty one are both real
// inputs. The result is shared because the dialog writes role changes into this object and the
// test reads them back through the same pointer.
std::shared_ptr<AssessmentFile> sharedFileOf(const std::string& json) {
  return std::make_shared<AssessmentFile>(AssessmentFile::fromJson(Json::parse(json)));
}

// The order matters: Ann, the owner, comes first and Priya's r-2 last, so userRoles.back() is
// Priya's role until it is removed.
constexpr const char* kShared =
    R"({"id":"f-1","name":"x.pdf","userRoles":[)"
    R"({"id":"r-1","role":"OWNER","user":{"id":"user-a","email":"a@b.nz","firstName":"Ann","lastName":"Lee"}},)"
    R"({"id":"r-2","role":"VIEWER","user":{"id":"u-2","email":"priya@example.com","firstName":"Priya",)"
    R"("lastName":"Nair"}}]})";

// The two functions fall back differently: an unnamed single file becomes "this file", while a
// selection of one unnamed file becomes "file".
TEST(FileShareTitleTest, OneFileByItsNameElseThisFileAndASelectionByItsOneNameElseItsCount) {
  EXPECT_EQ(fileShareTitle(*sharedFileOf(R"({"id":"f","name":"x.pdf"})")), "x.pdf");
  EXPECT_EQ(fileShareTitle(*sharedFileOf(R"({"id":"f","name":""})")), "this file");
  EXPECT_EQ(fileShareTitle(*sharedFileOf(R"({"id":"f"})")), "this file");
  struct Case {
    SharedFiles files;
    std::string title;
  };
  const auto named = sharedFileOf(R"({"id":"a","name":"x.pdf"})");
  const auto unnamed = sharedFileOf(R"({"id":"b"})");
  // The last row holds the same pointer twice and still gives "3 files": entries are counted, not
  // distinct files.
  for (const Case& row : std::vector<Case>{{SharedFiles{named}, "x.pdf"},
                                           {SharedFiles{unnamed}, "file"},
                                           {SharedFiles{named, unnamed}, "2 files"},
                                           {SharedFiles{named, unnamed, named}, "3 files"}}) {
    EXPECT_EQ(fileBatchShareTitle(row.files), row.title);
  }
}

class FileShareDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // Both lists are answered empty, so the people in the panel come from the userRoles of the
    // test's own files.
    backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
    backend_.respond("GET", "/go-api/share-invites", 200, R"({"invites":[]})");
  }
  void TearDown() override {
    // The window goes first and its pending events run before the theme is put back. The theme
    // applies to the screen and not to one window, so the dark theme of the selection test would
    // otherwise carry over into later tests.
    window_.reset();
    test::pumpEvents();
    (void)ThemeStyleProvider::applyToScreen({});
  }

  void openWindow(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    // The overlay fills the window, so what is laid over the label can cover the whole of it; the
    // narrow test compares the two sizes.
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    anchor_ = Gtk::make_managed<Gtk::Label>("Files");
    overlay->add(*anchor_);
    window_->add(*overlay);
    window_->show_all();
    // A default size is only a request until the window has been laid out. Painting some frames
    // first gives the dialog a real width, on which the choice between card and full page depends.
    for (int turn = 0; turn < 3; ++turn) (void)test::waitForPaintedFrame(*window_);
  }
  // Handling events can queue a new layout, and a frame can queue new events, so the two
  // alternate. The number of rounds is fixed and nothing is checked, so waits for a certain answer
  // use runLoopUntil instead.
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : std::string("<none>");
  }
  // True when the lookup finds the widget; it does not ask whether the widget is mapped.
  [[nodiscard]] bool shows(const std::string& name) const { return test::findWidgetByName(*window_, name) != nullptr; }

  std::unique_ptr<Gtk::Window> window_;
  // Managed by its container, so it is valid only while window_ lives.
  Gtk::Label* anchor_ = nullptr;
  int changed_ = 0;
  // Ready from the start, so isReady() tells something about a dialog only after the dialog's
  // future has been assigned here.
  platform::Future<void> closed_ = platform::Future<void>::ready();
};

// The steps build on each other: the refused change leaves r-2 a viewer and changed_ at 0, the
// accepted one makes it an editor and 1, and the removal brings it to 2.
TEST_F(FileShareDialogTest, AManagerChangesAndRemovesAFilesPeopleAndTheCallerHearsOnlyOfWhatWentThrough) {
  openWindow(1280);
  auto file = sharedFileOf(kShared);
  closed_ = showFileShareDialog(*anchor_, container_, true, file, [this] { ++changed_; });
  settle();
  EXPECT_EQ(labelText("share_dialog_title"), "Share \"x.pdf\"");
  EXPECT_FALSE(test::findWidgetAs<ShareDialog>(*window_, "share_dialog")->fullWindow()) << "a card on a wide window";
  EXPECT_FALSE(shows("share_dialog_link_section")) << "the access section only";
  EXPECT_FALSE(shows("share_dialog_email_section"));
  EXPECT_TRUE(shows("add_people_field_input"));
  EXPECT_FALSE(shows("user_role_team_panel_role_r-1")) << "the owner keeps the role";
  EXPECT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/share-invites") > 0; }));
  bool askedForTheFile = false;
  for (const auto& request : backend_.requests()) {
    // Keeps a match from any earlier request, since others are recorded too. The count() check
    // comes first because at() throws when the key is absent.
    askedForTheFile =
        askedForTheFile || (request.path == "/go-api/share-invites" && request.queryParams.count("entityId") &&
                            request.queryParams.at("entityId") == "f-1");
  }
  EXPECT_TRUE(askedForTheFile) << "e-mail invitations to the file";
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "file_share_dialog_1280"));

  // A refused change reaches the panel and not the caller.
  backend_.respond("PATCH", "/go-api/user-roles/r-2/role", 400, R"({"error":"no"})");
  // Setting the active id emits the same change signal as a choice by the user, which sends the
  // PATCH.
  test::findWidgetAs<Gtk::ComboBoxText>(*window_, "user_role_team_panel_role_r-2")->set_active_id("ADMIN");
  // The request count alone would be too early, as the refusal is handled later. The wait ends
  // when the menu is enabled and back on VIEWER, and it looks the menu up on each turn in case the
  // panel has rebuilt it.
  ASSERT_TRUE(test::runLoopUntil([this] {
    auto* menu = test::findWidgetAs<Gtk::ComboBoxText>(*window_, "user_role_team_panel_role_r-2");
    return backend_.requestCount("PATCH", "/go-api/user-roles/r-2/role") == 1U && menu && menu->get_sensitive() &&
           menu->get_active_id() == "VIEWER";
  }));
  EXPECT_EQ(changed_, 0);
  EXPECT_EQ(file->userRoles.back()->role, Role::viewer);

  backend_.respond("PATCH", "/go-api/user-roles/r-2/role", 200, "{}");
  test::findWidgetAs<Gtk::ComboBoxText>(*window_, "user_role_team_panel_role_r-2")->set_active_id("EDITOR");
  ASSERT_TRUE(test::runLoopUntil([this] { return changed_ == 1; }));
  EXPECT_EQ(file->userRoles.back()->role, Role::editor) << "changed in the file at once";

  backend_.respond("DELETE", "/go-api/user-roles/r-2", 204, "");
  auto* remove = test::findWidgetAs<Gtk::MenuButton>(*window_, "user_role_team_panel_remove_r-2");
  // The lambda stores its find in `remove`, so after the wait the pointer is the button of the
  // last turn and not one from before the role change was finished.
  ASSERT_TRUE(test::runLoopUntil([&] {
    remove = test::findWidgetAs<Gtk::MenuButton>(*window_, "user_role_team_panel_remove_r-2");
    return remove && remove->get_sensitive();
  }));
  // A menu has its own toplevel, so the item is searched for in the popup and not in window_.
  // Activating it directly needs no open menu.
  dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*remove->get_popup(), "user_role_team_panel_remove_item_r-2"))
      ->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return shows("user_role_team_panel_remove_question_confirm"); }));
  EXPECT_EQ(labelText("user_role_team_panel_remove_question_message"),
            "Are you sure you want to remove Priya Nair from this file?");
  test::findWidgetAs<Gtk::Button>(*window_, "user_role_team_panel_remove_question_confirm")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return changed_ == 2; }));
  EXPECT_EQ(file->userRoles.size(), 1U);
  // The file's list shrinks from two roles to one first; the row may leave the panel on a later
  // turn, hence a wait and not a plain check.
  ASSERT_TRUE(test::runLoopUntil([this] { return !shows("user_role_team_panel_row_r-2"); }));

  test::findWidgetAs<Gtk::Button>(*window_, "share_dialog_close")->clicked();
  EXPECT_TRUE(test::runLoopUntil([this] { return closed_.isReady(); }));
}

TEST_F(FileShareDialogTest, ASelectionListsEachPersonOnceAndAViewerOnANarrowWindowOnlyReads) {
  openWindow(767);
  // Priya is user u-2 in two files, as r-2 on f-1 and r-3 on f-2. The role ids differ, so people
  // have to be matched by who they are, and the first file's role wins.
  const SharedFiles files{
      sharedFileOf(kShared),
      sharedFileOf(R"({"id":"f-2","name":"y.pdf","userRoles":[{"id":"r-3","role":"EDITOR","user":{"id":"u-2",)"
                   R"("email":"priya@example.com","firstName":"Priya","lastName":"Nair"}}]})"),
      sharedFileOf(R"({"id":"f-3","name":"z.pdf","userRoles":[{"id":"r-4","role":"USER","user":{"id":"u-4",)"
                   R"("email":"tom@example.com","firstName":"Tom","lastName":"Baxter"}}]})")};
  closed_ = showFileBatchShareDialog(*anchor_, container_, false, files, [this] { ++changed_; });
  settle();
  EXPECT_EQ(labelText("share_dialog_title"), "Share \"3 files\"");
  auto* dialog = test::findWidgetAs<ShareDialog>(*window_, "share_dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->fullWindow());
  EXPECT_EQ(dialog->get_allocated_width(), window_->get_allocated_width()) << "a page over the whole window";
  EXPECT_EQ(dialog->get_allocated_height(), window_->get_allocated_height());
  EXPECT_TRUE(shows("user_role_team_panel_row_r-2"));
  EXPECT_FALSE(shows("user_role_team_panel_row_r-3")) << "Priya once, with the role on the first file";
  EXPECT_TRUE(shows("user_role_team_panel_row_r-4"));
  EXPECT_TRUE(shows("user_role_team_panel_read_only"));
  EXPECT_FALSE(shows("add_people_field_input"));
  EXPECT_FALSE(shows("user_role_team_panel_role_r-2")) << "a viewer changes nothing";
  // Checked after settle(), so a request sent on opening would already be counted.
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/share-invites"), 0U) << "no e-mail invitations for a selection";
  ASSERT_TRUE(test::saveScreenshot(*window_, "file_share_dialog_batch_767"));

  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  settle();
  EXPECT_TRUE(shows("user_role_team_panel_row_r-4")) << "the roster stays through a theme switch";
  ASSERT_TRUE(test::saveScreenshot(*window_, "file_share_dialog_batch_767_dark"));
  // Opening, reading and restyling the dialog must not reach the caller's callback.
  EXPECT_EQ(changed_, 0);
}

}  // namespace
}  // namespace tessarel
