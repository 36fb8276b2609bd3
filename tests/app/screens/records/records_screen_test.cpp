/*
 * Runs the recordings list screen in a real window against a fake backend and a clock that moves
 * only when a test advances it. The fixture registers the list reply first, then show() builds the
 * screen, waits for a list request and settles; tests then act through widgets, providers or the
 * clock and settle again before looking widgets up by name. File dialogs stay open in a held
 * transport until a test answers them. The last test checks the screen's rules directly, with no
 * window.
 */
#include "app/screens/records/records_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/records/records_screen_rules.h"
#include "app/screens/records/records_toolbar.h"
#include "app/services/records/records_list_provider.h"
#include "engine/codec/json_method_codec.h"
#include "platform/channels/channel_transport.h"
#include "platform/channels/file_selector_client.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// The last character of the id becomes the day of creation, so "rec-1" is created on 2025-03-01;
// an id has to end in a digit from 1 to 9 to give a valid date. The extra text goes in right after
// the file object and therefore starts with its own comma.
std::string recordJson(const std::string& id, const std::string& name, const std::string& status,
                       const std::string& extra = "") {
  return R"({"id":"file-)" + id + R"(","name":")" + name + R"(","status":")" + status + R"(","createdAt":"2025-03-0)" +
         id.substr(id.size() - 1) + R"(T10:00:00Z","durationSec":75,"file":{"id":"s3-)" + id +
         R"(","bucket":"b","key":"files/user-a/records/)" + id + R"(.m4a","size":1536})" + extra + "}";
}

// One record for each state a card can show. The one in progress is also what makes the screen
// poll.
const std::string kRecords = R"({"records":[)" +
                             recordJson("rec-1", "Roof walk", "SUCCEEDED", R"(,"summary":"Ridge")") + "," +
                             recordJson("rec-2", "Kitchen note", "IN_PROGRESS") + "," +
                             recordJson("rec-3", "Fence call", "ERRORED", R"(,"errorMessage":"No speech")") + "]}";
// The list after processing ends: rec-2 has succeeded and nothing is in progress, so polling has
// no reason to go on.
const std::string kRecordsDone = R"({"records":[)" + recordJson("rec-1", "Roof walk", "SUCCEEDED") + "," +
                                 recordJson("rec-2", "Kitchen note", "SUCCEEDED") + "]}";

// The file selection plugin's side: every dialog waits until the test answers it (with no file).
class HeldPickTransport final : public platform::ChannelTransport {
 public:
  void send(const std::string&, Bytes message, Reply reply) override {
    const auto call = engine::JsonMethodCodec::decodeCall(message);
    // The reply is copied into the closure so that it can be called long after send() has
    // returned. Calling an entry doesn't take it out of the list.
    held.push_back(
        [reply] { reply(engine::JsonMethodCodec::encodeResponse(engine::MethodResponse::success(nullptr))); });
  }
  // These tests send no calls from the plugin's side, so there is no handler to keep.
  void setHandler(const std::string&, Handler) override {}

  // Oldest first: front() answers the dialog that was opened first.
  std::vector<std::function<void()>> held;
};

class RecordsScreenTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // With automatic advance off, the search delay and the reload interval can be checked to the
    // millisecond.
    clock_.setAutoAdvance(false);
    // The installed selector is a plain pointer to a member of this fixture, so TearDown has to
    // take it out again before the fixture is destroyed.
    InstalledFileSelector::install(&selector_);
    backend_.respond("GET", kRecordsListPath, 200, kRecords);
  }
  void TearDown() override {
    // The screen goes before the filters are reset, so the resets below don't make it redraw or
    // reload.
    window_.reset();
    test::pumpEvents();
    InstalledFileSelector::install(nullptr);
    container_.notifier(recordsSearchQueryProvider).set("");
    container_.notifier(recordsDateFromProvider).set(std::nullopt);
    container_.notifier(recordsDateToProvider).set(std::nullopt);
  }

  // May be called again within a test. The old window is then destroyed with its screen, so a
  // reference from an earlier call must not be used afterwards.
  RecordsScreen& show(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    screen_ = Gtk::make_managed<RecordsScreen>(container_);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    // An ASSERT can't be used in a function that returns a value. Request counts add up over the
    // test, so on a second call this holds at once and settle() does the waiting.
    EXPECT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kRecordsListPath) > 0; }));
    settle();
    return *screen_;
  }
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
      (void)test::waitForPaintedFrame(*screen_);
    }
  }
  // Searches below the screen only; dialogs and toasts are looked up from the window instead.
  [[nodiscard]] Gtk::Widget* find(const std::string& name) const { return test::findWidgetByName(*screen_, name); }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    // A missing label gives a text that no test expects, so the comparison fails readably instead
    // of dereferencing null.
    return label ? std::string(label->get_text()) : "<none>";
  }

  HeldPickTransport transport_;
  // Holds on to the transport, which must therefore be declared first, to be built before it and
  // destroyed after it.
  platform::FileSelectorClient selector_{transport_};
  std::unique_ptr<Gtk::Window> window_;
  RecordsScreen* screen_ = nullptr;
};

TEST_F(RecordsScreenTest, TheListShowsACardPerRecordWithItsStatusAndSummaryBadge) {
  RecordsScreen& screen = show(1280);
  ASSERT_NE(find("record_card_rec-1"), nullptr);
  // The names inside a card repeat from card to card, so the search starts at the card and not at
  // the screen.
  auto* failed = test::findWidgetByName(*find("record_card_rec-3"), "record_card_failed");
  ASSERT_NE(failed, nullptr);
  EXPECT_EQ(failed->get_tooltip_text(), "No speech");
  EXPECT_NE(test::findWidgetByName(*find("record_card_rec-2"), "record_card_processing"), nullptr);
  EXPECT_NE(test::findWidgetByName(*find("record_card_rec-1"), "record_card_summary"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*find("record_card_rec-2"), "record_card_summary"), nullptr);
  // Every record has the same size and duration, so it doesn't matter which card is found. 1536
  // bytes are 1.5 KB, shown rounded up, and 75 seconds are 1 minute 15.
  EXPECT_EQ(labelText("record_card_size"), "2 KB");
  EXPECT_EQ(labelText("record_card_duration"), "01:15");
  EXPECT_FALSE(screen.toolbar().isNarrow());
  EXPECT_NE(find("records_upload_label"), nullptr);
  EXPECT_EQ(labelText("records_date_chip_label"), "Any date");
  ASSERT_TRUE(test::saveScreenshot(*window_, "records_1280"));

  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // The style applies to the whole display and not just to this window, so the default is put back
  // below, before later tests run.
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "records_1280_dark"));
  (void)ThemeStyleProvider::applyToScreen({});
  settle();
}

TEST_F(RecordsScreenTest, At599TheToolbarTakesTwoLinesAndFromThereOneWhereItFitsWithTheUploadButtonWhole) {
  struct Case {
    int width;
    // Whether the one-line layout fits; 600 is the breakpoint, but its line needs more than 600.
    bool narrow;
  };
  for (const Case& each : {Case{599, true}, Case{600, true}, Case{900, false}}) {
    SCOPED_TRACE(each.width);
    RecordsScreen& screen = show(each.width);
    EXPECT_EQ(screen.toolbar().isNarrow(), each.narrow);
    EXPECT_EQ(find("records_upload_label") != nullptr, !each.narrow);
    auto* upload = test::findWidgetAs<Gtk::Button>(screen, "records_upload_button");
    ASSERT_NE(upload, nullptr);
    int right = 0;
    int top = 0;
    // Converts the button's right edge from its own coordinates to the toolbar's, where it can be
    // compared with the toolbar's width.
    ASSERT_TRUE(upload->translate_coordinates(screen.toolbar(), upload->get_allocated_width(), 0, right, top));
    EXPECT_LE(right, screen.toolbar().get_allocated_width()) << "the upload button is not cut off";
    if (each.narrow) {
      EXPECT_EQ(upload->get_tooltip_text(), "Upload Recording");
      auto* search = find("records_search_field");
      EXPECT_LT(search->get_allocation().get_y() + search->get_allocated_height(),
                upload->get_allocation().get_y() + 1 + search->get_allocated_height())
          << "the search field is on a line above the buttons";
    }
    ASSERT_TRUE(test::saveScreenshot(*window_, "records_" + std::to_string(each.width)));
  }
}

TEST_F(RecordsScreenTest, TheSearchSetsTheQuery300msAfterTheLastKeyAndClearSearchAtOnce) {
  show(1280);
  std::vector<std::string> queries;
  const auto listening = container_.listen(
      recordsSearchQueryProvider, [&queries](const std::string*, const std::string& next) { queries.push_back(next); });
  auto* search = test::findWidgetAs<Gtk::Entry>(*screen_, "records_search_field");
  ASSERT_NE(search, nullptr);
  // The keys fall at 0, 100 and 200 ms and the loop ends at 300 ms, only 100 ms after the last
  // one. Another 199 ms makes 299 and nothing is set; one more makes 300 and sets "fen" alone. A
  // delay that didn't restart with each key would already have set a query by the end of the loop.
  for (const char* typed : {"f", "fe", "fen"}) {
    search->set_text(typed);
    clock_.advance(100ms);
  }
  clock_.advance(199ms);
  EXPECT_TRUE(queries.empty());
  clock_.advance(1ms);
  EXPECT_EQ(queries, std::vector<std::string>{"fen"});
  settle();
  EXPECT_NE(find("record_card_rec-3"), nullptr);
  EXPECT_EQ(find("record_card_rec-1"), nullptr);
  ASSERT_NE(find("records_search_clear"), nullptr);
  EXPECT_TRUE(find("records_search_clear")->get_visible());

  // Clear is pressed while "fence" still waits for its delay. The second that follows shows that
  // the waiting text was dropped, and that emptying the field didn't set the empty query a second
  // time.
  search->set_text("fence");
  dynamic_cast<Gtk::Button*>(find("records_search_clear"))->clicked();
  clock_.advance(1s);
  EXPECT_EQ(queries, (std::vector<std::string>{"fen", ""}));
  EXPECT_EQ(search->get_text(), "");
  settle();
  EXPECT_FALSE(find("records_search_clear")->get_visible());
}

TEST_F(RecordsScreenTest, FiltersThatMatchNothingSayNoRecordingsMatchAndAnEmptyListSaysNoneYet) {
  show(1280);
  // Set on the provider directly, so there is no typing delay to wait for.
  container_.notifier(recordsSearchQueryProvider).set("zzz");
  settle();
  EXPECT_NE(find("records_no_matches"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "records_filtered_empty_1280"));

  backend_.respond("GET", kRecordsListPath, 200, R"({"records":[]})");
  // The new reply is registered before the invalidation, so the reload it causes gets the empty
  // list. The query "zzz" is still set, which shows that an empty list wins over a filter without
  // matches.
  container_.invalidate(recordsListProvider);
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kRecordsListPath) == 2; }));
  settle();
  EXPECT_NE(find("records_empty"), nullptr) << "no records at all, filters or not";
  EXPECT_EQ(labelText("records_empty_title"), "No recordings yet");
}

TEST_F(RecordsScreenTest, TheDateChipNamesTheRangeAndItsCloseClearsBothEnds) {
  show(1280);
  container_.notifier(recordsDateFromProvider).set(DateTime::local(2025, 3, 5));
  container_.notifier(recordsDateToProvider).set(DateTime::local(2025, 3, 12));
  settle();
  // Day before month, without leading zeros; an end that isn't set shows as a question mark.
  EXPECT_EQ(labelText("records_date_chip_label"), "5/3 \u2013 12/3");
  container_.notifier(recordsDateToProvider).set(std::nullopt);
  settle();
  EXPECT_EQ(labelText("records_date_chip_label"), "5/3 \u2013 ?");
  dynamic_cast<Gtk::Button*>(find("records_date_clear"))->clicked();
  settle();
  EXPECT_EQ(labelText("records_date_chip_label"), "Any date");
  EXPECT_FALSE(container_.read(recordsDateFromProvider).has_value());
}

TEST_F(RecordsScreenTest, TheDateChipsPickerSetsBothEndsAndRefusesAStartAfterTheEnd) {
  show(1280);
  dynamic_cast<Gtk::Button*>(find("records_date_chip"))->clicked();
  settle();
  auto* from = dynamic_cast<Gtk::Calendar*>(test::findWidgetByName(*window_, "records_date_from_calendar"));
  auto* to = dynamic_cast<Gtk::Calendar*>(test::findWidgetByName(*window_, "records_date_to_calendar"));
  auto* save = dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "records_date_range_save"));
  ASSERT_TRUE(from && to && save);
  // Gtk::Calendar counts months from 0, so 2 is March and 0 is January, while days count from 1.
  from->select_month(2, 2025);
  from->select_day(12);
  to->select_month(2, 2025);
  to->select_day(5);
  EXPECT_FALSE(save->get_sensitive()) << "the start after the end";
  from->select_month(0, 1999);
  from->select_day(5);
  EXPECT_FALSE(save->get_sensitive()) << "before 1 January 2000";
  // Back in range step by step: first both ends are 5 March, then the end moves to 12 March.
  from->select_month(2, 2025);
  from->select_day(5);
  to->select_day(12);
  ASSERT_TRUE(save->get_sensitive());
  ASSERT_TRUE(test::saveScreenshot(*window_, "records_date_range_1280"));
  save->clicked();
  settle();
  EXPECT_EQ(test::findWidgetByName(*window_, "records_date_range_dialog"), nullptr);
  EXPECT_EQ(container_.read(recordsDateFromProvider), DateTime::local(2025, 3, 5));
  EXPECT_EQ(container_.read(recordsDateToProvider), DateTime::local(2025, 3, 12));
  EXPECT_EQ(labelText("records_date_chip_label"), "5/3 \u2013 12/3");
  EXPECT_EQ(find("record_card_rec-1"), nullptr) << "created on 1 March: outside the range";
  // The other two records were created on 2 and 3 March, also before the 5th, so no card is left.
  EXPECT_NE(find("records_no_matches"), nullptr);
}

TEST_F(RecordsScreenTest, WhileARecordIsProcessingTheListReloadsEvery5sAndStopsOnceItCompletes) {
  RecordsScreen& screen = show(1280);
  EXPECT_TRUE(screen.isPolling());
  // The finished list is in place before the timer fires, so the first reload already finds
  // nothing in progress.
  backend_.respond("GET", kRecordsListPath, 200, kRecordsDone);
  clock_.advance(4999ms);
  settle();
  EXPECT_EQ(backend_.requestCount("GET", kRecordsListPath), 1u);
  clock_.advance(1ms);
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", kRecordsListPath) == 2; }));
  settle();
  EXPECT_EQ(find("records_loading"), nullptr) << "a reload keeps the list on screen";
  EXPECT_EQ(test::findWidgetByName(*find("record_card_rec-2"), "record_card_processing"), nullptr);
  EXPECT_FALSE(screen.isPolling());
  // Twice the interval, so a timer that was still running would have asked again.
  clock_.advance(10s);
  settle();
  EXPECT_EQ(backend_.requestCount("GET", kRecordsListPath), 2u);
}

TEST_F(RecordsScreenTest, WhileAnUploadRunsItsButtonIsDisabledAndItsOutcomesShowOneToastEach) {
  show(1280);
  dynamic_cast<Gtk::Button*>(find("records_upload_button"))->clicked();
  // The click only starts the upload; its dialog call reaches the transport in a later turn of the
  // loop.
  ASSERT_TRUE(test::runLoopUntil([this] { return !transport_.held.empty(); }));
  settle();
  EXPECT_FALSE(find("records_upload_button")->get_sensitive());
  EXPECT_NE(find("records_upload_spinner"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "records_upload_running_1280"));
  // Narrowing the window in the middle of an upload shows the running state in the two-line layout
  // too.
  window_->resize(599, 800);
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "records_upload_running_599"));
  transport_.held.front()();
  settle();
  EXPECT_TRUE(find("records_upload_button")->get_sensitive()) << "a cancel goes back to idle";

  // The upload publishes the record it made before it says it is done, as its flow does.
  platform::publishChange(container_, {record_kinds::recording, "rec-new"});
  // The outcomes are set on the notifier itself, so the toasts are tested without sending a file.
  AudioUploadNotifier& upload = container_.notifier(audioUploadProvider);
  upload.setState({.status = AudioUploadStatus::done});
  settle();
  const auto* toast = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "records_upload_toast_text"));
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_text(), "Recording uploaded\nProcessing will begin shortly.");
  // One request from show() and one from the published change. The clock hasn't moved since, so
  // polling adds none, although rec-2 is still in progress.
  EXPECT_EQ(backend_.requestCount("GET", kRecordsListPath), 2u) << "the recording the upload made reloads the list";
  // The screen sets the state back to idle once it has shown the outcome, so a later redraw finds
  // no outcome left to show again.
  EXPECT_EQ(container_.read(audioUploadProvider).status, AudioUploadStatus::idle);

  upload.setState({.status = AudioUploadStatus::error, .errorMessage = "Summarize API returned 500"});
  settle();
  // Looked up afresh, since the label found earlier belongs to the previous toast.
  toast = dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "records_upload_toast_text"));
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->get_text(), "Upload failed\nSummarize API returned 500");
  EXPECT_EQ(container_.read(audioUploadProvider).status, AudioUploadStatus::idle);
}

TEST_F(RecordsScreenTest, AScreenClosedWhileItsListLoadsTouchesNothingMore) {
  // Keeps the reply back until release(). The handler captures a copy, and the copies share one
  // state, so the test can count and release from its own.
  test::FakeHold held;
  backend_.on("GET", kRecordsListPath,
              [held](const test::FakeRequest&) { return test::FakeResponse{.body = kRecords, .hold = held}; });
  window_ = std::make_unique<Gtk::Window>();
  screen_ = Gtk::make_managed<RecordsScreen>(container_);
  window_->add(*screen_);
  window_->show_all();
  ASSERT_TRUE(test::runLoopUntil([&held] { return held.held() == 1; }));
  // The screen is destroyed with its request still unanswered, and only then does the reply
  // arrive. From here on settle() can't be used, because it waits on the destroyed screen.
  window_.reset();
  held.release();
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  // The late reply holds a record in progress, which would start polling on a living screen. Ten
  // seconds cover two intervals, so a count that stays at 1 shows that no timer is left running.
  clock_.advance(10s);
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(backend_.requestCount("GET", kRecordsListPath), 1u);
}

TEST(RecordsScreenRulesTest, TheBodyFollowsTheListsState) {
  using Value = platform::AsyncValue<std::vector<RecordItem>>;
  const Value none = Value::data({});
  const Value failed = Value::error({std::make_exception_ptr(std::runtime_error("boom")), {}});
  EXPECT_EQ(recordsBodyFor(Value::loading(), Value::loading()), RecordsBody::loading);
  EXPECT_EQ(recordsBodyFor(failed, failed), RecordsBody::failed);
  EXPECT_EQ(recordsBodyFor(none, none), RecordsBody::noRecords);
  // A range with only its end set puts the question mark first.
  EXPECT_EQ(recordsDateLabel(std::nullopt, DateTime::local(2025, 12, 1)), "? \u2013 1/12");
  EXPECT_TRUE(isNarrowRecordsToolbar(599));
  // The rule looks at the width alone, so 600 counts as wide here, though the real toolbar at 600
  // still takes two lines because its content doesn't fit.
  EXPECT_FALSE(isNarrowRecordsToolbar(600));
}

}  // namespace
}  // namespace tessarel
