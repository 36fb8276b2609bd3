// The damage item input dialog in a real window, card and full page; its rewrites against the fake backend on
// loopback.

#include "app/screens/assessments/widgets/image_views/damage_item_input_dialog.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "app/screens/assessments/widgets/image_views/dialog_entry_card.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::damage_item_input_dialog_test {
namespace {

// A test opens the dialog over an empty, already painted window, fills its fields and then
// confirms, cancels or asks for a rewrite. The result arrives in the future kept in `answer_`: the
// entered data, or nullopt after a cancel or when the window goes away. In the wide layout the
// dialog sits on an animated card that first has to run back, so the tests advance the fixture's
// clock before they expect an answer; the narrow page answers without that. Rewrites go to the
// fake backend, and a held response lets a test look at the dialog while one is running.
constexpr const char* kRewritePath = "/go-api/ai/rewrite";

class DamageItemInputDialogTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // Pumping after the reset lets work left in the main loop finish before the fixture is torn
  // down.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // The window is shown and painted before the dialog is requested, so the overlay already has its
  // size when the dialog chooses between card and full page: card from 768 wide, full page at 767.
  void open(int width, DamageItemInputDialogInputs inputs) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 1000);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay_->add(*Gtk::make_managed<Gtk::Box>());
    window_->add(*overlay_);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
    // emplace() also drops the future of an earlier dialog, so read that answer before opening
    // another.
    answer_.emplace(showDamageItemInputDialog(*overlay_, container_, std::move(inputs)));
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // The box holds two corners, not a corner and a size: 35.5 - 10 and 30 - 20 give the "25.5% ×
  // 10.0%" that the tests expect.
  void openNew(int width = 1280) { open(width, {.boundingBox = std::vector<double>{10, 20, 35.5, 30}}); }
  void frames() { EXPECT_TRUE(test::runFrames(*window_)); }
  // 300 ms is the whole run of the card, in or back. Advancing the clock alone moves nothing; the
  // frames after it make the card take up the new time. Call it once after opening and again after
  // a confirm or cancel.
  void settleEntry() {
    clock_.advance(std::chrono::milliseconds(300));
    frames();
  }
  DamageItemInputDialog* dialog() {
    return test::findWidgetAs<DamageItemInputDialog>(*window_, "damage_item_input_dialog");
  }
  // For widgets that have to exist, as the result is dereferenced. Where a test expects a widget
  // to be absent, it uses findWidgetByName() instead.
  template <class T>
  T& get(const std::string& suffix) {
    T* widget = test::findWidgetAs<T>(*window_, "damage_item_input_dialog_" + suffix);
    EXPECT_NE(widget, nullptr) << suffix;
    return *widget;
  }
  std::string text(const std::string& suffix) { return get<Gtk::Label>(suffix).get_text(); }
  Gtk::Entry& name() { return get<Gtk::Entry>("name"); }
  // Sets the text through the controller, so neither the focus nor the key handling is involved.
  void describe(const std::string& markdown) { (void)dialog()->descriptionController().setMarkdown(markdown); }
  // Sends a key press to the toplevel window, which passes it on as it would a real one, so the
  // focused widget matters. The window must be realized, since the event needs its GdkWindow.
  void key(guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free() drops a reference on the event's window, so the event has to own one;
    // without it the window's own reference would be used up.
    event->key.window = GDK_WINDOW(g_object_ref(window_->get_window()->gobj()));
    event->key.keyval = keyval;
    gtk_widget_event(GTK_WIDGET(window_->gobj()), event);
    gdk_event_free(event);
    test::pumpEvents();
  }
  bool answered() { return answer_ && answer_->isReady(); }
  // The stack visits the last child first, so the texts do not come in reading order and callers
  // search them instead of comparing positions.
  std::vector<std::string> labelTexts() {
    std::vector<std::string> texts;
    std::vector<Gtk::Widget*> pending{dialog()};
    while (!pending.empty()) {
      Gtk::Widget* widget = pending.back();
      pending.pop_back();
      if (auto* label = dynamic_cast<Gtk::Label*>(widget)) texts.push_back(label->get_text());
      if (auto* container = dynamic_cast<Gtk::Container*>(widget)) {
        for (Gtk::Widget* child : container->get_children()) pending.push_back(child);
      }
    }
    return texts;
  }
  // rfind() with position 0 can match only at the start, which makes this a prefix test.
  bool logged(const std::string& prefix) {
    const std::vector<std::string> messages = loggedMessages();
    return std::any_of(messages.begin(), messages.end(),
                       [&](const std::string& message) { return message.rfind(prefix, 0) == 0; });
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  // Two levels of "nothing": the outer optional is empty until a dialog was opened, the inner one
  // when the dialog ended without data.
  std::optional<platform::Future<std::optional<DamageItemData>>> answer_;
};

TEST_F(DamageItemInputDialogTest, ANewItemOpensWithItsTextsDefaultsAndAreaAndFollowsTheTheme) {
  openNew();
  ASSERT_NE(dialog(), nullptr);
  EXPECT_FALSE(dialog()->narrow());
  EXPECT_EQ(text("title"), "New Damage Item");
  EXPECT_EQ(text("subtitle"), "Provide details for the issue in the selected area");
  EXPECT_EQ(text("area"), "Area: 25.5% \u00d7 10.0%");
  EXPECT_EQ(text("hint"), "Press Esc to cancel \u2022 Enter to create");
  for (const char* caption : {"Damage Name *", "Description *", "Assessment Type *", "Assessment Cause",
                              "Severity Level", "Policy Payout Type", "Materials Affected", "Cancel", "Create Issue"}) {
    // Searching all labels also covers the captions inside buttons, such as "Cancel" and "Create
    // Issue".
    const std::vector<std::string> texts = labelTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
  }
  EXPECT_EQ(name().get_text(), "New Damage Item");
  EXPECT_EQ(name().get_placeholder_text(), "Enter issue name");
  EXPECT_EQ(get<Gtk::Entry>("materials").get_placeholder_text(), "e.g., Drywall, Paint, Flooring");
  EXPECT_EQ(get<Gtk::ComboBoxText>("type").get_active_text(), "Impact");
  EXPECT_EQ(get<Gtk::ComboBoxText>("cause").get_active_text(), "Select cause");
  EXPECT_EQ(get<Gtk::ComboBoxText>("severity").get_active_text(), "Medium");
  EXPECT_EQ(get<Gtk::ComboBoxText>("payout").get_active_text(), "Select payout type");
  EXPECT_EQ(dialog()->descriptionController().markdown(), "");
  EXPECT_GE(get<MarkdownRichEditor>("description").get_allocated_height(), 200);

  // The card enters from 0.7 of its size, unseen, to whole in 300 ms.
  ASSERT_NE(dialog()->entryCard(), nullptr);
  // The clock has not been advanced yet, so the card is still at the start of its run.
  EXPECT_LT(dialog()->entryCard()->look().opacity, 0.1);
  settleEntry();
  EXPECT_DOUBLE_EQ(dialog()->entryCard()->progress(), 1.0);
  EXPECT_TRUE(test::saveScreenshot(*window_, "damage_item_input_dialog_1280.png"));
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  // The dark theme is applied to the whole screen, not just this window, which is why the default
  // is put back after the screenshot; later tests would otherwise run in the dark.
  frames();
  EXPECT_TRUE(test::saveScreenshot(*window_, "damage_item_input_dialog_1280_dark.png"));
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(DamageItemInputDialogTest, AnEditOpensWithTheItemsValuesAndTheLevelsFallbacks) {
  // The type is left unset and the severity is in lower case on purpose: the dialog falls back to
  // "Impact" for the first and selects "Medium" for the second.
  auto item = std::make_shared<DamageItem>("d1");
  item->name = "Water stain";
  item->description = "Brown **ring**";
  item->severity = "medium";
  item->damageCause = DamageCause::gradual;
  item->policyPayoutType = PolicyPayoutType::sudden;
  item->materials = "Plaster";
  open(1280, {.damageItem = item});
  EXPECT_EQ(text("title"), "Edit Damage Item");
  EXPECT_EQ(text("subtitle"), "Update the details for this issue");
  EXPECT_EQ(text("hint"), "Press Esc to cancel \u2022 Enter to save");
  // An edit passes no bounding box, so there is no area to show.
  EXPECT_EQ(test::findWidgetByName(*window_, "damage_item_input_dialog_area"), nullptr);
  EXPECT_EQ(name().get_text(), "Water stain");
  EXPECT_EQ(dialog()->descriptionController().markdown(), "Brown **ring**");
  EXPECT_EQ(get<Gtk::ComboBoxText>("type").get_active_text(), "Impact");
  EXPECT_EQ(get<Gtk::ComboBoxText>("cause").get_active_text(), "gradual");
  EXPECT_EQ(get<Gtk::ComboBoxText>("severity").get_active_text(), "Medium");
  EXPECT_EQ(get<Gtk::ComboBoxText>("payout").get_active_text(), "SUDDEN");
  const std::vector<std::string> texts = labelTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Save Changes"), texts.end());

  settleEntry();
  dialog()->confirm();
  // The card runs back before the answer.
  EXPECT_FALSE(answered());
  settleEntry();
  ASSERT_TRUE(test::runLoopUntil([&] { return answered(); }));
  const std::optional<DamageItemData> data = answer_->get();
  ASSERT_TRUE(data);
  // The answer holds what the dialog selected, not what the item held: "Medium" instead of
  // "medium", and impact where the item had no type.
  EXPECT_EQ(data->severity, "Medium");
  EXPECT_EQ(data->damageType, DamageType::impact);
  EXPECT_EQ(data->damageCause, DamageCause::gradual);
  EXPECT_EQ(data->policyPayoutType, PolicyPayoutType::sudden);
  EXPECT_EQ(data->materials, "Plaster");
  EXPECT_EQ(dialog(), nullptr);
}

TEST_F(DamageItemInputDialogTest, ConfirmNeedsANameAndADescriptionAndTrimsWhatItHandsOver) {
  openNew();
  settleEntry();
  // Blanks alone count as an empty name. The description is empty as well, but the name is checked
  // first and its error appears at the field.
  name().set_text("   ");
  dialog()->confirm();
  EXPECT_TRUE(get<Gtk::Label>("name_error").get_visible());
  EXPECT_EQ(text("name_error"), "Please enter an issue name");
  EXPECT_FALSE(dialog()->entryCard()->runningBack());
  name().set_text("  Crack  ");
  // Typing a valid name clears the error at once, without another confirm.
  EXPECT_FALSE(get<Gtk::Label>("name_error").get_visible());
  dialog()->confirm();
  // Exactly one toast, so the first confirm, which stopped at the name, raised none for the
  // description.
  EXPECT_EQ(test::toastTexts(*window_), std::vector<std::string>{"Please enter a description"});
  EXPECT_FALSE(dialog()->entryCard()->runningBack());

  describe("  A **hairline** crack  ");
  get<Gtk::Entry>("materials").set_text("   ");
  get<Gtk::ComboBoxText>("cause").set_active_id("ACCIDENTAL");
  // Entry 0 is the "Select cause" prompt. Choosing a cause and then going back to it must give
  // nullopt again, not keep the earlier choice; the payout below is tested the same way.
  get<Gtk::ComboBoxText>("cause").set_active(0);
  get<Gtk::ComboBoxText>("payout").set_active(2);
  get<Gtk::ComboBoxText>("payout").set_active(0);
  get<Gtk::ComboBoxText>("type").set_active(6);
  get<Gtk::ComboBoxText>("severity").set_active_id("Critical");
  dialog()->confirm();
  settleEntry();
  ASSERT_TRUE(test::runLoopUntil([&] { return answered(); }));
  const std::optional<DamageItemData> data = answer_->get();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->name, "Crack");
  EXPECT_EQ(data->description, "A **hairline** crack");
  EXPECT_EQ(data->damageType, DamageType::fire);
  EXPECT_EQ(data->damageCause, std::nullopt);
  EXPECT_EQ(data->severity, "Critical");
  EXPECT_EQ(data->materials, std::nullopt);
  EXPECT_EQ(data->policyPayoutType, std::nullopt);
}

TEST_F(DamageItemInputDialogTest, EnterConfirmsEscapeCancelsAndEnterInTheDescriptionIsALineBreak) {
  openNew();
  settleEntry();
  // With a name and a description in place a confirm would succeed, so if the card stays after
  // Enter, the key really was left to the editor.
  describe("Dent");
  auto& editor = get<MarkdownRichEditor>("description");
  editor.textView().grab_focus();
  key(GDK_KEY_Return);
  EXPECT_FALSE(dialog()->entryCard()->runningBack()) << "Enter in the description stays there";
  name().grab_focus();
  key(GDK_KEY_Escape);
  EXPECT_TRUE(dialog()->entryCard()->runningBack());
  // The card is already running back from the Escape. A confirm accepted now would turn the cancel
  // into an answer with data.
  key(GDK_KEY_Return);
  settleEntry();
  ASSERT_TRUE(test::runLoopUntil([&] { return answered(); }));
  EXPECT_EQ(answer_->get(), std::nullopt) << "the cancel came first; the Enter after it did nothing";

  // Start over with a fresh dialog, because the first one has already answered.
  answer_.reset();
  window_.reset();
  openNew();
  settleEntry();
  describe("Dent");
  name().grab_focus();
  // The keypad's Enter has its own key value and must confirm like the main one.
  key(GDK_KEY_KP_Enter);
  settleEntry();
  ASSERT_TRUE(test::runLoopUntil([&] { return answered(); }));
  ASSERT_TRUE(answer_->get());
  EXPECT_EQ(answer_->get()->description, "Dent");
}

TEST_F(DamageItemInputDialogTest, WhileARewriteRunsTheKeysAndButtonsWaitAndTheAnswerReplacesTheName) {
  test::FakeHold held;
  // The handler captures a copy, and copies share their state: held() and release() on the local
  // object act on the response that waits in the backend.
  backend_.on("POST", kRewritePath, [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"Hairline crack in plaster"})", .hold = held};
  });
  openNew();
  settleEntry();
  name().set_text("  ");
  dialog()->rewriteName();
  EXPECT_EQ(test::toastTexts(*window_), std::vector<std::string>{"Please enter some text before using AI rewrite"});
  // An empty name is stopped in the dialog, before a request is made.
  EXPECT_TRUE(backend_.requests().empty());
  name().set_text("crack");
  describe("Dent");
  dialog()->rewriteName();
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  EXPECT_TRUE(dialog()->rewriting());
  // These would change the text being rewritten, start a second rewrite or end the dialog. The
  // other fields stay usable, as the two checks after the loop show.
  for (const char* control : {"name", "rewrite_name", "rewrite_description", "close", "cancel", "confirm"}) {
    EXPECT_FALSE(get<Gtk::Widget>(control).get_sensitive()) << control;
  }
  EXPECT_TRUE(get<Gtk::Widget>("materials").get_sensitive());
  EXPECT_TRUE(get<Gtk::Widget>("severity").get_sensitive());
  // The name field is insensitive now, so the focus goes to a usable field; that way the keys are
  // ignored because of the rewrite and not for want of a focused widget.
  get<Gtk::Entry>("materials").grab_focus();
  key(GDK_KEY_Return);
  key(GDK_KEY_Escape);
  EXPECT_FALSE(dialog()->entryCard()->runningBack());
  held.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->rewriting(); }));
  EXPECT_EQ(name().get_text(), "Hairline crack in plaster");
  EXPECT_TRUE(get<Gtk::Widget>("confirm").get_sensitive());
  // The rewrite only replaces the text; the Enter and Escape pressed meanwhile are not made up for
  // afterwards.
  EXPECT_FALSE(answered());
}

TEST_F(DamageItemInputDialogTest, TheDescriptionsRewriteReplacesTheDocumentAndAFailureIsLoggedQuietly) {
  backend_.on("POST", kRewritePath, [](const test::FakeRequest& request) {
    // The body tells the two rewrites apart: "dent" is in the description, while "New Damage Item"
    // does not contain it and so gets the 500. By the second call the description still holds
    // "dent", so the failure also shows that a name rewrite does not send it along.
    if (request.body.find("dent") != std::string::npos) {
      return test::FakeResponse{.body = R"({"rewrittenText":"A **shallow** dent"})"};
    }
    return test::FakeResponse{.status = 500, .body = R"({"error":"down"})"};
  });
  openNew();
  settleEntry();
  describe("dent");
  dialog()->rewriteDescription();
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->rewriting(); }));
  EXPECT_EQ(dialog()->descriptionController().markdown(), "A **shallow** dent");
  dialog()->rewriteName();
  ASSERT_TRUE(test::runLoopUntil([&] { return !dialog()->rewriting(); }));
  // After a failure the old name stays, and the user sees no toast; the log entry is the only
  // trace.
  EXPECT_EQ(name().get_text(), "New Damage Item");
  EXPECT_TRUE(logged("Error rewriting damage item name: "));
  EXPECT_TRUE(test::toastTexts(*window_).empty());
}

TEST_F(DamageItemInputDialogTest, At767TheFullPageAnswersAtOnceWithoutAHint) {
  openNew(767);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_TRUE(dialog()->narrow());
  // Without a card there is no run to wait for, which is why the confirm below is answered without
  // advancing the clock.
  EXPECT_EQ(dialog()->entryCard(), nullptr);
  EXPECT_EQ(test::findWidgetByName(*window_, "damage_item_input_dialog_hint"), nullptr);
  EXPECT_EQ(text("title"), "New Damage Item");
  EXPECT_EQ(text("area"), "Area: 25.5% \u00d7 10.0%");
  EXPECT_TRUE(get<Gtk::Button>("confirm").get_mapped());
  EXPECT_TRUE(test::saveScreenshot(*window_, "damage_item_input_dialog_767.png"));
  describe("Dent");
  dialog()->confirm();
  test::pumpEvents();
  ASSERT_TRUE(answered());
  ASSERT_TRUE(answer_->get());
  EXPECT_EQ(answer_->get()->name, "New Damage Item");

  answer_.reset();
  window_.reset();
  // One pixel wider is the first width that gets the card.
  openNew(768);
  EXPECT_FALSE(dialog()->narrow());
}

TEST_F(DamageItemInputDialogTest, AWindowGoneMidRewriteAppliesLogsAndSendsNothingMore) {
  test::FakeHold held;
  backend_.on("POST", kRewritePath, [held](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"rewrittenText":"late"})", .hold = held};
  });
  openNew();
  name().set_text("crack");
  dialog()->rewriteName();
  ASSERT_TRUE(test::runLoopUntil([&] { return held.held() == 1; }));
  window_.reset();
  test::pumpEvents();
  // Count the logs after the window is gone but before the response is released, so that the
  // comparison covers just the late answer.
  const std::size_t logs = loggedMessages().size();
  held.release();
  // Runs the main loop until nothing is pending, giving a late callback its chance to do harm
  // before the checks.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(backend_.requests().size(), 1U);
  EXPECT_EQ(loggedMessages().size(), logs);
  // The future still has to complete when the window disappears; whoever waits for the dialog
  // would otherwise wait forever.
  ASSERT_TRUE(test::runLoopUntil([&] { return answered(); }));
  EXPECT_EQ(answer_->get(), std::nullopt);
}

}  // namespace
}  // namespace tessarel::damage_item_input_dialog_test
