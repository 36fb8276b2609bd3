#include "app/screens/records/record_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/router/page_actions_provider.h"
#include "app/services/records/records_list_provider.h"
#include "platform/state/provider_container.h"
#include "platform/state/provider_subscription.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

const std::string kDetailRecords =
    R"({"records":[{"id":"file-d1","name":"Site visit: 3/4","status":"SUCCEEDED","createdAt":"2025-03-05T10:00:00Z",)"
    R"("durationSec":75,"summary":"## Summary\n\nRidge capping needs replacing.","mindmap":"mindmap\n  root((Visit))\n    Roof",)"
    R"("transcriptJson":"{\"segments\":[{\"speakerId\":0,\"start\":0,\"text\":\"Let's start on the roof.\"},)"
    R"({\"speakerId\":1,\"start\":59.9,\"text\":\"The ridge is cracked.\"},{\"speakerId\":-1,\"start\":75,\"text\":\"ok\"}]}",)"
    R"("speakerLabels":"{\"0\":\"Ana\"}","file":{"id":"s3-d1","bucket":"b","key":"files/user-a/records/d1.m4a","size":1536}},)"
    R"({"id":"file-d2","name":"Broken","status":"ERRORED","errorMessage":"No speech found",)"
    R"("transcriptJson":"{\"segments\":{\"a\":1}}","file":{"id":"s3-d2","bucket":"b","key":"files/user-a/records/d2.m4a"}}]})";

class RecordDetailScreenTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.respond("GET", kRecordsListPath, 200, kDetailRecords);
  }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  RecordDetailScreen& show(int width, const std::string& id) {
    actions_ = container_.listen(pageActionsProvider("/records/" + id),
                                 [](const std::vector<PageAction>*, const std::vector<PageAction>&) {});
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    screen_ = Gtk::make_managed<RecordDetailScreen>(container_, id, std::nullopt);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    settle();
    return *screen_;
  }
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      (void)test::waitForPaintedFrame(*screen_);
    }
  }
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return test::findWidgetByName(*screen_, name); }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label ? std::string(label->get_text()) : "<none>";
  }

  std::unique_ptr<Gtk::Window> window_;
  RecordDetailScreen* screen_ = nullptr;
  platform::ProviderSubscription actions_;
};

TEST_F(RecordDetailScreenTest, AFileIdResolvesOnceTheListLoadsAndTheWideTabsFollowTheRecord) {
  RecordDetailScreen& screen = show(1280, " file-d1 ");
  ASSERT_TRUE(test::runLoopUntil([&] { return screen.record().has_value(); }));
  settle();
  EXPECT_EQ(labelText("record_detail_title"), "Site visit: 3/4");
  EXPECT_NE(find("record_detail_overview_Transcript"), nullptr);
  EXPECT_NE(find("record_detail_overview_Mindmap"), nullptr);
  EXPECT_EQ(container_.read(pageActionsProvider("/records/ file-d1 ")).size(), 2u);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_summary_1280"));
  screen.selectOverviewTab(1);
  settle();
  EXPECT_NE(find("record_detail_segment_2"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_transcript_1280"));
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
  screen.selectOverviewTab(1);
  settle();
  EXPECT_TRUE(labelText("record_detail_transcript_parse_error").starts_with("Failed to parse transcript: "));
}

TEST_F(RecordDetailScreenTest, BelowTheBreakpointTheBottomTabsTakeTheirPlace) {
  RecordDetailScreen& screen = show(767, "file-d1");
  ASSERT_TRUE(test::runLoopUntil([&] { return screen.record().has_value(); }));
  settle();
  EXPECT_NE(find("record_detail_tab_Details"), nullptr);
  EXPECT_NE(find("record_detail_tab_Mindmap"), nullptr);
  EXPECT_NE(find("record_detail_tab_Chat"), nullptr);
  EXPECT_EQ(find("record_detail_overview_tabs"), nullptr);
  EXPECT_EQ(container_.read(pageActionsProvider("/records/file-d1")).size(), 1u);
  ASSERT_TRUE(test::saveScreenshot(*window_, "record_detail_767"));
}

TEST_F(RecordDetailScreenTest, WithoutAMatchTheScreenSaysRecordingNotFound) {
  show(1280, "nothing");
  EXPECT_EQ(labelText("record_detail_not_found"), "Recording not found");
}

}  // namespace
}  // namespace tessarel
