/*
 * Drives the search behind an address field with a controlled clock and a fake backend. Typed text
 * waits out a delay and goes out as a query, and its matches open a panel only while the field has
 * the focus; a pick closes the panel and writes its text back into the field. The fixture plays
 * the part of the field: it passes typing and focus on and records the picks, with null for one
 * that was undone. Timers move only when the clock is advanced and the loop then runs, so tests go
 * through wait.
 */
#include "app/services/providers/address_search_controller.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/address.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::address_search_controller_test {
namespace {

using namespace std::chrono_literals;

constexpr const char* kSearchPath = "/go-api/addresses/search";
// Three matches for the three naming cases: both addresses, the display address only, and neither.
constexpr const char* kFound =
    R"({"addresses":[{"id":"a1","fullAddress":"5 Mill Lane, Ponsonby, Auckland 1011","displayAddress":"The Old Mill"},)"
    R"({"id":"a2","displayAddress":"7 Mill Lane"},{"id":"a3"}]})";

class AddressSearchControllerTest : public test::ProvidersTest {
 protected:
  AddressSearchControllerTest() {
    backend_.respond("GET", kSearchPath, 200, kFound);
    // The subscription keeps the controller alive while the raw pointer below is used; once it is
    // dropped, the provider goes away.
    watch_ = container_.listen(addressSearchControllerProvider("field"),
                               [this](const std::uint64_t*, const std::uint64_t&) { ++changes_; });
    controller_ = &container_.notifier(addressSearchControllerProvider("field"));
    controller_->focusGained();
  }

  void type(const std::string& text) {
    text_ = text;
    // A true return means that the text no longer matches the pick, which is recorded as a null.
    if (controller_->textChanged(text)) picks_.push_back(nullptr);
  }
  void blur() { controller_->focusLost(); }
  void wait(std::chrono::milliseconds duration) {
    clock_.advance(duration);
    test::runUntilIdle();
  }
  [[nodiscard]] std::vector<std::string> queries() const {
    std::vector<std::string> sent;
    for (const auto& request : backend_.requests()) {
      if (request.path == kSearchPath) sent.push_back(request.queryParams.at("q"));
    }
    return sent;
  }
  // A failed assertion here leaves only this helper, not the test that called it.
  void searchAndOpen(const std::string& text) {
    type(text);
    wait(500ms);
    ASSERT_TRUE(test::runLoopUntil([this] { return controller_->panelOpen(); }));
  }
  void pickAt(std::size_t index) {
    // Held by its own pointer, so the address stays valid whatever the pick does to the
    // suggestions.
    const std::shared_ptr<Address> address = controller_->suggestions().at(index);
    // The pick sends its text through type, so the controller sees it as a text change while
    // picking. That must not count as an edit, or an extra null would be recorded.
    controller_->pick(address, [this](const std::string& text) { type(text); });
    picks_.push_back(address);
  }

  platform::ProviderSubscription watch_;
  AddressSearchController* controller_ = nullptr;
  int changes_ = 0;
  std::string text_;
  std::vector<std::shared_ptr<Address>> picks_;
};

TEST_F(AddressSearchControllerTest, OnlyATrimmedTextOfThreeCharactersThatStoodForHalfASecondIsSearched) {
  type("  Mi  ");
  wait(2s);
  EXPECT_TRUE(queries().empty()) << "two characters send nothing";
  type("Mil");
  wait(300ms);
  // Restarts the delay: the query goes out 500 ms after this text and 800 ms after "Mil", which is
  // never sent. The query is trimmed.
  type(" Mill ");
  wait(499ms);
  EXPECT_TRUE(queries().empty());
  wait(1ms);
  ASSERT_TRUE(test::runLoopUntil([this] { return controller_->panelOpen(); }));
  EXPECT_EQ(queries(), std::vector<std::string>{"Mill"});
  EXPECT_EQ(controller_->suggestions().size(), 3U);
  EXPECT_FALSE(controller_->loading());
}

TEST_F(AddressSearchControllerTest, ClearingClosesThePanelAtOnceAndNoMatchesOpenNone) {
  searchAndOpen("Mill");
  // No wait follows: the panel and the suggestions are gone by the time this returns.
  type("");
  EXPECT_FALSE(controller_->panelOpen());
  EXPECT_TRUE(controller_->suggestions().empty());
  backend_.respond("GET", kSearchPath, 200, R"({"addresses":[]})");
  type("Nowhere");
  wait(500ms);
  // The panel should stay closed, so the test waits for the second query and the end of loading
  // instead.
  ASSERT_TRUE(test::runLoopUntil([this] { return queries().size() == 2U && !controller_->loading(); }));
  EXPECT_FALSE(controller_->panelOpen());
}

TEST_F(AddressSearchControllerTest, MatchesFoundWithoutTheFocusLeaveThePanelClosed) {
  blur();
  type("Mill");
  wait(500ms);
  ASSERT_TRUE(test::runLoopUntil([this] { return queries().size() == 1U && !controller_->loading(); }));
  EXPECT_FALSE(controller_->panelOpen());
}

TEST_F(AddressSearchControllerTest, APickWritesTheFullAddressElseTheDisplayOneAndOneChangedCharacterUndoesIt) {
  struct Case {
    std::size_t index;
    std::string text;
  };
  for (const Case& c : std::vector<Case>{{0, "5 Mill Lane, Ponsonby, Auckland 1011"}, {1, "7 Mill Lane"}, {2, ""}}) {
    picks_.clear();
    searchAndOpen("Mill");
    pickAt(c.index);
    EXPECT_FALSE(controller_->panelOpen()) << c.index;
    EXPECT_EQ(text_, c.text) << c.index;
    ASSERT_EQ(picks_.size(), 1U) << c.index;
    EXPECT_TRUE(controller_->picked()) << c.index;
    // An empty text has no character to take away, and its size minus one would wrap around.
    if (c.text.empty()) continue;
    type(c.text.substr(0, c.text.size() - 1));
    ASSERT_EQ(picks_.size(), 2U) << c.index;
    EXPECT_FALSE(picks_.back()) << "the host hears of none";
    EXPECT_FALSE(controller_->picked());
  }
}

TEST_F(AddressSearchControllerTest, LeavingClosesThePanelAfterTheGraceUnlessTheFocusCameBack) {
  searchAndOpen("Mill");
  blur();
  // The panel stays for 150 ms after the focus is lost: still open at 149, closed one later.
  wait(149ms);
  EXPECT_TRUE(controller_->panelOpen());
  wait(1ms);
  EXPECT_FALSE(controller_->panelOpen());
  controller_->focusGained();
  searchAndOpen("Mill Lane");
  blur();
  wait(100ms);
  controller_->focusGained();
  // 200 ms after the blur is past the grace, so the panel is open only because the returning focus
  // called off the closing.
  wait(100ms);
  EXPECT_TRUE(controller_->panelOpen());
}

TEST_F(AddressSearchControllerTest, ALateResultAfterTheFieldWentChangesNothing) {
  type("Mill");
  wait(500ms);
  const int before = changes_;
  // Drops the last subscription while the search may still be waiting for its reply.
  watch_ = {};
  test::runUntilIdle();
  EXPECT_FALSE(container_.exists(addressSearchControllerProvider("field"))) << "the field's search goes with it";
  // One change may still arrive around the moment of removal, but no more.
  EXPECT_LE(changes_, before + 1);
}

TEST(AddressSearchRows, TheRowsNameTheDisplayAddressAndTheDifferingFullOne) {
  Address both;
  both.fullAddress = "5 Mill Lane";
  both.displayAddress = "The Old Mill";
  // Equal addresses give an empty detail, so that a row does not show the same line twice.
  Address same;
  same.fullAddress = "5 Mill Lane";
  same.displayAddress = "5 Mill Lane";
  Address none;
  EXPECT_EQ(AddressSearchController::titleOf(both), "The Old Mill");
  EXPECT_EQ(AddressSearchController::detailOf(both), "5 Mill Lane");
  EXPECT_EQ(AddressSearchController::detailOf(same), "");
  EXPECT_EQ(AddressSearchController::titleOf(none), "Unknown Address");
}

}  // namespace
}  // namespace tessarel::address_search_controller_test
