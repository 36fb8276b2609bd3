#include "shared/src/widgets/chat/global_chat_overlay.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/services/speech/speech_recognition.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/speech_input_button.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

class KeyOnlyAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return "asm-1"; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {}; }
};

// Whether `upper`'s window is drawn above `lower`'s: below their nearest shared parent window, the one on `upper`'s
// line comes first among that parent's children (GDK keeps the topmost first).
bool speechLayerStackedAbove(Gtk::Widget& upper, Gtk::Widget& lower) {
  std::vector<GdkWindow*> upperLine;
  for (GdkWindow* at = upper.get_window()->gobj(); at; at = gdk_window_get_parent(at)) upperLine.push_back(at);
  GdkWindow* lowerChild = nullptr;
  for (GdkWindow* at = lower.get_window()->gobj(); at; lowerChild = at, at = gdk_window_get_parent(at)) {
    const auto shared = std::find(upperLine.begin(), upperLine.end(), at);
    if (shared == upperLine.end()) continue;
    if (shared == upperLine.begin() || lowerChild == nullptr) return false;
    for (GList* child = gdk_window_peek_children(at); child; child = child->next) {
      if (child->data == *(shared - 1)) return true;
      if (child->data == lowerChild) return false;
    }
    return false;
  }
  return false;
}

// A plain panel of the page with a window of its own, in one flat colour.
Gtk::EventBox& speechTestPanel(const char* name) {
  auto* panel = Gtk::make_managed<Gtk::EventBox>();
  panel->set_name(name);
  panel->set_size_request(240, 300);
  auto css = Gtk::CssProvider::create();
  css->load_from_data(std::string("#") + name + " { background-color: #00ff00; }");
  panel->get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  return *panel;
}

// The green of the panel as the window shows it at the panel's centre, 0 to 255.
int speechPanelGreen(Gtk::Window& window, Gtk::Widget& panel) {
  int x = 0;
  int y = 0;
  if (!panel.translate_coordinates(window, panel.get_allocated_width() / 2, panel.get_allocated_height() / 2, x, y)) {
    return -1;
  }
  const Glib::RefPtr<Gdk::Pixbuf> shown = Gdk::Pixbuf::create(window.get_window(), x, y, 1, 1);
  return shown ? static_cast<int>((test::pixelAt(shown, 0, 0) >> 8) & 0xff) : -1;
}

// A recognizer that opens at once and hears nothing.
class QuietSpeechRecognition final : public SpeechRecognitionService {
 public:
  [[nodiscard]] bool configured() const override { return true; }
  [[nodiscard]] platform::Future<void> startListening() override { return platform::Future<void>::ready(); }
  [[nodiscard]] platform::Future<std::vector<TranscriptSegment>> stopListening() override {
    return platform::Future<std::vector<TranscriptSegment>>::ready({});
  }
};

class GlobalChatOverlayTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    // The panel's session connects to an agent service that knows nothing.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    container_.notifier(test::fakeAuthControllerProvider).signIn("u1");
    test::runPendingEvents();
  }

  void TearDown() override {
    Config::overrideRestBaseUrl(std::nullopt);
    if (!window_) return;
    window_->remove();
    delete overlay_;
  }

  GlobalChatOverlay& show(int width, int height) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    overlay_ = Gtk::make_managed<GlobalChatOverlay>(container_, TESSAREL_SOURCE_DIR);
    page_ = Gtk::make_managed<Gtk::Box>();
    page_->set_name("page");
    overlay_->setContent(*page_);
    window_->add(*overlay_);
    window_->show_all();
    settle();
    return *overlay_;
  }

  void settle() {
    for (int frame = 0; frame < 3; ++frame) {
      (void)test::waitForPaintedFrame(*overlay_);
      test::runPendingEvents();
    }
  }

  std::int64_t announce(bool shellHosted = false) {
    return container_.notifier(globalChatContextProvider)
        .show(std::make_shared<KeyOnlyAdapter>(), ChatPanelMode::primary, "asm-1", shellHosted);
  }

  test::FakeBackend backend_;
  test::ScopedFakeAuthSeam seam_;
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
  GlobalChatOverlay* overlay_ = nullptr;
  Gtk::Box* page_ = nullptr;
};

TEST_F(GlobalChatOverlayTest, DrawsAnAnnouncedConversationAndHidesItOnReleaseKeepingThePanel) {
  GlobalChatOverlay& overlay = show(1280, 800);
  EXPECT_FALSE(overlay.panel().get_visible()) << "nothing announced yet";
  const std::int64_t token = announce();
  settle();
  FloatingChatPanel* panel = &overlay.panel();
  EXPECT_TRUE(panel->get_visible());
  EXPECT_EQ(panel->shape(), ChatPanelShape::bubble) << "until the user opens it";
  EXPECT_EQ(page_->get_margin_bottom(), 80) << "the bubble's strip is kept clear below the pages";
  ChatPanelTranscript* conversation = panel->conversation();
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(conversation->sessionKey(), "asm-1");
  static_cast<void>(test::saveScreenshot(*window_, "global_chat_overlay_bubble_1280"));
  container_.notifier(floatingChatPanelControllerProvider).expandFromMinimized({1280, 800});
  settle();
  EXPECT_EQ(panel->shape(), ChatPanelShape::floating);
  EXPECT_EQ(page_->get_margin_bottom(), 0) << "the open panel floats over the pages";
  static_cast<void>(test::saveScreenshot(*window_, "global_chat_overlay_floating_1280"));
  container_.notifier(globalChatContextProvider).release(token);
  settle();
  EXPECT_FALSE(overlay.panel().get_visible());
  announce();
  settle();
  EXPECT_EQ(&overlay.panel(), panel) << "the same panel returns";
  EXPECT_EQ(panel->conversation(), conversation) << "with its conversation";
  EXPECT_TRUE(panel->get_visible());
}

TEST_F(GlobalChatOverlayTest, ADockedPanelPadsThePagesAndAShellHostedOneIsNotDrawnHere) {
  show(1920, 1080);
  announce();
  settle();
  ASSERT_EQ(overlay_->panel().shape(), ChatPanelShape::docked);
  EXPECT_EQ(page_->get_margin_end(), 537);
  static_cast<void>(test::saveScreenshot(*window_, "global_chat_overlay_docked_1920"));
  announce(true);
  settle();
  EXPECT_FALSE(overlay_->panel().get_visible());
  EXPECT_EQ(overlay_->panel().conversation(), nullptr) << "the shell's panel holds it";
  EXPECT_EQ(page_->get_margin_end(), 0);
}

// The application's window: its top overlay around the pages' overlay, whose open panel holds the speech bar.
TEST_F(GlobalChatOverlayTest, HoldToTalksDimmingLayerIsDrawnAboveThePanelAndTheRailBesideIt) {
  container_.notifier(speechRecognitionServiceProvider).set(std::make_shared<QuietSpeechRecognition>());
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 800);
  auto* top = Gtk::make_managed<Gtk::Overlay>();
  overlay_ = Gtk::make_managed<GlobalChatOverlay>(container_, TESSAREL_SOURCE_DIR);
  page_ = Gtk::make_managed<Gtk::Box>();
  Gtk::EventBox& rail = speechTestPanel("speech_test_rail");
  page_->pack_start(rail, false, false);
  overlay_->setContent(*page_);
  top->add(*overlay_);
  window_->add(*top);
  window_->show_all();
  announce();
  settle();
  container_.notifier(floatingChatPanelControllerProvider).expandFromMinimized({1280, 800});
  settle();
  FloatingChatPanel& panel = overlay_->panel();
  ASSERT_EQ(panel.shape(), ChatPanelShape::floating);
  auto* toggle = dynamic_cast<Gtk::Button*>(test::findWidgetByName(panel, "chat_speech_toggle"));
  ASSERT_NE(toggle, nullptr);
  toggle->clicked();
  settle();
  auto* bar = dynamic_cast<SpeechInputButton*>(test::findWidgetByName(panel, "chat_speech_input"));
  ASSERT_NE(bar, nullptr);
  const int undimmed = speechPanelGreen(*window_, rail);
  ASSERT_GT(undimmed, 200);

  bar->beginPress();
  settle();
  ASSERT_TRUE(bar->recording());
  Gtk::Widget* layer = bar->overlay();
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->get_parent(), top) << "the window's top overlay holds the layer";
  // A later layout of the panel, as its composer and transcript change while the user speaks.
  panel.queue_resize();
  settle();
  EXPECT_TRUE(speechLayerStackedAbove(*layer, panel)) << "the layer is drawn beneath the floating panel";
  EXPECT_TRUE(speechLayerStackedAbove(*layer, rail));
  EXPECT_LT(speechPanelGreen(*window_, rail), undimmed * 3 / 4) << "the rail is left undimmed";
  static_cast<void>(test::saveScreenshot(*window_, "hold_to_talk_dimmed_panel_1280"));
  bar->endPress();
  settle();
  EXPECT_EQ(test::findWidgetByName(*window_, "chat_speech_overlay"), nullptr);
  // The pages' overlay back in the window, as the fixture takes it down.
  window_->remove();
  top->remove();
  window_->add(*overlay_);
  delete top;
}

TEST_F(GlobalChatOverlayTest, UnderSevenHundredSixtyEightPixelsNothingIsDrawn) {
  show(700, 900);
  announce();
  settle();
  EXPECT_FALSE(overlay_->panel().get_visible());
}

}  // namespace
}  // namespace tessarel
