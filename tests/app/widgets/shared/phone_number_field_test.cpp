/*
 * Tests the phone number field in a window: its dial code selector, its digit filter and its
 * length rule. The fixture acts as the owner and records the codes reported to it in chosen_. A
 * choice in the selector goes to the owner, while a code set by the owner is not reported back.
 * Text is filtered as it enters, but the length rule runs only when validate() is called.
 */
#include "app/widgets/shared/phone_number_field.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel::phone_number_field_test {
namespace {

class PhoneNumberFieldTest : public testing::Test {
 protected:
  // The toolkit must be up before any widget is made. EXPECT is used because ASSERT macros cannot
  // be used in a constructor.
  PhoneNumberFieldTest() {
    EXPECT_TRUE(test::ensureGtk());
    field_ = Gtk::make_managed<PhoneNumberField>("Phone", "phone",
                                                 [this](CountryCallingCode code) { chosen_.push_back(code); });
    window_ = std::make_unique<Gtk::Window>();
    window_->add(*field_);
    window_->show_all();
    test::pumpEvents();
  }

  std::unique_ptr<Gtk::Window> window_;
  // Borrowed from window_, which owns the managed field.
  PhoneNumberField* field_ = nullptr;
  std::vector<CountryCallingCode> chosen_;
};

TEST_F(PhoneNumberFieldTest, TheSelectorListsTheFortyDialCodesInOrder) {
  auto* code = test::findWidgetAs<Gtk::ComboBoxText>(*window_, "phone_code");
  ASSERT_NE(code, nullptr);
  std::string shown;
  for (int i = 0; i < 40; ++i) {
    code->set_active(i);
    shown += std::string(code->get_active_text()) + " ";
  }
  // The order is by length and then by value: +1, the two-digit codes from +20 to +84, then the
  // three-digit ones from +234. A new code belongs at its place in that order.
  EXPECT_EQ(shown,
            "+1 +20 +27 +31 +32 +33 +34 +39 +41 +43 +44 +45 +46 +47 +48 +49 +51 +52 +54 +55 +56 +57 +60 +61 +62 "
            "+63 +64 +65 +66 +81 +82 +84 +234 +353 +358 +420 +679 +966 +971 +972 ");
  code->set_active(41);
  EXPECT_EQ(code->get_active_row_number(), -1) << "forty and no more";
}

TEST_F(PhoneNumberFieldTest, ChoosingACodeCallsTheOwnerAndTheFieldStoresNothing) {
  field_->setCallingCode(CountryCallingCode::au);
  EXPECT_TRUE(chosen_.empty()) << "the owner's own choice is not echoed";
  // The rows are found by id, so the id text of a row must stay in step with the enum value it
  // stands for.
  test::findWidgetAs<Gtk::ComboBoxText>(*window_, "phone_code")->set_active_id("CountryCallingCode.nz");
  ASSERT_EQ(chosen_.size(), 1U);
  EXPECT_EQ(chosen_[0], CountryCallingCode::nz);
}

TEST_F(PhoneNumberFieldTest, TypedOrPastedTextKeepsOnlyItsDigits) {
  // The plus sign, the spaces and letters are dropped, but a leading zero is a digit and stays.
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {{"+64 21 555 010", "6421555010"}, {"abc", ""}, {"0412345678", "0412345678"}};
  for (const auto& c : cases) {
    field_->entry().set_text(c.typed);
    EXPECT_EQ(field_->text(), c.kept) << c.typed;
  }
  field_->entry().set_text("12");
  // Inserting " 9-9 " at position 1 of "12" keeps "99" and gives "1992". The cursor moves by the
  // two characters kept, to 3, and not by the five offered, to 6.
  int position = 1;
  field_->entry().insert_text(" 9-9 ", 5, position);
  EXPECT_EQ(field_->text(), "1992");
  EXPECT_EQ(position, 3) << "the cursor follows what was kept";
}

TEST_F(PhoneNumberFieldTest, OneToSevenDigitsFailTheRuleWhenAFormValidates) {
  const struct {
    const char* number;
    // An empty number passes, so the field is optional; from eight digits on a number passes too.
    bool valid;
  } cases[] = {{"", true}, {"1", false}, {"1234567", false}, {"12345678", true}, {"0412345678901", true}};
  field_->entry().set_text("123");
  EXPECT_EQ(field_->errorText(), "") << "the field itself never validates";
  for (const auto& c : cases) {
    field_->entry().set_text(c.number);
    EXPECT_EQ(field_->validate(), c.valid ? std::nullopt : std::optional<std::string>("Enter a valid phone number"))
        << c.number;
  }
}

}  // namespace
}  // namespace tessarel::phone_number_field_test
