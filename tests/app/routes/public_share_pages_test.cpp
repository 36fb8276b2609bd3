// The pages behind public links in the real route table, against the development backend's public routes.

#include "tests/app/routes/signed_in_window_fixture.h"

#include <cairomm/surface.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/screens/share/public_record_screen.h"
#include "app/screens/share/public_report_screen.h"
#include "app/widgets/report_renderer/embedded_report_renderer_view.h"
#include "app/widgets/report_renderer/report_renderer_view.h"
#include "platform/webview/web_view.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/web_page_inset.h"

namespace tessarel::public_share_pages_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Opens public report and recording links in a signed-in window and checks their texts, failure
// pages, back buttons, theme changes and layout at several widths. The report is drawn by a web
// process, so those tests poll until the page says it has drawn and then lay its picture into the
// window's screenshot. The question put to the page is kept between polls in a field of the
// fixture. Layout checks first wait for the window to have the requested width and for the main
// loop to go quiet. Theme tests compare with the value read just before the change, not with fixed
// colours.
constexpr const char* kSeededReport = "/s/reportpub_storm7Hq2";
// Both kinds of link share the /s/ path, and the start of the token decides the page: an unknown
// "reportpub_" token ends on the report's error, an unknown "recordpub_" one on the recording's.
constexpr const char* kSeededRecording = "/s/recordpub_kurrajong5Rt";

class PublicSharePagesTest : public test::SignedInWindowTest {
 protected:
  // A resize is only a request to the window system, so the allocated width is polled before
  // anything is measured. The height is 900 at every width.
  void resizeTo(int width) {
    window_->resize(width, 900);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    settle();
  }
  // Waits until the default main context has nothing pending. The result is dropped, so a loop
  // that stays busy uses up the time bound without failing the test.
  void settle() {
    (void)runLoopUntil([] { return !g_main_context_pending(nullptr); }, kBound);
  }
  // The report's renderer has drawn its page.
  bool reportDrawn() {
    // Made to be polled: it gives false while the screen, its renderer or the inner view is
    // missing or loading, and asks the page only after that.
    auto* screen = findAs<PublicReportScreen>("public_report_screen");
    if (!screen || !screen->renderer() || !screen->renderer()->rendererView()) return false;
    if (screen->renderer()->rendererView()->isLoading()) return false;
    // The page tells when it has drawn the first payload.
    if (!drawn_) {
      // The call answers later, so its future is kept and the next polls check the same question
      // instead of asking again. The answer's value is not read, only its arrival; a page without
      // the function answers 0 straight away.
      drawn_ = screen->renderer()->rendererView()->webView().callFunction(
          "if (typeof window.__tessarelWhenDrawn !== 'function') return 0; return await window.__tessarelWhenDrawn(1);",
          {});
    }
    if (!drawn_->isReady()) return false;
    // Cleared so that the next wait asks afresh, as needed when the report is opened a second time
    // within one test.
    drawn_.reset();
    return true;
  }
  // The report's page as its web process drew it, which the window's own drawing leaves out of a screenshot.
  std::vector<test::ScreenshotInset> reportPage() {
    // With no renderer the list is empty, and the screenshot is then saved without an inset.
    auto* screen = findAs<PublicReportScreen>("public_report_screen");
    if (!screen || !screen->renderer() || !screen->renderer()->rendererView()) return {};
    return test::webPageInset(screen->renderer()->rendererView()->webView());
  }
  // The shown widgets under `name` whose right edge lies past the window's.
  std::vector<std::string> pastTheRightEdge(const std::string& name) {
    std::vector<std::string> past;
    const int edge = window_->get_allocated_width();
    // Held in a std::function because the lambda calls itself. An unmapped widget ends the walk
    // there, so nothing beneath a hidden section is counted.
    const std::function<void(Gtk::Widget&)> visit = [&](Gtk::Widget& widget) {
      if (!widget.get_mapped()) return;
      int x = 0;
      int y = 0;
      // Positions are in the window's coordinates. In a window 800 wide, a widget at 700 with
      // width 120 ends at 820 and is listed as "700+120"; one at 680 ends exactly at 800 and
      // passes.
      if (widget.translate_coordinates(*window_, 0, 0, x, y) && x + widget.get_allocated_width() > edge) {
        past.push_back(std::string(widget.get_name()) + " at " + std::to_string(x) + "+" +
                       std::to_string(widget.get_allocated_width()));
      }
      // Children are visited even when their parent fits, since a child can be placed beyond its
      // parent's edge.
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) visit(*child);
      }
    };
    visit(shown(name));
    return past;
  }
  // Holds a value only while a question to the page is open; reportDrawn() fills and empties it.
  std::optional<platform::Future<std::string>> drawn_;
};

TEST_F(PublicSharePagesTest, APublicReportLinkShowsTheReportReadOnlyAndBackFromTheFirstPageGoesToTheDashboard) {
  show(kSeededReport);
  window_->resize(1280, 900);
  auto* title = dynamic_cast<Gtk::Label*>(&shown("public_report_title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Shared report");
  shown("public_report_0x5eed0001");
  ASSERT_TRUE(runLoopUntil([&] { return reportDrawn(); }, kBound));
  // Drawing in the page and layout in the window are separate, so the window is given time to go
  // quiet as well before the picture.
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "public_report_1280", reportPage()));
  resizeTo(800);
  EXPECT_TRUE(test::saveScreenshot(*window_, "public_report_800", reportPage()));

  click("public_report_back");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();

  // Opened again, the page loads afresh: the report shows once more.
  container_.read(authRouterProvider)->push(kSeededReport);
  shown("public_report_0x5eed0001");
  ASSERT_TRUE(runLoopUntil([&] { return reportDrawn(); }, kBound));
  // This time the report was pushed over the dashboard, so back has a page to return to. The first
  // click had none and still led there.
  click("public_report_back");
  ASSERT_TRUE(runLoopUntil([&] { return location() == kDashboardLocation; }, kBound)) << location();
}

TEST_F(PublicSharePagesTest, ThePublicReportPageTakesANewThemeWhileItIsShownAndKeepsItsReport) {
  show(kSeededReport);
  resizeTo(1280);
  shown("public_report_0x5eed0001");
  ASSERT_TRUE(runLoopUntil([&] { return reportDrawn(); }, kBound));
  auto* screen = findAs<PublicReportScreen>("public_report_screen");
  ASSERT_NE(screen, nullptr);
  // Kept to compare identity after the theme change: the same pointer means the renderer was not
  // replaced.
  EmbeddedReportRendererView* renderer = screen->renderer();
  // Finds the label again at each call, so no pointer is held across a theme change that might
  // rebuild the bar.
  const auto titleColour = [&] {
    auto* title = findAs<Gtk::Label>("public_report_title");
    return title ? std::string(title->get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL).to_string()) : "";
  };
  const std::string light = titleColour();
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  EXPECT_TRUE(runLoopUntil([&] { return titleColour() != light; }, kBound)) << "the bar keeps the light theme";
  settle();
  EXPECT_EQ(screen->shown(), PublicReportScreen::Shown::report);
  EXPECT_EQ(screen->renderer(), renderer) << "a new theme loads the report again";
  EXPECT_TRUE(test::saveScreenshot(*window_, "public_report_1280_dark", reportPage()));
  const std::string dark = titleColour();
  (void)ThemeStyleProvider::applyToScreen({});
  EXPECT_TRUE(runLoopUntil([&] { return titleColour() != dark; }, kBound)) << "the bar keeps the dark theme";
}

TEST_F(PublicSharePagesTest, AnUnknownOrMangledPublicReportLinkShowsTheOneFailureTextWithoutRetry) {
  // The first token names no report. The second is the seeded token followed by "/../x" with its
  // slashes percent-encoded, and must not be taken for the seeded report.
  for (const std::string link : {"/s/reportpub_gone", "/s/reportpub_storm7Hq2%2F..%2Fx"}) {
    show(link);
    auto* error = dynamic_cast<Gtk::Label*>(&shown("public_report_error"));
    ASSERT_NE(error, nullptr) << link;
    EXPECT_EQ(error->get_text(), PublicReportScreen::kErrorText);
    // A single look is enough here, as the error text is already on show. The recording's failure
    // page, in contrast, does offer a retry.
    EXPECT_EQ(find("public_report_retry"), nullptr);
    EXPECT_EQ(findAs<PublicReportScreen>("public_report_screen")->shown(), PublicReportScreen::Shown::error);
  }
}

TEST_F(PublicSharePagesTest, APublicRecordingLinkShowsTheRecordingWithItsRailBesideFromNineHundredPixels) {
  show(kSeededRecording);
  resizeTo(1280);
  auto* title = dynamic_cast<Gtk::Label*>(&shown("public_record_title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Shared recording");
  auto* heading = dynamic_cast<Gtk::Label*>(&shown("public_record_heading"));
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->get_text(), "Site walk \u2014 14 Kurrajong St roof");
  for (const char* part :
       {"public_record_date", "public_record_audio", "public_record_details", "public_record_recorded",
        "public_record_mindmap", "public_record_summary", "public_record_transcript"}) {
    shown(part);
  }
  EXPECT_EQ(findAs<Gtk::Label>("public_record_duration_value")->get_text(), "0:12");
  EXPECT_EQ(findAs<Gtk::Label>("public_record_speakers_value")->get_text(), "2");
  EXPECT_EQ(findAs<Gtk::Label>("public_record_speaker_0")->get_text(), "Speaker 0");
  EXPECT_EQ(findAs<Gtk::Label>("public_record_speaker_1")->get_text(), "Speaker 1");
  auto* screen = findAs<PublicRecordScreen>("public_record_screen");
  // Waits for the layout choice before measuring, since the rail's width and the right edge are
  // checked once below.
  ASSERT_TRUE(runLoopUntil([&] { return screen->railBeside() == true; }, kBound));
  settle();
  // The rail keeps its width whatever its content's natural width; a long text wraps inside it.
  EXPECT_EQ(find("public_record_rail")->get_allocated_width(), PublicRecordScreen::kRailWidth);
  EXPECT_TRUE(pastTheRightEdge("public_record_screen").empty())
      << testing::PrintToString(pastTheRightEdge("public_record_screen"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "public_record_1280"));

  // Steps over the limit from both sides: 899 stacks the rail, 900 puts it beside the main column
  // again, so 900 itself belongs to the wide layout.
  resizeTo(899);
  ASSERT_TRUE(runLoopUntil([&] { return screen->railBeside() == false; }, kBound));
  resizeTo(900);
  ASSERT_TRUE(runLoopUntil([&] { return screen->railBeside() == true; }, kBound));
  resizeTo(800);
  ASSERT_TRUE(runLoopUntil([&] { return screen->railBeside() == false; }, kBound));
  // The rail stands above the main column, both at the content's start.
  const auto placed = [&](const char* name) {
    // Both widgets are measured against the window, so their positions compare even if their
    // parents differ.
    int x = 0;
    int y = 0;
    (void)find(name)->translate_coordinates(*window_, 0, 0, x, y);
    return std::pair{x, y};
  };
  // A smaller y lies higher up. The places are polled because railBeside() may change before the
  // widgets have been given their new positions.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        return placed("public_record_rail").second < placed("public_record_main").second &&
               placed("public_record_rail").first == placed("public_record_main").first;
      },
      kBound));
  settle();
  // A section laid out wider before keeps nothing past the window's edge.
  ASSERT_TRUE(runLoopUntil([&] { return pastTheRightEdge("public_record_screen").empty(); }, kBound))
      << testing::PrintToString(pastTheRightEdge("public_record_screen"));
  // Stacking must move the rail's content, not hide it.
  EXPECT_TRUE(find("public_record_duration_value")->get_mapped());
  EXPECT_TRUE(test::saveScreenshot(*window_, "public_record_800"));

  // Back from a recording leads to the records list, not to the dashboard as it does from a
  // report.
  click("public_record_back");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/records"; }, kBound)) << location();
}

TEST_F(PublicSharePagesTest, ThePublicRecordingPageTakesANewThemeWhileItIsShown) {
  show(kSeededRecording);
  resizeTo(1280);
  shown("public_record_heading");
  // get_label() returns the string with its Pango markup, where the colour stands; get_text()
  // would strip the markup and stay the same in both themes.
  const std::string light = findAs<Gtk::Label>("public_record_heading")->get_label();
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // Looked up at each poll, so a heading that is replaced, or missing for a moment, is
        // handled.
        auto* heading = findAs<Gtk::Label>("public_record_heading");
        return heading && heading->get_label() != light;
      },
      kBound))
      << "the heading is drawn again in the dark theme's colour";
  // The screen must still be showing the record, not have fallen back to loading or an error.
  EXPECT_EQ(findAs<PublicRecordScreen>("public_record_screen")->shown(), PublicRecordScreen::Shown::record);
  shown("public_record_transcript");
  // Back to a light theme: the heading leaves the dark one's colour. (Not the first colour: the company's own
  // colours may arrive meanwhile, in a whole run of the program.)
  const std::string dark = findAs<Gtk::Label>("public_record_heading")->get_label();
  (void)ThemeStyleProvider::applyToScreen({});
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* heading = findAs<Gtk::Label>("public_record_heading");
        return heading && heading->get_label() != dark;
      },
      kBound));
}

TEST_F(PublicSharePagesTest, AnUnknownPublicRecordingLinkOffersRetryWhichAsksAgain) {
  show("/s/recordpub_gone");
  resizeTo(1280);
  auto* title = dynamic_cast<Gtk::Label*>(&shown("public_record_error_title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Recording unavailable");
  EXPECT_TRUE(test::saveScreenshot(*window_, "public_record_error"));
  // Retry asks again: the link now names a record, which shows.
  ASSERT_NE(backend_.store().update("userRecords", "rec-3002", Json{{"publicShareToken", "recordpub_gone"}}), nullptr);
  // The store has to change before this click: only then does the unchanged link, asked about
  // again, lead to rec-3002.
  click("public_record_retry");
  shown("public_record_heading");
  EXPECT_EQ(findAs<PublicRecordScreen>("public_record_screen")->shown(), PublicRecordScreen::Shown::record);
}

}  // namespace
}  // namespace tessarel::public_share_pages_test
