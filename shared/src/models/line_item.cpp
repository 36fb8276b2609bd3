#include "shared/src/models/line_item.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item_pricing.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/models/message.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/user.h"

namespace tessarel {

namespace {

// A cost, or none; `unavailable` when it came out not finite (a price of 1e308 times 10, or finite children whose sum
// overflows), which no figure can stand for.
struct CostAlong {
  std::optional<double> cost;
  bool unavailable = false;
};

// The children's costs rolled up, purchase lines left out; else the item's own cost. One child without a figure
// leaves the sum without one.
CostAlong costAlong(const LineItem& item, LineItemPath& path) {
  double sum = 0;
  bool contributed = false;
  bool unavailable = false;
  walkChildLineItems(item, path, [&](const std::shared_ptr<LineItem>& child) {
    if (isPurchaseLine(*child)) return;
    const CostAlong childCost = costAlong(*child, path);
    unavailable = unavailable || childCost.unavailable;
    if (childCost.cost) {
      sum += *childCost.cost;
      contributed = true;
    }
  });
  const std::optional<double> cost = unavailable   ? std::nullopt
                                     : contributed ? std::optional(sum)
                                                   : ownLineItemCost(item);
  if (unavailable || (cost && !std::isfinite(*cost))) return {std::nullopt, true};
  return {cost, false};
}

// A real read as a JSON number; a partial update takes decimal text too.
struct NumberOrTextOnMergeRule : ScalarRule<double, readFiniteDouble> {
  void merge(const Json& value, std::string_view key, std::optional<double>& field, const auto&) const {
    field = asNumberOrDecimalText(value, key);
  }
};
constexpr NumberOrTextOnMergeRule amount{};

// An unknown or blank cost type reads as none; a value that is no text is a type error, as under any key.
struct CostTypeRule {
  using Type = CostType;
  [[nodiscard]] std::optional<CostType> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value) return std::nullopt;
    if (!value->is_string()) throw JsonTypeError(std::string(key), "text", jsonTypeName(*value));
    return CostType::maybeFromJson(*value);
  }
  [[nodiscard]] Json put(CostType value, std::string_view) const { return Json(value.toJson()); }
};

// The "location" of the object under the key (the photo's), whether or not that object carries an id.
struct PhotoLocationRule : TextRule {
  [[nodiscard]] std::optional<std::string> get(const Json& object, std::string_view key) const {
    const Json* photo = findValue(object, key);
    return photo && photo->is_object() ? readString(*photo, "location") : std::nullopt;
  }
};

// The text under the key, else the id of the "pdfPage" object; a merge takes the text alone.
struct PageIdRule : TextRule {
  [[nodiscard]] std::optional<std::string> get(const Json& object, std::string_view key) const {
    auto id = readString(object, key);
    const Json* page = findValue(object, "pdfPage");
    if (!id && page && page->is_object()) id = readString(*page, "id");
    return id;
  }
  void merge(const Json& value, std::string_view key, std::optional<std::string>& field, const auto&) const {
    field = asString(value, key);
  }
};

// A nested record read only as an object with an id. A merge replaces it only with such an object and clears it
// when that fails to decode: a fresher copy's broken nested record must not stop the rest of the refresh.
template <class T>
struct RefreshedRecordRule : RecordRule<T> {
  void merge(const Json& value, std::string_view key, std::shared_ptr<T>& field, const auto&) const {
    if (!value.is_object() || !findValue(value, "id")) return;
    try {
      const NestingGuard nested(key);
      field = std::make_shared<T>(T::fromJson(value));
    } catch (const std::exception&) {
      field = nullptr;
    }
  }
};
template <class T>
constexpr RefreshedRecordRule<T> refreshedRecord{{.needsId = true, .lenient = true}};

// None and empty differ. A merge of anything but a list, or of a list that fails to decode, gives none.
struct CodeCompliancesRule : ListRule<CodeCompliance> {
  void merge(const Json& value, std::string_view key, std::optional<std::vector<CodeCompliance>>& field,
             const auto&) const {
    field = std::nullopt;
    if (!value.is_array()) return;
    try {
      field = valuesOf<CodeCompliance>(value, key);
    } catch (const std::exception&) {
      field = std::nullopt;
    }
  }
};

// Assignees are users with an id; anything else in the list is dropped. A merge takes one such user or a list
// of them and only adds: current assignees stay, and an incoming one is appended unless its id is there.
struct AssigneesRule : ListRule<std::shared_ptr<User>> {
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* users = readArray(object, key);
    return users ? std::optional<Type>(assignees(*users, key)) : std::nullopt;
  }
  void merge(const Json& value, std::string_view key, Type& field, const auto&) const {
    std::unordered_set<std::string> ids;
    for (const auto& user : field) {
      if (user && user->id) ids.insert(*user->id);
    }
    for (auto& user : assignees(value, key)) {
      if (ids.insert(user->id.value_or("")).second) field.push_back(std::move(user));
    }
  }

 private:
  [[nodiscard]] static Type assignees(const Json& value, std::string_view key) {
    const NestingGuard nested(key);
    Type users;
    const auto add = [&users](const Json& element) {
      if (element.is_object() && findValue(element, "id")) {
        users.push_back(std::make_shared<User>(User::fromJson(element)));
      }
    };
    if (value.is_array()) {
      for (const Json& element : value) add(element);
    } else {
      add(value);
    }
    return users;
  }
};

// One citation the views cannot read must not cost the item itself: it is left out, with a warning.
struct CitationsRule : ListRule<LineItemCitation> {
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* array = readArray(object, key);
    if (!array) return std::nullopt;
    return readable(*array, key, readString(object, "id").value_or(""));
  }
  void merge(const Json& value, std::string_view key, Type& field, const LineItem& item) const {
    field = value.is_null() ? Type() : readable(arrayValue(value, key), key, item.id.value_or(""));
  }

 private:
  [[nodiscard]] static const Json& arrayValue(const Json& value, std::string_view key) {
    if (!value.is_array()) throw JsonTypeError(std::string(key), "array", jsonTypeName(value));
    return value;
  }
  [[nodiscard]] static Type readable(const Json& array, std::string_view key, const std::string& itemId) {
    const NestingGuard nested(key);
    Type citations;
    citations.reserve(array.size());
    for (std::size_t index = 0; index < array.size(); ++index) {
      try {
        citations.push_back(LineItemCitation::fromJson(expectObject(array[index], key)));
      } catch (const JsonTypeError& error) {
        logWarning("[LineItem] Skipping an unreadable citation",
                   {{"lineItemId", itemId}, {"index", std::to_string(index)}, {"error", error.what()}});
      }
    }
    return citations;
  }
};

// The own keys follow the base ones in the order the wire writes them. The map shows the cost rule's result,
// and so does the JSON form, in place of the stored cost; a merge takes its keys in the order of the refresh
// that sends them, numbers also as decimal text, and leaves out "materialName", "brand" and "sourceUrl".
constexpr auto kLineItemFields = recordFields(
    kIdOrEmpty, kStatusFields, kDateFieldsWhenSet,
    field("isChecked", &LineItem::isChecked, flag.orElse(true), {.merge = Merge::nullRefused}),
    field("isSelected", &LineItem::isSelected, flag), field("name", &LineItem::name, text),
    field("lineItemType", &LineItem::lineItemType, text), field("costType", &LineItem::costType, CostTypeRule{}),
    field("ledgerCategoryRef", &LineItem::ledgerCategoryRef, text), field("isLocked", &LineItem::isLocked, flag),
    field("unitPrice", &LineItem::unitPrice, amount),
    field("quantity", &LineItem::quantity, amount, {.mergeAfter = "location"}),
    field("unit", &LineItem::unit, text, {.mergeAfter = "quantity"}),
    field("pricingMode", &LineItem::pricingMode, text, {.mergeAfter = "unit"}),
    field("margin", &LineItem::margin, amount), field("discount", &LineItem::discount, amount),
    field("cost", &LineItem::storedCost, amount).showing(&LineItem::cost),
    field("costBeforeMargin", &LineItem::costBeforeMargin, amount),
    field("codeCompliances", &LineItem::codeCompliances, CodeCompliancesRule{},
          {.write = Write::whenNotEmpty, .mergeAfter = "name"}),
    field("assessmentImage", &LineItem::location, PhotoLocationRule{},
          {.write = Write::never, .map = InMap::never, .name = "location", .mergeAfter = "codeCompliances"}),
    field("explanation", &LineItem::explanation, text), field("inclusions", &LineItem::inclusions, text),
    field("exclusions", &LineItem::exclusions, text), field("costExplanation", &LineItem::costExplanation, text),
    field("description", &LineItem::description, text),
    field("confidenceScore", &LineItem::confidenceScore, numberOrDecimalText,
          {.mapAfter = "sourceName", .mergeAfter = "sourceName"}),
    field("materialName", &LineItem::materialName, text, {.merge = Merge::never}),
    field("brand", &LineItem::brand, text, {.merge = Merge::never}),
    field("sourceUrl", &LineItem::sourceUrl, text, {.merge = Merge::never}),
    field("sourceName", &LineItem::sourceName, text),
    field("damageItem", &LineItem::damageItem, record<DamageItem>, {.mapAfter = "assessmentFile"}),
    field("assessmentImage", &LineItem::assessmentImage, refreshedRecord<AssessmentImage>),
    field("assessmentFile", &LineItem::assessmentFile, refreshedRecord<AssessmentFile>),
    field("pdfPageId", &LineItem::pdfPageId, PageIdRule{}),
    field("pdfPage", &LineItem::pdfPage, refreshedRecord<PDFPage>),
    field("extractedFromPdfPage", &LineItem::extractedFromPdfPage, flag),
    field("pdfPageNumber", &LineItem::pdfPageNumber, integer),
    field("pdfBoundingBox", &LineItem::pdfBoundingBox, numberList),
    field("pdfExtractionConfidence", &LineItem::pdfExtractionConfidence, numberOrDecimalText),
    field("parentLineItem", &LineItem::parentLineItem, refreshedRecord<LineItem>),
    field("childLineItems", &LineItem::childLineItems, recordList<LineItem>),
    field("dependencyLineItems", &LineItem::dependencyLineItems, recordList<LineItem>),
    field("tags", &LineItem::tags, text), field("priority", &LineItem::priority, text),
    field("customFieldValues", &LineItem::customFieldValues, text),
    field("orderKey", &LineItem::orderKey, integer, {.write = Write::always}),
    field("timeStart", &LineItem::timeStart, dateAsHeld), field("timeEnd", &LineItem::timeEnd, dateAsHeld),
    field("warningMessage", &LineItem::warningMessage, text), field("timeSpent", &LineItem::timeSpent, amount),
    field("timeEstimated", &LineItem::timeEstimated, amount), field("isTimerRunning", &LineItem::isTimerRunning, flag),
    field("assignedUser", &LineItem::assignedUser, AssigneesRule{}),
    field("createdBy", &LineItem::createdBy, recordWithId<User>,
          {.write = Write::never, .map = InMap::never, .merge = Merge::never}),
    field("relatedAssessment", &LineItem::relatedAssessment, recordWithId<Assessment>,
          {.write = Write::never, .map = InMap::never, .merge = Merge::never}),
    field("messages", &LineItem::messages, recordList<Message>),
    field("attachments", &LineItem::attachments, recordList<AssessmentFile>),
    field("approvedBy", &LineItem::approvedBy, valueList<EditLog>),
    field("modifiedBy", &LineItem::modifiedBy, valueList<EditLog>),
    field("citations", &LineItem::citations, CitationsRule{}),
    field("measurementRefs", &LineItem::measurementRefs, valueList<MeasurementRef>));

}  // namespace

LineItem LineItem::fromJson(const Json& object) {
  LineItem item("");
  readFields<kLineItemFields>(item, expectObject(object, "LineItem"));
  flagPricingOutsideBounds(item);
  return item;
}

Json LineItem::toJson() const { return writeFields<kLineItemFields>(*this); }

FieldMap LineItem::toMap() const { return mapFields<kLineItemFields>(*this); }

void LineItem::updateFromJson(const Json& changes) {
  BaseModelWithStatus::updateFromJson(changes);
  mergeFields<kLineItemFields>(*this, changes);
}

std::optional<double> LineItem::cost() const {
  LineItemPath path;
  std::optional<double> result = costAlong(*this, path).cost;
  // A zero cost is 0, never -0, so that it is never written or shown as "-0.00".
  if (result && *result == 0) result = 0.0;
  return result;
}

bool LineItem::costUnavailable() const {
  LineItemPath path;
  return costAlong(*this, path).unavailable;
}

std::shared_ptr<User> LineItem::lastModifiedByUser() const {
  return modifiedBy.empty() ? nullptr : modifiedBy.back().user;
}

Json LineItem::customFieldValuesMap() const {
  if (!customFieldValues || customFieldValues->empty()) return Json::object();
  std::optional<Json> parsed = parseJsonOrNone(*customFieldValues);
  if (!parsed || !parsed->is_object()) return Json::object();
  const auto fields = parsed->find("fields");
  if (fields == parsed->end() || !fields->is_object()) return Json::object();
  return std::move(*fields);
}

std::string LineItem::setCustomFieldValue(std::string_view fieldId, const Json& value) const {
  Json fields = customFieldValuesMap();
  fields[std::string(fieldId)] = value;
  return Json{{"v", 1}, {"fields", std::move(fields)}}.dump();
}

std::string LineItem::removeCustomFieldValue(std::string_view fieldId) const {
  Json fields = customFieldValuesMap();
  fields.erase(std::string(fieldId));
  return Json{{"v", 1}, {"fields", std::move(fields)}}.dump();
}

LineItem::LineItem(LineItem&&) noexcept = default;
LineItem::~LineItem() = default;

}  // namespace tessarel
