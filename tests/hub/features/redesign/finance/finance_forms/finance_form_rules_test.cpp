/*
 * Calls the finance form rules directly with typed text and hand-built records, without widgets or
 * a backend. The cases cover currency symbols, line amounts, money and payment checks, contact
 * suggestions, the picker check and two captions. Amounts go in as text and are compared in whole
 * cents, while the checks return a message, or nullopt when the input is acceptable.
 */
#include "hub/features/redesign/finance/finance_forms/finance_form_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cadix::finance_form_rules_test {
namespace {

using tessarel::Contact;

Contact contact(std::string name, std::optional<std::string> company = {}, std::optional<std::string> email = {},
                std::optional<std::string> legal = {}) {
  Contact made;
  // The name is copied into uid before the next line moves it away; swapped, uid would be read
  // from a moved-from string.
  made.uid = name;
  made.displayName = std::move(name);
  made.companyName = std::move(company);
  made.email = std::move(email);
  made.legalName = std::move(legal);
  return made;
}

// Flattens the options into strings, with a plus marking a row that creates a contact, so one
// comparison covers both order and kind. The contact is dereferenced just for rows that don't
// create.
std::vector<std::string> labels(const std::vector<FinanceContactOption>& options) {
  std::vector<std::string> seen;
  for (const FinanceContactOption& option : options) {
    seen.push_back(option.creates() ? "+" + option.createName : option.contact->displayName);
  }
  return seen;
}

TEST(FinanceFormRulesTest, TheSymbolFollowsTheCodeInAnyCase) {
  // Euro and pound have their own symbols; the other codes here, the yen and an empty code
  // included, fall back to $.
  const std::pair<const char*, const char*> symbols[] = {{"eur", "\u20ac"}, {"GBP", "\u00a3"}, {"NZD", "$"},
                                                         {"aud", "$"},      {"JPY", "$"},      {"", "$"}};
  for (const auto& [code, symbol] : symbols) EXPECT_EQ(financeSymbolFor(code), symbol) << code;
}

TEST(FinanceFormRulesTest, ALineAmountIsOneExactProductRoundedHalfAwayFromZero) {
  const struct {
    const char* label;
    const char* quantity;
    const char* price;
    std::int64_t cents;
  } cases[] = {
      {"252.5 rounds up", "2.5", "1.01", 253},
      {"whole", "3", "10.00", 3000},
      {"a real that binary floats miss", "0.1", "0.35", 4},
      {"negative half away from zero", "-2.5", "1.01", -253},
      {"letters", "abc", "1.00", 0},
      {"no price", "2", "", 0},
      {"blank quantity", " ", "5", 0},
      {"spaces around", " 1.5 ", " 2 ", 300},
  };
  for (const auto& c : cases) EXPECT_EQ(financeLineAmountCents(c.quantity, c.price), c.cents) << c.label;
  EXPECT_EQ(financeQuantity("2.5"), 2.5);
  EXPECT_EQ(financeQuantity("abc"), std::nullopt);
}

TEST(FinanceFormRulesTest, TheMoneyFieldTakesOneCentAndRefusesNothingZeroNegativesAndLetters) {
  for (const char* refused : {"0", "0.00", "-1", "abc", "", "  "}) {
    EXPECT_EQ(financeMoneyError(refused), "Enter a valid amount") << refused;
  }
  EXPECT_EQ(financeMoneyError("0.01"), std::nullopt);
  for (const char* cut : {"1,234.565", "0.019"}) {
    EXPECT_EQ(financeMoneyError(cut), "Enter at most two decimals") << cut << ": refused, never cut";
    EXPECT_EQ(financeLineMoneyError(cut), "Enter at most two decimals") << cut;
  }
  // What counts is whether a digit would be lost, not how many were typed: the third decimal here
  // is 0.
  EXPECT_EQ(financeMoneyError("1,234.560"), std::nullopt) << "trailing zeros lose nothing";
  // A line is looser than the main amount: it may be blank or negative, but letters and a third
  // significant decimal are still refused.
  EXPECT_EQ(financeLineMoneyError(""), std::nullopt) << "an empty line counts 0";
  EXPECT_EQ(financeLineMoneyError("abc"), "Enter a valid amount");
  EXPECT_EQ(financeLineMoneyError("-12.50"), std::nullopt);
  CadixFinanceInvoice invoice;
  // 10000 - 2500 leaves 7500 cents to pay, so 75.00 is the largest amount accepted and 75.01 is
  // one cent over.
  invoice.total = 10000;
  invoice.amountPaid = 2500;
  EXPECT_EQ(financePaymentAmountError("75.00", &invoice, "NZD"), std::nullopt);
  EXPECT_EQ(financePaymentAmountError("75.01", &invoice, "NZD"), "Enter at most NZ$75.00");
  EXPECT_EQ(financePaymentAmountError("0", &invoice, "NZD"), "Enter a valid amount");
  invoice.amountPaid = 10000;
  EXPECT_EQ(financePaymentAmountError("1", &invoice, "NZD"), "This invoice is paid in full");
  // amountPaid is still 10000 here, so a zero total switches off both the upper limit and the
  // paid-in-full message.
  invoice.total = 0;
  EXPECT_EQ(financePaymentAmountError("9999", &invoice, "NZD"), std::nullopt) << "no total bounds nothing";
}

TEST(FinanceFormRulesTest, SuggestionsMatchAnyNameOrEmailAndOfferACreateRowUnlessANameIsEqual) {
  const std::vector<Contact> contacts = {contact("Bo Smith", "Harbour Roofing Co", "bo@harbour.test"),
                                         contact("Ana", std::nullopt, "ana@metro.test", "Metro Supplies Pty Ltd")};
  // Matching ignores case and outer spaces and looks inside the display, company and legal names
  // and the e-mail. A create row comes last, unless the text equals a name: the full company name
  // suppresses it, while its start "Harbour" does not.
  const struct {
    const char* label;
    const char* text;
    std::vector<std::string> options;
  } cases[] = {
      {"empty lists everyone and creates nothing", "", {"Bo Smith", "Ana"}},
      {"the company name but for case and spaces", "  harbour ROOFING co ", {"Bo Smith"}},
      {"the company name's start also offers to create, last", "Harbour", {"Bo Smith", "+Harbour"}},
      {"the e-mail alone", "metro.test", {"Ana", "+metro.test"}},
      {"the legal name alone", "pty", {"Ana", "+pty"}},
      {"nobody", "Zed", {"+Zed"}},
  };
  for (const auto& c : cases) EXPECT_EQ(labels(financeContactOptions(contacts, c.text)), c.options) << c.label;
}

TEST(FinanceFormRulesTest, ThePickerCheckWantsAPickWhereFreeTextIsRefused) {
  const char* pick = "Pick a client from the suggestions, or add a new one";
  EXPECT_EQ(financePickerError("Acme", false, false, false, "client"), pick);
  // Differs from the case above in the last flag alone, which is enough to accept the same text.
  EXPECT_EQ(financePickerError("Acme", false, false, true, "client"), std::nullopt);
  EXPECT_EQ(financePickerError("", false, false, false, "client"), std::nullopt);
  // A lone space counts as blank, so it fails as "Required", while the empty text above passes
  // with the flags off.
  EXPECT_EQ(financePickerError(" ", true, true, false, "supplier"), "Required");
  EXPECT_EQ(financePickerError("Anyone", true, true, false, "supplier"), std::nullopt);
}

TEST(FinanceFormRulesTest, TheCaptionNamesTheChosenOrderAndTheDueDateReadsAsPicked) {
  CadixFinancePurchaseOrder order;
  order.id = "po-1";
  order.reference = "PO-1001";
  order.amount = 50000;
  EXPECT_EQ(financePurchaseOrderCaption({order}, std::string("po-1"), "AUD"), "PO amount: A$500.00 \u00b7 ref PO-1001");
  // The order is in the list, but with none chosen there is no caption at all.
  EXPECT_EQ(financePurchaseOrderCaption({order}, std::nullopt, "AUD"), std::nullopt);
  EXPECT_EQ(financeDueDateLabel(std::nullopt), "Due date (optional)");
  // Month and day are padded to two digits.
  EXPECT_EQ(financeDueDateLabel(tessarel::DateTime::local(2026, 3, 5)), "Due 2026-03-05");
}

}  // namespace
}  // namespace cadix::finance_form_rules_test
