/*
 * Takes the workspace's dialogs from opening to their effect: the tests open one through the
 * handler, use its widgets by name, and check the request sent, the toast and the caller's
 * callback. The show methods return before the user has decided, so a test runs the loop until the
 * dialog is there, a counter has moved or a held request has arrived. A FakeHold keeps an answer
 * back, which lets a test look at the dialog, or take the screen away, while the request is under
 * way.
 */
#include "app/screens/assessments/handlers/dialog_handler.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>

#include "app/screens/assessments/handlers/data_converter.h"
#include "app/screens/assessments/widgets/image_views/damage_item_input_dialog.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "tests/app/screens/assessments/handlers/handlers_test_fixture.h"

namespace tessarel::test {
namespace {

constexpr const char* kCreatePath = "/go-api/damage-items";
constexpr const char* kDialogHandlerItemPath = "/go-api/damage-items/d1";
constexpr const char* kImagePath = "/go-api/assessment-images/i1";

class DialogHandlerTest : public HandlersTest {
 protected:
  DialogHandlerTest() {
    damage["i1"] = Json::parse(R"([{"id":"d1","name":"Water stain","policyPayoutType":"GRADUAL"},
                                   {"id":"d2","name":"Roof dent","policyPayoutType":"SUDDEN"}])");
    // Only l1 and l4 contain the name of d1, each in a different case. l2 describes other work, l3
    // has no description and l4 has no cost, which gives the details dialog one example of each.
    tree = Json::parse(R"({"allItems":[
        {"id":"l1","description":"Repair WATER STAIN on ceiling","assessmentImage":{"id":"i1"},"cost":120.5},
        {"id":"l2","description":"Paint walls","assessmentImage":{"id":"i1"}},
        {"id":"l3","assessmentImage":{"id":"i1"}},
        {"id":"l4","description":"Dry the water stain","assessmentImage":{"id":"i1"}}]})");
  }
  // Made on first use, because context() needs the screen that SetUp() creates. It is then kept,
  // so the handler lives on while its dialog and request run, until a test resets it.
  DialogHandler& handler() {
    if (!handler_) handler_ = std::make_unique<DialogHandler>(context(), container_, "a1");
    return *handler_;
  }
  std::vector<std::shared_ptr<DamageItem>> items() { return state().damageItems; }
  // An unknown id gives a default tag, not a failure.
  DamageTag tagOf(const std::string& id) {
    for (const DamageTag& tag : DataConverter::convertToDamageTagList(items())) {
      if (tag.id == id) return tag;
    }
    return {};
  }
  // A failed ASSERT leaves only this helper: the test is marked as failed but carries on after the
  // call.
  void type(const std::string& field, const std::string& value) {
    auto* entry = findWidgetAs<Gtk::Entry>(*window_, "damage_item_input_dialog_" + field);
    ASSERT_TRUE(entry) << field;
    entry->set_text(value);
  }
  // The description is a rich text editor, not an entry, so its text is set through the dialog's
  // controller.
  void describe(const std::string& markdown) {
    auto* dialog = findWidgetAs<DamageItemInputDialog>(*window_, "damage_item_input_dialog");
    ASSERT_TRUE(dialog);
    (void)dialog->descriptionController().setMarkdown(markdown);
  }
  // True once the main loop has nothing left to run. Tests call it before checking that something
  // did not happen, so that late work has had its chance to show.
  bool idle() {
    return waitWithTimePassing([] { return !g_main_context_pending(nullptr); });
  }

  std::unique_ptr<DialogHandler> handler_;
};

TEST_F(DialogHandlerTest, ANewDamageItemIsSentInKeyOrderWithNullChoicesThenReloadedAndToasted) {
  backend_.on("POST", kCreatePath, [](const FakeRequest&) { return FakeResponse{.body = R"({"id":"d9"})"}; });
  int created = 0;
  handler().showDamageItemInputDialog(
      {10, 20, 35.5, 30}, [&created] { ++created; }, state().selectedImage);
  ASSERT_TRUE(runLoopUntil([this] { return find("damage_item_input_dialog") != nullptr; }));
  // The box holds two corners, not a corner and a size: 35.5 - 10 gives the width of 25.5 and 30 -
  // 20 the height of 10.
  EXPECT_EQ(text("damage_item_input_dialog_area"), "Area: 25.5% \u00d7 10.0%");
  // The spaces around the name are there to be trimmed: the body and the toast below both have
  // "Crack".
  type("name", "  Crack ");
  describe("A hairline crack");
  // Counted before the confirm, so that the later comparison proves a new load of the items.
  const std::size_t reloads = requestsTo("GET", kDamageItemsPath);
  ASSERT_TRUE(press("damage_item_input_dialog_confirm"));
  ASSERT_TRUE(waitWithTimePassing([&created] { return created == 1; }));
  const Json* body = lastBody("POST", kCreatePath);
  ASSERT_TRUE(body);
  // The whole text is compared, so the order of the keys matters as well. Choices left alone go
  // out as the dialog's starting values: a type and a severity are preset, while the cause and the
  // payout type are null.
  EXPECT_EQ(body->dump(), R"({"assessmentImage":{"id":"i1"},"boundingBox":[10.0,20.0,35.5,30.0],"damageType":"IMPACT",)"
                          R"("damageCause":null,"name":"Crack","description":"A hairline crack","severity":"Medium",)"
                          R"("materials":"","policyPayoutType":null,"isChecked":true})");
  EXPECT_GT(requestsTo("GET", kDamageItemsPath), reloads);
  EXPECT_EQ(toast(), "Damage item \"Crack\" created successfully");
  EXPECT_FALSE(find("damage_item_input_dialog"));
}

TEST_F(DialogHandlerTest, TheDialogWaitsForTheRequestAndAFailureGivesItsEntryBackForASecondTry) {
  FakeHold hold;
  int attempts = 0;
  backend_.on("POST", kCreatePath, [hold, &attempts](const FakeRequest&) {
    // Only the first attempt fails, and it is held so that the dialog can be examined during the
    // save. The second is answered at once.
    if (++attempts == 1) return FakeResponse{.status = 400, .body = R"({"error":"bad box"})", .hold = hold};
    return FakeResponse{.body = R"({"id":"d9"})"};
  });
  int created = 0;
  handler().showDamageItemInputDialog(
      {1, 2, 3, 4}, [&created] { ++created; }, state().selectedImage);
  ASSERT_TRUE(runLoopUntil([this] { return find("damage_item_input_dialog") != nullptr; }));
  type("name", "Dent");
  describe("A dent in the door");
  ASSERT_TRUE(press("damage_item_input_dialog_confirm"));
  ASSERT_TRUE(waitWithTimePassing([&] { return hold.held() == 1; }));
  ASSERT_NE(find("damage_item_input_dialog"), nullptr) << "open while it saves";
  // With the buttons and the name field insensitive, the user can neither send the item twice nor
  // alter the name while it is being saved.
  EXPECT_FALSE(find("damage_item_input_dialog_confirm")->get_sensitive());
  EXPECT_FALSE(find("damage_item_input_dialog_cancel")->get_sensitive());
  EXPECT_FALSE(find("damage_item_input_dialog_name")->get_sensitive());
  hold.release();
  ASSERT_TRUE(waitWithTimePassing([this] { return toast().rfind("Error creating issue: ", 0) == 0; }));
  // The toast alone does not show that the failure has been fully handled, so the loop runs dry
  // before the controls are checked.
  ASSERT_TRUE(idle());
  ASSERT_NE(find("damage_item_input_dialog"), nullptr) << "the failure keeps the dialog";
  EXPECT_TRUE(find("damage_item_input_dialog_confirm")->get_sensitive());
  EXPECT_EQ(findWidgetAs<Gtk::Entry>(*window_, "damage_item_input_dialog_name")->get_text(), "Dent");
  EXPECT_EQ(created, 0);

  // Nothing is typed again: the second request must be built from the entry that the dialog kept.
  ASSERT_TRUE(press("damage_item_input_dialog_confirm"));
  ASSERT_TRUE(waitWithTimePassing([&created] { return created == 1; }));
  ASSERT_TRUE(waitWithTimePassing([this] { return find("damage_item_input_dialog") == nullptr; }));
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(lastBody("POST", kCreatePath)->at("name"), "Dent");
}

TEST_F(DialogHandlerTest, ACancelledDialogSendsNothing) {
  handler().showDamageItemInputDialog(
      {1, 2, 3, 4}, [] {}, state().selectedImage);
  ASSERT_TRUE(runLoopUntil([this] { return find("damage_item_input_dialog") != nullptr; }));
  describe("Dent");
  ASSERT_TRUE(press("damage_item_input_dialog_cancel"));
  ASSERT_TRUE(waitWithTimePassing([this] { return find("damage_item_input_dialog") == nullptr; }));
  // Closing the dialog does not rule out a request still queued behind it, so the count waits
  // until the loop is idle.
  ASSERT_TRUE(idle());
  EXPECT_EQ(requestsTo("POST", kCreatePath), 0U);
}

TEST_F(DialogHandlerTest, AWindowGoneWhileTheItemIsSentShowsAndLogsNothingMore) {
  FakeHold hold;
  backend_.on("POST", kCreatePath,
              [hold](const FakeRequest&) { return FakeResponse{.body = R"({"id":"d9"})", .hold = hold}; });
  int created = 0;
  handler().showDamageItemInputDialog(
      {1, 2, 3, 4}, [&created] { ++created; }, state().selectedImage);
  ASSERT_TRUE(runLoopUntil([this] { return find("damage_item_input_dialog") != nullptr; }));
  // The name stays empty and the item is still sent, so a description is enough to confirm.
  describe("Dent");
  ASSERT_TRUE(press("damage_item_input_dialog_confirm"));
  ASSERT_TRUE(waitWithTimePassing([&] { return hold.held() == 1; }));
  // The screen goes with its window.
  screenGoes();
  window_.reset();
  settle();
  // Both counts are taken after the window's removal has settled and before the answer is
  // released, so whatever is added later comes from the answer.
  const std::size_t asked = backend_.requests().size();
  const std::size_t logged = loggedMessages().size();
  hold.release();
  ASSERT_TRUE(idle());
  EXPECT_EQ(created, 1) << "the item was made, so its caller hears of it";
  EXPECT_EQ(backend_.requests().size(), asked) << "no reload for a screen that went";
  EXPECT_EQ(loggedMessages().size(), logged);
}

TEST_F(DialogHandlerTest, AnEditSendsTheFieldsInOrderAndATagWhoseItemWentDoesNothing) {
  backend_.on("PATCH", kDialogHandlerItemPath,
              [](const FakeRequest&) { return FakeResponse{.body = R"({"id":"d1"})"}; });
  // A real tag with only its id changed, so the lookup of its item fails for that reason alone.
  DamageTag gone = tagOf("d1");
  gone.id = "d404";
  handler().showEditDamageItemDialog(
      items(), [] {}, gone);
  // No dialog is expected, so there is nothing to wait for. Pending events are run to give one the
  // chance to appear.
  pumpEvents();
  EXPECT_FALSE(find("damage_item_input_dialog"));

  int done = 0;
  handler().showEditDamageItemDialog(
      items(), [&done] { ++done; }, tagOf("d1"));
  ASSERT_TRUE(runLoopUntil([this] { return find("damage_item_input_dialog") != nullptr; }));
  EXPECT_EQ(text("damage_item_input_dialog_title"), "Edit Damage Item");
  EXPECT_EQ(findWidgetAs<Gtk::Entry>(*window_, "damage_item_input_dialog_name")->get_text(), "Water stain");
  EXPECT_FALSE(find("damage_item_input_dialog_area")) << "an edit has no drawn box";
  describe("Brown ring");
  ASSERT_TRUE(press("damage_item_input_dialog_confirm"));
  ASSERT_TRUE(waitWithTimePassing([&done] { return done == 1; }));
  const Json* body = lastBody("PATCH", kDialogHandlerItemPath);
  ASSERT_TRUE(body);
  // Unlike a new item, an edit sends no image, box or checked mark. The name and payout type come
  // from the item, while the damage type and severity it lacks go out as the dialog's preset
  // values.
  EXPECT_EQ(body->dump(), R"({"name":"Water stain","description":"Brown ring","damageType":"IMPACT",)"
                          R"("damageCause":null,"severity":"Medium","materials":"","policyPayoutType":"GRADUAL"})");
  EXPECT_EQ(toast(), "Damage item \"Water stain\" updated successfully");
}

TEST_F(DialogHandlerTest, DeletingATagRemovesTheItemItNamesWhateverTheOrder) {
  backend_.respond("DELETE", "/go-api/damage-items/d2", 204, "");
  // The tags put the sudden d2 first; the items list it second.
  const DamageTag tag = DataConverter::convertToDamageTagList(items()).front();
  // Guards the premise of the test: this tag has index 0, which in the items list is d1. Deleting
  // by position would therefore remove the wrong item, which the request counts below would show.
  ASSERT_EQ(tag.id, "d2");
  int deleted = 0;
  handler().showDeleteDamageItemDialog(
      items(), [&deleted] { ++deleted; }, tag);
  ASSERT_TRUE(runLoopUntil([this] { return find("delete_damage_item_dialog") != nullptr; }));
  EXPECT_EQ(text("delete_damage_item_dialog_name"), "Roof dent") << "the damage item's own question";
  ASSERT_TRUE(press("delete_damage_item_dialog_delete"));
  ASSERT_TRUE(waitWithTimePassing([&deleted] { return deleted == 1; }));
  EXPECT_EQ(requestsTo("DELETE", "/go-api/damage-items/d2"), 1U);
  EXPECT_EQ(requestsTo("DELETE", kDialogHandlerItemPath), 0U);
  EXPECT_EQ(toast(), "Issue deleted successfully");
}

TEST_F(DialogHandlerTest, AFailedDeleteSaysSo) {
  backend_.respond("DELETE", kDialogHandlerItemPath, 400, R"({"error":"locked"})");
  handler().showDeleteDamageItemDialog(
      items(), [] {}, tagOf("d1"));
  ASSERT_TRUE(runLoopUntil([this] { return find("delete_damage_item_dialog") != nullptr; }));
  ASSERT_TRUE(press("delete_damage_item_dialog_delete"));
  ASSERT_TRUE(waitWithTimePassing([this] { return toast().rfind("Error deleting issue: ", 0) == 0; }));
  // Unlike the input dialog, this one does not stay open for a second try: after a failure the
  // user has to open it again.
  EXPECT_FALSE(find("delete_damage_item_dialog")) << "closed before the request";
}

struct Decision {
  const char* button;
  const char* body;
  const char* toast;
};

TEST_F(DialogHandlerTest, EachAuthenticityDecisionClosesTheDialogThenPatchesAndToasts) {
  // Each decision sets the score and the mark together: verifying gives 100 and checked, flagging
  // gives 0 and unchecked.
  const std::vector<Decision> decisions = {
      {"image_authenticity_verify", R"({"authenticity":100.0,"isChecked":true})", "Image verified as authentic"},
      {"image_authenticity_flag", R"({"authenticity":0.0,"isChecked":false})", "Image flagged as suspicious"}};
  for (const Decision& decision : decisions) {
    // A new hold for each decision starts its count from zero, so waiting for one held request
    // means this decision's own.
    FakeHold hold;
    backend_.on("PATCH", kImagePath,
                [hold](const FakeRequest&) { return FakeResponse{.body = R"({"id":"i1"})", .hold = hold}; });
    handler().showImageAuthenticityDialog(DataConverter::convertToImageData(*state().selectedImage),
                                          state().selectedImage);
    ASSERT_TRUE(runLoopUntil([this] { return find("image_authenticity_dialog") != nullptr; }));
    ASSERT_TRUE(press(decision.button));
    ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; })) << decision.button;
    // Checked while the answer is still held, which proves that the dialog closes without waiting
    // for the backend.
    EXPECT_FALSE(find("image_authenticity_dialog")) << decision.button;
    hold.release();
    ASSERT_TRUE(waitWithTimePassing([&] { return toast() == decision.toast; })) << decision.button;
    const Json* body = lastBody("PATCH", kImagePath);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->dump(), decision.body);
  }
}

TEST_F(DialogHandlerTest, TheDamageDetailsListEveryItemNamingTheTagInAnyCase) {
  handler().showDamageDetailsDialog(tagOf("d1"));
  ASSERT_TRUE(runLoopUntil([this] { return find("damage_details_dialog") != nullptr; }));
  EXPECT_EQ(text("damage_details_title"), "Water stain");
  // The tag's confidence of 0.85 is shown as a percentage with one decimal.
  EXPECT_EQ(text("damage_details_confidence"), "85.0%");
  EXPECT_EQ(text("damage_details_row_0_description"), "Repair WATER STAIN on ceiling");
  EXPECT_EQ(text("damage_details_row_0_cost"), "$120.50");
  // Rows are numbered by match, not by place in the tree: l4 is the fourth line item but the
  // second match, so it is row 1. Its missing cost reads as zero.
  EXPECT_EQ(text("damage_details_row_1_description"), "Dry the water stain");
  EXPECT_EQ(text("damage_details_row_1_cost"), "$0.00");
  EXPECT_FALSE(find("damage_details_row_2"));
  ASSERT_TRUE(press("damage_details_close"));
}

TEST_F(DialogHandlerTest, TheComplianceDialogNeedsASelectedImage) {
  // The new state is a copy of the current one with only the selected image cleared, so nothing
  // else can explain the missing dialog.
  container_.notifier(assessmentDetailControllerProvider("a1")).setState([&] {
    AssessmentDetailState next = state();
    next.selectedImage = nullptr;
    return next;
  }());
  handler().showCodeComplianceDialog();
  pumpEvents();
  EXPECT_FALSE(find("code_compliance_dialog"));
}

TEST_F(DialogHandlerTest, AScreenGoneBeforeTheDecisionAnswersShowsNothing) {
  FakeHold hold;
  backend_.on("PATCH", kImagePath,
              [hold](const FakeRequest&) { return FakeResponse{.body = R"({"id":"i1"})", .hold = hold}; });
  handler().showImageAuthenticityDialog(DataConverter::convertToImageData(*state().selectedImage),
                                        state().selectedImage);
  ASSERT_TRUE(runLoopUntil([this] { return find("image_authenticity_dialog") != nullptr; }));
  ASSERT_TRUE(press("image_authenticity_verify"));
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 1; }));
  // Only the screen's scope is cancelled and the window stays. Without a window toast() returns an
  // empty text, and the check below would prove nothing.
  screenGoes();
  // The handler goes while its request is still held, so whatever runs when the answer comes must
  // not depend on it.
  handler_.reset();
  const std::size_t asked = backend_.requests().size();
  const std::size_t logged = loggedMessages().size();
  hold.release();
  ASSERT_TRUE(idle());
  EXPECT_EQ(toast(), "");
  // The answer must not start a reload either, as no screen is left to show it.
  EXPECT_EQ(backend_.requests().size(), asked);
  EXPECT_EQ(loggedMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel::test
