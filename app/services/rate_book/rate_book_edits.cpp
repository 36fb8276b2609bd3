/*
 * Turns a stored rate into the texts of its editor, compares edited texts with the stored values
 * to build the JSON of a save, and words the questions and results of deletions. The functions
 * keep no state, so a result depends on the arguments alone. editorTextsFor and rateEdit belong
 * together: both format the price with formatDouble, so the untouched box of a stored price
 * compares equal and stays out of the save. A caller must look at the refusal before it sends the
 * changes, because both can be filled at once.
 */
#include "app/services/rate_book/rate_book_edits.h"

#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

const char* const kNameRequired = "Product name is required";
const char* const kPriceInvalid = "Enter a valid price";
const char* const kPriceTooPrecise = "Enter a price with at most two decimals";

std::string trimmed(const std::string& text) { return std::string(trimUnicodeSpace(text)); }

// A box counts as changed when its text differs from the stored value; a value the rate lacks never equals a text.
bool differs(const std::optional<std::string>& stored, const std::string& text) { return !stored || *stored != text; }

// An emptied box is sent as null rather than as an empty string: "  " gives null and " m2 " gives
// "m2".
Json textOrNull(const std::string& text) {
  const std::string value = trimmed(text);
  return value.empty() ? Json(nullptr) : Json(value);
}

// A price as typed: a "-" and a "$" before the digits, "," only between digits and at most two decimals, the cents
// the book shows. Anything else is refused, never sent cut or left out of a save that then tells success.
struct TypedPrice {
  // One of the two is set on each way out of typedPrice, so a null refusal means that the value
  // can be read.
  std::optional<double> value;
  const char* refusal = nullptr;
};
// Copies sign, digits and point into `number` while checking them, and drops "$" and ",":
// "-$1,234.50" becomes "-1234.50" with two decimals. The "$" is accepted after the "-", not before
// it.
TypedPrice typedPrice(const std::string& text) {
  const std::string value = trimmed(text);
  // Tests the bounds too, so the comma rule can ask about the place after the last character:
  // "12," is refused because no digit follows.
  const auto digit = [&value](std::size_t at) { return at < value.size() && value[at] >= '0' && value[at] <= '9'; };
  std::string number;
  std::size_t at = 0;
  if (at < value.size() && value[at] == '-') number.push_back(value[at++]);
  if (at < value.size() && value[at] == '$') ++at;
  bool point = false;
  std::size_t digits = 0;
  std::size_t decimals = 0;
  for (; at < value.size(); ++at) {
    const char ch = value[at];
    if (digit(at)) {
      number.push_back(ch);
      ++digits;
      if (point) ++decimals;
    } else if (ch == '.' && !point) {
      point = true;
      number.push_back(ch);
    } else if (!(ch == ',' && !point && at > 0 && digit(at - 1) && digit(at + 1))) {
      return {.refusal = kPriceInvalid};
    }
  }
  if (digits == 0) return {.refusal = kPriceInvalid};
  // Typed places count, zeros included, so "1.500" is refused as well. A bad character returns
  // earlier, so "1.234x" gets the other message.
  if (decimals > 2) return {.refusal = kPriceTooPrecise};
  const std::optional<double> read = parseDecimalDouble(number);
  return read ? TypedPrice{.value = read} : TypedPrice{.refusal = kPriceInvalid};
}

}  // namespace

RateEditorTexts editorTextsFor(const Product& rate) {
  return RateEditorTexts{
      .name = rate.name.value_or(""),
      .brand = rate.brand.value_or(""),
      .category = rate.category.value_or(""),
      .price = rate.price ? formatDouble(*rate.price) : std::string(),
      .unit = rate.unit.value_or(""),
      .country = rate.country.value_or("NZ"),
      .description = rate.description.value_or(""),
      .specifications = rate.specifications.value_or(""),
      .citation = rate.citation.value_or(""),
      .reason = rate.reason.value_or(""),
  };
}

// Boxes are compared as typed and trimmed afterwards, so "Bolt " over a stored "Bolt" still puts
// "Bolt" into the changes. A brand the rate lacks counts as changed even when its box is empty,
// and goes out as null.
RateEdit rateEdit(const Product& rate, const RateEditorTexts& texts) {
  RateEdit edit;
  Json& changes = edit.changes;
  if (differs(rate.name, texts.name)) {
    changes["name"] = textOrNull(texts.name);
    if (changes["name"].is_null()) edit.refusal = kNameRequired;
  }
  if (differs(rate.brand, texts.brand)) changes["brand"] = textOrNull(texts.brand);
  if (differs(rate.category, texts.category)) changes["category"] = textOrNull(texts.category);
  // A stored price with more than two decimals passes while its box is untouched, since its text
  // is then not parsed.
  const std::optional<std::string> storedPrice =
      rate.price ? std::optional<std::string>(formatDouble(*rate.price)) : std::nullopt;
  if (differs(storedPrice, texts.price)) {
    const TypedPrice price = typedPrice(texts.price);
    if (price.value) {
      changes["price"] = *price.value;
    } else if (!edit.refusal) {
      // The name's refusal stands when both boxes are wrong, as there is room for one message.
      edit.refusal = price.refusal;
    }
  }
  if (differs(rate.unit, texts.unit)) changes["unit"] = textOrNull(texts.unit);
  if (differs(rate.country, texts.country)) {
    const std::string country = trimmed(texts.country);
    // The editor shows "NZ" for a missing country, so saving such a rate writes "NZ" to it; a
    // blanked box does the same.
    changes["country"] = country.empty() ? std::string("NZ") : country;
  }
  if (differs(rate.description, texts.description)) changes["description"] = textOrNull(texts.description);
  if (differs(rate.specifications, texts.specifications)) changes["specifications"] = textOrNull(texts.specifications);
  // The editor shows these read-only; only a missing one is written, as null.
  if (!rate.citation) changes["citation"] = nullptr;
  if (!rate.reason) changes["reason"] = nullptr;
  return edit;
}

std::optional<Json> newProductBody(const RateEditorTexts& texts) {
  const std::string name = trimmed(texts.name);
  if (name.empty()) return std::nullopt;
  Json body = Json::object();
  body["name"] = name;
  // A blank box leaves its key out of the body, where rateEdit would write null: a new product has
  // no stored value to clear.
  const auto addText = [&body](const char* key, const std::string& text) {
    if (const std::string value = trimmed(text); !value.empty()) body[key] = value;
  };
  addText("brand", texts.brand);
  addText("category", texts.category);
  if (const std::string price = trimmed(texts.price); !price.empty()) {
    const std::optional<double> number = parseDecimalDouble(price);
    body["price"] = number ? Json(*number) : Json(nullptr);
  }
  addText("unit", texts.unit);
  addText("description", texts.description);
  addText("specifications", texts.specifications);
  body["country"] = texts.country;
  return body;
}

// Pages count from 0: deleting the one rate left on page 2 gives page 1, while page 0 stays 0.
// Without the step back, a reload could ask for an offset past the end.
std::int64_t pageAfterDeleting(std::int64_t currentPage, std::int64_t onPage, std::int64_t deleting) {
  return deleting == onPage && currentPage > 0 ? currentPage - 1 : currentPage;
}

// The plural follows the number asked for, not the number deleted.
std::string deletedSelectionText(std::int64_t deleted, std::int64_t asked) {
  return "Deleted " + std::to_string(deleted) + " of " + std::to_string(asked) + " product" + (asked >= 2 ? "s" : "");
}

std::string deleteAllTitle(bool company) {
  return std::string("Delete All ") + (company ? "Company" : "Personal") + " Rates";
}

std::string deleteAllQuestion(bool company, std::int64_t count) {
  const std::string scope = company ? "company" : "personal";
  return "Are you sure you want to delete all " + std::to_string(count) + " " + scope + " rate" +
         (count == 1 ? "" : "s") + "? Only the " + scope + " rate book will be affected. This action cannot be undone.";
}

std::string deleteProductQuestion(const Product& rate) {
  // A name that is stored but empty is treated like a missing one, so the question does not show a
  // bare pair of quotes.
  const std::string subject = rate.name && !rate.name->empty() ? "\"" + *rate.name + "\"" : "this rate";
  return "Are you sure you want to delete " + subject + "? This action cannot be undone.";
}

std::string deleteSelectedQuestion(std::int64_t count) {
  return "Are you sure you want to delete " + std::to_string(count) + (count == 1 ? " product" : " products") +
         "? This action cannot be undone.";
}

}  // namespace tessarel
