/*
 * Drives the record detail screen in a real window, with fakes for the HTTP backend, the object
 * store, the agent service and the save dialog. A typical test shows the screen for an id, waits
 * until the record is resolved from the loaded list, works named widgets or calls the screen
 * directly, and then reads labels, toasts, recorded requests or files. Replies are set before the
 * action that asks for them, and setting one again midway stands for a change on the server.
 * Results arrive on the GTK main loop, so checks on them wait in runLoopUntil.
 */
#include "app/screens/records/record_detail_screen.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/services/records/record_detail_rules.h"
#include "app/services/records/records_list_provider.h"
#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"
#include "platform/channels/file_selector_client.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_subscription.h"
#include "platform/storage/s3_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/zip_archive.h"
#include "shared/src/storage/object_storage.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/fake_agent_service.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"
#include "tests/support/screen_pointer.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Two records that differ where the tests need it. file-d1 has an owner, a summary, a mindmap and
// three segments, with a name for speaker 0 only and one segment of speaker -1. file-d2 has no
// roles, summary or mindmap, and its `segments` is an object where a list belongs. The transcript
// is JSON inside a JSON string, hence the doubled escaping.
const std::string kDetailRecords =
    R"({"records":[{"id":"file-d1","name":"Site visit: 3/4","status":"SUCCEEDED","createdAt":"2025-03-05T10:00:00Z",)"
    R"("durationSec":75,"summary":"## Summary\n\nRidge capping needs replacing.","mindmap":"mindmap\n  root((Visit))\n    Roof",)"
    R"("transcriptJson":"{\"segments\":[{\"speakerId\":0,\"start\":0,\"text\":\"Let's start on the roof.\"},)"
    R"({\"speakerId\":1,\"start\":59.9,\"text\":\"The ridge is cracked.\"},{\"speakerId\":-1,\"start\":75,\"text\":\"ok\"}]}",)"
    R"("speakerLabels":"{\"0\":\"Ana\"}","userRoles":[{"id":"role-a","role":"OWNER","user":{"id":"user-a"}}],"file":{"id":"s3-d1","bucket":"b","key":"files/user-a/records/d1.m4a","size":1536}},)"
    R"({"id":"file-d2","name":"Broken","status":"ERRORED","errorMessage":"No speech found",)"
    R"("transcriptJson":"{\"segments\":{\"a\":1}}","file":{"id":"s3-d2","bucket":"b","key":"files/user-a/records/d2.m4a"}}]})";

// The file selection plugin's side of a save: answers the path set (none is a cancelled dialog).
class SavePathTransport final : public platform::ChannelTransport {
 public:
  // Replies before it returns, so the save is over within the call. Only saveFile is recorded and
  // written; another method would still get the same answer.
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    if (call && call->method == "saveFile") {
      suggested.push_back(call->arguments.value("suggestedName", ""));
      // The plugin writes the bytes it was handed, or copies the file it was named, where the user chose.
      sources.push_back(call->arguments.value("sourcePath", ""));
      // The source file wins when one is named; the inline data is decoded only without it. With
      // no path set neither branch runs, as nothing is written after a cancel.
      if (path && !sources.back().empty()) {
        std::filesystem::copy_file(sources.back(), *path, std::filesystem::copy_options::overwrite_existing);
      } else if (path) {
        gsize length = 0;
        // The length comes back separately because the bytes may contain zeros. GLib allocates the
        // buffer, so it goes back through g_free.
        guchar* decoded = g_base64_decode(call->arguments.value("data", "").c_str(), &length);
        std::ofstream(*path, std::ios::binary)
            .write(reinterpret_cast<const char*>(decoded), static_cast<std::streamsize>(length));
        g_free(decoded);
      }
    }
    // A cancel is a successful response with a null result, not an error, so the caller has to
    // tell the two apart by the value.
    const Json answer = path ? Json(*path) : Json(nullptr);
    reply(engine::JsonMethodCodec::encodeResponse(engine::MethodResponse::success(answer)));
  }
  // Nothing is sent from this side, so the handler is not kept.
  void setHandler(const std::string&, Handler) override {}

  // Read at the moment of the call, so a test can change it between two saves.
  std::optional<std::string> path;
  // Grows together with `sources`, one entry for each saveFile, so the same index in both means
  // the same save.
  std::vector<std::string> suggested;
  std::vector<std::string> sources;
};

// The clipboard's text as another X client reads it; GTK serves the selection from the main loop meanwhile.
std::optional<std::string> clipboardThroughXclip() {
  // xclip waits for this process to hand over the selection, which happens in the main loop.
  // Reading on the main thread would block that loop and the two would wait for each other, so the
  // read runs on a thread of its own.
  auto reading = std::async(std::launch::async, []() -> std::optional<std::string> {
    FILE* pipe = ::popen("xclip -selection clipboard -o 2>/dev/null", "r");
    if (pipe == nullptr) return std::nullopt;
    std::string text;
    char chunk[256];
    while (const std::size_t read = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, read);
    // pclose waits for the child and gives its status. A failed xclip yields nothing, which keeps
    // it apart from an empty text.
    return ::pclose(pipe) == 0 ? std::optional<std::string>(text) : std::nullopt;
  });
  // Runs the main loop while the thread reads, for up to 30 seconds.
  if (!test::runLoopUntil([&] { return reading.wait_for(0s) == std::future_status::ready; }, 30s)) return std::nullopt;
  return reading.get();
}

// Holds one screen at a time in its own window. Helpers named for the screen search below
// `screen_`; those that click, type or read toasts search the whole window, since dialogs stand
// outside the screen.
class RecordDetailScreenTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The list is the source of every record here, so its reply has to be in place before a screen
    // is shown.
    backend_.respond("GET", kRecordsListPath, 200, kDetailRecords);
  }
  // The window goes first and its pending events are run, so no screen is left when the selector
  // and the storage are taken away. Those two and the theme are global, so they are reset for the
  // next test.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
    InstalledFileSelector::install(nullptr);
    ObjectStorage::install(nullptr);
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
  }
  // The theme applies to the whole display, so light is put back for the shots that follow. If the
  // assert returns early, TearDown does it.
  void darkScreenshot(const std::string& name) {
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
    settle();
    ASSERT_TRUE(test::saveScreenshot(*window_, name + "_dark"));
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
    settle();
  }

  // Builds a window of the given width around a screen for `id`. Calling it again replaces the
  // window and destroys the screen in it, so a reference from an earlier call must not be used
  // afterwards. The provider container is kept, so what it holds carries over to the next screen.
  RecordDetailScreen& show(int width, const std::string& id) {
    // Subscribes to the actions under this page's location before the screen exists. The callback
    // is empty because the tests read the value from the container instead.
    actions_ = container_.listen(pageActionsProvider(recordLocation(id)),
                                 [](const std::vector<PageAction>*, const std::vector<PageAction>&) {});
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    screen_ = Gtk::make_managed<RecordDetailScreen>(container_, id, std::nullopt);
    // The overlay gives the screen a parent that can hold further layers; what is put there lies
    // beside the screen and is out of reach of find().
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    settle();
    return *screen_;
  }
  // Painting can queue new work and that work can ask for another frame, so the loop is drained
  // and a frame awaited five times over. A turn without a new frame is not a failure.
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      (void)test::waitForPaintedFrame(*screen_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return test::findWidgetByName(*screen_, name); }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    // A missing label yields a text that no expectation here asks for, so the test reports a
    // mismatch instead of crashing.
    return label ? std::string(label->get_text()) : "<none>";
  }

  // Clicks the named button once it is mapped and laid out.
  void click(const std::string& name) {
    Gtk::Widget* widget = nullptr;
    // Looks the widget up again on every turn, because it may not exist yet or may be rebuilt
    // while waiting.
    ASSERT_TRUE(test::runLoopUntil([&] {
      widget = test::findWidgetByName(*window_, name);
      // GTK reports a width of 1 for a widget it has not laid out yet, so more than 1 means a real
      // allocation.
      return widget && widget->get_mapped() && widget->get_allocated_width() > 1;
    })) << name;
    auto* button = dynamic_cast<Gtk::Button*>(widget);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }
  // Replaces the whole text and does not wait for the entry, so the dialog must be open already.
  // The click that opens it settles, which sees to that.
  void type(const std::string& name, const std::string& text) {
    auto* entry = dynamic_cast<Gtk::Entry*>(test::findWidgetByName(*window_, name));
    ASSERT_NE(entry, nullptr) << name;
    entry->set_text(text);
  }
  // Compares the full text with every toast now shown, and keeps looking while the loop runs,
  // since the toast follows a reply.
  [[nodiscard]] bool toasted(const std::string& text) const {
    return test::runLoopUntil([&] {
      for (const std::string& shown : test::toastTexts(*window_)) {
        if (shown == text) return true;
      }
      return false;
    });
  }
  // For messages that end in an error's own text, which is not pinned down. It waits up to 20
  // seconds because a failing request can take longer to give up.
  [[nodiscard]] bool toastedStartingWith(const std::string& prefix) const {
    return test::runLoopUntil(
        [&] {
          for (const std::string& shown : test::toastTexts(*window_)) {
            if (shown.starts_with(prefix)) return true;
          }
          return false;
        },
        20s);
  }
  // For tests whose id is in the list. It uses EXPECT because ASSERT cannot return from a function
  // with a result, so a failure here does not stop the test.
  [[nodiscard]] RecordDetailScreen& showResolved(int width, const std::string& id) {
    RecordDetailScreen& screen = show(width, id);
    EXPECT_TRUE(test::runLoopUntil([&] { return screen.record().has_value(); }));
    settle();
    return screen;
  }

  std::unique_ptr<Gtk::Window> window_;
  // Borrowed: the window owns the screen through its overlay, and each show() points this at the
  // new one.
  RecordDetailScreen* screen_ = nullptr;
  platform::ProviderSubscription actions_;
};

TEST_F(RecordDetailScreenTest, AFileIdResolvesOnceTheListLoadsAndTheWideTabsFollowTheRecord) {
  // The id comes padded with spaces. The record is found all the same, while the page's location
  // keeps the spaces in escaped form.
  RecordDetailScreen& screen = show(1280, " file-d1 ");
  ASSERT_TRUE(test::runLoopUntil([&] { return screen.record().has_value(); }));
  settle();
  EXPECT_EQ(labelText("record_detail_title"), "Site visit: 3/4");
  EXPECT_NE(find("record_detail_overview_Transcript"), nullptr);
  EXPECT_NE(find("record_detail_overview_Mindmap"), nullptr);
  // Under the page's encoded location, which the app bar reads: the id's spaces are escaped there.
  EXPECT_EQ(container_.read(pageActionsProvider("/records/%20file-d1%20")).size(), 2u);
  EXPECT_TRUE(container_.read(pageActionsProvider("/records/ file-d1 ")).empty());
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_summary_1280"));
  darkScreenshot("record_detail_summary_1280");
  // The wide overview tabs count from 0: summary, transcript, mindmap.
  screen.selectOverviewTab(1);
  settle();
  // Segments count from 0 as well, so this is the last of the three, the one with speaker -1.
  EXPECT_NE(find("record_detail_segment_2"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_transcript_1280"));
  darkScreenshot("record_detail_transcript_1280");
  screen.selectOverviewTab(2);
  settle();
  EXPECT_NE(find("record_detail_mindmap"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_mindmap_1280"));
}

TEST_F(RecordDetailScreenTest, AnUnreadableTranscriptShowsTheParseFailureAndTheRestWorks) {
  RecordDetailScreen& screen = show(1280, "file-d2");
  ASSERT_TRUE(test::runLoopUntil([&] { return screen.record().has_value(); }));
  settle();
  EXPECT_NE(find("record_detail_no_summary"), nullptr);
  // The record itself resolved and its summary tab was drawn; only this tab has to deal with the
  // malformed `segments`.
  screen.selectOverviewTab(1);
  settle();
  EXPECT_TRUE(labelText("record_detail_transcript_parse_error").starts_with("Failed to parse transcript: "));
}

TEST_F(RecordDetailScreenTest, BelowTheBreakpointTheBottomTabsTakeTheirPlace) {
  RecordDetailScreen& screen = show(767, "file-d1");
  ASSERT_TRUE(test::runLoopUntil([&] { return screen.record().has_value(); }));
  settle();
  EXPECT_NE(find("record_detail_tab_details"), nullptr);
  EXPECT_NE(find("record_detail_tab_mindmap"), nullptr);
  EXPECT_NE(find("record_detail_tab_chat"), nullptr);
  EXPECT_EQ(find("record_detail_overview_tabs"), nullptr);
  // One action is left here where the wide layout published two.
  EXPECT_EQ(container_.read(pageActionsProvider("/records/file-d1")).size(), 1u);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_767"));
  darkScreenshot("record_detail_767");
  click("record_detail_tab_transcript");
  // Of the bottom tabs, index 1 is the transcript.
  EXPECT_TRUE(test::runLoopUntil([&] { return screen.mobileTab() == 1; }));
  EXPECT_TRUE(test::runLoopUntil([&] { return find("record_detail_segment_2") != nullptr; }));
}

TEST_F(RecordDetailScreenTest, WithoutAMatchTheScreenSaysRecordingNotFound) {
  // Uses show() and not showResolved(), which would wait for a record that does not come.
  show(1280, "nothing");
  EXPECT_EQ(labelText("record_detail_not_found"), "Recording not found");
}

TEST_F(RecordDetailScreenTest, AnOwnerRenamesTheRecordWithAChangedTitleOnly) {
  backend_.respond("PATCH", "/go-api/user/files/file-d1", 200, R"({"id":"file-d1","name":"Roof walk"})");
  (void)showResolved(1280, "file-d1");
  click("record_detail_rename");
  auto* save = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "rename_recording_save"));
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->get_sensitive());  // the unchanged title
  // The name is trimmed before it is judged, so spaces alone count as empty and Save stays off.
  type("rename_recording_field", "   ");
  EXPECT_FALSE(save->get_sensitive());
  type("rename_recording_field", "  Roof walk ");
  EXPECT_TRUE(save->get_sensitive());
  save->clicked();
  EXPECT_TRUE(toasted("Recording renamed"));
  ASSERT_GE(backend_.requestCount("PATCH", "/go-api/user/files/file-d1"), 1u);
  // Looks at the body of every PATCH: the new name without its outer spaces, and no other field.
  for (const auto& request : backend_.requests()) {
    if (request.method == "PATCH") {
      EXPECT_EQ(request.body, R"({"name":"Roof walk"})");
    }
  }
}

// file-d2 carries no roles at all, so nobody counts as its owner or admin.
TEST_F(RecordDetailScreenTest, OnlyAnOwnerOrAdminOfTheFileSeesRename) {
  (void)showResolved(1280, "file-d2");
  EXPECT_EQ(find("record_detail_rename"), nullptr);
}

TEST_F(RecordDetailScreenTest, TheFileIdChipCopiesTheId) {
  (void)showResolved(1280, "file-d1");
  click("record_detail_file_id");
  EXPECT_TRUE(toasted("File ID copied"));
}

// Two ways to save with different bodies. Renaming speaker 1 merges into the stored map, {0: Ana}
// becoming {0: Ana, 1: Bo}. The dialog for all speakers sends what its fields hold, and the
// emptied field 0 is left out, so only {1: Cy} goes.
TEST_F(RecordDetailScreenTest, RenamingASpeakerSavesTheWholeMapAndManagingSavesTheDialogsAlone) {
  backend_.respond("PUT", "/go-api/records/file-d1/speaker-labels", 200, R"({"speakerLabels":{}})");
  RecordDetailScreen& screen = showResolved(1280, "file-d1");
  screen.selectOverviewTab(1);
  settle();
  screen.renameSpeaker(1);
  settle();
  EXPECT_NE(test::findWidgetByName(*window_, "rename_speaker_dialog_title"), nullptr);
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "rename_speaker_dialog_title"))->get_text(),
            "Rename Speaker 1");
  type("rename_speaker_field", " Bo ");
  click("rename_speaker_save");
  EXPECT_TRUE(toasted("Speaker name saved"));
  click("record_detail_manage_speakers");
  type("manage_speakers_field_0", "");
  type("manage_speakers_field_1", "Cy");
  click("manage_speakers_save");
  EXPECT_TRUE(toasted("Speaker names saved"));
  // Collected in the order the requests came, so the comparison checks the sequence of the two
  // saves too.
  std::vector<std::string> bodies;
  for (const auto& request : backend_.requests()) {
    if (request.method == "PUT") bodies.push_back(request.body);
  }
  EXPECT_EQ(bodies,
            (std::vector<std::string>{R"({"speakerLabels":{"0":"Ana","1":"Bo"}})", R"({"speakerLabels":{"1":"Cy"}})"}));
}

TEST_F(RecordDetailScreenTest, ThePickerIsADialogFrom768AndAPageBelowAndItsFailureShowsTheError) {
  // Five prompts, the last two without a title, to show that a card falls back to the prompt's
  // name.
  backend_.respond("GET", "/go-api/records/summary-prompts", 200,
                   R"({"prompts":[{"name":"record_summarization","title":"General"},)"
                   R"({"name":"record_summary_action_items","title":"Actions"},)"
                   R"({"name":"record_summary_client_brief","title":"Brief"},{"name":"X"},{"name":"Y"}]})");
  RecordDetailScreen& wide = showResolved(1280, "file-d1");
  wide.openSummaryPromptPicker(true);
  // Cards count from 0, so number 4 is the last of the five and the whole list is in once it
  // shows.
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "summary_prompt_card_4") != nullptr; }));
  settle();
  EXPECT_NE(test::findWidgetByName(*window_, "summary_prompt_picker_dialog"), nullptr);
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "summary_prompt_picker_title"))->get_text(),
            "Regenerate summary");
  // The default mark belongs to one prompt, the first in this list, and not to its neighbour.
  EXPECT_NE(test::findWidgetByName(*window_, "summary_prompt_card_0_default"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*window_, "summary_prompt_card_1_default"), nullptr);
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "summary_prompt_card_3_title"))->get_text(),
            "X");
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_picker_1280"));
  darkScreenshot("record_detail_picker_1280");
  click("summary_prompt_picker_close");
  // Closing without a choice starts no generation.
  EXPECT_FALSE(wide.generating());

  RecordDetailScreen& narrow = showResolved(767, "file-d1");
  narrow.openSummaryPromptPicker(false);
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "summary_prompt_custom") != nullptr; }));
  settle();
  EXPECT_NE(test::findWidgetByName(*window_, "summary_prompt_picker_page"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_picker_767"));
  click("summary_prompt_picker_close");

  // The picker loaded twice before this with the same container and still shows the error now, so
  // it asks the server again when it is opened.
  backend_.respond("GET", "/go-api/records/summary-prompts", 500, R"({"error":"down"})");
  RecordDetailScreen& failing = showResolved(1280, "file-d1");
  failing.openSummaryPromptPicker(false);
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return test::findWidgetByName(*window_, "summary_prompt_picker_error") != nullptr; }, 20s));
  const std::string text =
      dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "summary_prompt_picker_error"))->get_text();
  // The fixed sentence stands on its own line; the reason after the line break is left open.
  EXPECT_TRUE(text.starts_with("Failed to load summary templates.\n")) << text;
}

TEST_F(RecordDetailScreenTest, APickedPromptThatCannotReachTheAgentToastsTheFailureAndClearsGenerating) {
  // Only the prompts have a reply here. No agent service is set up, so the picker works and the
  // failure comes when the chosen prompt is sent.
  backend_.respond("GET", "/go-api/records/summary-prompts", 200, R"({"prompts":[{"name":"record_summarization"}]})");
  RecordDetailScreen& screen = showResolved(1280, "file-d1");
  screen.openSummaryPromptPicker(false);
  click("summary_prompt_card_0");
  ASSERT_TRUE(toastedStartingWith("Failed to start generation: "));
  // The busy mark has to go on failure too, or the screen would stay in its generating state.
  EXPECT_FALSE(screen.generating());
  ASSERT_NE(screen.chatAdapter(), nullptr);
}

TEST_F(RecordDetailScreenTest, AMouseChoiceInTheShareDialogsChangeMenuSwitchesTheLinksMode) {
  // The link is active from the start, so the dialog opens in its public mode and choosing the
  // restricted one is a real change.
  const std::string linkPath = "/go-api/records/file-d1/public-share-link";
  backend_.respond("GET", linkPath, 200, R"({"active":true,"link":"https://share.example/public/7"})");
  RecordDetailScreen& screen = showResolved(1280, "file-d1");
  screen.share();
  // Waits for the address itself and not just for the label, since it arrives with the server's
  // reply.
  ASSERT_TRUE(test::runLoopUntil([&] {
    auto* link = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "share_dialog_link"));
    return link && link->get_text() == "https://share.example/public/7";
  }));
  settle();
  Gtk::Widget* change = test::findWidgetByName(*window_, "share_dialog_mode");
  ASSERT_NE(change, nullptr);
  // Presses at the widget's place on the screen, where click() would only emit the signal. The
  // choice therefore passes through the menu's own pointer handling.
  ASSERT_TRUE(test::clickOnScreen(*change));
  // A lookup on each call, because the menu item may not exist until the menu has opened.
  const auto restricted = [&] { return test::findWidgetByName(*window_, "share_dialog_mode_restricted"); };
  ASSERT_TRUE(test::runLoopUntil([&] { return restricted() && restricted()->get_mapped(); }));
  // Lets the menu finish its layout first, since the click is aimed at the item's position on the
  // screen.
  settle();
  ASSERT_TRUE(test::clickOnScreen(*restricted()));
  EXPECT_TRUE(test::runLoopUntil([&] {
    return test::findWidgetByName(*window_, "share_dialog_remove_link_confirm") != nullptr;
  })) << "the choice asks before the public link goes";
}

TEST_F(RecordDetailScreenTest, SharingAsksForThePublicLinkOnceSendsTheEmailAndReloadsTheListOnClose) {
  const std::string linkPath = "/go-api/records/file-d1/public-share-link";
  backend_.respond("GET", linkPath, 200, R"({"active":true,"link":"https://share.example/public/7"})");
  backend_.respond("POST", "/go-api/records/file-d1/share-email", 204, "");
  RecordDetailScreen& screen = showResolved(1280, "file-d1");
  // Taken before the dialog opens, so the reload on close shows as a higher count whatever was
  // loaded earlier.
  const std::size_t listed = backend_.requestCount("GET", kRecordsListPath);
  screen.share();
  ASSERT_TRUE(test::runLoopUntil([&] {
    auto* link = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "share_dialog_link"));
    return link && link->get_text() == "https://share.example/public/7";
  }));
  settle();
  // Counted after the settle, so a second request sent while the dialog was drawn would show.
  EXPECT_EQ(backend_.requestCount("GET", linkPath), 1u);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_share_1280"));
  darkScreenshot("record_detail_share_1280");
  click("share_dialog_copy");
  // Read from another process, which proves that the text is offered to the desktop and not just
  // held inside the app.
  EXPECT_EQ(clipboardThroughXclip(), std::optional<std::string>("https://share.example/public/7"));
  type("share_dialog_email", "b@example.com");
  click("share_dialog_send");
  ASSERT_TRUE(
      test::runLoopUntil([&] { return backend_.requestCount("POST", "/go-api/records/file-d1/share-email") == 1; }));
  for (const auto& request : backend_.requests()) {
    if (request.path == "/go-api/records/file-d1/share-email") {
      // Parsed, so the order of the fields does not matter. No role was chosen in the dialog, so
      // VIEWER is what it sends by default.
      const Json body = Json::parse(request.body);
      EXPECT_EQ(body.value("toEmail", ""), "b@example.com");
      EXPECT_EQ(body.value("role", ""), "VIEWER");
    }
  }
  click("share_dialog_close");
  EXPECT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("GET", kRecordsListPath) > listed; }));
}

TEST_F(RecordDetailScreenTest, APickedPromptReachesTheRecordsSessionAndTheWrittenSummaryReplacesTheOld) {
  // The agent answers on the same backend as the records. It is set up before the screen so that
  // the session and its stream find it ready.
  test::FakeAgentService agent(backend_);
  agent.greetStreams();
  backend_.respond("GET", "/go-api/records/summary-prompts", 200, R"({"prompts":[{"name":"record_summarization"}]})");
  RecordDetailScreen& screen = showResolved(1280, "file-d1");
  screen.openSummaryPromptPicker(true);
  click("summary_prompt_card_0");
  EXPECT_TRUE(toasted("Generating summary — check chat for progress"));
  EXPECT_FALSE(screen.generating());
  // One session is created, tied to the record by its file id. The fake knows it as s1, the name
  // used for its messages and streams below.
  ASSERT_EQ(agent.creations().size(), 1u);
  EXPECT_EQ(agent.creations()[0].value("record_file_uid", ""), "file-d1");
  const std::vector<Json> sent = agent.bodies("POST", "s1", "/messages");
  ASSERT_EQ(sent.size(), 1u);
  // The expected text comes from the same rule the app uses, so rewording an instruction does not
  // break this test.
  EXPECT_EQ(sent[0].value("content", ""), predefinedSummaryInstruction("record_summarization"));
  EXPECT_EQ(sent[0]["metadata"].value("assessment_file_id", ""), "file-d1");

  // The agent's summary tool completes: the list is read again and the screen shows what it wrote.
  std::string written = kDetailRecords;
  // The doubled backslashes match the escaped line breaks inside the JSON text. The comparison
  // further down uses real line breaks, since the record has been decoded by then.
  const std::string old = "## Summary\\n\\nRidge capping needs replacing.";
  // The old summary must occur word for word in the list: a failed find would make replace throw.
  written.replace(written.find(old), old.size(), "## Summary\\n\\nA new summary.");
  // The new list is in place before the event goes out, because the event is what makes the app
  // read it again.
  backend_.respond("GET", kRecordsListPath, 200, written);
  // The event travels on an open stream, so it has to wait until the app has connected.
  ASSERT_TRUE(test::runLoopUntil([&] { return !agent.streams("s1").empty(); }, 20s));
  agent.sendEvent("s1", "tool_result", {{"tool_result", {{"name", "generate_record_summary"}, {"output", "done"}}}});
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return screen.record() && screen.record()->summary() == "## Summary\n\nA new summary."; }, 20s));

  // A phone goes to the chat instead of toasting.
  RecordDetailScreen& narrow = showResolved(767, "file-d1");
  narrow.openSummaryPromptPicker(true);
  click("summary_prompt_card_0");
  // The count reaches 2 on s1, so the new screen for the same record goes on in the session the
  // first one created.
  ASSERT_TRUE(test::runLoopUntil([&] { return agent.bodies("POST", "s1", "/messages").size() == 2; }, 20s));
  settle();
  EXPECT_TRUE(test::runLoopUntil([&] { return !narrow.generating(); }));
  // Index 3 is the chat, the last of the bottom tabs.
  EXPECT_EQ(narrow.mobileTab(), 3);
}

TEST_F(RecordDetailScreenTest, TheBundleDownloadSavesTheArchiveAndACancelledSaveSaysNothing) {
  test::FakeObjectStore objects(backend_, test::kStoreRegion);
  objects.addCredentials(test::storeCredentials());
  objects.createBucket("b");
  // The object has 1536 bytes, the size that the list gives for file-d1. Only this record's audio
  // is put in the store.
  objects.putObject("b", "files/user-a/records/d1.m4a", std::string(1536, 'a'), "audio/mp4");
  test::FakeCredentialsProvider credentials(test::storeCredentials());
  // Path style puts the bucket in the URL's path and not in its host name, so the fake's single
  // address can serve it.
  platform::S3Client s3(
      platform::S3ClientConfig{.region = test::kStoreRegion, .endpoint = backend_.baseUrl(), .pathStyle = true},
      credentials);
  ObjectStorage::install(std::make_shared<test::TestObjectStorage>(s3, "b"));
  SavePathTransport transport;
  platform::FileSelectorClient selector(transport);
  InstalledFileSelector::install(&selector);
  // The record's title is "Site visit: 3/4". The colon and the slash cannot stand in the file
  // name, and each becomes an underscore.
  const std::filesystem::path saved = test::sandboxDir() / "record_bundle" / "Site visit_ 3_4.zip";
  std::filesystem::create_directories(saved.parent_path());
  // Clears what an earlier run may have left, so the archive read below is the one saved now.
  std::filesystem::remove(saved);
  transport.path = saved.string();

  RecordDetailScreen& screen = showResolved(1280, "file-d1");
  screen.downloadBundle();
  // The mark is set within the call, before the main loop has run, so a button bound to it can
  // react at once.
  EXPECT_TRUE(screen.downloading());
  EXPECT_TRUE(toasted("Bundle downloaded"));
  EXPECT_FALSE(screen.downloading());
  EXPECT_EQ(transport.suggested, (std::vector<std::string>{"Site visit_ 3_4.zip"}));
  std::ifstream in(saved, std::ios::binary);
  // The empty braces are the end iterator, so the vector takes every byte up to the end of the
  // file.
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> names;
  for (const auto& entry : ZipArchive::read(bytes)) names.push_back(entry.name);
  // The order counts as well: the audio under the last part of its key, then the three texts made
  // from the record.
  EXPECT_EQ(names, (std::vector<std::string>{"d1.m4a", "summary.md", "mindmap.mmd", "transcript.txt"}));
  ASSERT_EQ(transport.sources.size(), 1u);
  EXPECT_TRUE(test::runLoopUntil([&] { return !std::filesystem::exists(transport.sources[0]); }))
      << "the bundle's own file goes once it is saved";

  const auto bundleToasts = [&] {
    std::size_t told = 0;
    for (const std::string& shown : test::toastTexts(*window_)) {
      told += shown == "Bundle downloaded" || shown.starts_with("Download failed: ");
    }
    return told;
  };
  // The first download's toast may still be showing or may fade in the meantime, so the later
  // check allows fewer toasts but not more.
  const std::size_t before = bundleToasts();
  transport.path.reset();
  screen.downloadBundle();
  // Waits for both signs: the second suggestion proves that the save dialog was reached, and the
  // cleared mark that the download has ended.
  ASSERT_TRUE(test::runLoopUntil([&] { return transport.suggested.size() == 2 && !screen.downloading(); }, 20s));
  settle();
  EXPECT_LE(bundleToasts(), before) << "a cancelled save says nothing";
  EXPECT_TRUE(test::runLoopUntil([&] { return !std::filesystem::exists(transport.sources.at(1)); }))
      << "and leaves no file behind";

  // The other record's audio is not in the store.
  transport.path = saved.string();
  RecordDetailScreen& missing = showResolved(1280, "file-d2");
  missing.downloadBundle();
  // A path is set again, so this is a failure and not a cancel. The missing audio stops the bundle
  // before a save is asked for, and the user is told.
  ASSERT_TRUE(toastedStartingWith("Download failed: "));
  EXPECT_EQ(transport.suggested.size(), 2u) << "nothing is offered for saving";
}

}  // namespace
}  // namespace tessarel
