// What the supplier picker shows without a window: the search, the order of preferred suppliers, the subtitles,
// tooltips and empty wordings.

#include "app/widgets/shared/supplier_picker_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::supplier_picker_rules_test {
namespace {

// Sets only the id, name and optional rank. The other fields keep their defaults, so a test fills
// in just the ones it is about.
Contact contact(std::string uid, std::string name, std::optional<std::int64_t> rank = std::nullopt) {
  Contact made;
  made.uid = std::move(uid);
  made.displayName = std::move(name);
  made.supplierPreferenceRank = rank;
  return made;
}

// Joins the ids with single blanks, so one string comparison checks both which contacts are shown
// and their order. An empty list gives "".
std::string ids(const std::vector<Contact>& contacts) {
  std::string text;
  for (const Contact& shown : contacts) text += (text.empty() ? "" : " ") + shown.uid;
  return text;
}

// One search and the ids it should leave, joined as ids() joins them.
struct SearchCase {
  std::string label;
  std::string search;
  std::string shown;
};

TEST(SupplierPickerRulesTest, TheSearchLooksAtNameCompanyLegalNameAndEmailInAnyCase) {
  // Each of the first three contacts holds "acme" in a different field, and none has it in the
  // display name.
  Contact byCompany = contact("company", "Jo Bloggs");
  byCompany.companyName = "Acme Ltd";
  Contact byLegal = contact("legal", "Roof Co");
  byLegal.legalName = "ACME Holdings";
  Contact byEmail = contact("email", "Sam");
  byEmail.email = "sam@acme.nz";
  Contact other = contact("other", "Beta Build");
  other.companyName = "Beta Ltd";
  const std::vector<Contact> contacts = {byCompany, byLegal, byEmail, other};
  // Expected ids are in the sorted order, not the input order. None has a rank, so names decide:
  // Beta Build, Jo Bloggs, Roof Co, Sam, which puts "other" first when nothing is filtered out.
  const std::vector<SearchCase> cases = {
      {"company, legal name and e-mail all match", "ACME", "company legal email"},
      {"the search is trimmed", "  beta ", "other"},
      {"spaces only filter nothing", "   ", "other company legal email"},
      {"no match", "zzz", ""},
      {"a company name's inner blank", "acme ltd", "company"},
  };
  for (const SearchCase& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(ids(filterSupplierContacts(contacts, row.search)), row.shown);
  }
}

TEST(SupplierPickerRulesTest, RankedContactsComeFirstByRankThenTheRestByLowerCasedName) {
  // The ranked names Zed and Yak would sort last by name, so their leading places can only come
  // from the rank.
  const std::vector<Contact> contacts = {contact("rank-2", "Zed", 2), contact("beta", "beta"),
                                         contact("rank-1", "Yak", 1), contact("alpha", "Alpha")};
  EXPECT_EQ(ids(filterSupplierContacts(contacts, "")), "rank-1 rank-2 alpha beta");
  // With equal ranks the name decides: Alpha goes before bravo although it was given second.
  const std::vector<Contact> sameRank = {contact("b", "bravo", 1), contact("a", "Alpha", 1)};
  EXPECT_EQ(ids(filterSupplierContacts(sameRank, "")), "a b");
}

TEST(SupplierPickerRulesTest, SubtitlesAndTooltipsLeaveOutWhatIsMissing) {
  Contact ranked = contact("c", "Acme", 2);
  ranked.supplierPreferenceScope = {"Roofing", "Plumbing"};
  ranked.category = ContactCategory::supplier;
  ranked.companyName = "Acme Ltd";
  EXPECT_EQ(supplierContactSubtitle(ranked), "Supplier · Acme Ltd");
  EXPECT_EQ(supplierPreferenceTooltip(ranked), "Preferred supplier (rank 2) for Roofing, Plumbing");
  // An empty scope does not leave the sentence without an ending; it reads as covering all
  // categories.
  ranked.supplierPreferenceScope.clear();
  EXPECT_EQ(supplierPreferenceTooltip(ranked), "Preferred supplier (rank 2) for all categories");

  Contact bare = contact("d", "Bare");
  EXPECT_EQ(supplierContactSubtitle(bare), "");
  // Without a rank there is no tooltip at all, as opposed to an empty one.
  EXPECT_EQ(supplierPreferenceTooltip(bare), std::nullopt);
  // A company name that is present but empty counts as missing, so no separator dot trails after
  // the category.
  bare.companyName = "";
  bare.category = ContactCategory::subcontractor;
  EXPECT_EQ(supplierContactSubtitle(bare), "Subcontractor");
}

TEST(SupplierPickerRulesTest, TheEmptyWordingQuotesTheSearchAsTyped) {
  EXPECT_EQ(supplierPickerEmptyText("x"), "No supplier matches \"x\".");
  // The text is neither trimmed nor treated as empty, so blanks get the "no match" wording.
  EXPECT_EQ(supplierPickerEmptyText("  "), "No supplier matches \"  \".");
  EXPECT_EQ(supplierPickerEmptyText(""),
            "No suppliers or subcontractors yet. Add them in Contacts, or upload a subcontractor list during "
            "calibration.");
  // These are the raw values, with a plain comma between the categories; encoding is left to
  // whatever builds the query.
  EXPECT_EQ(supplierPickerFilters().toQueryParams(),
            (platform::FormFields{{"category", "SUPPLIER,SUBCONTRACTOR"}, {"offset", "0"}, {"limit", "100"}}));
}

}  // namespace
}  // namespace tessarel::supplier_picker_rules_test
