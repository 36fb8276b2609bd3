#pragma once

// The frame of the workspace's screen tests: the assessment "a1" of the assessment state's fixture (a signed-in owner
// "user-a" against the fake backend, in virtual time that moves only when a test moves it), its todos, and real GTK
// windows of a given width, in which controls are found by their names.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/screens/assessments/tender/material_list_tab.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::test {

inline constexpr const char* kAssessmentPath = "/go-api/assessments/a1";

// "a1" of `category`, owned by the signed-in user.
inline std::string ownedAssessment(const std::string& category = "DAMAGEASSESSMENT") {
  return Json{{"id", "a1"},
              {"name", "Storm damage"},
              {"category", category},
              {"userRoles", Json::array({{{"id", "r1"}, {"role", "OWNER"}, {"user", {{"id", "user-a"}}}}})}}
      .dump();
}

// A first page of `count` todos.
inline FakeResponse todosAnswer(int count) {
  Json todos = Json::array();
  for (int i = 0; i < count; ++i) todos.push_back({{"id", "t" + std::to_string(i)}, {"name", "Todo"}});
  return FakeResponse{
      .body = Json{{"todos", todos}, {"allTotal", count}, {"total", count}, {"remainingTotal", count}}.dump()};
}

class WorkspaceTest : public AssessmentBackendTest {
 protected:
  WorkspaceTest() {
    assessmentAnswer = FakeResponse{.body = ownedAssessment()};
    images = Json::array({imageJson("i1"), imageJson("i2")});
    backend_.on("GET", kTodosPath, [this](const FakeRequest&) { return todos; });
    // The signed-in user's company, which the tax and unit rules read: none.
    backend_.on("GET", "/go-api/companies",
                [](const FakeRequest&) { return FakeResponse{.body = R"({"userRoles":[]})"}; });
  }
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override { close(); }

  // The screen for "a1" in a window `width` wide, not yet drawn.
  AssessmentDetailScreen& open(int width, bool isSnapshot = false,
                               std::optional<AssessmentChatIntent> intent = std::nullopt) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    screen_ = Gtk::make_managed<AssessmentDetailScreen>(container_, std::make_shared<Assessment>("a1"), isSnapshot,
                                                        std::move(intent),
                                                        [this](const std::string& id) -> std::unique_ptr<Gtk::Widget> {
                                                          ++materialListsMade;
                                                          return std::make_unique<MaterialListTab>(container_, id);
                                                        });
    // The root's overlay, which menus and dialogs open in.
    auto* root = Gtk::make_managed<Gtk::Overlay>();
    root->add(*screen_);
    window_->add(*root);
    return *screen_;
  }
  // Shown, drawn and loaded: the workspace of the loaded assessment.
  AssessmentDetailScreen& show(int width, bool isSnapshot = false,
                               std::optional<AssessmentChatIntent> intent = std::nullopt) {
    open(width, isSnapshot, std::move(intent));
    window_->show_all();
    EXPECT_TRUE(waitForPaintedFrame(*window_));
    EXPECT_TRUE(runLoopUntil([this] { return loaded(); })) << "the workspace did not load";
    painted();
    return *screen_;
  }
  [[nodiscard]] bool loaded() {
    return screen_ && screen_->frame().assessmentId && !controllerState().isLoading && !g_main_context_pending(nullptr);
  }
  [[nodiscard]] const AssessmentDetailState& controllerState() {
    return container_.read(assessmentDetailControllerProvider("a1"));
  }
  void close() {
    window_.reset();
    screen_ = nullptr;
    settle();
  }
  // Closes the window, then lets a minute of virtual time pass: true when nothing was logged or asked after the
  // screen went (its controller's stream ends with it, which it logs while closing).
  [[nodiscard]] bool quietAfterClose() {
    close();
    const std::size_t logged = loggedMessages().size();
    const std::size_t asked = backend_.requests().size();
    clock_.advance(std::chrono::seconds(60));
    settle();
    return loggedMessages().size() == logged && backend_.requests().size() == asked;
  }
  void resize(int width) {
    window_->resize(width, 800);
    ASSERT_TRUE(runLoopUntil([&] { return screen_->get_allocated_width() == width; }));
    painted();
  }
  // Settled, then laid out and drawn again, so that what the last rebuild made has its size.
  void painted() {
    settle();
    EXPECT_TRUE(waitForPaintedFrame(*window_));
    settle();
  }

  // A conversation is offered to the one chat panel and not given back.
  bool chatActive() {
    const std::optional<GlobalChatContextState>& chat = container_.read(globalChatContextProvider);
    return chat && chat->active;
  }
  Gtk::Widget* find(const std::string& name) { return findWidgetByName(*window_, name); }
  bool shown(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  Gtk::Button* button(const std::string& name) { return findWidgetAs<Gtk::Button>(*window_, name); }
  std::string text(const std::string& name) {
    auto* label = findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "";
  }

  FakeResponse todos = todosAnswer(0);
  int materialListsMade = 0;
  std::unique_ptr<Gtk::Window> window_;
  AssessmentDetailScreen* screen_ = nullptr;
};

}  // namespace tessarel::test
