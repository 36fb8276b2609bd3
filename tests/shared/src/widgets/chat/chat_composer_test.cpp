/*
 * Drives a real ChatComposer in a GTK window against a fake agent and checks what it shows, what
 * it posts and what still happens once it is destroyed. A test prepares the backend or the
 * adapter, calls init() and then open() with a width that decides the layout, and acts through
 * type(), key() and click(), which paint a few frames before they return. Held replies and
 * uncompleted futures keep a request pending, so that the state in between can be looked at. The
 * fixture owns the composer through a raw pointer while the window holds its parent, which is why
 * closing follows a fixed order.
 */
#include "shared/src/widgets/chat/chat_composer.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/state_provider.h"
#include "shared/src/providers/chat/go_agent_session_providers.h"
#include "shared/src/services/chat/chat_peer_sessions_source.h"
#include "shared/src/services/speech/speech_recognition.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/chat/speech_input_button.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/shared/src/widgets/chat/chat_notice_adapter.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::chat_composer_test {
namespace {

using std::chrono::milliseconds;

// Colleagues on the same record, none of them opened.
class ListedColleagues final : public ChatPeerSessionsSource {
 public:
  explicit ListedColleagues(std::vector<PeerSession> sessions) : sessions_(std::move(sessions)) {}
  [[nodiscard]] std::vector<PeerSession> sessions() const override { return sessions_; }
  // Stays empty because selectPeer() ignores its argument; what a test varies is the list given to
  // the constructor.
  [[nodiscard]] std::optional<PeerSession> selectedPeer() const override { return std::nullopt; }
  void selectPeer(std::optional<PeerSession>) override {}
  [[nodiscard]] bool isProcessing() const override { return false; }
  [[nodiscard]] bool isLoading() const override { return false; }
  [[nodiscard]] std::optional<SessionStateBuffer> stateBuffer() const override { return std::nullopt; }
  [[nodiscard]] std::string streamingMessage() const override { return {}; }
  void enableLiveUpdates() override {}

 private:
  std::vector<PeerSession> sessions_;
};

// A recognizer that hears one sentence in two final segments, after a partial one.
class HearingSpeech final : public SpeechRecognitionService {
 public:
  [[nodiscard]] bool configured() const override { return true; }
  [[nodiscard]] platform::Future<void> startListening() override { return platform::Future<void>::ready(); }
  [[nodiscard]] platform::Future<std::vector<TranscriptSegment>> stopListening() override {
    // Both futures are already complete, so no time passes while listening. The partial "Price"
    // has to be dropped when the segments are joined: kept, the message would read "Price Price
    // the roof" and not "Price the roof".
    return platform::Future<std::vector<TranscriptSegment>>::ready(
        {{.text = "Price", .isPartial = true}, {.text = "Price the"}, {.text = "roof"}});
  }
};

// What the context chips of the tests' adapter show: one chip per file.
const auto chipFilesProvider = platform::StateProvider<std::vector<std::string>>(
    "chipFilesProvider", [](platform::Ref&) { return std::vector<std::string>{"scope.pdf"}; });

// Everything but the status is fixed, so two colleagues made here differ in nothing else that
// could change the bar.
PeerSession colleague(SessionRuntimeStatus status) {
  PeerSession session;
  session.sessionId = "s9";
  session.userName = "Ana";
  session.isActive = true;
  session.status = status;
  return session;
}

// Five commands, and five rows are expected for "/": the alias "reset" gets no row of its own.
// Their order matters too, as a test steps from "clear" to "compact" with one Down.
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
    // GoogleTest still calls TearDown() after a skip here, with window_ and composer_ null.
    if (!gtkReady) GTEST_SKIP() << "no display";
    backend_.respond("GET", "/go-api/agent/slash-commands", 200, kCatalogue);
    registry().registerAdapter(test::kChatKey, adapter_);
  }
  void TearDown() override {
    // Null after a skip, and after a test that has closed its window itself.
    if (!window_) return;
    window_->remove();
    // The composer comes from a plain new and is not managed by GTK, so taking the column out of
    // the window does not delete it. It goes before the window, and while the provider container
    // it was built with is still alive.
    delete composer_;
    window_.reset();
  }
  void open(int width) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 160);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    // Overwrites the pointer without deleting what it held, so a test that opens twice must have
    // let go of the first composer before the second call.
    composer_ = new ChatComposer(container_, test::kChatKey, adapter_);
    column->pack_end(*composer_, false, false);
    window_->add(*column);
    window_->show_all();
    frames();
  }
  void frames() {
    // One paint can set off work that shows only in a later one, so painting and settling
    // alternate three times. The result of the wait is dropped: a frame that does not come fails
    // no test here, the checks that follow do.
    for (int frame = 0; frame < 3; ++frame) {
      (void)test::waitForPaintedFrame(*window_);
      settle();
    }
  }
  void type(const std::string& text) {
    composer_->field().grab_focus();
    // Replaces the whole text rather than adding to it, so the argument is the field's full
    // content afterwards.
    composer_->field().get_buffer()->set_text(text);
    frames();
  }
  void key(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    // The events go straight to the field's widget, whichever widget has the focus. Press and
    // release are both sent, as a real key stroke would, and the window must be realized by now,
    // as its GDK window is put into the event.
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
      GdkEvent* event = gdk_event_new(type);
      // gdk_event_free() drops a reference on the event's window, so the event needs one of its
      // own; without it each key would take away a reference that belongs to GTK.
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
    // is_visible() takes the ancestors into account, and mapped asks in addition that the widget
    // is really on screen. A name that is not found counts as not visible, so a false result alone
    // does not tell that the widget exists.
    return widget && widget->is_visible() && widget->get_mapped();
  }
  [[nodiscard]] std::string tooltip(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget ? widget->get_tooltip_text().raw() : "";
  }
  void click(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    // A fatal assertion leaves only this helper; the test that called it goes on.
    ASSERT_NE(button, nullptr) << name;
    // Emits the signal directly, without a pointer event, so the button's place in the window
    // plays no part.
    button->clicked();
    frames();
  }
  [[nodiscard]] bool hasClass(const std::string& name, const char* styleClass) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->get_style_context()->has_class(styleClass);
  }
  // The texts of the labels inside the named control.
  [[nodiscard]] std::string labelsOf(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    std::string text;
    // Held in a std::function because a lambda cannot call itself by name. Texts are joined
    // without a separator, so two chips read "scope.pdfphotos.zip", and a label hidden by its own
    // flag is left out.
    std::function<void(Gtk::Widget&)> walk = [&text, &walk](Gtk::Widget& each) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&each); label && label->get_visible()) text += label->get_text();
      if (auto* container = dynamic_cast<Gtk::Container*>(&each)) {
        for (Gtk::Widget* child : container->get_children()) walk(*child);
      }
    };
    if (widget) walk(*widget);
    return text;
  }
  // Destroys the composer, lets `release` end what it had started, and checks that nothing more is shown while its
  // controller still took the answer (logged under `logPrefix`, when one is given) and went afterwards.
  void expectNothingShownAfterClosing(const std::function<void()>& release, const std::string& logPrefix) {
    window_->remove();
    delete composer_;
    // TearDown() still runs its deletion, which does nothing on null.
    composer_ = nullptr;
    release();
    // Lets the released answer reach the controller; the checks on notices and log lines below
    // would otherwise run before there was anything to see.
    settle();
    EXPECT_TRUE(adapter_->notices->empty());
    const std::vector<std::string> lines = loggedMessages();
    if (!logPrefix.empty()) {
      EXPECT_TRUE(std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(logPrefix); }))
          << logPrefix;
    }
    // The controller may outlive the composer while its request is pending but must not stay for
    // good, so the loop runs until the container no longer holds it.
    EXPECT_TRUE(test::runLoopUntil([&] { return !container_.exists(chatComposerControllerProvider(test::kChatKey)); }))
        << "the controller goes once its request ended";
  }
  [[nodiscard]] std::size_t slashRows() const {
    auto* list = test::findWidgetAs<Gtk::ListBox>(*window_, "chat_slash_list");
    // Zero stands both for no list at all and for an empty one. Rows are counted whether or not
    // they are on screen, hence the separate check of visible() where the list should show.
    return list ? list->get_children().size() : 0;
  }

  // Shared between the fixture, the registry and the composer. Tests set its hooks before open(),
  // or swap one later and call refresh().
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
  // The list starts on "clear", so one Down marks "compact". Tab then writes the name with a space
  // behind it, ready for an argument, and the list closes.
  key(GDK_KEY_Down);
  key(GDK_KEY_Tab);
  EXPECT_EQ(composer_->controller().text(), "/compact ");
  EXPECT_EQ(slashRows(), 0U);
}

TEST_F(ChatComposerTest, ANarrowComposerFoldsItsControlsIntoMoreActions) {
  init();
  open(400);
  // At 400 pixels the trigger and speech buttons leave the bar and one menu button stands in for
  // them; at 1280 it is the other way round.
  EXPECT_TRUE(visible("chat_composer_menu_button"));
  EXPECT_EQ(tooltip("chat_composer_menu_button"), "More actions");
  EXPECT_FALSE(visible("chat_trigger_button"));
  EXPECT_FALSE(visible("chat_speech_toggle"));
  (void)test::saveScreenshot(*window_, "chat_composer_400");
}

// The "More actions" menu, no child of the composer, names its items and goes with the composer, all it holds
// with it (a popover menu's page stack, made by GTK, would not).
TEST_F(ChatComposerTest, TheMoreActionsMenuNamesItsItemsAndGoesWithTheComposer) {
  init();
  for (const int width : {400, 1280}) {
    open(width);
    auto* button = test::findWidgetAs<Gtk::MenuButton>(*window_, "chat_composer_menu_button");
    ASSERT_NE(button, nullptr);
    GtkWidget* menu = GTK_WIDGET(gtk_menu_button_get_popover(button->gobj()));
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> texts;
    // At 400 pixels the trigger button itself is looked up inside the menu, while at 1280 the menu
    // has an item under another name. The texts must be the same at both widths.
    for (const char* name :
         {"chat_menu_attach", width < 420 ? "chat_trigger_button" : "chat_menu_triggers", "chat_menu_speech"}) {
      GtkWidget* item = test::findWidgetByName(menu, name);
      ASSERT_NE(item, nullptr) << name << " at " << width << " px";
      gchar* text = nullptr;
      // g_object_get() returns a copy of the string that the caller frees; g_free() accepts null,
      // so an item without text needs no branch of its own.
      g_object_get(item, "text", &text, nullptr);
      texts.emplace_back(text ? text : "");
      g_free(text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Attach images", "Message triggers", "Switch to speech input"}))
        << width << " px";
    // The watches must be set while the menu is alive. The second one follows the menu's content,
    // which could stay behind even when the menu itself goes.
    test::GoneWatch menuGone(menu);
    test::GoneWatch itemsGone(gtk_bin_get_child(GTK_BIN(menu)));
    // As a panel lets go of a conversation's composer: out of the shown window at once, destroyed a turn later.
    discardChild(*composer_->get_parent(), *composer_);
    // discardChild() sees to the destruction, so the pointer is dropped here to keep TearDown()
    // from deleting the composer again. settle() gives the loop the later turn in which that
    // happens, and the window goes before the next width opens a new one.
    composer_ = nullptr;
    settle();
    window_.reset();
    EXPECT_TRUE(menuGone.gone()) << width << " px";
    EXPECT_TRUE(itemsGone.gone()) << width << " px";
  }
}

TEST_F(ChatComposerTest, WhileTheAgentWorksTextOffersSendAfterTheTurnAndStop) {
  init();
  // Set before open(), so the composer is built with the agent already at work.
  setState({.runtimeStatus = SessionRuntimeStatus::running});
  open(1280);
  // With an empty field there is nothing to send, and Stop stands alone. Typing brings Send back,
  // with a tooltip that tells the message will wait for the end of the turn.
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
  // Moves time on by 400 milliseconds and paints again, so that the completion can be asked for,
  // answered and drawn before the ghost is read.
  advance(milliseconds(400));
  frames();
  EXPECT_EQ(composer_->controller().ghostText(), "the roof area");
  EXPECT_EQ(composer_->field().get_buffer()->get_text(), "Please price ") << "the ghost is never in the buffer";
  (void)test::saveScreenshot(*window_, "chat_composer_ghost");
  key(GDK_KEY_Tab);
  // Tab appends the ghost as it came: the space between "price" and "the" is the one typed, none
  // is added.
  EXPECT_EQ(composer_->field().get_buffer()->get_text(), "Please price the roof area");
}

TEST_F(ChatComposerTest, EnterSendsAndShiftEnterBreaksTheLine) {
  init();
  open(1280);
  type("Price the roof");
  // Shift+Return comes first, while nothing has been posted, so an empty list shows that it sent
  // nothing. The plain Return then accounts for the single message.
  key(GDK_KEY_Return, GDK_SHIFT_MASK);
  EXPECT_TRUE(agent_.bodies("POST", "s1", "/messages").empty());
  key(GDK_KEY_Return);
  settle();
  ASSERT_EQ(agent_.bodies("POST", "s1", "/messages").size(), 1U);
  EXPECT_EQ(composer_->field().get_buffer()->get_text(), "");
}

TEST_F(ChatComposerTest, AComposerGoneMidSendShowsNothingMoreWhileItsControllerTakesTheAnswer) {
  init();
  test::FakeHold hold;
  // The hold is captured and handed on by value, and its copies share one state: held() on the
  // test's copy counts the requests waiting in the backend, and release() lets them go.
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
  // Fatal on purpose: without a request under way, closing the composer below would prove nothing
  // about a late answer.
  ASSERT_EQ(hold.held(), 1U);
  expectNothingShownAfterClosing([&hold] { hold.release(); }, "Chat send error");
}

TEST_F(ChatComposerTest, AComposerMadeAgainMidSendShowsTheDraftWaitsForTheSendAndTellsItsOutcomeOnce) {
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
  // The panel makes its composer again in one turn, as a new width or theme does.
  auto* column = composer_->get_parent();
  static_cast<Gtk::Container*>(column)->remove(*composer_);
  // No turn of the main loop passes between this delete and the new composer. Both reach the
  // controller through the same chat key, which is how the new one finds the draft and the send
  // still pending.
  delete composer_;
  composer_ = new ChatComposer(container_, test::kChatKey, adapter_);
  static_cast<Gtk::Box*>(column)->pack_end(*composer_, false, false);
  window_->show_all();
  frames();
  EXPECT_EQ(composer_->field().get_buffer()->get_text(), "Price the roof") << "the draft survives the rebuild";
  EXPECT_TRUE(composer_->controller().isSending());
  key(GDK_KEY_Return);
  // The count would be 2 had the new composer started a send of its own; it has to take the
  // pending state from the controller, not from what it did itself.
  EXPECT_EQ(hold.held(), 1U) << "a second press on the new composer sends nothing";
  hold.release();
  settle();
  frames();
  EXPECT_EQ(adapter_->notices->size(), 1U) << "the failure is told once, by the composer there now";
  EXPECT_TRUE(composer_->field().get_buffer()->get_text().raw().starts_with("Price the roof"))
      << "the failed message stays in the field";
}

TEST_F(ChatComposerTest, AttachPicksThroughTheAdapterWithASpinnerInItsPlaceWhileItUploads) {
  platform::Completer<std::vector<ChatAttachment>> upload;
  // The picker lambda stays in the adapter, which outlives this test's locals, so the flag is
  // shared rather than captured by reference.
  auto refMounted = std::make_shared<bool>(false);
  adapter_->picker = [upload, refMounted](Gtk::Widget&, platform::Ref ref) {
    *refMounted = ref.mounted();
    return upload.future();
  };
  init();
  open(1280);
  EXPECT_TRUE(visible("chat_attach_button"));
  EXPECT_EQ(tooltip("chat_attach_button"), "Attach images");
  click("chat_attach_button");
  EXPECT_TRUE(*refMounted) << "the picker reads providers through a live reference";
  // The upload is still open at this point: spinner and button swap places, and the attachment
  // chip appears only after the completer has its result.
  EXPECT_TRUE(visible("chat_upload_spinner"));
  EXPECT_FALSE(visible("chat_attach_button"));
  upload.complete({ChatAttachment{.uid = "f1", .name = "roof.jpg", .isImage = true}});
  settle();
  frames();
  EXPECT_FALSE(visible("chat_upload_spinner"));
  EXPECT_TRUE(visible("chat_attachment_chip"));
  EXPECT_EQ(labelsOf("chat_attachment_chip"), "roof.jpg");
}

TEST_F(ChatComposerTest, AComposerGoneMidUploadShowsNothingWhileItsControllerTakesTheFailure) {
  platform::Completer<std::vector<ChatAttachment>> upload;
  adapter_->picker = [upload](Gtk::Widget&, platform::Ref) { return upload.future(); };
  init();
  open(1280);
  click("chat_attach_button");
  // The upload fails after the composer is gone. Its error must end up in the log, through the
  // controller, and not as a notice.
  expectNothingShownAfterClosing(
      [&upload] { upload.completeError(std::make_exception_ptr(std::runtime_error("late"))); }, "Failed to pick");
}

TEST_F(ChatComposerTest, ALargeContextOffersCompactionWhichReadsCompactingWhileItRuns) {
  init();
  test::FakeHold hold;
  backend_.script(
      "POST", test::FakeAgentService::sessionPath("s1", "/command"),
      {test::FakeResponse{.body = R"({"success":true,"compacted":true,"message":"Compacted."})", .hold = hold}});
  // 600 of 1000 tokens is enough for the offer: it comes well before the threshold itself is
  // reached.
  setState({.llmInputTokens = 600, .compactionThresholdTokens = 1000});
  open(1280);
  ASSERT_TRUE(visible("chat_compaction_action"));
  EXPECT_EQ(labelsOf("chat_compaction_action"), "Compact chat");
  EXPECT_EQ(tooltip("chat_compaction_action"), "Reduce chat context before it reaches the compaction limit");
  (void)test::saveScreenshot(*window_, "chat_composer_compaction");
  click("chat_compaction_action");
  settle();
  // The reply is held, so the compaction is caught halfway: the label has changed and the button
  // is insensitive, which keeps a second press from starting another one.
  ASSERT_EQ(hold.held(), 1U);
  EXPECT_EQ(labelsOf("chat_compaction_action"), "Compacting chat...");
  EXPECT_FALSE(test::findWidgetByName(*window_, "chat_compaction_action")->get_sensitive());
  hold.release();
  settle();
  frames();
  EXPECT_FALSE(composer_->controller().isCompacting());
}

TEST_F(ChatComposerTest, BelowTheWideWindowTheBarLeavesCompactionToTheSessionRow) {
  init();
  setState({.llmInputTokens = 600, .compactionThresholdTokens = 1000});
  // The token counts are those of the test before, so the width alone takes the offer away. At 700
  // pixels the bar still has its trigger button, which it folds away at 400.
  open(700);
  EXPECT_TRUE(visible("chat_trigger_button")) << "the bar itself is still wide";
  EXPECT_FALSE(visible("chat_compaction_action"));
}

TEST_F(ChatComposerTest, SpeechModeTakesTheFieldsPlaceAndSendsWhatWasHeard) {
  // Set before init() and open(), so the composer finds a configured recognizer when it is built.
  container_.notifier(speechRecognitionServiceProvider).set(std::make_shared<HearingSpeech>());
  init();
  open(1280);
  EXPECT_EQ(tooltip("chat_speech_toggle"), "Switch to speech input");
  click("chat_speech_toggle");
  frames();
  EXPECT_TRUE(composer_->speechMode());
  EXPECT_EQ(tooltip("chat_speech_toggle"), "Switch to text input");
  EXPECT_FALSE(visible("chat_input_scroll"));
  auto* speech = test::findWidgetAs<SpeechInputButton>(*window_, "chat_speech_input");
  ASSERT_NE(speech, nullptr);
  EXPECT_TRUE(visible("chat_speech_input"));
  // The press is held across settle() so that listening has started before it ends; ending it is
  // what collects the segments and sends them.
  speech->beginPress();
  settle();
  speech->endPress();
  ASSERT_TRUE(test::runLoopUntil([&] { return !agent_.bodies("POST", "s1", "/messages").empty(); }));
  EXPECT_EQ(agent_.bodies("POST", "s1", "/messages").front().value("content", ""), "Price the roof");
  click("chat_speech_toggle");
  frames();
  EXPECT_TRUE(visible("chat_input_scroll")) << "back to the text field";
}

TEST_F(ChatComposerTest, AColleaguesRunningSessionFramesTheBarInTheErrorColour) {
  adapter_->peers = std::make_shared<ListedColleagues>(std::vector{colleague(SessionRuntimeStatus::idle)});
  init();
  open(1280);
  EXPECT_FALSE(hasClass("chat_input_bar", "colleague_running"));
  adapter_->peers = std::make_shared<ListedColleagues>(std::vector{colleague(SessionRuntimeStatus::running)});
  // Swapping the adapter's source tells the composer nothing, and this source has no live updates,
  // so the bar is asked to read its peers again.
  composer_->refresh();
  EXPECT_TRUE(hasClass("chat_input_bar", "colleague_running"));
  (void)test::saveScreenshot(*window_, "chat_composer_colleague_running");
}

TEST_F(ChatComposerTest, TheNarrowBoxOutlinesOnFocusAndTheMenuBadgeCountsTriggersAndQueuedMessages) {
  init();
  open(400);
  EXPECT_TRUE(hasClass("chat_input_row", "chat_input_compact_box"));
  EXPECT_FALSE(visible("chat_composer_menu_badge"));
  // No trigger is set here, so the badge's "2" comes from the two queued messages alone. With
  // neither, the badge was hidden.
  setState({.queuedMessages = SharedList<QueuedMessageData>(
                {QueuedMessageData{.id = "q1", .content = "a"}, QueuedMessageData{.id = "q2", .content = "b"}})});
  frames();
  EXPECT_TRUE(visible("chat_composer_menu_badge"));
  EXPECT_EQ(labelsOf("chat_composer_menu_badge"), "2");
  composer_->field().grab_focus();
  frames();
  EXPECT_TRUE(hasClass("chat_input_row", "focused"));
  (void)test::saveScreenshot(*window_, "chat_composer_400_focused");
}

TEST_F(ChatComposerTest, MovingThroughALongSlashListKeepsTheHighlightedRowInView) {
  Json commands = Json::array();
  for (const char* name : {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", "india"}) {
    commands.push_back({{"name", name}, {"description", std::string("The ") + name + " command"}});
  }
  // Takes the place of the five commands from SetUp(), and must come before init() and open().
  // Nine rows are more than the list shows at once, which the scrolling below depends on.
  backend_.respond("GET", "/go-api/agent/slash-commands", 200, Json{{"commands", commands}}.dump());
  init();
  open(1280);
  type("/");
  ASSERT_EQ(slashRows(), 9U);
  auto* scroll = test::findWidgetAs<Gtk::ScrolledWindow>(*window_, "chat_slash_scroll");
  const Glib::RefPtr<Gtk::Adjustment> adjustment = scroll->get_vadjustment();
  EXPECT_EQ(adjustment->get_value(), 0);
  key(GDK_KEY_Up);
  // Gives the list time to finish scrolling, so the adjustment is read at rest and not on its way.
  advance(milliseconds(120));
  frames();
  EXPECT_EQ(composer_->controller().slashSelectedIndex(), 8U) << "from the first row Up wraps to the last";
  // Upper minus page size is the largest scroll position. Were it 0, the list would fit without
  // scrolling and the next check would hold without any movement.
  EXPECT_GT(adjustment->get_upper() - adjustment->get_page_size(), 0) << "the list scrolls";
  EXPECT_DOUBLE_EQ(adjustment->get_value(), adjustment->get_upper() - adjustment->get_page_size());
  // From the last row Down wraps to the first, so the list must come all the way back to 0.
  key(GDK_KEY_Down);
  advance(milliseconds(120));
  frames();
  EXPECT_DOUBLE_EQ(adjustment->get_value(), 0);
}

TEST_F(ChatComposerTest, ALongSuggestionHintTakesTwoLinesInTheWideLayout) {
  init();
  open(1280);
  // Taken while the field is empty, as the height to compare with once the hint needs a second
  // line.
  const int oneLine = composer_->field().get_allocated_height();
  setState({.agentStatus = AgentStatus::idle,
            .suggestions = SharedList<std::string>({std::string(
                "Price the remaining roof areas from the drawings, then compare the totals against the last "
                "tender and list every line that moved by more than ten percent, with the reason for each move")})});
  // Zero is enough here: the hint needs no wait, unlike the ghost, for which another test moves
  // time on by 400 milliseconds.
  advance(milliseconds(0));
  frames();
  ASSERT_TRUE(composer_->controller().inlineSuggestion().has_value());
  EXPECT_TRUE(visible("chat_suggestion_tab_chip"));
  EXPECT_GT(composer_->field().get_allocated_height(), oneLine);
  (void)test::saveScreenshot(*window_, "chat_composer_suggestion");
}

TEST_F(ChatComposerTest, TheAdaptersContextChipsLeadTheBarAndFollowWhatTheyWatch) {
  adapter_->contextChips = [](const platform::Ref& ref) {
    std::vector<Gtk::Widget*> chips;
    // Watching the provider, rather than reading it once, is what has the chips built again when
    // the list changes; the test never calls refresh().
    for (const std::string& file : ref.watch(chipFilesProvider)) {
      auto* chip = Gtk::make_managed<Gtk::Label>(file);
      chip->set_name("context_chip");
      chips.push_back(chip);
    }
    return chips;
  };
  init();
  open(1280);
  EXPECT_TRUE(visible("chat_context_chips"));
  EXPECT_EQ(labelsOf("chat_context_chips"), "scope.pdf");
  container_.notifier(chipFilesProvider).set({"scope.pdf", "photos.zip"});
  frames();
  EXPECT_EQ(labelsOf("chat_context_chips"), "scope.pdfphotos.zip");
  (void)test::saveScreenshot(*window_, "chat_composer_context_chips");
  // With no chips left the whole container has to go, not just its labels.
  container_.notifier(chipFilesProvider).set({});
  frames();
  EXPECT_FALSE(visible("chat_context_chips"));
}

TEST_F(ChatComposerTest, AComposerGoneMidCompactionShowsNothing) {
  init();
  test::FakeHold hold;
  backend_.script("POST", test::FakeAgentService::sessionPath("s1", "/command"),
                  {test::FakeResponse{.status = 500, .body = R"({"error":"late"})", .hold = hold}});
  setState({.llmInputTokens = 600, .compactionThresholdTokens = 1000});
  open(1280);
  click("chat_compaction_action");
  // The request must be waiting before the composer goes, or no late answer would arrive. The
  // empty prefix passed below leaves out the log check of the helper, while its checks on notices
  // and on the controller's end still apply.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  // The session logs what failed; the gone composer shows nothing.
  expectNothingShownAfterClosing([&hold] { hold.release(); }, "");
}

}  // namespace
}  // namespace tessarel::chat_composer_test
