// One assessment followed from the whole window at once: the workspace, its chat panel, a colleague's session opened
// there and a delegated teammate's timeline. The development backend sees the assessment's event stream opened once;
// the colleague's and the teammate's sessions keep their own read-only streams.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel {
namespace {

using test::kBound;
using test::kWorkspace;
using test::runLoopUntil;

constexpr const char* kAssessmentStream = "/go-api/agent/sessions/by-assessment/asm-1001/stream";
constexpr const char* kColleagueSession = "agent-session-1001-priya";
constexpr const char* kTeammateSession = "sub-agent-session-1001";

std::string sessionStream(const std::string& sessionId) { return "/go-api/agent/sessions/" + sessionId + "/stream"; }

class AssessmentOneStreamWindowTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    SignedInWindowTest::SetUp();
    backend_.rest().setRecording(true);
  }
  [[nodiscard]] std::size_t opened(const std::string& path) {
    std::size_t count = 0;
    for (const test::FakeRequest& request : backend_.rest().requests()) {
      count += request.method == "GET" && request.path == path ? 1 : 0;
    }
    return count;
  }
  [[nodiscard]] bool everyOpeningReadOnly(const std::string& path) {
    for (const test::FakeRequest& request : backend_.rest().requests()) {
      if (request.path == path && request.query.find("readonly=true") == std::string::npos) return false;
    }
    return true;
  }
  // The control of the overlay's panel (the shell's panel beneath has its own of the same name) once it is drawn.
  Gtk::Widget& ofPanel(const std::string& name) {
    Gtk::Widget* found = nullptr;
    const bool drawn = runLoopUntil(
        [&] {
          found = test::findWidgetByName(*panel_, name);
          return found && found->get_is_drawable() && found->get_allocated_width() > 1;
        },
        kBound);
    EXPECT_TRUE(drawn) << name << " is not drawn";
    if (!drawn) throw std::runtime_error(name);
    return *found;
  }

  FloatingChatPanel* panel_ = nullptr;
};

TEST_F(AssessmentOneStreamWindowTest, TheWorkspaceChatColleagueAndTeammateShareOneAssessmentStream) {
  show(kWorkspace, true);
  shown("main_content_total_bar");
  panel_ = dynamic_cast<FloatingChatPanel*>(&shown("global_chat_panel"));
  ASSERT_NE(panel_, nullptr);
  // Opened as the other chat tests open it: a press through the X server does not reach the bubble under Xvfb.
  auto* opener = dynamic_cast<Gtk::Button*>(&ofPanel("chat_panel_bubble"));
  ASSERT_NE(opener, nullptr);
  opener->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return panel_->shape() == ChatPanelShape::floating; }, kBound));

  const std::string colleague = sessionStream(kColleagueSession);
  ASSERT_TRUE(clickOnScreenUntil(
      [&]() -> Gtk::Widget& { return ofPanel(std::string("chat_session_chip_peer_") + kColleagueSession); },
      [&] { return opened(colleague) >= 1; }))
      << "the colleague's session never opened";
  ofPanel("chat_peer_readonly_banner");

  const std::string teammate = sessionStream(kTeammateSession);
  ASSERT_TRUE(clickOnScreenUntil(
      [&]() -> Gtk::Widget& { return ofPanel(std::string("chat_session_chip_subagent_") + kTeammateSession); },
      [&] { return opened(teammate) >= 1; }))
      << "the teammate's timeline never opened";
  ASSERT_TRUE(test::waitForPaintedFrame(*panel_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_one_stream_teammate"));

  EXPECT_EQ(opened(kAssessmentStream), 1U) << "one connection serves the workspace, the chat and the colleagues";
  EXPECT_TRUE(everyOpeningReadOnly(colleague));
  EXPECT_TRUE(everyOpeningReadOnly(teammate));
}

}  // namespace
}  // namespace tessarel
