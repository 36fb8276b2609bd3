/*
 * Checks the tax name and rate fields and the conversion between a stored fraction and the
 * percentage a user sees. Formatting turns 0.15 into "15", parsing turns such text back into a
 * fraction, and validation returns an error message or none. The widget test then types into the
 * real rate field and reads the result through the text buffer shared with the options.
 */
#include "shared/src/widgets/tax_settings_fields.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::tax_settings_fields_test {
namespace {

TEST(TaxPercentTest, FormatPercentShowsTheRateInPercentWithoutNeedlessDigits) {
  // A missing rate gives empty text while a rate of zero gives "0", so the two stay distinct in
  // the field. One third stops at four decimals, and 8.25 gets no trailing zeros.
  const std::vector<std::pair<std::optional<double>, std::string>> cases = {
      {0.15, "15"}, {0.0825, "8.25"}, {1.0 / 3, "33.3333"}, {std::nullopt, ""}, {0.0, "0"}, {0.123457, "12.3457"},
  };
  for (const auto& [rate, expected] : cases) {
    EXPECT_EQ(TaxSettingsFields::formatPercent(rate), expected) << (rate ? std::to_string(*rate) : "none");
  }
}

TEST(TaxPercentTest, ParsePercentGivesTheFractionRoundedToSixDecimalsOrNone) {
  // Rounding applies to the fraction, not the percentage: 12.3456789 / 100 = 0.123456789, which
  // becomes 0.123457. Spaces and a percent sign are ignored, but a text with nothing else in it
  // has no rate.
  const std::vector<std::pair<std::string, std::optional<double>>> cases = {
      {" 10 % ", 0.1},       {"12.3456789", 0.123457}, {"8.25", 0.0825},        {"", std::nullopt},
      {" % ", std::nullopt}, {"abc", std::nullopt},    {"1.2.3", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    const std::optional<double> parsed = TaxSettingsFields::parsePercent(text);
    // Stops the test on a mismatch, so the value below is read only when there is one.
    ASSERT_EQ(parsed.has_value(), expected.has_value()) << '"' << text << '"';
    if (expected) {
      EXPECT_DOUBLE_EQ(*parsed, *expected) << '"' << text << '"';
    }
  }
}

TEST(TaxPercentTest, ValidatePercentAcceptsEmptyAndZeroUpToBelowOneHundred) {
  const std::string range = "Tax rate must be at least 0 and less than 100.0";
  // No message means the text is accepted. Empty text passes although it parses to no rate, so
  // validation has to tell it apart from unreadable text such as "abc". The upper bound is
  // exclusive: 99.99 passes, 100 does not.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"", std::nullopt},
      {"99.99", std::nullopt},
      {"0", std::nullopt},
      {"15 %", std::nullopt},
      {"100", range},
      {"-1", range},
      {"1.2.3", "Tax rate must be a number"},
      {"abc", "Tax rate must be a number"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(TaxSettingsFields::validatePercent(text), expected) << '"' << text << '"';
  }
}

class TaxFieldsTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(TaxFieldsTest, TheRateFieldTakesOnlyDigitsAndPointsAndEveryEditIsReported) {
  int changes = 0;
  TaxSettingsFieldsOptions options;
  options.inheritedTaxName = "  GST ";
  options.inheritedTaxRate = 0.15;
  options.helperText = "Leave empty to use the company's tax.";
  options.onChanged = [&changes] { ++changes; };
  // A second reference to the buffer that the rate field edits, so the test sees the text as the
  // owner of the options would.
  Glib::RefPtr<Gtk::EntryBuffer> rate = options.taxRatePercentController;
  TaxSettingsFields fields(options);
  Gtk::Window window;
  window.add(fields);
  window.show_all();
  test::pumpEvents();

  EXPECT_EQ(fields.nameField().get_placeholder_text(), "GST");
  EXPECT_EQ(fields.rateField().get_placeholder_text(), "15");
  int position = 0;
  // The letter, the comma and the percent sign are dropped one by one and the rest is kept,
  // leaving "12.5". The length -1 means the whole string.
  fields.rateField().insert_text("1a2,.5%", -1, position);
  EXPECT_EQ(rate->get_text(), "12.5");
  EXPECT_GT(changes, 0);
  EXPECT_EQ(TaxSettingsFields::parsePercent(rate->get_text().raw()), 0.125);
}

}  // namespace
}  // namespace tessarel::tax_settings_fields_test
