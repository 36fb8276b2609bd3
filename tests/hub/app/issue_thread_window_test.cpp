/*
 * Runs a task's page in a GTK window: its comment thread, its attachments, the quick-add row and
 * the dialog that creates a sub-task. The fixture signs a user in, fills a fake object store, and
 * registers handlers that read its fields when a request arrives, so a test turns refusals on and
 * off between two presses. The POST handlers answer with the sent body plus a fixed id and leave
 * `comments` and `attachments` alone. Tests act through widgets found by name, wait for a tile or
 * a message, and then check the bodies sent.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "hub/widgets/attachment_section.h"
#include "platform/channels/file_selector_client.h"
#include "platform/digest/sha256.h"
#include "shared/src/config/config.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/hub/app/cadix_module_window_test.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"

namespace cadix::issue_thread_window_test {
namespace {

namespace test = tessarel::test;
using tessarel::Json;
using tessarel::SupportedFileType;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// Both paths belong to task "t1", so a page opened for another issue does not reach the handlers
// registered with them.
constexpr const char* kComments = "/go-api/pm/issues/t1/comments";
constexpr const char* kAttachments = "/go-api/pm/issues/t1/attachments";

// The page of task "t1" of project "p1", signed in as Lena Ward, with two comments (one named by the backend's
// metadata) and three files: a PDF and a JPEG whose bytes are in the object store, and one without a stored object
// or a name. The backend stores new comments and attachments; a test may hold or refuse them.
class IssueThreadWindowTest : public CadixModuleWindowTest {
 protected:
  void SetUp() override {
    CadixModuleWindowTest::SetUp();
    if (IsSkipped()) return;
    // The installed selector is a member of this fixture, so `TearDown` has to remove it before
    // the fixture is destroyed.
    tessarel::InstalledFileSelector::install(&selector_);
    // The hub reads the signed-in user through the seam the application installs at start-up.
    tessarel::AuthControllerProviderSeam::install();
    container_.notifier(tessarel::authControllerProvider)
        .setState(
            tessarel::platform::AsyncValue<std::shared_ptr<tessarel::User>>::data(std::make_shared<tessarel::User>(
                "u1", std::string("lena@site.test"), std::string("Lena"), std::string("Ward"))));
    // Steps back from the test clock in milliseconds and multiplies by 1000 for the microseconds
    // the constructor takes. `ago(90)` lies 5400000 ms back and shows as "1h ago"; `ago(3 * 24 *
    // 60)` is 4320 minutes and shows as "3d ago". Using `clock_` keeps these ages independent of
    // the day the test runs.
    const auto ago = [this](int minutes) {
      return tessarel::DateTime::fromMicrosecondsSinceEpoch(
                 (clock_.wallMillis() - static_cast<std::int64_t>(minutes) * 60000) * 1000, true)
          .toIso8601Utc();
    };
    answer("/go-api/pm/issues/t1", Json{{"id", "t1"}, {"name", "Fix the gutter"}, {"lineItemType", "TASK"}}.dump());
    answer("/go-api/pm/projects/p1/issues", R"([{"id": "t1"}])");
    comments =
        Json::array({{{"id", "c1"}, {"content", "Brackets ordered"}, {"sender", "Sam Ng"}, {"createdAt", ago(90)}},
                     {{"id", "c2"},
                      {"content", "Fitted this morning"},
                      {"sender", "typed"},
                      {"metadata", {{"actorName", "Ravi Patel"}}},
                      {"createdAt", ago(3 * 24 * 60)}}});
    backend_.on("GET", kComments, [this](const FakeRequest&) {
      return FakeResponse{.status = failLoads ? 500u : 200u, .body = comments.dump()};
    });
    // A refusal returns before anything is built. Otherwise the sent comment comes back with the
    // id "c-new", the name under which tests wait for its tile. A `hold` set by the test is
    // attached to the answer, which leaves the send pending until it is released.
    backend_.on("POST", kComments, [this](const FakeRequest& request) {
      if (refuseWrites) return FakeResponse{.status = 409, .body = R"({"message":"Issue locked"})"};
      Json created = Json::parse(request.body);
      created["id"] = "c-new";
      FakeResponse response{.status = 201, .body = created.dump()};
      if (hold) response.hold = *hold;
      return response;
    });
    // The slash keeps this prefix to single comments. A successful delete does not touch
    // `comments`, so a tile that disappears does so because the page dropped it; reading the list
    // again would return "c1" once more.
    backend_.onPrefix("DELETE", std::string(kComments) + "/", [this](const FakeRequest&) {
      return refuseWrites ? FakeResponse{.status = 409, .body = R"({"message":"Delete refused"})"}
                          : FakeResponse{.status = 204};
    });
    const std::string bucket = tessarel::Config::bucket();
    // Content addresses: a download must hash to its key.
    const std::string pdfKey = "content/sha256/" + tessarel::platform::sha256Hex(std::string_view("%PDF-1.4 plan"));
    const std::string jpgKey = "content/sha256/" + tessarel::platform::sha256Hex(std::string_view("JPEGBYTES"));
    // The stored bytes must be the same strings that were hashed for the keys above, or a download
    // would not match its address.
    storage_.store.putObject(bucket, pdfKey, "%PDF-1.4 plan");
    storage_.store.putObject(bucket, jpgKey, "JPEGBYTES");
    // "a1" has a generic content type and a key without an extension, so its kind can be told from
    // its name alone, in upper case at that. "a2" states its kind in the content type as well.
    attachments = Json::array(
        {{{"id", "a1"},
          {"name", "plan.PDF"},
          {"file", {{"id", "s1"}, {"bucket", bucket}, {"key", pdfKey}, {"contentType", "application/octet-stream"}}}},
         {{"id", "a2"},
          {"name", "gutter.jpg"},
          {"file", {{"id", "s2"}, {"bucket", bucket}, {"key", jpgKey}, {"contentType", "image/jpeg"}}}},
         {{"id", "a3"}}});
    backend_.on("GET", kAttachments, [this](const FakeRequest&) {
      return FakeResponse{.status = failLoads ? 500u : 200u, .body = attachments.dump()};
    });
    backend_.on("POST", kAttachments, [this](const FakeRequest& request) {
      if (refuseWrites) return FakeResponse{.status = 400, .body = R"({"message":"Quota reached"})"};
      Json created = Json::parse(request.body);
      created["id"] = "a-new";
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    // The id in this path is the one the handler above gives to a new attachment, so the two must
    // change together.
    backend_.respond("POST", "/go-api/files/a-new/index", 202, "{}");
    answer("/go-api/pm/issues/ms1", Json{{"id", "ms1"}, {"name", "Handover"}, {"lineItemType", "MILESTONE"}}.dump());
    // Serves the quick-add row and the create dialog alike, as both send their new task to the
    // project's issue list.
    backend_.on("POST", "/go-api/pm/projects/p1/issues", [this](const FakeRequest& request) {
      if (refuseWrites) return FakeResponse{.status = 400, .body = R"({"message":"Name taken"})"};
      Json created = Json::parse(request.body);
      created["id"] = "sub-new";
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files": []})");
  }
  // GoogleTest calls this even when `SetUp` skipped, so both hooks may be cleared without having
  // been installed. They outlive a single test, and leaving them would hand the next one a pointer
  // to a destroyed selector.
  void TearDown() override {
    CadixModuleWindowTest::TearDown();
    tessarel::InstalledFileSelector::install(nullptr);
    tessarel::installAuthControllerSeam(nullptr);
  }

  // Comments and attachments come from separate requests that may end in either order, so a tile
  // of each is awaited. The default width gives the wide layout; the narrow dialog test passes
  // 800.
  void openTask(int width = 1280) {
    open("/cadix/projects/p1/issues/t1", width, 1000);
    ASSERT_TRUE(waitFor("comment_tile_c1"));
    ASSERT_TRUE(waitFor("attachment_tile_a1"));
  }
  // Dereferences the lookup without a check, so the task's page must be open before any composer
  // helper is used.
  Gtk::TextView& composer() { return *dynamic_cast<Gtk::TextView*>(find("comment_composer")); }
  std::string composed() { return composer().get_buffer()->get_text(); }
  // Replaces the whole buffer without key events. Tests of Enter and Ctrl+Enter go through
  // `pressInComposer` instead.
  void compose(const std::string& text) { composer().get_buffer()->set_text(text); }
  // Keys go where the focus is, as a user's do.
  void pressInComposer(unsigned keyval, unsigned modifiers = 0) {
    composer().grab_focus();
    tessarel::test::pressKeyInWindow(*window_, keyval, modifiers);
    settle();
  }
  // The module's message bar's text, "" while none is shown.
  std::string toast() { return textOf("cadix_toast_text"); }
  std::string picked(const std::string& name, const std::string& contents) {
    return test::pickedSandboxFile(name, contents).path().value_or("");
  }

  Json comments;
  Json attachments;
  bool failLoads = false;
  bool refuseWrites = false;
  // Empty means that a sent comment is answered at once. It must be filled before the send, as the
  // handler copies it into the answer it is building.
  std::optional<FakeHold> hold;
  test::FakeUploadStorage storage_{backend_};
  test::ChosenFilesTransport transport_;
  // Members are built in the order they are declared, so `transport_` has to stay above the
  // selector that is constructed from it.
  tessarel::platform::FileSelectorClient selector_{transport_};
};

TEST_F(IssueThreadWindowTest, TheThreadShowsEachAuthorAndAgeAndSendsUnderTheSignedInName) {
  openTask();
  EXPECT_TRUE(showsText("comment_thread", "Comments"));
  EXPECT_EQ(textOf("comment_author_c1"), "Sam Ng");
  // 90 minutes is shown in whole hours, rounded down.
  EXPECT_EQ(textOf("comment_age_c1"), "1h ago");
  EXPECT_EQ(textOf("comment_author_c2"), "Ravi Patel") << "the backend's name wins over the sender";
  EXPECT_EQ(textOf("comment_age_c2"), "3d ago");
  EXPECT_EQ(textOf("comment_composer_hint"), "Write a comment...");
  EXPECT_EQ(std::string(find("comment_send")->get_tooltip_text()), "Send");
  EXPECT_TRUE(showsText("attachment_section", "Attachments"));
  EXPECT_EQ(textOf("attachment_name_a3"), "Unnamed file");
  screenshot("issue_thread_and_attachments.png");

  compose("   ");
  ASSERT_TRUE(press("comment_send"));
  EXPECT_TRUE(bodiesSent("POST", kComments).empty()) << "spaces send nothing";

  // Holding the answer keeps the send in progress long enough to look at the disabled button and
  // the spinner, and to press Ctrl+Enter a second time.
  hold.emplace();
  compose(" Gutter done ");
  pressInComposer(GDK_KEY_Return, GDK_CONTROL_MASK);
  EXPECT_FALSE(find("comment_send")->get_sensitive());
  EXPECT_TRUE(find("comment_send_spinner")->get_visible());
  pressInComposer(GDK_KEY_Return, GDK_CONTROL_MASK);
  hold->release();
  ASSERT_TRUE(waitFor("comment_tile_c-new"));
  // Comparing the whole list checks three things together: one request in spite of two key
  // presses, " Gutter done " trimmed at both ends, and the sender made of the signed-in first and
  // last name.
  EXPECT_EQ(bodiesSent("POST", kComments),
            (std::vector<std::string>{R"({"content":"Gutter done","sender":"Lena Ward"})"}))
      << "Ctrl+Enter during the send sends nothing more";
  EXPECT_EQ(composed(), "");
  EXPECT_TRUE(find("comment_send")->get_sensitive());
}

TEST_F(IssueThreadWindowTest, TheComposerTakesLinesOnEnterAndGrowsFromOneLineToThreeThenScrolls) {
  openTask();
  // Measures the composer's parent, which is the part the user sees. The text view inside a
  // scrolling parent can be taller than that.
  const auto height = [this] { return composer().get_parent()->get_allocated_height(); };
  const int oneLine = height();
  pressInComposer(GDK_KEY_a);
  pressInComposer(GDK_KEY_Return);
  pressInComposer(GDK_KEY_b);
  EXPECT_EQ(composed(), "a\nb");
  EXPECT_TRUE(bodiesSent("POST", kComments).empty()) << "Enter alone starts a new line";
  // The new height comes with a later layout pass, so it is polled and not read straight after the
  // key.
  EXPECT_TRUE(test::runLoopUntil([&] { return height() > oneLine; })) << oneLine;
  const int twoLines = height();
  compose("1\n2\n3\n4\n5\n6");
  EXPECT_TRUE(test::runLoopUntil([&] { return height() > twoLines; })) << twoLines;
  settle();
  // Three lines come to about one and a half times the height of two, and six lines to about three
  // times. Twice the height therefore tells a box that stopped growing from one that shows all
  // six.
  EXPECT_LT(height(), twoLines * 2) << "three lines at most, the rest scrolls";
}

TEST_F(IssueThreadWindowTest, FailedSendsAndDeletesSayWhyAndKeepTheTextAndTheList) {
  openTask();
  refuseWrites = true;
  compose("Gutter done");
  ASSERT_TRUE(press("comment_send"));
  ASSERT_TRUE(test::runLoopUntil([this] { return !toast().empty(); }));
  // A match at position 0 means the message begins with this text; the reason from the backend may
  // follow it.
  EXPECT_EQ(toast().rfind("Failed to send: ", 0), 0U) << toast();
  EXPECT_EQ(composed(), "Gutter done");
  EXPECT_TRUE(find("comment_send")->get_sensitive());

  ASSERT_TRUE(press("comment_delete_c1"));
  // The message of the failed send may still be showing, so waiting for any text would end too
  // early. The wait asks for the beginning of the delete message.
  ASSERT_TRUE(test::runLoopUntil([this] { return toast().rfind("Failed to delete comment: ", 0) == 0; }));
  EXPECT_TRUE(find("comment_tile_c1")) << "the list stays";

  refuseWrites = false;
  // The same button is pressed again, which shows that a refused delete leaves the tile usable.
  ASSERT_TRUE(press("comment_delete_c1"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("comment_tile_c1") == nullptr; }));
}

TEST_F(IssueThreadWindowTest, EmptyAndFailedListsSayWhatTheyAre) {
  // Emptied before the page opens, because the handlers send whatever the two arrays hold when the
  // first read arrives.
  comments = Json::array();
  attachments = Json::array();
  open("/cadix/projects/p1/issues/t1", 1280, 1000);
  ASSERT_TRUE(waitFor("comment_thread_empty"));
  ASSERT_TRUE(waitFor("attachment_section_empty"));
  EXPECT_EQ(textOf("comment_thread_empty"), "No comments yet");
  EXPECT_EQ(textOf("attachment_section_empty"), "No attachments");
}

TEST_F(IssueThreadWindowTest, TilesPickTheirIconByKindAndAFileWithoutStoredBytesOnlyDeletes) {
  openTask();
  EXPECT_EQ(attachmentKindIcon(SupportedFileType::pdf), attachmentKindIcon(SupportedFileType::markdown));
  // Gives "" when the label is missing, so the search for an icon fails with a readable result
  // instead of dereferencing null. Callers search inside the text, as the label may hold more than
  // the icon.
  const auto iconOf = [this](const std::string& id) {
    auto* label = dynamic_cast<Gtk::Label*>(find("attachment_kind_" + id));
    return label ? std::string(label->get_text()) : std::string();
  };
  EXPECT_NE(iconOf("a1").find(attachmentKindIcon(SupportedFileType::pdf)), std::string::npos)
      << "plan.PDF, generic type, key without extension: " << iconOf("a1");
  EXPECT_NE(iconOf("a2").find(attachmentKindIcon(SupportedFileType::image)), std::string::npos) << iconOf("a2");
  EXPECT_FALSE(find("attachment_preview_a3")->get_sensitive());
  EXPECT_FALSE(find("attachment_download_a3")->get_sensitive());
  EXPECT_TRUE(find("attachment_delete_a3")->get_sensitive());

  ASSERT_TRUE(press("attachment_preview_a1"));
  EXPECT_EQ(location(), "/cadix/file-preview");
}

TEST_F(IssueThreadWindowTest, AnUploadAddsTheFileAndAFailureOrAnUnsupportedChoiceLeavesTheList) {
  openTask();
  // `chosen` is what the file dialog hands back, so the press runs the whole attach path without a
  // real dialog.
  transport_.chosen = {picked("setup.exe", "MZ")};
  ASSERT_TRUE(press("attachment_attach"));
  // A request that must not happen cannot be waited for, so the loop is given its turn before the
  // log is checked.
  settle();
  EXPECT_TRUE(bodiesSent("POST", kAttachments).empty()) << "an unsupported choice never uploads";

  refuseWrites = true;
  transport_.chosen = {picked("roof.pdf", "%PDF-1.4 roof")};
  ASSERT_TRUE(press("attachment_attach"));
  ASSERT_TRUE(test::runLoopUntil([this] { return toast().rfind("Upload failed: ", 0) == 0; }));
  EXPECT_FALSE(find("attachment_tile_a-new"));

  refuseWrites = false;
  // `chosen` still holds "roof.pdf", so this press is a second attempt with the same file.
  ASSERT_TRUE(press("attachment_attach"));
  ASSERT_TRUE(waitFor("attachment_tile_a-new"));
  // The refused attempt was sent too, so the last body is the one that belongs to the accepted
  // upload.
  const Json body = Json::parse(bodiesSent("POST", kAttachments).back());
  EXPECT_EQ(body["name"], "roof.pdf");
  // The key has to be built from the hash sent beside it, in the same form as the keys of the
  // seeded files.
  EXPECT_EQ(body["key"], "content/sha256/" + body["fileHash"].get<std::string>());
  // One index request after two attempts: the refused upload got no id and must not ask for
  // indexing.
  EXPECT_EQ(requestsTo("/go-api/files/a-new/index"), 1);
  EXPECT_TRUE(find("attachment_attach")->get_visible());
}

TEST_F(IssueThreadWindowTest, ADownloadSavesUnderTheNameAndACancelSaysNothingMore) {
  openTask();
  const std::filesystem::path target = test::sandboxDir() / "saved" / "plan.pdf";
  std::filesystem::create_directories(target.parent_path());
  // `savePath` plays the user's choice in the save dialog, and an empty one further down plays a
  // cancel.
  transport_.savePath = target.string();
  ASSERT_TRUE(press("attachment_download_a1"));
  ASSERT_TRUE(test::runLoopUntil([this] { return toast() == "Saved plan.PDF"; })) << toast();
  // The dialog was offered the attachment's own name, "plan.PDF", though the chosen target is
  // "plan.pdf". The message above uses the attachment's name as well.
  EXPECT_EQ(transport_.saved, (std::vector<std::string>{"plan.PDF"}));
  EXPECT_TRUE(std::filesystem::exists(target));
  EXPECT_TRUE(find("attachment_download_a1")->get_sensitive());

  transport_.savePath.reset();
  ASSERT_TRUE(press("attachment_download_a2"));
  // The button becoming usable again marks the end of the cancelled download, as no message will
  // announce it.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("attachment_download_a2")->get_sensitive(); }));
  settle();
  EXPECT_TRUE(toast().empty()) << "a cancel takes the Saving bar away and says nothing";
}

TEST_F(IssueThreadWindowTest, TheThreadFollowsTheDarkTheme) {
  openTask();
  // The theme changes while the page is open, so the screenshot shows existing widgets restyled
  // and not a page built dark from the start.
  tessarel::ThemeStyleProvider::applyToScreen(tessarel::ThemeInputs{.brightness = tessarel::Brightness::dark});
  settle();
  screenshot("issue_thread_and_attachments_dark.png");
}

TEST_F(IssueThreadWindowTest, QuickAddCreatesASubtaskAndKeepsTheFieldReadyOrKeepsTheTitleOnAFailure) {
  openTask();
  auto* field = dynamic_cast<Gtk::Entry*>(find("quick_add_subtask_field_t1"));
  ASSERT_TRUE(field);
  EXPECT_EQ(std::string(field->get_placeholder_text()), "Add a task\u2026");
  EXPECT_EQ(std::string(find("quick_add_subtask_submit_t1")->get_tooltip_text()), "Add task");
  EXPECT_TRUE(find("quick_date_chip_start"));
  EXPECT_TRUE(find("quick_date_chip_due"));

  field->set_text("   ");
  // `activate` stands for Enter in the field. The refused attempt below uses the button and the
  // accepted one Enter again, so both ways of submitting are exercised.
  field->activate();
  settle();
  EXPECT_TRUE(bodiesSent("POST", "/go-api/pm/projects/p1/issues").empty()) << "a blank title does nothing";

  refuseWrites = true;
  field->set_text("Seal the outlet");
  ASSERT_TRUE(press("quick_add_subtask_submit_t1"));
  ASSERT_TRUE(test::runLoopUntil([this] { return toast().rfind("Failed to create subtask: ", 0) == 0; })) << toast();
  EXPECT_EQ(std::string(field->get_text()), "Seal the outlet");
  EXPECT_TRUE(field->get_sensitive());

  refuseWrites = false;
  field->activate();
  ASSERT_TRUE(test::runLoopUntil([field] { return std::string(field->get_text()).empty(); }));
  settle();
  const Json body = Json::parse(bodiesSent("POST", "/go-api/pm/projects/p1/issues").back());
  EXPECT_EQ(body["name"], "Seal the outlet");
  EXPECT_EQ(body["lineItemType"], "TASK");
  // Looked up by name again, so the focus check applies to the field now on the page even if the
  // row was rebuilt after the creation.
  field = dynamic_cast<Gtk::Entry*>(find("quick_add_subtask_field_t1"));
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->has_focus()) << "ready for the next title";
  screenshot("issue_quick_add_subtask.png");
}

TEST_F(IssueThreadWindowTest, AMilestoneHasNoQuickAddRow) {
  open("/cadix/projects/p1/issues/ms1", 1280, 1000);
  // The missing row means something once the page has been built, so the test first waits for a
  // part that a milestone does have.
  ASSERT_TRUE(waitFor("comment_thread"));
  EXPECT_FALSE(find("quick_add_subtask_field_ms1"));
}

TEST_F(IssueThreadWindowTest, TheCreateTaskDialogCreatesAChildOrSaysWhyAndKeepsTheName) {
  openTask();
  ASSERT_TRUE(press("add_subtask"));
  ASSERT_TRUE(waitFor("create_task_dialog"));
  EXPECT_EQ(textOf("create_task_title"), "Add sub-tasks");
  auto* dropdown = dynamic_cast<Gtk::ComboBoxText*>(find("create_task_type_dropdown"));
  ASSERT_TRUE(dropdown);
  // The id is the value that goes out as "lineItemType", while the text is the label the user
  // reads.
  EXPECT_EQ(std::string(dropdown->get_active_id()), "TASK");
  EXPECT_EQ(std::string(dropdown->get_active_text()), "Task");
  auto* name = dynamic_cast<Gtk::Entry*>(find("create_task_name_field"));
  ASSERT_TRUE(name);
  EXPECT_TRUE(name->has_focus());
  EXPECT_EQ(std::string(name->get_placeholder_text()), "e.g. Fix login button");
  EXPECT_EQ(textOf("create_task_dates_text"), "Set start / due dates");
  EXPECT_FALSE(find("create_task_unassign")) << "untouched: the signed-in user, no cross";
  screenshot("create_task_dialog.png");

  ASSERT_TRUE(press("create_task_confirm"));
  EXPECT_TRUE(bodiesSent("POST", "/go-api/pm/projects/p1/issues").empty()) << "a blank name does nothing";

  refuseWrites = true;
  name->set_text("Seal the outlet");
  ASSERT_TRUE(press("create_task_confirm"));
  // The dialog has to stay open after a refusal: the name is still in its entry and the confirm
  // button works, so the user can try again at once.
  ASSERT_TRUE(test::runLoopUntil([this] { return toast().rfind("Failed to create task: ", 0) == 0; })) << toast();
  EXPECT_EQ(std::string(name->get_text()), "Seal the outlet");
  EXPECT_TRUE(find("create_task_confirm")->get_sensitive());

  refuseWrites = false;
  // Enter in the name entry must do the same as the confirm button pressed above.
  name->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("create_task_dialog") == nullptr; }));
  const Json body = Json::parse(bodiesSent("POST", "/go-api/pm/projects/p1/issues").back());
  EXPECT_EQ(body["name"], "Seal the outlet");
  EXPECT_EQ(body["lineItemType"], "TASK");
  // Nobody touched the assignee, yet the body must name one. The dialog shows no cross for this
  // default, which makes the request the place to check it.
  EXPECT_TRUE(body.contains("assignedUser")) << body.dump();
}

TEST_F(IssueThreadWindowTest, NarrowTheCreateTaskDialogIsAPageWhoseCloseIsCancel) {
  openTask(800);
  ASSERT_TRUE(press("add_subtask"));
  ASSERT_TRUE(waitFor("create_task_dialog"));
  // In this layout the close button takes over from Cancel, which is why its tooltip says so.
  EXPECT_FALSE(find("create_task_cancel"));
  ASSERT_TRUE(find("create_task_close"));
  EXPECT_EQ(std::string(find("create_task_close")->get_tooltip_text()), "Cancel");
  screenshot("create_task_dialog_compact.png");
  ASSERT_TRUE(press("create_task_close"));
  ASSERT_TRUE(test::runLoopUntil([this] { return find("create_task_dialog") == nullptr; }));
  // Closing must drop the dialog without creating a task, just as a cancel would.
  EXPECT_TRUE(bodiesSent("POST", "/go-api/pm/projects/p1/issues").empty());
}

}  // namespace
}  // namespace cadix::issue_thread_window_test
