/*
 * Drives the chat history panel in a GTK window against a scripted backend and checks what it
 * shows, what it requests and how it animates. open() registers the history route and opens the
 * window; a header click then loads two lists, the user index and a dialogue page, both answered
 * by history() from generated messages. The query of each such request is kept in requests_, which
 * tells plain paging from a jump by anchor. The tests move animation time with advance(), while
 * frames() lets the window catch up with the present instant.
 */
#include "shared/src/widgets/chat/chat_history_panel.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/widgets/chat/chat_panel_window_test_base.h"
#include "tests/support/log_capture.h"

namespace tessarel::chat_history_panel_test {
namespace {

using test::FakeAgentService;
using test::FakeRequest;
using test::FakeResponse;

// The tests spell out what follows from this number as literals ("of 11", "#21", "76 messages"),
// so changing it means changing them too.
constexpr int kDialoguePages = 11;

Json said(const std::string& id, const std::string& role, const std::string& content, const std::string& subtype = "") {
  Json message = {{"id", id}, {"role", role}, {"content", content}, {"created_at", "2024-05-01T10:00:00Z"}};
  if (!subtype.empty()) message["subtype"] = subtype;
  return message;
}

// Dialogue page P: the reply that goes on from the page before (after the first), then two questions with their
// answers and a reasoning note that is not shown.
std::vector<Json> dialoguePage(int page) {
  // The prefix carries the page number: history() reads the 9 back out of the anchor p9-u1, and
  // the tests find widgets by these ids.
  const std::string p = "p" + std::to_string(page);
  std::vector<Json> messages;
  // Page 1 has 6 messages and the ten pages after it 7 each, 6 + 10 * 7 = 76, the total_count that
  // history() reports.
  if (page > 1) messages.push_back(said(p + "-a0", "assistant", "…and the ridge tiles come last."));
  for (int turn = 1; turn <= 2; ++turn) {
    const std::string t = std::to_string(turn);
    messages.push_back(
        said(p + "-u" + t, "user", "Price   the roof\n section " + t + " of page " + std::to_string(page)));
    messages.push_back(said(p + "-r" + t, "assistant", "Looking at the rates", "reasoning"));
    messages.push_back(said(p + "-a" + t, "assistant", "Section " + t + " comes to 1,200.00."));
  }
  return messages;
}

// The user index over the dialogue's questions, in order: 22 of them, 20 a page.
std::vector<Json> userMessages() {
  // Question t of page p is entry 2 * (p - 1) + t: p3-u2 is #6, and p11-u1 is #21, the first of
  // the two entries on index page 2.
  std::vector<Json> all;
  for (int page = 1; page <= kDialoguePages; ++page) {
    for (const Json& message : dialoguePage(page)) {
      if (message["role"] == "user") all.push_back(message);
    }
  }
  return all;
}

class ChatHistoryPanelTest : public test::ChatPanelWindowTest {
 protected:
  void open(int width, int height) {
    // Registered before the window opens, so it is there for the first load. The handler reads
    // failDialogue_ on each request, so a test can change the outcome midway.
    backend_.on("GET", FakeAgentService::sessionPath("s1", "/messages/history"),
                [this](const FakeRequest& request) { return history(request); });
    openWindow(width, height, adapter_);
    init();
    frames();
  }
  // Plays the backend. The query is recorded first, so a request that is then refused counts too;
  // without a page or anchor the last page is served.
  FakeResponse history(const FakeRequest& request) {
    requests_.push_back(request.queryParams);
    const auto param = [&request](const char* key) {
      const auto found = request.queryParams.find(key);
      return found == request.queryParams.end() ? std::string() : found->second;
    };
    if (failDialogue_ && param("role").empty()) {
      return FakeResponse{.status = 400, .body = Json{{"error", "History store unavailable"}}.dump()};
    }
    Json page;
    if (param("role") == "user") {
      const std::vector<Json> all = userMessages();
      const int number = param("page").empty() ? 2 : std::stoi(param("page"));
      // Both ends are clamped to the 22 entries: page 2 runs from 20 to min(40, 22) = 22, and a
      // page past the end comes out empty instead of running off the vector.
      const auto start =
          all.begin() + std::min<std::ptrdiff_t>((number - 1) * 20, static_cast<std::ptrdiff_t>(all.size()));
      const auto end = all.begin() + std::min<std::ptrdiff_t>(number * 20, static_cast<std::ptrdiff_t>(all.size()));
      page = {{"messages", std::vector<Json>(start, end)},
              {"page", number},
              {"page_size", 20},
              {"total_count", all.size()},
              {"total_pages", 2}};
    } else {
      int number = param("page").empty() ? kDialoguePages : std::stoi(param("page"));
      const std::string anchor = param("anchor_message_id");
      // An anchor overrides the page number. In p11-u1 the dash is at index 3, so substr(1, 2)
      // gives 11; in p9-u1 it is at 2 and the result is 9.
      if (!anchor.empty()) number = std::stoi(anchor.substr(1, anchor.find('-') - 1));
      page = {{"messages", dialoguePage(number)},
              {"page", number},
              {"page_size", 50},
              {"total_count", 76},
              {"total_pages", kDialoguePages}};
    }
    return FakeResponse{.body = page.dump()};
  }
  // Waits for both lists, whose answers arrive separately, but advances no animation time, so the
  // panel is still at the start of its fade on return. It needs the dialogue load to succeed. A
  // failed ASSERT leaves only this helper, not the calling test.
  void showHistory() {
    test::findWidgetAs<Gtk::Button>(*window_, "chat_history_header_button")->clicked();
    ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_page_11") && shown("chat_history_user_rail"); }));
    frames();
  }
  // Shown, and faded in.
  void openHistory() {
    showHistory();
    advance(std::chrono::milliseconds(180));
    frames();
  }
  template <class W>
  W* find(const std::string& name) {
    return test::findWidgetAs<W>(*window_, name);
  }
  // The labels of the transcript's turns, top to bottom.
  std::vector<std::string> turnLabels() {
    std::vector<std::string> labels;
    collect(*window_, labels);
    return labels;
  }
  // A depth-first walk in child order, which gives the labels from top to bottom. The cast to
  // Gtk::Label is unchecked, so the name chat_history_turn_label must stay on labels only.
  static void collect(Gtk::Widget& root, std::vector<std::string>& into) {
    if (root.get_name() == "chat_history_turn_label") {
      into.emplace_back(static_cast<Gtk::Label&>(root).get_text());
    }
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) collect(*child, into);
    }
  }
  // Index requests carry a role and dialogue requests do not, so index paging leaves this count
  // alone.
  std::size_t dialogueRequests() const {
    return static_cast<std::size_t>(
        std::count_if(requests_.begin(), requests_.end(), [](const auto& query) { return !query.contains("role"); }));
  }

  // Where a list comes to rest with `target` at `alignment` of its visible height, and that list's adjustment.
  static double restingPlace(Gtk::Widget& content, Gtk::Widget& target, double alignment) {
    int x = 0;
    int y = 0;
    // Measured against the content, not the window, so the result is the same wherever the list is
    // scrolled to.
    EXPECT_TRUE(target.translate_coordinates(content, 0, 0, x, y));
    const Glib::RefPtr<Gtk::Adjustment> list = adjustmentOf(content);
    const double page = list->get_page_size();
    // A target 100 px high at y = 900 in a 400 px view rests at 900 - 0.08 * 300 = 876, or at 900
    // - 0.5 * 300 = 750 when centred. The clamp covers targets too near either end to reach that
    // place.
    return std::clamp(y - alignment * (page - target.get_allocated_height()), list->get_lower(),
                      list->get_upper() - page);
  }
  static Glib::RefPtr<Gtk::Adjustment> adjustmentOf(Gtk::Widget& content) {
    // The content's parent is the viewport, and the scrolled window is one above it. The reference
    // cast throws std::bad_cast if another widget comes in between.
    return dynamic_cast<Gtk::ScrolledWindow&>(*content.get_parent()->get_parent()).get_vadjustment();
  }

  // An index entry as drawn, at `strength` of the highlight: the bar at its left edge is the primary over the
  // primary container at 55 %, the rest of it the container alone (its corner is clear of the text).
  static void expectHighlight(Gtk::Widget& entry, double strength) {
    const Cairo::RefPtr<Cairo::ImageSurface> drawn = test::renderWidget(entry);
    ASSERT_TRUE(drawn);
    const ColorScheme& scheme = ThemeStyleProvider::currentTheme().colorScheme;
    // At strength 1 the fill has opacity 0.55 and the bar over it is opaque; at 0.125 the fill is
    // down to about 0.069. At 0 both are clear, so the same check serves for an unmarked entry.
    const Color fill = scheme.primaryContainer.withOpacity(0.55 * strength);
    expectPixel(test::pixelAt(drawn, 1, drawn->get_height() / 2), composite(scheme.primary.withOpacity(strength), fill),
                "the bar");
    expectPixel(test::pixelAt(drawn, drawn->get_width() - 2, 1), fill, "the fill");
  }
  // Source-over of two translucent colours.
  static Color composite(Color top, Color bottom) {
    const double a = top.opacity() + bottom.opacity() * (1 - top.opacity());
    // Strength 0 ends here; going on would divide by zero.
    if (a == 0) return kTransparent;
    const auto channel = [&](int t, int b) {
      // The result is a straight colour, not a premultiplied one, hence the division by the
      // combined opacity.
      return static_cast<int>(std::lround((t * top.opacity() + b * bottom.opacity() * (1 - top.opacity())) / a));
    };
    return Color::fromArgb(static_cast<int>(std::lround(a * 255)), channel(top.red(), bottom.red()),
                           channel(top.green(), bottom.green()), channel(top.blue(), bottom.blue()));
  }
  static void expectPixel(std::uint32_t drawn, Color expected, const char* what) {
    const Color got{drawn};
    EXPECT_NEAR(got.alpha(), expected.alpha(), 2) << what;
    // A clear pixel has no colour to compare; a faint one keeps its colour only to 255 / alpha, premultiplied.
    if (expected.alpha() < 8) return;
    // An opaque pixel may be 4 levels off; at alpha 18, the fill at strength 0.125, about 17 are
    // allowed.
    const double slack = 3 + 255.0 / expected.alpha();
    EXPECT_NEAR(got.red(), expected.red(), slack) << what;
    EXPECT_NEAR(got.green(), expected.green(), slack) << what;
    EXPECT_NEAR(got.blue(), expected.blue(), slack) << what;
  }

  std::vector<std::map<std::string, std::string>> requests_;
  // Fails dialogue requests only. Set it before open() to fail the first load, and clear it before
  // a retry that is to succeed.
  bool failDialogue_ = false;
};

TEST_F(ChatHistoryPanelTest, ThePanelFadesInOver180MsEasingOut) {
  test::LogCapture::install();
  const std::size_t before = test::LogCapture::lines().size();
  open(1280, 800);
  showHistory();
  auto* panel = find<Gtk::Widget>("chat_history_panel");
  EXPECT_DOUBLE_EQ(panel->get_opacity(), 0) << "no time has passed";
  advance(std::chrono::milliseconds(90));
  frames();
  // Ease-out cubic: 87.5 % of the way at half the time; GTK keeps the opacity in 255ths.
  EXPECT_NEAR(panel->get_opacity(), 0.875, 0.5 / 255);
  advance(std::chrono::milliseconds(90));
  frames();
  EXPECT_DOUBLE_EQ(panel->get_opacity(), 1);
  advance(std::chrono::milliseconds(500));
  frames();
  EXPECT_DOUBLE_EQ(panel->get_opacity(), 1) << "it stays";
  EXPECT_EQ(test::LogCapture::toolkitComplaints(before), 0);
}

// A selection moves in two ways: the "selected" class changes at once, while the drawn highlight
// takes 260 ms to fade in on the new entry and out on the old one.
TEST_F(ChatHistoryPanelTest, TheIndexHighlightMovesToTheChosenEntryOver260Ms) {
  test::LogCapture::install();
  const std::size_t before = test::LogCapture::lines().size();
  open(1280, 800);
  openHistory();
  auto& first = *find<Gtk::Button>("chat_history_user_turn_p11-u1");
  auto& second = *find<Gtk::Button>("chat_history_user_turn_p11-u2");
  expectHighlight(first, 0);
  const std::string primary = ThemeStyleProvider::currentTheme().colorScheme.primary.withOpacity(1).css();
  // Reads the label's markup, not its plain text, since the selected colour appears only there: an
  // unselected entry gives a bare #21, a selected one carries a foreground attribute.
  const auto numberOf = [this](const char* id) {
    Gtk::Widget* entry = find<Gtk::Widget>(std::string("chat_history_user_turn_") + id);
    return std::string(test::findWidgetAs<Gtk::Label>(*entry, "chat_history_user_number")->get_label());
  };
  EXPECT_EQ(numberOf("p11-u1"), "#21");

  first.clicked();
  frames();
  expectHighlight(first, 0);
  advance(std::chrono::milliseconds(260));
  frames();
  expectHighlight(first, 1);
  EXPECT_NE(numberOf("p11-u1").find("foreground=\"" + primary + "\""), std::string::npos) << numberOf("p11-u1");

  second.clicked();
  frames();
  EXPECT_TRUE(second.get_style_context()->has_class("selected")) << "marked at once";
  EXPECT_FALSE(first.get_style_context()->has_class("selected"));
  expectHighlight(first, 1);
  expectHighlight(second, 0);
  advance(std::chrono::milliseconds(130));
  frames();
  // Ease-out cubic: 87.5 % of the way at half the time.
  expectHighlight(first, 0.125);
  expectHighlight(second, 0.875);
  advance(std::chrono::milliseconds(130));
  frames();
  expectHighlight(first, 0);
  expectHighlight(second, 1);
  EXPECT_EQ(numberOf("p11-u1"), "#21");
  EXPECT_NE(numberOf("p11-u2").find("foreground=\"" + primary + "\""), std::string::npos) << numberOf("p11-u2");
  EXPECT_EQ(find<Gtk::Widget>("chat_history_user_turn_p11-u2"), &second) << "the index was not rebuilt";

  // Choosing a transcript page clears the selection: the highlight fades out where it is.
  find<Gtk::Button>("chat_history_previous_page")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_page_10"); }));
  frames();
  EXPECT_FALSE(second.get_style_context()->has_class("selected"));
  advance(std::chrono::milliseconds(260));
  frames();
  expectHighlight(second, 0);
  EXPECT_EQ(numberOf("p11-u2"), "#22");
  EXPECT_EQ(test::LogCapture::toolkitComplaints(before), 0);
}

TEST_F(ChatHistoryPanelTest, OpensOnTheBackendsPagesWithTheTurnsAndTheIndexSideBySide) {
  open(1280, 800);
  openHistory();
  EXPECT_EQ(labelText("chat_history_count"), "76 messages");
  EXPECT_FALSE(shown("chat_history_user_index_toggle")) << "wide";
  EXPECT_EQ(find<Gtk::Entry>("chat_history_page_input")->get_text(), "11");
  EXPECT_EQ(find<Gtk::Entry>("chat_history_user_page_input")->get_text(), "2");
  EXPECT_EQ(labelText("chat_history_page_count"), "of 11");
  // Turns are numbered within the page. The reply p11-a0 goes with a question on page 10, so it
  // stands under the continued label and not under a turn.
  EXPECT_EQ(turnLabels(), (std::vector<std::string>{"CONTINUED FROM PREVIOUS PAGE", "TURN 1", "TURN 2"}));
  EXPECT_TRUE(shown("chat_history_message_p11-a1"));
  EXPECT_EQ(find<Gtk::Widget>("chat_history_message_p11-r1"), nullptr) << "reasoning is not shown";
  EXPECT_TRUE(shown("chat_history_user_turn_p11-u1"));
  EXPECT_FALSE(find<Gtk::Widget>("chat_history_next_page")->get_sensitive()) << "the last page";
  ASSERT_FALSE(requests_.empty());
  // The index is requested before the dialogue, so its query comes first; these lines depend on
  // that order.
  EXPECT_EQ(requests_.front().at("page_size"), "20");
  EXPECT_EQ(requests_.front().at("role"), "user");
  EXPECT_EQ(requests_.at(1).at("page_size"), "50");
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  styles.apply({});
  frames();
  static_cast<void>(test::saveScreenshot(*window_, "chat_history_panel"));

  // The key press is built by hand and delivered to the panel itself, so the check does not depend
  // on keyboard focus. gtk_widget_event handles it before returning, so the event can live on the
  // stack.
  GdkEventKey escape{};
  escape.type = GDK_KEY_PRESS;
  escape.window = window_->get_window()->gobj();
  escape.keyval = GDK_KEY_Escape;
  gtk_widget_event(GTK_WIDGET(find<Gtk::Widget>("chat_history_panel")->gobj()), reinterpret_cast<GdkEvent*>(&escape));
  settle();
  frames();
  EXPECT_FALSE(shown("chat_history_panel")) << "Escape closes it";
}

TEST_F(ChatHistoryPanelTest, APageOutsideTheRangeIsRefusedAndAJumpOffThePageAsksByAnchor) {
  open(1280, 800);
  openHistory();
  // Below the range, above it, and no number at all.
  for (const char* typed : {"0", "12", ""}) {
    find<Gtk::Entry>("chat_history_page_input")->set_text(typed);
    find<Gtk::Button>("chat_history_go_to_page")->clicked();
    frames();
    EXPECT_EQ(labelText("chat_history_page_error"), "Enter a page from 1 to 11") << typed;
    EXPECT_TRUE(shown("chat_history_page_11")) << "the page stays";
  }
  find<Gtk::Entry>("chat_history_page_input")->set_text("3");
  find<Gtk::Button>("chat_history_go_to_page")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_page_3"); }));
  frames();
  EXPECT_EQ(find<Gtk::Widget>("chat_history_page_error"), nullptr);

  // Index page 1 holds #1 to #20, the questions of dialogue pages 1 to 10, so both p3-u2 (#6) and
  // p9-u1 (#17) are on it.
  find<Gtk::Button>("chat_history_user_previous_page")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return find<Gtk::Widget>("chat_history_user_turn_p3-u2") != nullptr; }));
  frames();
  EXPECT_EQ(labelText("chat_history_user_number"), "#1");
  const std::size_t before = dialogueRequests();
  find<Gtk::Button>("chat_history_user_turn_p3-u2")->clicked();
  frames();
  EXPECT_EQ(dialogueRequests(), before) << "its turn is on the page shown";
  EXPECT_TRUE(find<Gtk::Widget>("chat_history_user_turn_p3-u2")->get_style_context()->has_class("selected"));

  find<Gtk::Button>("chat_history_user_turn_p9-u1")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_page_9"); }));
  frames();
  // A jump off the page sends the message id and no page number, leaving it to the backend to find
  // the page: p9-u1 lands on page 9.
  EXPECT_EQ(requests_.back().at("anchor_message_id"), "p9-u1");
  EXPECT_FALSE(requests_.back().contains("page"));
  EXPECT_TRUE(shown("chat_history_turn_p9-u1"));

  find<Gtk::Button>("chat_history_previous_page")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_page_8"); }));
  frames();
  EXPECT_FALSE(find<Gtk::Widget>("chat_history_user_turn_p9-u1")->get_style_context()->has_class("selected"))
      << "paging clears the highlight";
}

TEST_F(ChatHistoryPanelTest, BelowTheWideWidthOnePaneShowsBehindTheIndexToggle) {
  // The two sides of the breakpoint: at 768 both panes show and the toggle is hidden; at 767 the
  // transcript shows first and the toggle swaps it for the index.
  for (const int width : {767, 768}) {
    SCOPED_TRACE(width);
    open(width, 700);
    openHistory();
    frames();
    const bool narrow = width < 768;
    EXPECT_EQ(shown("chat_history_user_index_toggle"), narrow);
    EXPECT_EQ(shown("chat_history_user_pane"), !narrow);
    EXPECT_TRUE(shown("chat_history_transcript_pane"));
    if (narrow) {
      find<Gtk::ToggleButton>("chat_history_user_index_toggle")->set_active(true);
      frames();
      EXPECT_TRUE(shown("chat_history_user_pane"));
      EXPECT_FALSE(shown("chat_history_transcript_pane"));
      static_cast<void>(test::saveScreenshot(*window_, "chat_history_panel_narrow"));
    }
    // Both widths share one fixture, so the window and its recorded requests go before the next
    // open().
    closeWindow();
    requests_.clear();
  }
}

TEST_F(ChatHistoryPanelTest, AFailedPageOffersRetryAndTheOtherPaneIsUnaffected) {
  failDialogue_ = true;
  open(1280, 800);
  // showHistory() would wait for page 11, which cannot load yet, so the click is made here.
  test::findWidgetAs<Gtk::Button>(*window_, "chat_history_transcript_button")->clicked();
  // The container's own retries of a failed load come first, in virtual time.
  for (int step = 0; step < 12 && !shown("chat_history_error"); ++step) {
    // At most 12 steps of 6.4 s, 76.8 s of virtual time; the loop stops once the error shows.
    advance(std::chrono::milliseconds(6400));
    frames();
  }
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_error") && shown("chat_history_user_rail"); }));
  frames();
  // The panel shows its own wording, not the backend's "History store unavailable".
  EXPECT_EQ(labelText("chat_history_error_text"), "Couldn't load chat history");
  failDialogue_ = false;
  find<Gtk::Button>("chat_history_retry")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_page_11"); }));
}

TEST_F(ChatHistoryPanelTest, AJumpGlidesBothListsOver260MsAndEndsWithTheMessageInPlace) {
  // The low window makes both lists overflow; without that there would be no glide to measure.
  open(1280, 420);
  openHistory();
  Gtk::Widget* transcript = find<Gtk::Widget>("chat_history_page_11");
  const Glib::RefPtr<Gtk::Adjustment> shown11 = adjustmentOf(*transcript);
  // An adjustment's value can reach upper minus page size and no further, so this is the end of
  // the list.
  const double newestEnd = shown11->get_upper() - shown11->get_page_size();
  ASSERT_GT(newestEnd, 0) << "the transcript scrolls";
  ASSERT_DOUBLE_EQ(shown11->get_value(), newestEnd) << "the last page opens at its end";

  // On the page shown: the transcript glides up to the turn, near its top.
  find<Gtk::Button>("chat_history_user_turn_p11-u1")->clicked();
  frames();
  EXPECT_DOUBLE_EQ(shown11->get_value(), newestEnd) << "no time has passed";
  // The name is on the turn's label, but the list aligns the label's parent, whose height enters
  // the calculation.
  Gtk::Widget& turn = *find<Gtk::Widget>("chat_history_turn_p11-u1")->get_parent();
  const double turnPlace = restingPlace(*transcript, turn, 0.08);
  ASSERT_LT(turnPlace, newestEnd);
  advance(std::chrono::milliseconds(130));
  frames();
  // Ease-out cubic: 87.5 % of the way at half the time.
  EXPECT_NEAR(shown11->get_value(), newestEnd + (turnPlace - newestEnd) * 0.875, 1e-6);
  advance(std::chrono::milliseconds(130));
  frames();
  EXPECT_NEAR(shown11->get_value(), turnPlace, 1e-6);

  // Off the page: the index glides the entry to its middle; the transcript glides once the turn's page is there.
  find<Gtk::Button>("chat_history_user_previous_page")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_user_turn_p8-u1"); }));
  frames();
  // The scrolled window's child is the viewport around the content. adjustmentOf() climbs up from
  // the content, so that is the widget to fetch.
  Gtk::Widget* rail = find<Gtk::ScrolledWindow>("chat_history_user_rail")->get_child();
  Gtk::Widget* index = dynamic_cast<Gtk::Bin&>(*rail).get_child();
  ASSERT_DOUBLE_EQ(adjustmentOf(*index)->get_value(), 0) << "an earlier index page opens at its start";
  auto& entry = *find<Gtk::Button>("chat_history_user_turn_p8-u1");
  // p8-u1 is #15 of the 20 entries on this page, far enough down that centring it takes a scroll.
  const double entryPlace = restingPlace(*index, entry, 0.5);
  ASSERT_GT(entryPlace, 0) << "the entry is below the middle";
  entry.clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("chat_history_page_8"); }));
  frames();
  EXPECT_EQ(requests_.back().at("anchor_message_id"), "p8-u1");
  // Time is advanced only after page 8 is in, so this one step completes both glides: the index's,
  // begun by the click, and the transcript's, begun once its page was there.
  advance(std::chrono::milliseconds(260));
  frames();
  EXPECT_NEAR(adjustmentOf(*index)->get_value(), entryPlace, 1e-6);
  Gtk::Widget* page8 = find<Gtk::Widget>("chat_history_page_8");
  EXPECT_NEAR(adjustmentOf(*page8)->get_value(),
              restingPlace(*page8, *find<Gtk::Widget>("chat_history_turn_p8-u1")->get_parent(), 0.08), 1e-6);
  EXPECT_TRUE(entry.get_style_context()->has_class("selected"));
  static_cast<void>(test::saveScreenshot(*window_, "chat_history_panel_jumped"));
}

// A host that lays itself out anew (the tender crossing 768 px) discards its panel while the history is open.
TEST_F(ChatHistoryPanelTest, TheHistoryClosesWithThePanelThatOpenedIt) {
  open(1280, 800);
  openHistory();
  ASSERT_TRUE(shown("chat_history_panel"));
  // The panel leaves the overlay before it is deleted, and panel_ is nulled so that the fixture
  // keeps no pointer to a freed widget.
  overlay_->remove();
  delete panel_;
  panel_ = nullptr;
  frames();
  EXPECT_EQ(find<Gtk::Widget>("chat_history_panel"), nullptr);
  // Were it still there, its bubbles' copy would call into the panel that went (the sanitizers' build sees it).
  if (auto* copy = find<Gtk::Button>("chat_copy_button")) copy->clicked();
  frames();
}

TEST_F(ChatHistoryPanelTest, BothButtonsWaitForTheSession) {
  // Creation is held before the window opens, so the panel is built with no session and gets none
  // while the buttons are checked.
  agent_.holdCreations(test::FakeHold());
  openWindow(1280, 800, adapter_);
  frames();
  EXPECT_FALSE(find<Gtk::Widget>("chat_history_header_button")->get_sensitive());
  EXPECT_FALSE(find<Gtk::Widget>("chat_history_transcript_button")->get_sensitive());
}

}  // namespace
}  // namespace tessarel::chat_history_panel_test
