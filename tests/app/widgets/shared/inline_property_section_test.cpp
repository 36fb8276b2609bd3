/*
 * Drives the property section in a real window and checks that its state stays with the host. The
 * fixture plays the host: it owns the text buffers in fields_ and records the section's callbacks
 * in types_ and picks_. Text passes both ways through the shared buffers, while type taps and
 * address picks come back through the callbacks. SetUp() has to fill the buffers before
 * showSection() builds the section over them.
 */
#include "app/widgets/shared/inline_property_section.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/window.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/shared/address_text_field.h"
#include "shared/src/models/address.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::inline_property_section_test {
namespace {

using namespace std::chrono_literals;

class InlinePropertySectionTest : public test::QuoteDialogsTest {
 protected:
  // The buffers need the toolkit, which the base's SetUp makes sure of.
  void SetUp() override {
    test::QuoteDialogsTest::SetUp();
    // A skip in the base SetUp() only returns from that function, so without this check the
    // buffers would be created with no toolkit behind them.
    if (IsSkipped()) return;
    for (auto* text : {&fields_.name, &fields_.address, &fields_.propertyOwner, &fields_.size, &fields_.bedrooms,
                       &fields_.bathrooms, &fields_.yearBuilt, &fields_.roomHeight}) {
      *text = Gtk::EntryBuffer::create();
    }
    fields_.name->set_text("Bay house");
    fields_.roomHeight->set_text("2.4");
  }
  // width sizes the window and narrow is handed to the section, so a caller has to choose a pair
  // that fits: 1100 with false or 700 with true.
  void showSection(int width, bool narrow) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 700);
    // The window owns the managed section; section_ only borrows it and is valid as long as
    // window_ is.
    section_ = Gtk::make_managed<InlinePropertySection>(
        container_, fields_, PropertyType::commercial, [this](PropertyType type) { types_.push_back(type); },
        [this](std::shared_ptr<Address> address) { picks_.push_back(std::move(address)); }, narrow);
    window_->add(*section_);
    window_->show_all();
    test::pumpEvents();
    ASSERT_TRUE(test::waitForPaintedFrame(*section_));
  }
  std::string entryText(const std::string& name) {
    auto* entry = test::findWidgetAs<Gtk::Entry>(*window_, name);
    // ADD_FAILURE records the miss and goes on, because ASSERT macros cannot be used in a function
    // that returns a value.
    if (!entry) ADD_FAILURE() << "no entry " << name;
    return entry ? std::string(entry->get_text()) : "";
  }

  InlinePropertySection::Fields fields_;
  InlinePropertySection* section_ = nullptr;
  std::vector<PropertyType> types_;
  // A null entry means that the host should drop the address picked earlier.
  std::vector<std::shared_ptr<Address>> picks_;
};

TEST_F(InlinePropertySectionTest, TheFieldsAreTheHostsTextsAndTypeTapsGoToTheHost) {
  showSection(1100, false);
  EXPECT_EQ(entryText("inline_property_name"), "Bay house");
  EXPECT_EQ(entryText("inline_property_room_height"), "2.4");
  // Set after the section was built, so the entry can only show it by sharing the buffer, not by
  // copying its text at the start.
  fields_.yearBuilt->set_text("1975");
  settle();
  EXPECT_EQ(entryText("inline_property_year_built"), "1975");
  test::findWidgetAs<Gtk::Entry>(*window_, "inline_property_owner")->set_text("Kim");
  EXPECT_EQ(fields_.propertyOwner->get_text(), "Kim");
  // Commercial is already the section's type, and a tap on it is reported all the same; the host
  // must cope with a repeated value.
  press("property_type_card_commercial");
  press("property_type_card_industrial");
  EXPECT_EQ(types_, (std::vector<PropertyType>{PropertyType::commercial, PropertyType::industrial}));
  EXPECT_TRUE(test::saveScreenshot(*window_, "inline_property_section_wide"));
}

TEST_F(InlinePropertySectionTest, EditingTheAddressAfterAPickTellsTheHostItNoLongerHolds) {
  backend_.respond("GET", "/go-api/addresses/search", 200,
                   R"({"addresses":[{"id":"a1","fullAddress":"14 Kurrajong St, North Parramatta NSW 2151"}]})");
  showSection(700, true);
  AddressTextField& address = section_->addressField();
  address.entry().grab_focus();
  settle();
  fields_.address->set_text("Kurrajong");
  settle();
  // Moves the test clock on by 500 ms, so a search delayed on that clock can run without a real
  // wait.
  clock_.advance(500ms);
  ASSERT_TRUE(test::runLoopUntil([&] { return address.panelOpen(); }));
  test::pumpEvents();
  auto* row = test::findWidgetAs<Gtk::Button>(address.suggestionsPanel(), "address_suggestion_0");
  ASSERT_NE(row, nullptr);
  row->clicked();
  settle();
  EXPECT_EQ(fields_.address->get_text(), "14 Kurrajong St, North Parramatta NSW 2151");
  // The pick also rewrites the address text, but that change must not count as an edit: there is
  // one callback, with an address in it.
  ASSERT_EQ(picks_.size(), 1U);
  EXPECT_TRUE(picks_.back());
  EXPECT_TRUE(test::saveScreenshot(*window_, "inline_property_section_narrow"));
  // The shortened text no longer is the picked address, so the callbacks go from one to two and
  // the second carries null.
  fields_.address->set_text("14 Kurrajong St");
  settle();
  ASSERT_EQ(picks_.size(), 2U);
  EXPECT_FALSE(picks_.back());
}

}  // namespace
}  // namespace tessarel::inline_property_section_test
