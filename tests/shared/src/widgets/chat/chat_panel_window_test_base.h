#pragma once

#include <gtkmm.h>

#include <memory>
#include <string>

#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::test {

// The embedded chat panel of the signed-in user's conversation in a window of its own, over the window's overlay,
// on the fake agent service.
class ChatPanelWindowTest : protected GtkFirst, public GoAgentSessionTest {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    agent_.greetStreams();
  }
  void TearDown() override { closeWindow(); }

  void openWindow(int width, int height, std::shared_ptr<const ChatDomainAdapter> adapter) {
    registry().registerAdapter(kChatKey, adapter);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    overlay_ = std::make_unique<Gtk::Overlay>();
    panel_ = Gtk::make_managed<FloatingChatPanel>(
        container_, FloatingChatPanelOptions{.embedded = true, .assetsDir = TESSAREL_SOURCE_DIR});
    overlay_->add(*panel_);
    window_->add(*overlay_);
    // As the application does: the panel is on screen before a page hands it its conversation.
    window_->show_all();
    frames();
    panel_->setConversation(kChatKey, std::move(adapter));
    frames();
  }
  void closeWindow() {
    if (!window_) return;
    window_->remove();
    overlay_->remove();
    delete panel_;
    panel_ = nullptr;
    overlay_.reset();
    window_.reset();
  }
  void frames() {
    for (int frame = 0; frame < 3; ++frame) {
      (void)waitForPaintedFrame(*window_);
      settle();
    }
  }
  [[nodiscard]] bool shown(const std::string& name) const {
    Gtk::Widget* widget = findWidgetByName(*window_, name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = dynamic_cast<Gtk::Label*>(findWidgetByName(*window_, name));
    return label ? std::string(label->get_text()) : "(missing " + name + ")";
  }

  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<Gtk::Overlay> overlay_;
  FloatingChatPanel* panel_ = nullptr;
};

}  // namespace tessarel::test
