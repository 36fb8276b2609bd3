// Every write of the record detail screen, driven while the screen is rebuilt the way it really is: the write goes
// once and its outcome is shown once by the screen shown now.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/records/record_detail_screen.h"
#include "app/services/records/records_list_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel::record_rebuild_during_write_test {
namespace {

// One record, and its id file-d1 is the one the screen, the page actions and both write paths use.
// The transcript and the speaker labels are JSON texts held inside JSON strings, hence the doubled
// escaping. Speaker 0 is labelled Ana and speaker 1 has no label, which leaves field 1 for the
// speaker case to fill.
const std::string kRecords =
    R"({"records":[{"id":"file-d1","name":"Site visit: 3/4","status":"SUCCEEDED","createdAt":"2025-03-05T10:00:00Z",)"
    R"("durationSec":75,"summary":"## Summary\n\nRidge capping needs replacing.",)"
    R"("transcriptJson":"{\"segments\":[{\"speakerId\":0,\"start\":0,\"text\":\"Let's start on the roof.\"},)"
    R"({\"speakerId\":1,\"start\":59.9,\"text\":\"The ridge is cracked.\"}]}",)"
    R"("speakerLabels":"{\"0\":\"Ana\"}","userRoles":[{"id":"role-a","role":"OWNER","user":{"id":"user-a"}}],)"
    R"("file":{"id":"s3-d1","bucket":"b","key":"files/user-a/records/d1.m4a","size":1536}}]})";

class RecordRebuildDuringWriteTest : public test::ProvidersTest, public testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.respond("GET", kRecordsListPath, 200, kRecords);
  }
  void TearDown() override {
    // The window goes first, taking its managed widgets along while the container they use still
    // exists; the pump then runs what their destruction queued.
    window_.reset();
    test::pumpEvents();
  }

  RecordDetailScreen* screen() { return Gtk::make_managed<RecordDetailScreen>(container_, "file-d1", std::nullopt); }
  void open() {
    // The subscription lives as long as the fixture, so the page actions keep a listener while one
    // screen is gone and the next not yet built. The values don't matter here, so the callback is
    // empty.
    actions_ = container_.listen(pageActionsProvider(recordLocation("file-d1")),
                                 [](const std::vector<PageAction>*, const std::vector<PageAction>&) {});
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 900);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    // The toast host sits on the overlay, outside the column whose child is swapped, so a rebuild
    // doesn't take the host away with the old screen.
    installToastHost(*overlay);
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    screen_ = screen();
    column_->pack_start(*screen_, true, true);
    overlay->add(*column_);
    window_->add(*overlay);
    window_->show_all();
    // A failed assertion here returns from open() alone; the calling test carries on.
    ASSERT_TRUE(test::runLoopUntil([this] { return screen_->record().has_value(); }));
    settle();
  }
  // The route builds the page again in one turn, and the window narrows past its breakpoint.
  void rebuild() {
    // The main loop doesn't run between the removal and the new screen's packing, so a reply to a
    // running write can't be handled while there is no screen.
    column_->remove(*screen_);
    delete screen_;
    screen_ = screen();
    column_->pack_start(*screen_, true, true);
    // The window's own show_all() ran before this screen existed, so the new one has to be shown
    // separately.
    screen_->show_all();
    window_->resize(700, 900);
    ASSERT_TRUE(test::runLoopUntil([this] { return screen_->record().has_value(); }));
    settle();
  }
  void settle() {
    // One handler can queue work for a later turn, so a single pump may stop too early. The result
    // of the frame wait is dropped because a turn that paints nothing is no failure.
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*window_);
    }
  }
  // A user presses what is on show and offered.
  void pressIfOffered(const std::string& name) {
    // A button that is absent, unmapped or insensitive is passed over without a failure, and so is
    // a misspelt name.
    auto* button = dynamic_cast<Gtk::Button*>(test::findMappedWidgetByName(*window_, name));
    if (button && button->is_sensitive()) button->clicked();
    settle();
  }
  void typeIfShown(const std::string& name, const std::string& text) {
    if (auto* entry = dynamic_cast<Gtk::Entry*>(test::findMappedWidgetByName(*window_, name))) entry->set_text(text);
    settle();
  }
  [[nodiscard]] int toasts(const std::string& text) const {
    int shown = 0;
    // Counts exact matches, so the same outcome shown twice gives 2 rather than a plain yes.
    for (const std::string& toast : test::toastTexts(*window_)) shown += toast == text ? 1 : 0;
    return shown;
  }

  // The callbacks capture this fixture, so a case is built inside the running test and the test
  // parameter carries only its name.
  test::RebuildDuringWriteCase caseNamed(const std::string& name);

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* column_ = nullptr;
  RecordDetailScreen* screen_ = nullptr;
  platform::ProviderSubscription actions_;
};

test::RebuildDuringWriteCase RecordRebuildDuringWriteTest::caseNamed(const std::string& name) {
  if (name == "rename") {
    return {.name = name,
            .method = "PATCH",
            .path = "/go-api/user/files/file-d1",
            .reply = {.body = R"({"id":"file-d1","name":"Roof walk"})"},
            .open = [this] { open(); },
            .press =
                [this] {
                  pressIfOffered("record_detail_rename");
                  typeIfShown("rename_recording_field", "Roof walk");
                  pressIfOffered("rename_recording_save");
                },
            .rebuild = [this] { rebuild(); },
            .outcomesShown = [this] { return toasts("Recording renamed"); }};
  }
  if (name == "speaker names") {
    return {.name = name,
            .method = "PUT",
            .path = "/go-api/records/file-d1/speaker-labels",
            .reply = {.body = R"({"speakerLabels":{"1":"Cy"}})"},
            .open =
                [this] {
                  open();
                  screen_->selectOverviewTab(1);
                  settle();
                },
            .press =
                [this] {
                  // The press picks its tabs itself and so doesn't depend on the tab a newly built
                  // screen opens on. The mobile tab matters once rebuild() has narrowed the window
                  // from 1280 to 700.
                  screen_->selectOverviewTab(1);
                  screen_->selectMobileTab(1);
                  settle();
                  pressIfOffered("record_detail_manage_speakers");
                  typeIfShown("manage_speakers_field_1", "Cy");
                  pressIfOffered("manage_speakers_save");
                },
            .rebuild = [this] { rebuild(); },
            .outcomesShown = [this] { return toasts("Speaker names saved"); }};
  }
  // ADD_FAILURE records the failure but doesn't return, so an empty case still goes back to the
  // caller.
  ADD_FAILURE() << "no case " << name;
  return {};
}

TEST_P(RecordRebuildDuringWriteTest, AWriteGoesOnceAndItsOutcomeShowsOnceInTheViewShownNow) {
  test::runRebuildDuringWrite(backend_, caseNamed(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EveryWrite, RecordRebuildDuringWriteTest, testing::Values("rename", "speaker names"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           // Test names may hold only letters, digits and underscores, so "speaker
                           // names" becomes "speaker_names".
                           for (const char letter : info.param) name += letter == ' ' ? '_' : letter;
                           return name;
                         });

}  // namespace
}  // namespace tessarel::record_rebuild_during_write_test
