/*
 * Checks the plain functions behind the rate editor and the deletion dialogs, with no backend or
 * run loop. A stored rate is turned into editor texts, the texts are altered as a user would, and
 * `rateEdit` compares them with the same rate to give the JSON to send and perhaps a refusal.
 * Bodies for new products follow looser rules than edits do, which is why they have a test of
 * their own.
 */
#include "app/services/rate_book/rate_book_edits.h"

#include <gtest/gtest.h>

#include <functional>

namespace tessarel {
namespace {

// Sets each field that the rows below compare, so that an untouched editor yields no changes. The
// country is deliberately not NZ, the value that stands in for a missing one, so a fallback shows
// up in the result.
Product fullRate() {
  Product rate(std::string("p1"));
  rate.name = "Tap";
  rate.brand = "Acme";
  rate.category = "Plumbing";
  rate.price = 10;
  rate.unit = "each";
  rate.country = "AU";
  rate.description = "Mixer";
  rate.specifications = "Chrome";
  rate.citation = "Price list";
  rate.reason = "Quoted";
  return rate;
}

TEST(RateEditTest, EditorsOpenWithTheStoredValuesAndNZForNoCountry) {
  Product rate = fullRate();
  rate.price = 12;
  // A whole price is shown with one decimal, so 12 opens as "12.0" and 12.5 as it is. A missing
  // price opens as an empty text, not as zero.
  EXPECT_EQ(editorTextsFor(rate).price, "12.0");
  rate.price = 12.5;
  EXPECT_EQ(editorTextsFor(rate).price, "12.5");
  rate.country.reset();
  rate.price.reset();
  EXPECT_EQ(editorTextsFor(rate).country, "NZ");
  EXPECT_EQ(editorTextsFor(rate).price, "");
}

TEST(RateEditTest, SendsOnlyTheChangedFieldsInEditorOrder) {
  // The comparison goes by the text as typed: "12" over "12.0" and " each " over "each" are both
  // sent although the values are equal. A field the stored rate lacks is sent even if untouched,
  // as null, or as NZ for the country.
  const struct {
    const char* label;
    std::function<void(Product&)> stored;
    std::function<void(RateEditorTexts&)> typed;
    const char* changes;
    bool refused;
    // Read for refused rows alone, so the default costs the accepted ones nothing.
    const char* refusal = "Product name is required";
  } rows[] = {
      {"untouched", [](Product&) {}, [](RateEditorTexts&) {}, "{}", false},
      {"missing brand, citation and reason after a new name",
       [](Product& p) {
         p.brand.reset();
         p.citation.reset();
         p.reason.reset();
       },
       [](RateEditorTexts& t) { t.name = "Basin tap"; },
       R"({"name":"Basin tap","brand":null,"citation":null,"reason":null})", false},
      {"no country", [](Product& p) { p.country.reset(); }, [](RateEditorTexts&) {}, R"({"country":"NZ"})", false},
      {"emptied brand and country", [](Product&) {},
       [](RateEditorTexts& t) {
         t.brand = "  ";
         t.country = "";
       },
       R"({"brand":null,"country":"NZ"})", false},
      {"added blanks are sent trimmed", [](Product&) {}, [](RateEditorTexts& t) { t.unit = " each "; },
       R"({"unit":"each"})", false},
      {"letters in the price are refused", [](Product&) {}, [](RateEditorTexts& t) { t.price = "abc"; }, "{}", true,
       "Enter a valid price"},
      {"an emptied price is refused", [](Product&) {}, [](RateEditorTexts& t) { t.price = " "; }, "{}", true,
       "Enter a valid price"},
      {"a third decimal is refused, not cut", [](Product&) {}, [](RateEditorTexts& t) { t.price = "1,234.565"; }, "{}",
       true, "Enter a price with at most two decimals"},
      {"thousands and a symbol", [](Product&) {}, [](RateEditorTexts& t) { t.price = "$1,234.56"; },
       R"({"price":1234.56})", false},
      {"a credit", [](Product&) {}, [](RateEditorTexts& t) { t.price = "-5"; }, R"({"price":-5.0})", false},
      {"12 over 12.0", [](Product& p) { p.price = 12; }, [](RateEditorTexts& t) { t.price = "12"; },
       R"({"price":12.0})", false},
      {"an emptied name is refused", [](Product&) {}, [](RateEditorTexts& t) { t.name = " "; }, R"({"name":null})",
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    Product rate = fullRate();
    // Has to come before `editorTextsFor`, so that the editor opens on the altered rate; `typed`
    // comes after it, as the user's part.
    row.stored(rate);
    RateEditorTexts texts = editorTextsFor(rate);
    row.typed(texts);
    const RateEdit edit = rateEdit(rate, texts);
    // Compared for refused rows too: a refused price leaves no change behind, while a refused name
    // still leaves its null in the JSON. A caller must therefore look at `refusal` and not judge
    // by the changes.
    EXPECT_EQ(edit.changes.dump(), row.changes);
    EXPECT_EQ(edit.refusal.has_value(), row.refused);
    if (row.refused) {
      EXPECT_EQ(*edit.refusal, row.refusal);
    }
  }
}

TEST(NewProductBodyTest, TrimsSendsOnlyFilledFieldsAndAlwaysTheCountry) {
  RateEditorTexts texts;
  texts.name = "  Tap ";
  texts.price = " 12.5 ";
  EXPECT_EQ(newProductBody(texts)->dump(), R"({"name":"Tap","price":12.5,"country":""})");

  // A price that is no number becomes null here, where an edit would refuse it. The country keeps
  // its trailing blank, unlike the other texts, and is placed last.
  texts = RateEditorTexts{.name = "Tap",
                          .brand = "Acme",
                          .category = "Plumbing",
                          .price = "abc",
                          .unit = "each",
                          .country = "NZ ",
                          .description = "Mixer",
                          .specifications = "Chrome"};
  EXPECT_EQ(newProductBody(texts)->dump(),
            R"({"name":"Tap","brand":"Acme","category":"Plumbing","price":null,"unit":"each",)"
            R"("description":"Mixer","specifications":"Chrome","country":"NZ "})");

  // Without a name there is no body at all, so the caller has nothing to send.
  texts.name = " ";
  EXPECT_FALSE(newProductBody(texts).has_value());
}

TEST(RateBookDeletionTextTest, StepsBackFromAnEmptiedPageAndCountsInSingularOrPlural) {
  // The arguments are the page counted from 0, the rates shown on it and the rates deleted. Page 2
  // losing its one rate steps back to 1, page 0 has nowhere to go, and page 2 with two of five
  // left stays.
  EXPECT_EQ(pageAfterDeleting(2, 1, 1), 1);
  EXPECT_EQ(pageAfterDeleting(0, 1, 1), 0);
  EXPECT_EQ(pageAfterDeleting(2, 5, 3), 2);
  EXPECT_EQ(deletedSelectionText(2, 3), "Deleted 2 of 3 products");
  EXPECT_EQ(deletedSelectionText(1, 1), "Deleted 1 of 1 product");
  EXPECT_EQ(deleteAllTitle(false), "Delete All Personal Rates");
  EXPECT_EQ(deleteAllQuestion(false, 1),
            "Are you sure you want to delete all 1 personal rate? Only the personal rate book will be affected. "
            "This action cannot be undone.");
  // The first 47 characters end just after "company", enough to show that `true` picks the company
  // wording.
  EXPECT_EQ(deleteAllQuestion(true, 4).substr(0, 47), "Are you sure you want to delete all 4 company r");
}

}  // namespace
}  // namespace tessarel
