#include "shared/src/widgets/chat/chat_composer.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/chat/chat_notice_adapter.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel {
namespace {

using std::chrono::milliseconds;

constexpr const char* kCatalogue = R"({"commands":[
  {"name":"clear","aliases":["reset"],"description":"Clear the conversation"},
  {"name":"compact","description":"Summarise the conversation to free context"},
  {"name":"context","description":"Show the context usage"},
  {"name":"goal","argument_hint":"<objective>","description":"Set or show the session goal"},
  {"name":"status","description":"Show the session status"}]})";

// The composer alone in a window of the given width, on the signed-in user's session at the fake agent.
class ChatComposerTest : protected test::GtkFirst, public test::GoAgentSessionTest {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    backend_.respond("GET", "/go-api/agent/slash-commands", 200, kCatalogue);
    registry().registerAdapter(test::kChatKey, adapter_);
  }
  void TearDown() override {
    if (!window_) return;
    window_->remove();
    delete composer_;
    window_.reset();
  }
  void open(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 160);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    composer_ = new ChatComposer(container_, test::kChatKey, adapter_);
    column->pack_end(*composer_, false, false);
    window_->add(*column);
    window_->show_all();
    frames();
  }
  void frames() {
    for (int frame = 0; frame < 3; ++frame) {
      (void)test::waitForPaintedFrame(*window_);
      settle();
    }
  }
  void type(const std::string& text) {
    composer_->field().grab_focus();
    composer_->field().get_buffer()->set_text(text);
    frames();
  }
  void key(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      event->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
      event->key.keyval = keyval;
      event->key.state = state;
      gtk_widget_event(GTK_WIDGET(composer_->field().gobj()), event);
      gdk_event_free(event);
    }
    frames();
  }
  [[nodiscard]] bool visible(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  [[nodiscard]] std::string tooltip(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget ? widget->get_tooltip_text().raw() : "";
  }
  [[nodiscard]] std::size_t slashRows() const {
    auto* list = test::findWidgetAs<Gtk::ListBox>(*window_, "chat_slash_list");
    return list ? list->get_children().size() : 0;
  }

  std::shared_ptr<test::NoticeAdapter> adapter_ = std::make_shared<test::NoticeAdapter>();
  std::unique_ptr<Gtk::Window> window_;
  ChatComposer* composer_ = nullptr;
};

TEST_F(ChatComposerTest, TheWideComposerShowsItsControlsAndTheSlashList) {
  init();
  open(1280);
  EXPECT_TRUE(visible("chat_input_bar"));
  EXPECT_TRUE(visible("chat_input_field"));
  EXPECT_TRUE(visible("chat_trigger_button"));
  EXPECT_FALSE(visible("chat_composer_menu_button"));
  EXPECT_EQ(tooltip("chat_trigger_button"), "Message triggers");
  EXPECT_EQ(tooltip("chat_send_button"), "Send");
  EXPECT_FALSE(visible("chat_stop_button"));
  (void)test::saveScreenshot(*window_, "chat_composer_1280");

  type("/");
  EXPECT_EQ(slashRows(), 5U);
  EXPECT_TRUE(visible("chat_slash_list"));
  (void)test::saveScreenshot(*window_, "chat_composer_slash_list");
  key(GDK_KEY_Down);
  key(GDK_KEY_Tab);
  EXPECT_EQ(composer_->controller().text(), "/compact ");
  EXPECT_EQ(slashRows(), 0U);
}

TEST_F(ChatComposerTest, ANarrowComposerFoldsItsControlsIntoMoreActions) {
  init();
  open(400);
  EXPECT_TRUE(visible("chat_composer_menu_button"));
  EXPECT_EQ(tooltip("chat_composer_menu_button"), "More actions");
  EXPECT_FALSE(visible("chat_trigger_button"));
  EXPECT_FALSE(visible("chat_speech_toggle"));
  (void)test::saveScreenshot(*window_, "chat_composer_400");
}

TEST_F(ChatComposerTest, WhileTheAgentWorksTextOffersSendAfterTheTurnAndStop) {
  init();
  setState({.runtimeStatus = SessionRuntimeStatus::running});
  open(1280);
  EXPECT_FALSE(visible("chat_send_button"));
  EXPECT_TRUE(visible("chat_stop_button"));
  type("Next, the walls");
  EXPECT_TRUE(visible("chat_send_button"));
  EXPECT_EQ(tooltip("chat_send_button"), "Send after current turn");
}

TEST_F(ChatComposerTest, AGhostIsDrawnAfterTheCaretAndTabTakesIt) {
  init();
  backend_.respond("POST", test::FakeAgentService::sessionPath("s1", "/completion"), 200,
                   R"({"completion":"the roof area"})");
  open(1280);
  type("Please price ");
  advance(milliseconds(400));
  frames();
  EXPECT_EQ(composer_->controller().ghostText(), "the roof area");
  EXPECT_EQ(composer_->field().get_buffer()->get_text(), "Please price ") << "the ghost is never in the buffer";
  (void)test::saveScreenshot(*window_, "chat_composer_ghost");
  key(GDK_KEY_Tab);
  EXPECT_EQ(composer_->field().get_buffer()->get_text(), "Please price the roof area");
}

TEST_F(ChatComposerTest, EnterSendsAndShiftEnterBreaksTheLine) {
  init();
  open(1280);
  type("Price the roof");
  key(GDK_KEY_Return, GDK_SHIFT_MASK);
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/messages").empty());
  key(GDK_KEY_Return);
  settle();
  ASSERT_EQ(agent_.bodies("POST", "s1", "/messages").size(), 1U);
  EXPECT_EQ(composer_->field().get_buffer()->get_text(), "");
}

TEST_F(ChatComposerTest, AComposerGoneMidSendShowsNothingMore) {
  init();
  test::FakeHold hold;
  backend_.on("POST", test::FakeAgentService::sessionPath("s1", "/messages"), [hold](const test::FakeRequest&) {
    test::FakeResponse response;
    response.status = 400;
    response.body = R"({"error":"refused"})";
    response.hold = hold;
    return response;
  });
  open(1280);
  type("Price the roof");
  key(GDK_KEY_Return);
  ASSERT_EQ(hold.held(), 1U);
  window_->remove();
  delete composer_;
  composer_ = nullptr;
  hold.release();
  settle();
  EXPECT_TRUE(adapter_->notices->empty());
  const std::vector<std::string> lines = loggedMessages();
  EXPECT_FALSE(std::ranges::any_of(lines, [](const std::string& line) { return line.starts_with("Chat send error"); }));
}

}  // namespace
}  // namespace tessarel
