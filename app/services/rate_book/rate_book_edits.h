#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "shared/src/models/product.h"

namespace tessarel {

// The texts of one rate's editor, or of the new-product dialog, field by field.
struct RateEditorTexts {
  std::string name;
  std::string brand;
  std::string category;
  std::string price;
  std::string unit;
  std::string country;
  std::string description;
  std::string specifications;
  std::string citation;
  std::string reason;

  friend bool operator==(const RateEditorTexts&, const RateEditorTexts&) = default;
};

// The texts an editor opens with: the rate's values, its price as 12.0 or 12.5, and "NZ" for no country.
[[nodiscard]] RateEditorTexts editorTextsFor(const Product& rate);

// What a save sends: only the fields whose text differs from the stored value, in editor order. `refusal` is set
// when the edit would erase the rate's name, which the backend needs, or its price box holds no price of at most two
// decimals ("abc", "1,234.565", an emptied box); then nothing may be sent.
struct RateEdit {
  Json changes = Json::object();
  std::optional<std::string> refusal;
};
[[nodiscard]] RateEdit rateEdit(const Product& rate, const RateEditorTexts& texts);

// The body that creates a product from the dialog's texts (the citation and reason are not asked for); none when
// the name is blank.
[[nodiscard]] std::optional<Json> newProductBody(const RateEditorTexts& texts);

// The page to show after deleting `deleting` rates of a page that held `onPage`: one back when that was the whole page.
[[nodiscard]] std::int64_t pageAfterDeleting(std::int64_t currentPage, std::int64_t onPage, std::int64_t deleting);

// "Deleted 2 of 3 products", "Deleted 1 of 1 product".
[[nodiscard]] std::string deletedSelectionText(std::int64_t deleted, std::int64_t asked);

// The questions before deleting one rate (its name quoted, "this rate" without one) or `count` ticked rates.
[[nodiscard]] std::string deleteProductQuestion(const Product& rate);
[[nodiscard]] std::string deleteSelectedQuestion(std::int64_t count);

// The question before emptying the personal or the company book of its `count` rates.
[[nodiscard]] std::string deleteAllTitle(bool company);
[[nodiscard]] std::string deleteAllQuestion(bool company, std::int64_t count);

}  // namespace tessarel
