#include "shared/src/models/line_item.h"

#include <algorithm>
#include <unordered_set>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/message.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/json_writer.h"

namespace tessarel {

namespace {

std::optional<std::vector<double>> readNumberList(const Json& object, std::string_view key) {
  const Json* array = readArray(object, key);
  if (!array) return std::nullopt;
  std::vector<double> numbers;
  numbers.reserve(array->size());
  for (const Json& element : *array) {
    if (!element.is_number()) throw JsonTypeError(std::string(key), "number", jsonTypeName(element));
    numbers.push_back(*asDouble(element, key));
  }
  return numbers;
}

std::optional<CostType> readCostType(const Json& object) {
  const Json* value = findValue(object, "costType");
  return value ? CostType::maybeFromJson(*value) : std::nullopt;
}

// Assignees are users with an id; anything else in the list is dropped.
std::vector<std::shared_ptr<User>> readAssignees(const Json& value) {
  std::vector<std::shared_ptr<User>> users;
  const auto add = [&users](const Json& element) {
    if (element.is_object() && findValue(element, "id"))
      users.push_back(std::make_shared<User>(User::fromJson(element)));
  };
  if (value.is_array()) {
    for (const Json& element : value) add(element);
  } else {
    add(value);
  }
  return users;
}

// One citation the views cannot read must not cost the item itself: it is left out, with a warning.
std::vector<LineItemCitation> readCitations(const Json& object, const std::optional<std::string>& itemId) {
  std::vector<LineItemCitation> citations;
  const Json* array = readArray(object, "citations");
  if (!array) return citations;
  citations.reserve(array->size());
  for (std::size_t index = 0; index < array->size(); ++index) {
    try {
      citations.push_back(LineItemCitation::fromJson(expectObject((*array)[index], "citations")));
    } catch (const JsonTypeError& error) {
      logWarning("[LineItem] Skipping an unreadable citation",
                 {{"lineItemId", itemId.value_or("")}, {"index", std::to_string(index)}, {"error", error.what()}});
    }
  }
  return citations;
}

void writeCodeCompliances(Json& object, const std::optional<std::vector<CodeCompliance>>& list) {
  if (list) writeRecordList(object, "codeCompliances", *list);
}

// A nested record that the merge replaces only for an object with an id, and sets to none when it fails to
// decode: a fresher copy's broken nested record must not stop the rest of the refresh.
template <class T>
void mergeRecordWithId(const Json& value, std::shared_ptr<T>& field) {
  if (!value.is_object() || !findValue(value, "id")) return;
  try {
    field = std::make_shared<T>(T::fromJson(value));
  } catch (const std::exception&) {
    field = nullptr;
  }
}

}  // namespace

LineItem LineItem::fromJson(const Json& object) {
  expectObject(object, "LineItem");
  LineItem item(readString(object, "id").value_or(""));
  readStatusFields(item, object);
  item.isChecked = readBool(object, "isChecked").value_or(true);
  item.isSelected = readBool(object, "isSelected").value_or(false);
  item.name = readString(object, "name");
  item.lineItemType = readString(object, "lineItemType");
  item.costType = readCostType(object);
  item.ledgerCategoryRef = readString(object, "ledgerCategoryRef");
  item.isLocked = readBool(object, "isLocked");
  item.unitPrice = readDouble(object, "unitPrice");
  item.quantity = readDouble(object, "quantity");
  item.unit = readString(object, "unit");
  item.pricingMode = readString(object, "pricingMode");
  item.margin = readDouble(object, "margin");
  item.discount = readDouble(object, "discount");
  if (readArray(object, "codeCompliances")) {
    item.codeCompliances = readValueList<CodeCompliance>(object, "codeCompliances");
  }
  item.damageItem = readRecord<DamageItem>(object, "damageItem");
  item.description = readString(object, "description");
  item.explanation = readString(object, "explanation");
  item.inclusions = readString(object, "inclusions");
  item.exclusions = readString(object, "exclusions");
  item.costExplanation = readString(object, "costExplanation");
  const Json* image = findValue(object, "assessmentImage");
  if (image && image->is_object()) item.location = readString(*image, "location");
  item.confidenceScore = readNumberOrDecimalText(object, "confidenceScore");
  item.materialName = readString(object, "materialName");
  item.brand = readString(object, "brand");
  item.sourceUrl = readString(object, "sourceUrl");
  item.sourceName = readString(object, "sourceName");
  item.storedCost = readDouble(object, "cost");
  item.costBeforeMargin = readDouble(object, "costBeforeMargin");
  item.assessmentImage = readRecordWithId<AssessmentImage>(object, "assessmentImage");
  item.assessmentFile = readRecordWithId<AssessmentFile>(object, "assessmentFile");
  item.pdfPageId = readString(object, "pdfPageId");
  if (!item.pdfPageId) {
    const Json* page = findValue(object, "pdfPage");
    if (page && page->is_object()) item.pdfPageId = readString(*page, "id");
  }
  item.pdfPage = readRecordWithId<PDFPage>(object, "pdfPage");
  item.extractedFromPdfPage = readBool(object, "extractedFromPdfPage");
  item.pdfPageNumber = readInt(object, "pdfPageNumber");
  item.pdfBoundingBox = readNumberList(object, "pdfBoundingBox");
  item.pdfExtractionConfidence = readNumberOrDecimalText(object, "pdfExtractionConfidence");
  item.parentLineItem = readRecordWithId<LineItem>(object, "parentLineItem");
  item.childLineItems = readRecordList<LineItem>(object, "childLineItems");
  item.dependencyLineItems = readRecordList<LineItem>(object, "dependencyLineItems");
  item.tags = readString(object, "tags");
  item.priority = readString(object, "priority");
  item.customFieldValues = readString(object, "customFieldValues");
  item.orderKey = readInt(object, "orderKey");
  item.timeStart = readDateField(object, "timeStart");
  item.timeEnd = readDateField(object, "timeEnd");
  item.warningMessage = readString(object, "warningMessage");
  item.timeSpent = readDouble(object, "timeSpent");
  item.timeEstimated = readDouble(object, "timeEstimated");
  item.isTimerRunning = readBool(object, "isTimerRunning");
  if (const Json* users = readArray(object, "assignedUser")) item.assignedUser = readAssignees(*users);
  item.createdBy = readRecordWithId<User>(object, "createdBy");
  item.relatedAssessment = readRecordWithId<Assessment>(object, "relatedAssessment");
  item.messages = readRecordList<Message>(object, "messages");
  item.attachments = readRecordList<AssessmentFile>(object, "attachments");
  item.approvedBy = readValueList<EditLog>(object, "approvedBy");
  item.modifiedBy = readValueList<EditLog>(object, "modifiedBy");
  item.citations = readCitations(object, item.id);
  item.measurementRefs = readValueList<MeasurementRef>(object, "measurementRefs");
  return item;
}

Json LineItem::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  object["isChecked"] = isChecked;
  object["isSelected"] = isSelected;
  putIfSet(object, "name", name);
  putIfSet(object, "lineItemType", lineItemType);
  if (costType) object["costType"] = costType->toJson();
  putIfSet(object, "ledgerCategoryRef", ledgerCategoryRef);
  putIfSet(object, "isLocked", isLocked);
  putIfSet(object, "unitPrice", unitPrice);
  putIfSet(object, "quantity", quantity);
  putIfSet(object, "unit", unit);
  putIfSet(object, "pricingMode", pricingMode);
  putIfSet(object, "margin", margin);
  putIfSet(object, "discount", discount);
  putIfSet(object, "cost", cost());
  putIfSet(object, "costBeforeMargin", costBeforeMargin);
  writeCodeCompliances(object, codeCompliances);
  putIfSet(object, "explanation", explanation);
  putIfSet(object, "inclusions", inclusions);
  putIfSet(object, "exclusions", exclusions);
  putIfSet(object, "costExplanation", costExplanation);
  putIfSet(object, "description", description);
  putIfSet(object, "confidenceScore", confidenceScore);
  putIfSet(object, "materialName", materialName);
  putIfSet(object, "brand", brand);
  putIfSet(object, "sourceUrl", sourceUrl);
  putIfSet(object, "sourceName", sourceName);
  writeRecord(object, "damageItem", damageItem);
  writeRecord(object, "assessmentImage", assessmentImage);
  writeRecord(object, "assessmentFile", assessmentFile);
  putIfSet(object, "pdfPageId", pdfPageId);
  writeRecord(object, "pdfPage", pdfPage);
  putIfSet(object, "extractedFromPdfPage", extractedFromPdfPage);
  putIfSet(object, "pdfPageNumber", pdfPageNumber);
  putIfSet(object, "pdfBoundingBox", pdfBoundingBox);
  putIfSet(object, "pdfExtractionConfidence", pdfExtractionConfidence);
  writeRecord(object, "parentLineItem", parentLineItem);
  writeRecordList(object, "childLineItems", childLineItems);
  writeRecordList(object, "dependencyLineItems", dependencyLineItems);
  putIfSet(object, "tags", tags);
  putIfSet(object, "priority", priority);
  putIfSet(object, "customFieldValues", customFieldValues);
  object["orderKey"] = jsonOrNull(orderKey);
  writeDateAsHeld(object, "timeStart", timeStart);
  writeDateAsHeld(object, "timeEnd", timeEnd);
  putIfSet(object, "warningMessage", warningMessage);
  putIfSet(object, "timeSpent", timeSpent);
  putIfSet(object, "timeEstimated", timeEstimated);
  putIfSet(object, "isTimerRunning", isTimerRunning);
  writeRecordList(object, "assignedUser", assignedUser);
  writeRecordList(object, "messages", messages);
  writeRecordList(object, "attachments", attachments);
  writeRecordList(object, "approvedBy", approvedBy);
  writeRecordList(object, "modifiedBy", modifiedBy);
  writeRecordList(object, "citations", citations);
  writeRecordList(object, "measurementRefs", measurementRefs);
  return object;
}

FieldMap LineItem::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.reserve(map.size() + 55);
  map.emplace_back("isChecked", isChecked);
  map.emplace_back("isSelected", isSelected);
  map.emplace_back("name", fieldValue(name));
  map.emplace_back("lineItemType", fieldValue(lineItemType));
  map.emplace_back("costType", fieldValue(costType));
  map.emplace_back("ledgerCategoryRef", fieldValue(ledgerCategoryRef));
  map.emplace_back("isLocked", fieldValue(isLocked));
  map.emplace_back("unitPrice", fieldValue(unitPrice));
  map.emplace_back("quantity", fieldValue(quantity));
  map.emplace_back("unit", fieldValue(unit));
  map.emplace_back("pricingMode", fieldValue(pricingMode));
  map.emplace_back("margin", fieldValue(margin));
  map.emplace_back("discount", fieldValue(discount));
  map.emplace_back("cost", fieldValue(cost()));
  map.emplace_back("costBeforeMargin", fieldValue(costBeforeMargin));
  map.emplace_back("codeCompliances", fieldValue(codeCompliances));
  map.emplace_back("explanation", fieldValue(explanation));
  map.emplace_back("inclusions", fieldValue(inclusions));
  map.emplace_back("exclusions", fieldValue(exclusions));
  map.emplace_back("costExplanation", fieldValue(costExplanation));
  map.emplace_back("description", fieldValue(description));
  map.emplace_back("materialName", fieldValue(materialName));
  map.emplace_back("brand", fieldValue(brand));
  map.emplace_back("sourceUrl", fieldValue(sourceUrl));
  map.emplace_back("sourceName", fieldValue(sourceName));
  map.emplace_back("confidenceScore", fieldValue(confidenceScore));
  map.emplace_back("assessmentImage", fieldValue(assessmentImage));
  map.emplace_back("assessmentFile", fieldValue(assessmentFile));
  map.emplace_back("damageItem", fieldValue(damageItem));
  map.emplace_back("pdfPageId", fieldValue(pdfPageId));
  map.emplace_back("pdfPage", fieldValue(pdfPage));
  map.emplace_back("extractedFromPdfPage", fieldValue(extractedFromPdfPage));
  map.emplace_back("pdfPageNumber", fieldValue(pdfPageNumber));
  map.emplace_back("pdfBoundingBox", fieldValue(pdfBoundingBox));
  map.emplace_back("pdfExtractionConfidence", fieldValue(pdfExtractionConfidence));
  map.emplace_back("parentLineItem", fieldValue(parentLineItem));
  map.emplace_back("childLineItems", childLineItems);
  map.emplace_back("dependencyLineItems", dependencyLineItems);
  map.emplace_back("tags", fieldValue(tags));
  map.emplace_back("priority", fieldValue(priority));
  map.emplace_back("customFieldValues", fieldValue(customFieldValues));
  map.emplace_back("orderKey", fieldValue(orderKey));
  map.emplace_back("timeStart", fieldValue(timeStart));
  map.emplace_back("timeEnd", fieldValue(timeEnd));
  map.emplace_back("warningMessage", fieldValue(warningMessage));
  map.emplace_back("timeSpent", fieldValue(timeSpent));
  map.emplace_back("timeEstimated", fieldValue(timeEstimated));
  map.emplace_back("isTimerRunning", fieldValue(isTimerRunning));
  map.emplace_back("assignedUser", assignedUser);
  map.emplace_back("messages", messages);
  map.emplace_back("attachments", attachments);
  map.emplace_back("approvedBy", approvedBy);
  map.emplace_back("modifiedBy", modifiedBy);
  map.emplace_back("citations", citations);
  map.emplace_back("measurementRefs", measurementRefs);
  return map;
}

// The merge, key by key in a fixed order; a key that is absent leaves its field alone.
void LineItem::updateFromJson(const Json& changes) {
  BaseModelWithStatus::updateFromJson(changes);
  const auto present = [&changes](const char* key) -> const Json* {
    const auto found = changes.find(key);
    return found == changes.end() ? nullptr : &*found;
  };
  const auto text = [&](const char* key, std::optional<std::string>& field) {
    if (present(key)) field = readString(changes, key);
  };
  const auto flag = [&](const char* key, std::optional<bool>& field) {
    if (present(key)) field = readBool(changes, key);
  };
  const auto number = [&](const char* key, std::optional<double>& field) {
    if (const Json* value = present(key)) field = asNumberOrDecimalText(*value, key);
  };
  const auto whole = [&](const char* key, std::optional<std::int64_t>& field) {
    if (present(key)) field = readInt(changes, key);
  };
  const auto date = [&](const char* key, std::optional<DateTime>& field) {
    if (present(key)) field = readDateField(changes, key);
  };
  const auto records = [&](const char* key, auto& list) {
    if (present(key))
      list = readRecordList<typename std::decay_t<decltype(list)>::value_type::element_type>(changes, key);
  };
  const auto values = [&](const char* key, auto& list) {
    if (present(key)) list = readValueList<typename std::decay_t<decltype(list)>::value_type>(changes, key);
  };

  if (present("isChecked")) {
    const auto checked = readBool(changes, "isChecked");
    if (!checked) throw JsonTypeError("isChecked", "boolean", "null");
    isChecked = *checked;
  }
  if (present("isSelected")) isSelected = readBool(changes, "isSelected").value_or(false);
  text("name", name);
  if (const Json* value = present("codeCompliances")) {
    codeCompliances = std::nullopt;
    if (value->is_array()) {
      try {
        codeCompliances = readValueList<CodeCompliance>(changes, "codeCompliances");
      } catch (const std::exception&) {
        codeCompliances = std::nullopt;
      }
    }
  }
  if (const Json* value = present("assessmentImage")) location = readString(*value, "location");
  number("quantity", quantity);
  text("unit", unit);
  text("pricingMode", pricingMode);
  text("lineItemType", lineItemType);
  if (present("costType")) costType = readCostType(changes);
  text("ledgerCategoryRef", ledgerCategoryRef);
  flag("isLocked", isLocked);
  number("unitPrice", unitPrice);
  number("margin", margin);
  number("discount", discount);
  number("cost", storedCost);
  number("costBeforeMargin", costBeforeMargin);
  text("explanation", explanation);
  text("inclusions", inclusions);
  text("exclusions", exclusions);
  text("costExplanation", costExplanation);
  text("description", description);
  text("sourceName", sourceName);
  number("confidenceScore", confidenceScore);
  if (present("damageItem")) damageItem = readRecord<DamageItem>(changes, "damageItem");
  if (const Json* value = present("assessmentImage")) mergeRecordWithId(*value, assessmentImage);
  if (const Json* value = present("assessmentFile")) mergeRecordWithId(*value, assessmentFile);
  text("pdfPageId", pdfPageId);
  if (const Json* value = present("pdfPage")) mergeRecordWithId(*value, pdfPage);
  flag("extractedFromPdfPage", extractedFromPdfPage);
  whole("pdfPageNumber", pdfPageNumber);
  if (present("pdfBoundingBox")) pdfBoundingBox = readNumberList(changes, "pdfBoundingBox");
  number("pdfExtractionConfidence", pdfExtractionConfidence);
  if (const Json* value = present("parentLineItem")) mergeRecordWithId(*value, parentLineItem);
  records("childLineItems", childLineItems);
  records("dependencyLineItems", dependencyLineItems);
  text("tags", tags);
  text("priority", priority);
  text("customFieldValues", customFieldValues);
  whole("orderKey", orderKey);
  date("timeStart", timeStart);
  date("timeEnd", timeEnd);
  text("warningMessage", warningMessage);
  number("timeSpent", timeSpent);
  number("timeEstimated", timeEstimated);
  flag("isTimerRunning", isTimerRunning);
  if (const Json* value = present("assignedUser")) {
    // Assignees only grow: current ones stay, incoming ones are appended unless their id is already there.
    std::unordered_set<std::string> ids;
    for (const auto& user : assignedUser) {
      if (user && user->id) ids.insert(*user->id);
    }
    for (auto& user : readAssignees(*value)) {
      if (ids.insert(user->id.value_or("")).second) assignedUser.push_back(std::move(user));
    }
  }
  records("messages", messages);
  records("attachments", attachments);
  values("approvedBy", approvedBy);
  values("modifiedBy", modifiedBy);
  if (present("citations")) citations = readCitations(changes, id);
  values("measurementRefs", measurementRefs);
}

std::optional<double> LineItem::cost() const {
  std::vector<const LineItem*> path;
  return costAlong(path);
}

std::optional<double> LineItem::costAlong(std::vector<const LineItem*>& path) const {
  if (!childLineItems.empty()) {
    path.push_back(this);
    double sum = 0;
    bool contributed = false;
    for (const auto& child : childLineItems) {
      if (!child || child->lineItemType == "PRODUCT") continue;
      if (std::find(path.begin(), path.end(), child.get()) != path.end()) continue;
      if (const auto childCost = child->costAlong(path)) {
        sum += *childCost;
        contributed = true;
      }
    }
    path.pop_back();
    if (contributed) return sum;
  }
  if (storedCost) return storedCost;
  if (!unitPrice || !quantity) return std::nullopt;
  const double m = margin.value_or(0);
  const double d = discount.value_or(0);
  if (1 - m <= 0) return 0.0;
  return *unitPrice * *quantity * (1 - d) / (1 - m);
}

std::shared_ptr<User> LineItem::lastModifiedByUser() const {
  return modifiedBy.empty() ? nullptr : modifiedBy.back().user;
}

Json LineItem::customFieldValuesMap() const {
  if (!customFieldValues || customFieldValues->empty()) return Json::object();
  Json parsed = Json::parse(*customFieldValues, nullptr, false);
  if (!parsed.is_object()) return Json::object();
  const auto fields = parsed.find("fields");
  if (fields == parsed.end() || !fields->is_object()) return Json::object();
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

}  // namespace tessarel
