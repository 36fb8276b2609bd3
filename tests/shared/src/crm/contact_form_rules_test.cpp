// The contact form and the CRM dialogs without a window: the checks, the result maps against a golden file (keys in
// their order; TESSAREL_UPDATE_GOLDEN=1 rewrites it), the grid, the dates and the dialog width.

#include "shared/src/crm/contact_form_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shared/src/utils/local_date_time_fields.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;

// Checks the form's rules as plain functions: inputs are built from a contact or from nothing,
// changed as a user would change them, validated, and turned into a result map or compared with
// expected error texts. This contact is the shared starting point for the edits, and its blank
// scope, padded tag, repeated tag and empty tag are there to show the clean-up that
// `ContactFormInputs::from` does. Most tests are tables of cases whose label or input is printed
// on a failure. Nothing here needs a backend or a window, and the golden test alone touches the
// disk.
Contact existingContact() {
  Contact contact;
  contact.uid = "c1";
  contact.displayName = "Harbour Roofing Co";
  contact.title = "Owner";
  contact.email = "quotes@harbour.example";
  contact.phone = "021 555 0100";
  contact.companyName = "Harbour Group";
  contact.source = "Referral";
  contact.ownerNotes = "Prefers mornings";
  contact.supplierPreferenceRank = 2;
  contact.supplierPreferenceScope = {"timber", " "};
  contact.insurance = ContactInsurance{.category = "Public liability", .amount = 2000000};
  contact.license = ContactLicense{.legalName = "Harbour Holdings"};
  contact.tags = {" roofing ", "roofing", ""};
  return contact;
}

// One entry of the golden file. `edit` decides whether the inputs start from the existing contact
// or from nothing, and `change` is applied after that, so an empty `change` on an edit gives the
// result of saving without touching a field.
struct ResultCase {
  const char* name;
  bool edit;
  std::function<void(ContactFormInputs&)> change;
  std::optional<std::string> taxName;
};

// Every case goes through the same steps as a save: build the inputs, change them, validate, make
// the result. The case name becomes the key in the JSON, so renaming or adding a case changes the
// golden file too.
TEST(ContactFormRulesTest, ResultMapsMatchTheGoldenFile) {
  const Contact existing = existingContact();
  const std::vector<ResultCase> cases{
      {"create_name_only", false, [](ContactFormInputs& in) { in.displayName = "  Sam  "; }, std::nullopt},
      {"create_amount_12_50_sent_12_5", false,
       [](ContactFormInputs& in) {
         in.displayName = "Sam";
         in.insuranceAmount = "12.50";
       },
       std::nullopt},
      {"create_end_date_alone", false,
       [](ContactFormInputs& in) {
         in.displayName = "Sam";
         in.insuranceEnd = DateTime::local(2025, 3, 7);
       },
       std::nullopt},
      {"create_typed_tag_sent_last_with_tax_name", false,
       [](ContactFormInputs& in) {
         in.displayName = "Sam";
         // One tag is picked from the offered ones and another is only typed, so the result has to
         // join both, trimmed, with the typed one at the end.
         toggleContactTag(in.selectedTags, "plumbing");
         in.customTag = " solar ";
         in.category = ContactCategory::supplier;
       },
       std::string("GST")},
      {"edit_unchanged", true, [](ContactFormInputs&) {}, std::nullopt},
      {"edit_clears_title_preference_insurance_licence", true,
       [](ContactFormInputs& in) {
         in.title = "  ";
         in.email.clear();
         in.preferredSupplier = false;
         // Category and amount are the two insurance values the contact has, so clearing both
         // empties the insurance as a whole; the licence has just its legal name to clear.
         in.insuranceCategory.clear();
         in.insuranceAmount.clear();
         in.licenseLegalName.clear();
       },
       std::nullopt},
      {"edit_empties_every_clearable_text_and_every_tag", true,
       [](ContactFormInputs& in) {
         in.email = " ";
         in.phone.clear();
         in.companyName.clear();
         in.source.clear();
         in.ownerNotes = "\n";
         // `from` has already reduced the contact's three tags to the one "roofing", so a single
         // toggle leaves none.
         toggleContactTag(in.selectedTags, "roofing");
       },
       std::nullopt},
      {"edit_typed_scope_sent_unless_equal_ignoring_case", true,
       [](ContactFormInputs& in) {
         // The contact's scope is "timber", so this typed text is new and is sent even though it
         // was not added to the list first; "TIMBER" in the next case is the counterpart that gets
         // dropped.
         in.preferenceScopeInput = "Electrical";
         in.preferenceNote = "  ";
       },
       std::nullopt},
      {"edit_typed_scope_equal_ignoring_case_dropped", true,
       [](ContactFormInputs& in) { in.preferenceScopeInput = "TIMBER"; }, std::nullopt},
  };
  Json all = Json::object();
  for (const auto& each : cases) {
    ContactFormInputs inputs = ContactFormInputs::from(each.edit ? &existing : nullptr);
    each.change(inputs);
    // A case that does not validate stops the test, since the form would not produce a result for
    // it and the golden file must not record one.
    ASSERT_FALSE(validateContactForm(inputs, each.edit).any()) << each.name;
    all[each.name] = contactFormResult(inputs, each.edit ? &existing : nullptr, each.taxName);
  }
  // The comparison is by text, so the indent of one space, the key order and the final newline all
  // count.
  const std::string actual = all.dump(1) + "\n";
  const fs::path path = fs::path(TESSAREL_TEST_DATA_DIR) / "golden" / "contact_form_results.json";
  // Only the presence of the variable matters: an empty value or "0" rewrites the file as well.
  // Such a run then compares the text with what it has just written, so read the changed file's
  // diff before keeping it.
  if (std::getenv("TESSAREL_UPDATE_GOLDEN") != nullptr) {
    fs::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of this statement, so the text is on disk
    // before the file is opened for reading below.
    std::ofstream(path) << actual;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << path << " is missing; run with TESSAREL_UPDATE_GOLDEN=1";
  std::stringstream expected;
  expected << in.rdbuf();
  EXPECT_EQ(actual, expected.str());
}

// The contact's " roofing ", "roofing" and "" become one tag, and the blank second scope
// disappears. A rank on the contact also turns the preferred supplier switch on, while a form
// without a contact starts at rank 1.
TEST(ContactFormRulesTest, InputsFromAContactTrimTagsAndShowWholeAmountsWithoutDecimals) {
  const Contact existing = existingContact();
  const ContactFormInputs inputs = ContactFormInputs::from(&existing);
  EXPECT_EQ(inputs.selectedTags, std::vector<std::string>{"roofing"});
  EXPECT_EQ(inputs.preferenceScope, std::vector<std::string>{"timber"});
  EXPECT_EQ(inputs.preferenceRank, "2");
  EXPECT_TRUE(inputs.preferredSupplier);
  EXPECT_EQ(inputs.insuranceAmount, "2000000");
  EXPECT_EQ(contactAmountText(12.5), "12.5");
  const ContactFormInputs fresh = ContactFormInputs::from(nullptr);
  EXPECT_EQ(fresh.preferenceRank, "1");
  EXPECT_EQ(fresh.status, ContactStatus::newStatus);
}

// An expected error that is left empty means that field must have no error, so each case also
// proves that the other two fields stay quiet.
struct CheckCase {
  const char* label;
  std::function<void(ContactFormInputs&)> change;
  bool edit;
  std::optional<std::string> name, amount, rank;
};

// Both fields are checked in one call, so a bad email does not hide a bad phone. Spaces around an
// address are ignored, and a field of spaces counts as blank and passes.
TEST(ContactFormRulesTest, AnEmailOrPhoneThatIsNoneIsRefusedAtItsFieldAndABlankOneIsNot) {
  struct Typed {
    std::string email, phone;
    std::optional<std::string> emailError, phoneError;
  };
  const std::vector<Typed> typed{
      {"not-an-email", "abcdef-5", "Enter a valid email address", "Enter a valid phone number"},
      {"jo@firm", "5+5", "Enter a valid email address", "Enter a valid phone number"},
      {" jo@firm.com.au ", "+61 (2) 9876-5432", {}, {}},
      {"", "  ", {}, {}},
  };
  for (const Typed& each : typed) {
    const ContactFormErrors errors =
        validateContactForm(ContactFormInputs{.displayName = "A", .email = each.email, .phone = each.phone}, false);
    EXPECT_EQ(errors.email, each.emailError) << each.email;
    EXPECT_EQ(errors.phone, each.phoneError) << each.phone;
  }
}

// The table of failures comes first, then the amounts that must pass, and last the rank that is
// not looked at.
TEST(ContactFormRulesTest, ChecksNameAmountAndRank) {
  const std::vector<CheckCase> fails{
      {"spaces for a name", [](ContactFormInputs& in) { in.displayName = "   "; }, false, "Name is required", {}, {}},
      {"letters for an amount",
       [](ContactFormInputs& in) {
         in.displayName = "A";
         in.insuranceAmount = "12a";
       },
       false,
       {},
       "Enter a valid amount",
       {}},
      {"two points",
       [](ContactFormInputs& in) {
         in.displayName = "A";
         in.insuranceAmount = "1.2.3";
       },
       false,
       {},
       "Enter a valid amount",
       {}},
      {"a negative amount",
       [](ContactFormInputs& in) {
         in.displayName = "A";
         in.insuranceAmount = "-5";
       },
       false,
       {},
       "Amount cannot be negative",
       {}},
      {"rank 0 with the switch on",
       [](ContactFormInputs& in) {
         in.displayName = "A";
         in.preferredSupplier = true;
         in.preferenceRank = "0";
       },
       true,
       {},
       {},
       "Enter a rank of 1 or higher"},
      {"rank of letters",
       [](ContactFormInputs& in) {
         in.displayName = "A";
         in.preferredSupplier = true;
         in.preferenceRank = "x";
       },
       true,
       {},
       {},
       "Enter a rank of 1 or higher"},
  };
  for (const auto& each : fails) {
    ContactFormInputs inputs;
    each.change(inputs);
    const ContactFormErrors errors = validateContactForm(inputs, each.edit);
    EXPECT_EQ(errors.name, each.name) << each.label;
    EXPECT_EQ(errors.amount, each.amount) << each.label;
    EXPECT_EQ(errors.rank, each.rank) << each.label;
  }
  // The accepted edges: spaces around a number, no digit before the point, zero as the lowest
  // amount, and no amount at all.
  const std::vector<std::string> amounts{"12.50", " 3 ", ".5", "0", ""};
  for (const auto& amount : amounts) {
    ContactFormInputs inputs{.displayName = "A", .insuranceAmount = amount};
    EXPECT_FALSE(validateContactForm(inputs, false).any()) << amount;
  }
  // The same rank of 0 that fails above passes here because `preferredSupplier` is left at its
  // default, off.
  ContactFormInputs rankOff{.displayName = "A", .preferenceRank = "0"};
  EXPECT_FALSE(validateContactForm(rankOff, true).any()) << "no rank check while the switch is off";
}

// Passes the contact itself rather than a bool, because the check has to compare each emptied
// input with the value the contact had. The six fields set here are those expected to be reported
// when emptied.
TEST(ContactFormRulesTest, AnEditThatEmptiesAValueTheBackendKeepsSaysSoAtThatField) {
  Contact existing = existingContact();
  existing.legalName = "Harbour Holdings Ltd";
  existing.category = ContactCategory::supplier;
  existing.taxNumber = "12-345";
  existing.account = "01-0001";
  existing.paymentPeriod = "20th";
  existing.areaOfService = "Auckland";
  const ContactFormInputs untouched = ContactFormInputs::from(&existing);
  // The unchanged form is checked first, so the errors further down can come only from the
  // emptying.
  EXPECT_FALSE(validateContactForm(untouched, &existing).any());
  ContactFormInputs emptied = untouched;
  // A single space counts as emptied, just like the cleared strings below.
  emptied.legalName = " ";
  emptied.category.reset();
  emptied.taxNumber.clear();
  emptied.account.clear();
  emptied.paymentPeriod.clear();
  emptied.areaOfService.clear();
  const ContactFormErrors errors = validateContactForm(emptied, &existing);
  EXPECT_TRUE(errors.any()) << "the form does not close on an edit the backend would not make";
  const std::map<std::string, std::string> kept{
      {"legalName", kContactFieldKeptText},     {"category", kContactFieldKeptText},
      {"taxNumber", kContactFieldKeptText},     {"account", kContactFieldKeptText},
      {"paymentPeriod", kContactFieldKeptText}, {"areaOfService", kContactFieldKeptText}};
  // The whole map is compared, so a missing field and an extra one both fail.
  EXPECT_EQ(errors.uncleared, kept);
  EXPECT_FALSE(validateContactForm(emptied, nullptr).any()) << "a new contact has nothing to clear";
}

// The second argument caps the columns: 2000 has room for six of 280, which take 1680, yet gives 4
// when the cap is 4. A width of exactly 560 still gives one column, so two need more than twice
// 280. A width below 280 gives one column rather than none.
TEST(ContactFormRulesTest, FieldGroupsTakeColumnsOf280AtLeast) {
  EXPECT_EQ(contactFormColumns(600, 6), 2);
  EXPECT_EQ(contactFormColumns(560, 6), 1);
  EXPECT_EQ(contactFormColumns(2000, 6), 6);
  EXPECT_EQ(contactFormColumns(2000, 4), 4);
  EXPECT_EQ(contactFormColumns(100, 3), 1);
}

// The first argument wins after trimming, so " GST " reads "GST Number". A blank name counts as no
// name and leads to the plain "Tax Number".
TEST(ContactFormRulesTest, TheTaxLabelPrefersTheCountrysConfiguration) {
  EXPECT_EQ(contactTaxLabel(contactResolvedTaxName(std::string(" GST "), std::string("VAT"))), "GST Number");
  EXPECT_EQ(contactTaxLabel(contactResolvedTaxName(std::nullopt, std::string("VAT"))), "VAT Number");
  EXPECT_EQ(contactTaxLabel(contactResolvedTaxName(std::nullopt, std::nullopt)), "Tax Number");
  EXPECT_EQ(contactTaxLabel(contactResolvedTaxName(std::string(" "), std::nullopt)), "Tax Number");
}

TEST(ContactFormRulesTest, DatesReadMonthFirstAndPickFromTheirWindows) {
  EXPECT_EQ(contactFormDateText(DateTime::local(2025, 3, 7)), "3/7/2025");
  const DateTime today = DateTime::local(2025, 3, 7, 15, 30);
  const DayRange form = contactFormDateRange(today);
  // The window goes back 730 days, not two calendar years: 365 days lead to 7 March 2024, and 365
  // more stop at 8 March 2023 because 29 February 2024 lies between.
  EXPECT_EQ(form.first, DateTime::local(2023, 3, 8)) << "2024 has 366 days";
  EXPECT_EQ(form.last, DateTime::local(2026, 3, 7));
  const DayRange followUp = crmFollowUpDateRange(today);
  // The time of day is dropped, so the range starts at midnight and today can still be picked at
  // 15:30.
  EXPECT_EQ(followUp.first, DateTime::local(2025, 3, 7));
  EXPECT_EQ(followUp.last, DateTime::local(2027, 3, 7));
}

TEST(ContactFormRulesTest, TagsAndScopesAreOfferedAndAddedOnce) {
  std::vector<std::string> offered = contactFormOfferedTags({"roofing", "Solar"}, {"custom", "Solar"});
  // "Solar" is in both arguments but takes one place, at index 13, with "custom" after it as the
  // last of the 15.
  EXPECT_EQ(offered.size(), 15U);
  EXPECT_EQ(offered[13], "Solar");
  EXPECT_EQ(offered[14], "custom");
  std::vector<std::string> tags;
  // The tag is trimmed before it is compared, so the later toggle of "solar" finds it and takes it
  // out again; toggling blank text changes nothing.
  toggleContactTag(tags, " solar ");
  toggleContactTag(tags, "  ");
  EXPECT_EQ(tags, std::vector<std::string>{"solar"});
  toggleContactTag(tags, "solar");
  EXPECT_TRUE(tags.empty());
  std::vector<std::string> scope{"timber"};
  // Scopes are compared ignoring case and the first spelling stays, so "Timber" adds nothing next
  // to "timber".
  addPreferenceScope(scope, "Timber");
  addPreferenceScope(scope, " electrical ");
  EXPECT_EQ(scope, (std::vector<std::string>{"timber", "electrical"}));
}

TEST(ContactFormRulesTest, OnlyWebAddressesOfCertificationsOpen) {
  for (const std::string url : {"https://files.example/c.pdf", "HTTP://files.example/c.pdf"}) {
    EXPECT_TRUE(isCertificationUrl(url)) << url;
  }
  for (const std::string url : {"", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c", "https://", "c.pdf"}) {
    EXPECT_FALSE(isCertificationUrl(url)) << url;
  }
}

TEST(ContactFormRulesTest, DialogWidthAndFollowUpResult) {
  // The width is held between 220 and 480. Between those limits it follows the window: 400 gives
  // 256, which is 144 less, while 300 less 144 would be 156 and is raised to 220.
  EXPECT_EQ(crmDialogWidth(1000), 480);
  EXPECT_EQ(crmDialogWidth(400), 256);
  EXPECT_EQ(crmDialogWidth(300), 220);
  const DateTime opened = DateTime::local(2025, 3, 7, 9, 15);
  const DateTime next = crmDefaultNextFollowUp(opened);
  // Seven days of elapsed time, at 86,400,000,000 microseconds a day, not the same clock time a
  // week later; the two differ by an hour when the clocks change in that week. The product needs
  // 64 bits, hence the LL.
  EXPECT_EQ(next.microsecondsSinceEpoch() - opened.microsecondsSinceEpoch(), 7LL * 86'400'000'000LL);
  const CrmFollowUpResult logged = crmFollowUpResult("", false, next);
  EXPECT_FALSE(logged.note);
  EXPECT_FALSE(logged.clearFollowUp);
  EXPECT_EQ(logged.nextFollowUpAt, next);
  // Clearing wins over the date that is passed along with it. The note loses its outer spaces but
  // keeps the line break inside.
  const CrmFollowUpResult cleared = crmFollowUpResult("  line\nbreak  ", true, next);
  EXPECT_EQ(cleared.note, "line\nbreak");
  EXPECT_TRUE(cleared.clearFollowUp);
  EXPECT_FALSE(cleared.nextFollowUpAt);
  EXPECT_FALSE(crmFollowUpResult("   ", false, next).note);
}

}  // namespace
}  // namespace tessarel
