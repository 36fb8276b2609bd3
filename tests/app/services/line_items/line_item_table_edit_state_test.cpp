/*
 * Drives the grid's edit state through a user's steps and checks what gets saved. A test gives the
 * state its inputs, opens a cell, previews a text and then commits, moves on, cancels or leaves;
 * the state passes its patches to a LineItemTableSaves queue that the fixture holds. The first
 * fixture sends them through the batch edit to a fake backend and reads the request bodies. The
 * second records them and fails or holds a save as the test says. RecordingHost takes the place of
 * the drawn grid.
 */
#include "app/services/line_items/line_item_table_edit_state.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/services/api/line_item_edit_service.h"
#include "app/services/line_items/line_items_components.h"
#include "tests/app/services/api/api_client_test_fixture.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::line_item_table_edit_state_test {
namespace {

using Field = LineItemTableField;
using Items = std::vector<std::shared_ptr<LineItem>>;
using Texts = std::vector<std::string>;

// Used both to register the fake answer and to pick the grid's requests out of the recorded ones.
constexpr const char* kBatchEdit = "/go-api/line-items/batch-edit";

// What the grid would draw: counts of rebuilds, focus moves and reveals.
class RecordingHost : public LineItemTableEditHost {
 public:
  void rebuild() override { ++rebuilds; }
  void focusEditor(std::uint64_t, bool) override { ++editorFocus; }
  void focusGrid() override { ++gridFocus; }
  void revealCell(const LineItemTableCellAddress&) override {
    // The flag is cleared before the throw, so one reveal fails and the next goes through.
    if (failNextReveal) {
      failNextReveal = false;
      throw std::runtime_error("no row to reveal");
    }
  }
  void editorTextReplaced(bool) override { ++textReplaced; }

  int rebuilds = 0;
  int editorFocus = 0;
  int gridFocus = 0;
  int textReplaced = 0;
  bool failNextReveal = false;
};

// Sends a patch through the batch edit, then keeps the item's record as the owner would after a save.
platform::Future<void> sendPatch(std::shared_ptr<HttpClientWrapper> client, std::shared_ptr<LineItem> item,
                                 Json patch) {
  // The client, the item and the patch come in by value, so the coroutine's frame keeps them while
  // the request is under way.
  Json edit = Json::object();
  // The uid goes in first, and the expected request bodies list it first too.
  edit["uid"] = item->id.value_or("");
  for (const auto& [key, value] : patch.items()) edit[key] = value;
  LineItemEditService service(client);
  platform::Future<std::vector<Json>> sending = service.batchEditLineItems({edit});
  (void)co_await sending;
  // Runs once the request is over: the patch is laid over the item's own JSON, and the item is
  // read again from the result. Assigning through the pointer changes the object that the
  // fixture's items_ shares, so later inputs show the saved values.
  Json record = item->toJson();
  for (const auto& [key, value] : patch.items()) record[key] = value;
  *item = LineItem::fromJson(record);
}

// Keys of the later patch win and the others stay, so a quantity followed by a unit price gives
// one patch with both. next is passed by value, which is why its values can be moved out.
void mergePatch(Json& into, Json next) {
  for (auto& [key, value] : next.items()) into[key] = std::move(value);
}

// A queue of the grid's patches as the line-item editor keeps one, in a scope of the test's own.
std::shared_ptr<LineItemTableSaves> queueOf(platform::SaveScope& scope, LineItemTableSaves::Save save) {
  // With holdBehindFailure a patch that waits behind a failed save does not go out alone; it joins
  // the failed one for the retry.
  return LineItemTableSaves::create(std::move(save),
                                    {.name = "line item", .merge = mergePatch, .holdBehindFailure = true}, scope);
}

// Leaf a (unit price 10), group g (quantity 1, unit "", two priced children), leaf b.
constexpr const char* kTree = R"([
  {"id":"a","name":"Tiles","quantity":2,"unit":"m2","unitPrice":10},
  {"id":"g","name":"Bath","lineItemType":"GROUP","quantity":1,"childLineItems":[
    {"id":"c1","quantity":2,"unitPrice":10,"costBeforeMargin":20,"cost":20},
    {"id":"c2","quantity":1,"unitPrice":30,"costBeforeMargin":30,"cost":30}]},
  {"id":"b","name":"Paint","quantity":1,"unit":"l","unitPrice":5,"margin":0.1}])";

// Sends the grid's patches over a fake HTTP backend. The save function captures the fixture, so no
// save may still be under way when the members go.
class LineItemTableEditStateTest : public test::ApiClientTest {
 protected:
  // The loop runs here because a state destroyed at the end of a test may still hand over a last
  // patch. A held answer is released first, as the queue would otherwise stay busy.
  ~LineItemTableEditStateTest() override {
    if (hold_) hold_->release();
    test::runLoopUntil([this] { return !saves_->busy(); });
  }

  LineItemTableEditStateTest() : items_(test::itemsFrom(kTree)) {
    // hold_ is read when a request arrives, so a test can set it after the fixture is built. The
    // reply carries no items; sendPatch updates the record itself.
    backend_.on("PUT", kBatchEdit, [this](const test::FakeRequest&) {
      test::FakeResponse response = test::reply(200, R"({"items": []})");
      if (hold_) response.hold = *hold_;
      return response;
    });
  }

  // Each call wraps the same item objects in new inputs, as a refresh by the owner would. With
  // withUpdate false the saves stay unset.
  LineItemTableInputs inputs(bool withUpdate = true) {
    LineItemTableInputs given;
    given.items = items_;
    // Only the three root items become rows, so moving down from g leads to b and not to its child
    // c1.
    for (const auto& item : items_) given.rows.push_back({.lineItem = item});
    if (withUpdate) given.saves = saves_;
    given.showMarkup = showMarkup_;
    return given;
  }

  std::shared_ptr<LineItem> item(const std::string& id) const {
    return LineItemsComponents::findLineItemByUid(items_, id);
  }

  // Gives one text for each batch-edit request, so the number of texts is also the number of
  // requests.
  Texts sentEdits() const {
    Texts bodies;
    for (const auto& request : backend_.requests()) {
      if (request.method == "PUT" && request.path == kBatchEdit)
        bodies.push_back(Json::parse(request.body)["items"].dump());
    }
    return bodies;
  }

  // Opens the cell, types `text` and commits it with `key`.
  void edit(LineItemTableEditState& state, const std::string& id, Field field, const std::string& text) {
    (void)state.activateCell(item(id), field);
    // The editor has to be open as soon as activateCell returns, since its future is dropped. The
    // helper stops after the preview; committing is left to the test.
    ASSERT_TRUE(state.editor());
    state.previewText(text);
  }

  // waitForSaves gives false after a failed save, which this turns into a failed assertion.
  void settle(LineItemTableEditState& state) { ASSERT_TRUE(test::runUntilComplete(state.waitForSaves())); }

  Items items_;
  RecordingHost host_;
  bool showMarkup_ = false;
  std::optional<test::FakeHold> hold_;
  // Declared before saves_, whose initialiser uses it. Members are destroyed in reverse order, so
  // it also outlasts saves_.
  platform::SaveScope scope_;
  // The item is looked up by its id when a save runs, not when the queue is made.
  std::shared_ptr<LineItemTableSaves> saves_ =
      queueOf(scope_, [this](std::string id, Json patch) { return sendPatch(client_, item(id), std::move(patch)); });
};

TEST_F(LineItemTableEditStateTest, ATypedPriceWithAThousandsCommaGoesOutAsOnePatch) {
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  edit(state, "a", Field::unitPrice, "1,250");
  // The preview alone changes the draft, before the commit.
  EXPECT_EQ(state.draftOf(*item("a")).unitPrice, 1250);
  EXPECT_TRUE(state.commitActive());
  EXPECT_TRUE(state.isSaving("a"));
  settle(state);
  EXPECT_EQ(sentEdits(), Texts{R"([{"uid":"a","unitPrice":1250.0}])"});
  EXPECT_FALSE(state.isSaving("a"));
  EXPECT_FALSE(state.editor());
}

TEST_F(LineItemTableEditStateTest, ATypedMarkupIsSavedAsItsMarginAndShownAsTheMarkup) {
  showMarkup_ = true;
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  edit(state, "a", Field::margin, "25");
  EXPECT_TRUE(state.commitActive());
  settle(state);
  // A markup of 25 goes out as the margin 0.25 / 1.25 = 0.2.
  EXPECT_EQ(sentEdits(), Texts{R"([{"uid":"a","margin":0.2}])"});
  // The saved margin comes back with new inputs, and 0.2 / 0.8 shows as 25.0% again.
  state.setInputs(inputs());
  EXPECT_EQ(lineItemTableMarginText(state.draftOf(*item("a")).margin, true), "25.0%");
}

TEST_F(LineItemTableEditStateTest, CommitsThatChangeNothingSendNothing) {
  struct Case {
    const char* label;
    Field field;
    const char* text;
  };
  // Leaf a has no margin, a price of 10 and the name Tiles, so each text parses to what is already
  // there; a missing margin counts as 0.
  const Case cases[] = {
      {"a missing margin made 0", Field::margin, "0"},
      {"the price as it opened", Field::unitPrice, "10"},
      {"the same name with blanks around it", Field::name, " Tiles "},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    LineItemTableEditState state(host_);
    state.setInputs(inputs());
    edit(state, "a", row.field, row.text);
    // A commit with nothing to save still succeeds, so it does not hold the user in the cell.
    EXPECT_TRUE(state.commitActive());
    settle(state);
  }
  // Checked after the loop because the rows share one backend: a request from any of them would
  // show up here.
  EXPECT_EQ(sentEdits(), Texts{});
}

TEST_F(LineItemTableEditStateTest, ARefusedCommitKeepsTheEditorWithItsError) {
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  edit(state, "b", Field::margin, "");
  // The error appears with the preview, before a commit is tried.
  EXPECT_EQ(state.editor()->error, "Enter a valid percentage");
  // The check is relative to this count, since opening the editor may have asked for focus as
  // well.
  const int focus = host_.editorFocus;
  EXPECT_FALSE(state.commitActive());
  EXPECT_EQ(host_.editorFocus, focus + 1);
  // Moving away is refused the same way.
  test::runUntilComplete(state.activateCell(item("a"), Field::name));
  ASSERT_TRUE(state.editor());
  // The editor is still the one on b, so the refused commit also stopped the move to a.
  EXPECT_EQ(state.editor()->cell, (LineItemTableCellAddress{"b", Field::margin}));
  EXPECT_EQ(sentEdits(), Texts{});
}

TEST_F(LineItemTableEditStateTest, AGroupsPricingCellsAreSavedTogetherWhenTheUserMovesOn) {
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  // A group's quantity, unit and unit price are held back while the user moves between these
  // cells, unlike a leaf's values, which go out with each commit.
  edit(state, "g", Field::quantity, "3");
  test::runUntilComplete(state.commitAndMove(false, false));  // Tab
  ASSERT_EQ(state.editor()->cell, (LineItemTableCellAddress{"g", Field::unit}));
  state.previewText("m2");
  test::runUntilComplete(state.commitAndMove(false, false));  // Tab
  ASSERT_EQ(state.editor()->cell, (LineItemTableCellAddress{"g", Field::unitPrice}));
  state.previewText("20");
  // Two commits have passed by now, and nothing has gone out.
  EXPECT_EQ(sentEdits(), Texts{});
  // Enter keeps the column and goes to the next row. That leaves the group, so its three values go
  // out in one patch.
  test::runUntilComplete(state.commitAndMove(false, true));  // Enter
  EXPECT_EQ(state.editor()->cell, (LineItemTableCellAddress{"b", Field::unitPrice}));
  settle(state);
  EXPECT_EQ(sentEdits(), Texts{R"([{"uid":"g","quantity":3.0,"unit":"m2","unitPrice":20.0}])"});
}

TEST_F(LineItemTableEditStateTest, NewInputsThatChangeAGroupDropItsHeldBackPricingAndCloseItsEditor) {
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  edit(state, "g", Field::quantity, "3");
  test::runUntilComplete(state.commitAndMove(false, false));
  ASSERT_TRUE(state.editor());
  // The object is changed in place and its pointer stays the same, so the state has to notice the
  // new value itself.
  item("g")->quantity = 7;  // someone else changed it
  state.setInputs(inputs());
  EXPECT_FALSE(state.editor());
  // The draft takes the incoming 7, and the held-back 3 is gone.
  EXPECT_EQ(state.draftOf(*item("g")).quantity, 7);
  settle(state);
  EXPECT_EQ(sentEdits(), Texts{});
}

TEST_F(LineItemTableEditStateTest, CommitsDuringASaveFollowAsOneMergedPatchAndOneRequestAtATime) {
  hold_ = test::FakeHold();
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  edit(state, "a", Field::quantity, "3");
  EXPECT_TRUE(state.commitActive());
  // Waits until the backend holds the first request. Its patch has left by then, so the later
  // commits need a request of their own.
  ASSERT_TRUE(test::runLoopUntil([&] { return hold_->held() == 1; }));
  edit(state, "a", Field::unitPrice, "12");
  EXPECT_TRUE(state.commitActive());
  edit(state, "a", Field::name, "Floor tiles");
  EXPECT_TRUE(state.commitActive());
  // Gives a second request the chance to go out; without this the count below would prove little.
  test::runPendingEvents();
  EXPECT_EQ(hold_->held(), 1u);
  EXPECT_TRUE(state.isSaving("a"));
  hold_->release();
  settle(state);
  // Three commits make two requests: the price and the name were merged, in the order they were
  // committed.
  EXPECT_EQ(sentEdits(),
            (Texts{R"([{"uid":"a","quantity":3.0}])", R"([{"uid":"a","unitPrice":12.0,"name":"Floor tiles"}])"}));
}

TEST_F(LineItemTableEditStateTest, EscapeRestoresTheValueAndTheTotalsTheEditorOpenedWith) {
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  // The totals are taken through the state's pricing values, which follow the text being
  // previewed.
  const double before = lineItemTotals(items_, state.pricingValues()).cost;
  edit(state, "a", Field::quantity, "100");
  EXPECT_NE(lineItemTotals(items_, state.pricingValues()).cost, before);
  state.cancelActive();
  EXPECT_EQ(lineItemTotals(items_, state.pricingValues()).cost, before);
  // The recalculate flag is off again as well, not just the quantity put back.
  EXPECT_FALSE(state.draftOf(*item("a")).recalculate);
  EXPECT_FALSE(state.editor());
}

TEST_F(LineItemTableEditStateTest, RemovingTheViewWithAChangedValidEditorStillSendsIt) {
  {
    // The inner block ends the state's life while its editor is open and nothing has been
    // committed.
    LineItemTableEditState state(host_);
    state.setInputs(inputs());
    edit(state, "b", Field::unitPrice, "7");
  }
  // The state is gone, so the test watches the backend instead of calling waitForSaves. The queue
  // is held by the fixture and can still send the patch.
  ASSERT_TRUE(test::runLoopUntil([&] { return sentEdits().size() == 1; }));
  EXPECT_EQ(sentEdits(), Texts{R"([{"uid":"b","unitPrice":7.0}])"});
}

TEST_F(LineItemTableEditStateTest, AnActivationThatThrowsIsLoggedAndTheNextStillRuns) {
  test::useTelemetryInThisTest();
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  // The first activation fails while its cell is revealed. Its future still completes, the failure
  // goes to the log, and the second activation is not blocked.
  host_.failNextReveal = true;
  test::runUntilComplete(state.activateCell(item("a"), Field::name));
  test::runUntilComplete(state.activateCell(item("b"), Field::name));
  EXPECT_EQ(state.editor()->cell, (LineItemTableCellAddress{"b", Field::name}));
  const std::vector<std::string> lines = test::bufferedLogMessages();
  // The whole line is compared: a fixed start followed by the text of the exception.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Line-item cell transition failed: no row to reveal"), lines.end());
}

TEST_F(LineItemTableEditStateTest, AReadOnlyGridOpensNoEditorAndLeavesAtOnce) {
  LineItemTableEditState state(host_);
  LineItemTableInputs given = inputs();
  given.readOnly = true;
  state.setInputs(given);
  test::runUntilComplete(state.activateCell(item("a"), Field::name));
  EXPECT_FALSE(state.editor());
  EXPECT_TRUE(state.canLeaveAtOnce());
  // Without a save queue there is nothing to wait for, so this state can be left at once too.
  LineItemTableEditState unsaved(host_);
  unsaved.setInputs(inputs(false));
  EXPECT_TRUE(unsaved.canLeaveAtOnce());
  EXPECT_TRUE(test::runUntilComplete(unsaved.attemptLeave()));
}

TEST_F(LineItemTableEditStateTest, APressOnAGroupsPriceWithoutAUnitOpensTheUnitOnRelease) {
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  // g has no unit. The press opens nothing yet, and the end of the press opens the unit cell in
  // place of the price.
  state.beginCellPointer(item("g"), Field::unitPrice);
  EXPECT_FALSE(state.editor());
  EXPECT_EQ(state.pressedRowId(), "g");
  state.endCellPointer(item("g"), Field::unitPrice);
  ASSERT_TRUE(state.editor());
  EXPECT_EQ(state.editor()->cell, (LineItemTableCellAddress{"g", Field::unit}));
  // The pressed row is let go by a call of its own, after the press has ended.
  state.releaseCellPointer("g");
  EXPECT_FALSE(state.pressedRowId());
  // For a leaf the press alone opens the cell that was pressed.
  state.beginCellPointer(item("a"), Field::unitPrice);
  EXPECT_EQ(state.editor()->cell, (LineItemTableCellAddress{"a", Field::unitPrice}));
}

// The owner's save fails as often as the test says, without the wire.
class LineItemTableFailingSaveTest : public testing::Test {
 protected:
  // The saves still held end before the queue and its scope go.
  ~LineItemTableFailingSaveTest() override {
    // Ends a save that still waits on held_, then lets the queue deal with it while the members
    // that the save function uses still exist.
    if (held_ && !held_->isCompleted()) held_->complete();
    test::runPendingEvents();
  }

  LineItemTableInputs inputs() {
    LineItemTableInputs given;
    given.items = items_;
    for (const auto& item : items_) given.rows.push_back({.lineItem = item});
    given.saves = saves_;
    return given;
  }

  std::shared_ptr<LineItem> item(const std::string& id) const {
    return LineItemsComponents::findLineItemByUid(items_, id);
  }

  void commit(LineItemTableEditState& state, const std::string& id, Field field, const std::string& text) {
    (void)state.activateCell(item(id), field);
    state.previewText(text);
    // Unlike the other fixture's edit, this helper goes on to the commit and expects it to be
    // accepted.
    EXPECT_TRUE(state.commitActive());
  }

  Items items_ = test::itemsFrom(kTree);
  RecordingHost host_;
  Texts sent_;
  int failures_ = 0;
  std::optional<platform::Completer<void>> held_;
  platform::SaveScope scope_;
  // The patch is recorded before the outcome is chosen, so sent_ holds failed attempts too. A
  // failure still due wins over held_ and comes back at once. The items are left as they were, so
  // the same edit is a change again for a later state.
  std::shared_ptr<LineItemTableSaves> saves_ = queueOf(scope_, [this](std::string, Json patch) {
    sent_.push_back(patch.dump());
    if (failures_ > 0) {
      --failures_;
      return platform::Future<void>::failed(std::make_exception_ptr(std::runtime_error("offline")));
    }
    if (held_) return held_->future();
    return platform::Future<void>::ready();
  });
};

TEST_F(LineItemTableFailingSaveTest, AFailedSaveOffersARetryAndTheNextChangeSendsItsPatchToo) {
  failures_ = 1;
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  commit(state, "a", Field::quantity, "3");
  EXPECT_FALSE(test::runUntilComplete(state.waitForSaves()));
  EXPECT_TRUE(state.hasFailedSave("a"));
  commit(state, "a", Field::unitPrice, "12");
  EXPECT_TRUE(test::runUntilComplete(state.waitForSaves()));
  EXPECT_FALSE(state.hasFailedSave("a"));
  // The second request carries the failed quantity again, together with the new price.
  EXPECT_EQ(sent_, (Texts{R"({"quantity":3.0})", R"({"quantity":3.0,"unitPrice":12.0})"}));
}

TEST_F(LineItemTableFailingSaveTest, WhatWasQueuedBehindAFailureJoinsItForTheRetry) {
  held_ = platform::Completer<void>();
  LineItemTableEditState state(host_);
  state.setInputs(inputs());
  commit(state, "a", Field::quantity, "3");
  commit(state, "a", Field::name, "Floor tiles");
  failures_ = 0;
  // The completer is copied and held_ emptied before the error is raised, so the retry gets a
  // ready future instead of the same failed one.
  platform::Completer<void> first = *held_;
  held_.reset();
  first.completeError(std::make_exception_ptr(std::runtime_error("offline")));
  EXPECT_FALSE(test::runUntilComplete(state.waitForSaves()));
  // The name waited behind the failed quantity. It is not sent alone, so nothing is under way
  // until the retry.
  EXPECT_FALSE(state.isSaving("a"));
  EXPECT_TRUE(state.hasFailedSave("a"));
  state.retrySave("a");
  EXPECT_TRUE(test::runUntilComplete(state.waitForSaves()));
  EXPECT_EQ(sent_, (Texts{R"({"quantity":3.0})", R"({"quantity":3.0,"name":"Floor tiles"})"}));
}

TEST_F(LineItemTableFailingSaveTest, LeavingCommitsTheEditorWaitsForTheSavesAndStaysAfterAFailure) {
  struct Case {
    const char* label;
    const char* text;
    int failures;
    bool leaves;
  };
  // The failing row stands last: the rows share one queue, which keeps a failed patch for the next
  // save of that item.
  const Case cases[] = {
      {"letters in a number", "abc", 0, false},
      {"a save that succeeds", "4", 0, true},
      {"a save that fails", "4", 1, false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.label);
    failures_ = row.failures;
    // Each row needs a new completer, as the one from the row before is already completed.
    held_ = platform::Completer<void>();
    LineItemTableEditState state(host_);
    state.setInputs(inputs());
    (void)state.activateCell(item("a"), Field::quantity);
    state.previewText(row.text);
    platform::Future<bool> leaving = state.attemptLeave();
    platform::Future<bool> again = state.attemptLeave();  // a second back while the first waits
    // The second call is answered at once with false instead of joining the first.
    EXPECT_TRUE(again.isReady());
    EXPECT_FALSE(again.get());
    // Lets the save of the second row finish. The first row sent none, and the third failed
    // without waiting on held_.
    if (held_ && !held_->isCompleted()) held_->complete();
    EXPECT_EQ(test::runUntilComplete(leaving), row.leaves);
    // After a refused text or a failed save the state still cannot be left at once; after a
    // finished save it can.
    EXPECT_EQ(state.canLeaveAtOnce(), row.leaves);
    if (std::string(row.text) == "abc") {
      EXPECT_EQ(state.editor()->error, "Enter a valid number");
    }
    EXPECT_EQ(state.hasFailedSave("a"), row.failures > 0);
  }
}

}  // namespace
}  // namespace tessarel::line_item_table_edit_state_test
