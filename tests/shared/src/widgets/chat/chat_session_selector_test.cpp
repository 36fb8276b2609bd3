/*
 * Checks the row of session chips in the chat panel: when it shows, how finished teammates fold
 * away, and how choosing a colleague's session turns the panel read-only. Teammates come in
 * through setState, colleagues through a PeerWorld that the adapter shares with the sources it
 * hands out. Widgets notice a change in that world only when peerWorldVersion is bumped, and show
 * it after frames(). Each test opens its own window, because the width decides what the row
 * offers.
 */
#include "shared/src/widgets/chat/chat_session_selector.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/state_provider.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/chat_composer.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"
#include "tests/shared/src/widgets/chat/chat_panel_window_test_base.h"

namespace tessarel::chat_session_selector_test {
namespace {

// What the colleagues' side holds; each change bumps the version its reads watch.
struct PeerWorld {
  std::vector<PeerSession> sessions;
  // Empty means that the user's own transcript is on show.
  std::optional<PeerSession> selected;
  // Left empty, the colleague's view shows its empty notice instead of messages.
  std::optional<SessionStateBuffer> state;
  // Counts the calls, so a test can tell that one choice asks for live updates once.
  int liveUpdates = 0;
};
// Only the change of the number matters, not its value: the bump makes whoever watches it read the
// world again.
const auto peerWorldVersion = platform::StateProvider<int>("peerWorldVersion", [](platform::Ref&) { return 0; });

// Keeps nothing of its own but the ref and the shared world, so a source created later sees the
// same sessions and the same choice as an earlier one.
class FakePeerSource final : public ChatPeerSessionsSource {
 public:
  FakePeerSource(platform::Ref ref, std::shared_ptr<PeerWorld> world)
      : ref_(std::move(ref)), world_(std::move(world)) {}
  // The watch ties the caller's ref to the version; without it the chips would keep the list they
  // first read.
  [[nodiscard]] std::vector<PeerSession> sessions() const override {
    (void)ref_.watch(peerWorldVersion);
    return world_->sessions;
  }
  [[nodiscard]] std::optional<PeerSession> selectedPeer() const override {
    (void)ref_.watch(peerWorldVersion);
    return world_->selected;
  }
  // The choice is stored before the bump, so whoever is woken by it already reads the new one. An
  // empty session goes back to the user's own.
  void selectPeer(std::optional<PeerSession> session) override {
    world_->selected = std::move(session);
    ref_.container().notifier(peerWorldVersion).update([](int& n) { ++n; });
  }
  [[nodiscard]] bool isProcessing() const override { return false; }
  [[nodiscard]] bool isLoading() const override { return false; }
  // Unlike the two reads above it watches nothing, so a new state shows only when the version is
  // bumped as well.
  [[nodiscard]] std::optional<SessionStateBuffer> stateBuffer() const override { return world_->state; }
  [[nodiscard]] std::string streamingMessage() const override { return ""; }
  void enableLiveUpdates() override { ++world_->liveUpdates; }

 private:
  platform::Ref ref_;
  std::shared_ptr<PeerWorld> world_;
};

class PeerAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return test::kChatKey; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = "a1"}; }
  // Makes a new source for each call, bound to the caller's ref, while the world behind it stays
  // the same.
  [[nodiscard]] std::shared_ptr<ChatPeerSessionsSource> peerSessions(const platform::Ref& ref) const override {
    return std::make_shared<FakePeerSource>(ref, world);
  }
  // Public so that a test can fill it before the window opens and look into it afterwards.
  std::shared_ptr<PeerWorld> world = std::make_shared<PeerWorld>();
};

// The task state and the runtime status are set apart on purpose: a teammate whose task is
// "running" may be idle, waiting or really running, and the row treats these differently. The time
// is in microseconds and gives each teammate its place in the order of appearance. The agent type
// is what the chip's tooltip begins with, as in "explore (waiting)".
SubagentRuntimeState teammate(std::string id, std::int64_t seenAt, std::string taskState,
                              SessionRuntimeStatus status = SessionRuntimeStatus::idle) {
  SubagentRuntimeState state;
  state.subagentSessionId = std::move(id);
  state.taskState = std::move(taskState);
  state.runtimeStatus = status;
  state.agentType = "explore";
  state.firstSeenAt = DateTime::fromMicrosecondsSinceEpoch(seenAt, true);
  return state;
}

class ChatSessionSelectorTest : public test::ChatPanelWindowTest {
 protected:
  // openWindow replaces the window pointers without detaching the old panel, so a test that opens
  // a second window calls closeWindow() first.
  void open(int width, std::shared_ptr<const ChatDomainAdapter> adapter) { openWindow(width, 700, std::move(adapter)); }
  // Dereferenced unchecked, so it needs an open window that holds the row, though the row may be
  // hidden.
  ChatSessionSelector& selector() {
    return *dynamic_cast<ChatSessionSelector*>(test::findWidgetByName(*window_, "chat_session_status_bar"));
  }
  Gtk::Button& button(const std::string& name) { return *test::findWidgetAs<Gtk::Button>(*window_, name); }
  std::string tooltip(const std::string& name) {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    // The text for a missing widget makes a failed check name what was not found.
    return widget ? std::string(widget->get_tooltip_text()) : "(missing " + name + ")";
  }
  // The selected chip is told by its style class, so renaming "selected_chip" in the widget means
  // changing it here too.
  bool chipSelected(const std::string& name) { return button(name).get_style_context()->has_class("selected_chip"); }
};

TEST_F(ChatSessionSelectorTest, HiddenOnAWideWindowAloneAndTheMainChipAloneWhenNarrow) {
  // At 1024 there is room, and with no other session to choose the row has nothing to offer; at
  // 500 it shows even for the main session alone.
  open(1024, adapter_);
  EXPECT_FALSE(shown("chat_session_status_bar"));
  closeWindow();
  open(500, adapter_);
  ASSERT_TRUE(shown("chat_session_status_bar"));
  EXPECT_TRUE(shown("chat_session_selector_scroll"));
  EXPECT_TRUE(shown("chat_session_chip_main"));
  EXPECT_EQ(tooltip("chat_session_chip_main"), "Your session (ready)");
  EXPECT_FALSE(shown("chat_subagent_fold_toggle"));
}

TEST_F(ChatSessionSelectorTest, ANarrowWindowOffersCompactionInTheSessionRowAndItCompacts) {
  init();
  // 600 of 1000 tokens is 60 percent of the threshold, and that is enough for the offer to appear.
  setState({.llmInputTokens = 600, .compactionThresholdTokens = 1000});
  open(700, adapter_);
  frames();
  Gtk::Widget* offer = test::findWidgetByName(selector(), "chat_compaction_action");
  ASSERT_NE(offer, nullptr);
  EXPECT_TRUE(offer->is_visible() && offer->get_mapped());
  static_cast<Gtk::Button*>(offer)->clicked();
  // The tap sends its command through the event loop, so the test waits for the request instead of
  // counting frames.
  ASSERT_TRUE(test::runLoopUntil([&] { return !agent_.bodies("POST", "s1", "/command").empty(); }));
  closeWindow();
  open(1280, adapter_);
  frames();
  offer = test::findWidgetByName(selector(), "chat_compaction_action");
  // Passes when the button is absent as well as when it exists but is not on screen.
  EXPECT_FALSE(offer && offer->get_mapped()) << "the wide bar keeps its own chip";
}

TEST_F(ChatSessionSelectorTest, TeammatesFoldWhenFinishedAndTheChoiceIsKept) {
  open(1024, adapter_);
  // Completed, failed and cancelled all count as finished, so three of the four fold away and c4,
  // still waiting, keeps its chip.
  setState({.subagentRuntimeStates = std::map<std::string, SubagentRuntimeState>{
                {"c1", teammate("c1", 1, "completed")},
                {"c2", teammate("c2", 2, "failed")},
                {"c3", teammate("c3", 3, "cancelled")},
                {"c4", teammate("c4", 4, "running", SessionRuntimeStatus::waiting)}}});
  frames();
  ASSERT_TRUE(shown("chat_session_status_bar"));
  EXPECT_TRUE(shown("chat_session_chip_subagent_c4"));
  EXPECT_EQ(tooltip("chat_session_chip_subagent_c4"), "explore (waiting)");
  EXPECT_EQ(tooltip("chat_subagent_fold_toggle"), "Show 3 finished teammates");

  std::vector<std::optional<std::string>> chosen;
  selector().signalSelectionChanged().connect([&chosen](std::optional<std::string> id) { chosen.push_back(id); });
  // Choosing a finished teammate takes it out of the fold: its chip shows, and the toggle's count
  // drops from 3 to 2.
  selector().selectSubagentSession("c2");
  frames();
  EXPECT_TRUE(chipSelected("chat_session_chip_subagent_c2"));
  EXPECT_FALSE(chipSelected("chat_session_chip_main"));
  EXPECT_EQ(button("chat_subagent_fold_toggle").get_label(), "2");
  EXPECT_EQ(tooltip("chat_subagent_fold_toggle"), "Show 2 finished teammates");
  EXPECT_FALSE(shown("chat_session_chip_subagent_c1"));
  button("chat_subagent_fold_toggle").clicked();
  frames();
  // Opening the fold leaves the choice alone; it only brings back the chips that were hidden.
  EXPECT_TRUE(shown("chat_session_chip_subagent_c1"));
  EXPECT_EQ(button("chat_subagent_fold_toggle").get_label(), "less");
  EXPECT_EQ(tooltip("chat_subagent_fold_toggle"), "Hide finished teammates");
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  styles.apply({});
  frames();
  static_cast<void>(test::saveScreenshot(*window_, "chat_session_selector"));

  button("chat_session_chip_main").clicked();
  frames();
  EXPECT_TRUE(chipSelected("chat_session_chip_main"));
  // The main session is reported as an empty id. Exactly two entries also show that opening the
  // fold did not count as a choice.
  EXPECT_EQ(chosen, (std::vector<std::optional<std::string>>{"c2", std::nullopt}));
}

TEST_F(ChatSessionSelectorTest, TheRefreshRunsOnlyWhileATeammateRuns) {
  open(1024, adapter_);
  // The task says "running" but the runtime status is idle, and the status is what decides whether
  // the refresh runs.
  setState({.subagentRuntimeStates = std::map<std::string, SubagentRuntimeState>{
                {"c1", teammate("c1", 1, "running", SessionRuntimeStatus::idle)}}});
  frames();
  EXPECT_FALSE(selector().refreshing());
  int ticks = 0;
  // The refresh makes itself heard through the selection signal, so its ticks can be counted there
  // without any choice being made.
  selector().signalSelectionChanged().connect([&ticks](std::optional<std::string>) { ++ticks; });
  setState({.subagentRuntimeStates = std::map<std::string, SubagentRuntimeState>{
                {"c1", teammate("c1", 1, "running", SessionRuntimeStatus::running)}}});
  frames();
  EXPECT_TRUE(selector().refreshing());
  EXPECT_TRUE(shown("chat_session_chip_running"));
  clock_.advance(std::chrono::seconds(2));
  // Two seconds on the fake clock give two ticks, one a second. The total also shows that the
  // state change and the frames before it added none.
  EXPECT_EQ(ticks, 2);
  setState({.subagentRuntimeStates = std::map<std::string, SubagentRuntimeState>{
                {"c1", teammate("c1", 1, "completed", SessionRuntimeStatus::idle)}}});
  frames();
  // The refresh must stop with the last running teammate, or the timer would go on with nothing to
  // update.
  EXPECT_FALSE(selector().refreshing());
}

TEST_F(ChatSessionSelectorTest, ColleaguesChipsChooseTheirSessionAndASecondTapReturns) {
  auto peers = std::make_shared<PeerAdapter>();
  // The two differ in what a chip can be named by: "Dana Field" is cut to the first name, and
  // without a name the part of the mail address before the @ serves. An inactive session reads
  // "closed", a running one "processing".
  peers->world->sessions = {
      PeerSession{.sessionId = "p1", .userName = "Dana Field", .isActive = false},
      PeerSession{
          .sessionId = "p2", .userEmail = "sam@example.com", .status = SessionRuntimeStatus::running, .isActive = true},
  };
  open(1024, peers);
  ASSERT_TRUE(shown("chat_session_status_bar"));
  EXPECT_EQ(tooltip("chat_session_chip_peer_p1"), "Dana (closed)");
  EXPECT_EQ(tooltip("chat_session_chip_peer_p2"), "sam (processing)");
  button("chat_session_chip_peer_p2").clicked();
  frames();
  EXPECT_EQ(peers->world->liveUpdates, 1);
  ASSERT_TRUE(peers->world->selected);
  EXPECT_TRUE(chipSelected("chat_session_chip_peer_p2"));
  EXPECT_FALSE(chipSelected("chat_session_chip_main"));
  // A tap on the chip already chosen clears the choice, so the same button leads in and out.
  button("chat_session_chip_peer_p2").clicked();
  frames();
  EXPECT_FALSE(peers->world->selected) << "back to the own transcript";
  EXPECT_TRUE(chipSelected("chat_session_chip_main"));
}

TEST_F(ChatSessionSelectorTest, AColleaguesSessionShowsReadOnlyWithAWayBack) {
  auto peers = std::make_shared<PeerAdapter>();
  peers->world->sessions = {PeerSession{.sessionId = "p2", .userEmail = "sam@example.com", .isActive = true}};
  open(1024, peers);
  button("chat_session_chip_peer_p2").clicked();
  frames();
  // The session has no state yet, so the view shows its empty notice while the user's own
  // transcript and composer are already hidden.
  EXPECT_TRUE(shown("chat_peer_empty"));
  EXPECT_FALSE(panel_->conversation()->is_visible());
  EXPECT_FALSE(panel_->composer()->is_visible()) << "no composer";
  ASSERT_TRUE(shown("chat_peer_readonly_banner"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "chat_peer_readonly_text")->get_text(),
            "Viewing sam's session (read-only)");

  SessionStateBuffer state;
  state.messages = {ClientMessage{.role = "user", .content = "Price the hall"},
                    ClientMessage{.content = "The hall is 12 m2."}};
  peers->world->state = state;
  // The state was written straight into the world, past selectPeer, so the version has to be
  // bumped by hand or the view would stay empty.
  container_.notifier(peerWorldVersion).update([](int& n) { ++n; });
  frames();
  // The message without a role is shown as the assistant's, and its widget name ends in the hash
  // of its text. The hash is computed here with the same std::hash, since its value differs
  // between standard libraries.
  const std::string id = "assistant_" + std::to_string(std::hash<std::string>{}("The hall is 12 m2."));
  EXPECT_TRUE(shown("peer_chat_message_" + id));
  ThemeStyleProvider styles(Gdk::Screen::get_default());
  styles.apply({});
  frames();
  static_cast<void>(test::saveScreenshot(*window_, "chat_colleague_view"));

  button("chat_peer_back").clicked();
  frames();
  // The way back clears the choice itself, not just the banner, so the chips and the panel agree
  // again.
  EXPECT_FALSE(peers->world->selected);
  EXPECT_TRUE(panel_->conversation()->is_visible());
  EXPECT_TRUE(panel_->composer()->is_visible());
  EXPECT_FALSE(shown("chat_peer_readonly_banner"));
}

}  // namespace
}  // namespace tessarel::chat_session_selector_test
