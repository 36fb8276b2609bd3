/*
 * Drives the address field in a window against the fake backend, with a clock that the tests
 * advance by hand so that the typing delay can be checked to the millisecond. Text is set on the
 * entry, time is moved on, and the searches that reached the backend are read back from its
 * request log. Picks are collected as the field reports them, and a null pointer in that list
 * means that the earlier pick no longer stands.
 */
#include "app/widgets/shared/address_text_field.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/go_api_controller.h"
#include "shared/src/models/address.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::address_text_field_test {
namespace {

using namespace std::chrono_literals;

// The first address has a full and a display form that differ, so a test can tell which one is
// written into the entry; the second has no full form.
constexpr const char* kFound =
    R"({"addresses":[{"id":"a1","fullAddress":"5 Mill Lane, Ponsonby, Auckland 1011","displayAddress":"The Old Mill",)"
    R"("country":"NZ"},{"id":"a2","displayAddress":"7 Mill Lane"}]})";
constexpr const char* kSearchPath = "/go-api/addresses/search";

class AddressTextFieldTest : public test::QuoteDialogsTest {
 protected:
  void showField() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(640, 400);
    AddressTextField::Options options;
    options.hint = "Search for address";
    options.onAddressPicked = [this](std::shared_ptr<Address> address) { picks_.push_back(std::move(address)); };
    field_ = Gtk::make_managed<AddressTextField>(container_, options);
    window_->add(*field_);
    window_->show_all();
    test::pumpEvents();
    ASSERT_TRUE(test::waitForPaintedFrame(*field_));
    field_->entry().grab_focus();
    settle();
  }
  void type(const std::string& text) {
    field_->entry().set_text(text);
    settle();
  }
  void wait(std::chrono::milliseconds duration) {
    clock_.advance(duration);
    settle();
  }
  // at() throws for a search without a q parameter, so such a request fails the test instead of
  // passing as an empty text.
  [[nodiscard]] std::vector<std::string> queries() const {
    std::vector<std::string> sent;
    for (const auto& request : backend_.requests()) {
      if (request.path == kSearchPath) sent.push_back(request.queryParams.at("q"));
    }
    return sent;
  }
  // The backend's answer must be registered beforehand. Advancing 500ms only sends the search; the
  // panel opens once the response has come in through the main loop.
  void searchAndOpen(const std::string& text) {
    type(text);
    wait(500ms);
    ASSERT_TRUE(test::runLoopUntil([this] { return field_->panelOpen(); }));
    test::pumpEvents();
  }

  AddressTextField* field_ = nullptr;
  std::vector<std::shared_ptr<Address>> picks_;
};

TEST_F(AddressTextFieldTest, OnlyTheTrimmedTextThatStoodForHalfASecondIsSearched) {
  backend_.respond("GET", kSearchPath, 200, kFound);
  showField();
  // Trimmed, this is two characters, too short to search however long it stands.
  type("  Mi  ");
  wait(2s);
  EXPECT_TRUE(queries().empty());
  type("Mil");
  wait(300ms);
  // New text restarts the delay: 300ms for "Mil" and 499ms for "Mill" add up to 799ms without a
  // search, and one more millisecond completes the 500 for "Mill" alone.
  type(" Mill ");
  wait(499ms);
  EXPECT_TRUE(queries().empty());
  wait(1ms);
  ASSERT_TRUE(test::runLoopUntil([this] { return field_->panelOpen(); }));
  EXPECT_EQ(queries(), std::vector<std::string>{"Mill"});
  test::pumpEvents();
  EXPECT_TRUE(test::findWidgetByName(field_->suggestionsPanel(), "address_suggestion_1"));
  type("");
  EXPECT_FALSE(field_->panelOpen());
}

TEST_F(AddressTextFieldTest, APickWritesTheFullAddressUntilTheTextIsEditedAway) {
  backend_.respond("GET", kSearchPath, 200, kFound);
  showField();
  searchAndOpen("Mill");
  auto* first = test::findWidgetAs<Gtk::Button>(field_->suggestionsPanel(), "address_suggestion_0");
  ASSERT_NE(first, nullptr);
  first->clicked();
  settle();
  EXPECT_FALSE(field_->panelOpen());
  EXPECT_EQ(field_->entry().get_text(), "5 Mill Lane, Ponsonby, Auckland 1011");
  // The field writes the address into the entry itself, and that change must not count as an edit,
  // which would add a null pick here.
  ASSERT_EQ(picks_.size(), 1U);
  ASSERT_TRUE(picks_.back());
  EXPECT_EQ(picks_.back()->country, "NZ");
  auto* check = test::findWidgetByName(*window_, "address_picked_check");
  ASSERT_NE(check, nullptr);
  EXPECT_TRUE(check->get_child_visible());
  EXPECT_TRUE(test::saveScreenshot(*window_, "address_text_field_picked"));
  // Dropping the last digit is enough to undo the pick: the callback runs a second time, now with
  // null, and the check mark goes.
  type("5 Mill Lane, Ponsonby, Auckland 101");
  ASSERT_EQ(picks_.size(), 2U);
  EXPECT_FALSE(picks_.back());
  EXPECT_FALSE(field_->pickedAddress());
  EXPECT_FALSE(check->get_child_visible());
}

TEST_F(AddressTextFieldTest, NoMatchesOrAFailedSearchLeaveThePanelClosed) {
  showField();
  backend_.respond("GET", kSearchPath, 200, R"({"addresses":[]})");
  type("Nowhere");
  wait(500ms);
  // A panel that stays closed gives nothing to wait for, so the request count shows that the
  // search went out, and settle() lets its answer be handled before the panel is checked.
  ASSERT_TRUE(test::runLoopUntil([this] { return queries().size() == 1U; }));
  settle();
  EXPECT_FALSE(field_->panelOpen());
  backend_.respond("GET", kSearchPath, 500, R"({"error":"down"})");
  type("Nowhere St");
  wait(500ms);
  ASSERT_TRUE(test::runLoopUntil([this] { return queries().size() == 2U; }));
  settle();
  EXPECT_FALSE(field_->panelOpen());
  // The failed search is tried again and then given up, while the field is shown: it leaves nothing waiting.
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(goApiControllerProvider).error.has_value(); }));
  EXPECT_FALSE(field_->panelOpen());
}

}  // namespace
}  // namespace tessarel::address_text_field_test
