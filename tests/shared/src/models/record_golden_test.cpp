// The wire forms of every record and enumeration against golden files: each record's fixture in
// golden/fixtures/ is decoded and written again (also with every key null, with its other spellings, merged with
// partial updates, and refused where it must be), its map form and its defaults are recorded, and the result is
// compared with golden/<record>.json. TESSAREL_UPDATE_GOLDEN=1 rewrites the golden files from the current code.

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/json/format_error.h"
#include "shared/src/models/activity.h"
#include "shared/src/models/activity_action.h"
#include "shared/src/models/address.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/annotation_type.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/assessment_type.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/claim_step.h"
#include "shared/src/models/clarification.h"
#include "shared/src/models/code_compliance.h"
#include "shared/src/models/content_format.h"
#include "shared/src/models/contractor_quote.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/models/country.h"
#include "shared/src/models/country_calling_code.h"
#include "shared/src/models/currency.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/edit_log.h"
#include "shared/src/models/event.h"
#include "shared/src/models/event_type.h"
#include "shared/src/models/export_response.h"
#include "shared/src/models/fergus_records.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/integration_settings.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/models/line_item_type.h"
#include "shared/src/models/linked_project_summary.h"
#include "shared/src/models/measurement_ref.h"
#include "shared/src/models/measurement_result.h"
#include "shared/src/models/message.h"
#include "shared/src/models/model_setting.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/permission.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/product.h"
#include "shared/src/models/prompt.h"
#include "shared/src/models/property.h"
#include "shared/src/models/property_type.h"
#include "shared/src/models/quote_line.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/models/rate_book_supplier_summary.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/report.h"
#include "shared/src/models/report_section.h"
#include "shared/src/models/role.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/share_invite.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/models/user_role_status.h"
#include "shared/src/models/user_role_type.h"
#include "shared/src/models/user_type.h"
#include "tests/shared/src/models/golden_file_support.h"

namespace tessarel::record_golden_test {
namespace {

using test::allNull;
using test::dateJson;
using test::expectGoldenFile;
using test::GoldenCase;
using test::goldenCaseName;
using test::outcome;
using test::readOnlyGolden;
namespace fs = std::filesystem;

// TESSAREL_TEST_DATA_DIR has to be defined by the build as a string. The record cases and the
// enumeration cases are both compared under this directory.
const fs::path kGoldenDir = fs::path(TESSAREL_TEST_DATA_DIR) / "golden";

// Reduces a linked record to its type and id, so the golden file of one record does not take in
// the content of the records it points at. A record without an id gives a null "id", which keeps
// it apart from a null pointer, written by tryRecord with a "null" key.
Json recordRef(std::string_view type, const std::optional<std::string>& id) {
  return Json{{"record", type}, {"id", id ? Json(*id) : Json()}};
}

// One in-memory map value as JSON: its type and its value.
Json mapValue(const std::any& value);

// Writes value to out as a one-key object, the key being the type name given by the caller, and
// returns true. When value holds another type, out is left as it was and the result is false.
// std::any_cast matches the exact type only, so an int is not taken by tryValue<std::int64_t>, nor
// a const char* by tryValue<std::string>.
template <class T>
bool tryValue(const std::any& value, Json& out, std::string_view type) {
  if (const auto* plain = std::any_cast<T>(&value)) {
    // The order of these branches matters. A DateTime goes through dateJson whatever text methods
    // it has, and an enumeration, which offers both toString and toJson, is recorded by toString.
    // A type with neither has to convert to Json directly.
    if constexpr (std::is_same_v<T, DateTime>) {
      out = Json{{type, dateJson(*plain)}};
    } else if constexpr (requires { plain->toString(); }) {
      out = Json{{type, plain->toString()}};
    } else if constexpr (requires { plain->toJson(); }) {
      out = Json{{type, plain->toJson()}};
    } else {
      out = Json{{type, *plain}};
    }
    return true;
  }
  return false;
}

// Handles a shared_ptr<T>, a vector of them and, for types that can be encoded, a vector<T> of
// plain values. Pointers are recorded by reference through recordRef, plain values in full; the
// suffixes " list" and " values" in the key tell the two kinds of vector apart.
template <class T>
bool tryRecord(const std::any& value, Json& out, std::string_view type) {
  if (const auto* pointer = std::any_cast<std::shared_ptr<T>>(&value)) {
    if constexpr (requires { (*pointer)->id; }) {
      // A null pointer has a form of its own: the any does hold a shared_ptr, so mapValue does not
      // see it as empty, and the "null" key tells it from an any with nothing in it, which becomes
      // a plain JSON null.
      out = *pointer ? recordRef(type, (*pointer)->id) : Json{{"record", type}, {"null", true}};
    } else {
      out = Json{{"record", type}};
    }
    return true;
  }
  if (const auto* list = std::any_cast<std::vector<std::shared_ptr<T>>>(&value)) {
    out = Json::array();
    for (const auto& element : *list) {
      if constexpr (requires { element->id; }) {
        out.push_back(element ? recordRef(type, element->id) : Json());
      }
    }
    out = Json{{std::string(type) + " list", out}};
    return true;
  }
  // A std::vector of an abstract type cannot be instantiated, so if constexpr drops the whole
  // block for such a T. Types without toJson drop out the same way, since each element is encoded
  // with it.
  if constexpr (!std::is_abstract_v<T> && requires { std::declval<T>().toJson(); }) {
    if (const auto* values = std::any_cast<std::vector<T>>(&value)) {
      Json list = Json::array();
      for (const auto& element : *values) list.push_back(element.toJson());
      out = Json{{std::string(type) + " values", list}};
      return true;
    }
  }
  return false;
}

Json mapValue(const std::any& value) {
  if (!value.has_value()) return nullptr;
  Json out;
  // The chain stops at the first type that fits, and out then holds what that call wrote. As an
  // any holds one exact type, the order of the list does not affect the result. A type that is new
  // to the records' maps needs a line here or a branch below, or it ends up in the "unknown"
  // entry.
  const bool known =
      tryValue<std::string>(value, out, "text") || tryValue<std::int64_t>(value, out, "integer") ||
      tryValue<double>(value, out, "real") || tryValue<bool>(value, out, "boolean") ||
      tryValue<DateTime>(value, out, "date") || tryValue<Json>(value, out, "json") ||
      tryValue<std::vector<std::string>>(value, out, "texts") || tryValue<std::vector<double>>(value, out, "reals") ||
      tryValue<ProcessingStatus>(value, out, "ProcessingStatus") || tryValue<CostType>(value, out, "CostType") ||
      tryValue<ActivityAction>(value, out, "ActivityAction") || tryValue<UserType>(value, out, "UserType") ||
      tryValue<Role>(value, out, "Role") || tryValue<UserRoleType>(value, out, "UserRoleType") ||
      tryValue<UserRoleStatus>(value, out, "UserRoleStatus") || tryValue<PropertyType>(value, out, "PropertyType") ||
      tryValue<EventType>(value, out, "EventType") || tryValue<ClaimStep>(value, out, "ClaimStep") ||
      tryValue<ContentFormat>(value, out, "ContentFormat") || tryValue<AnnotationType>(value, out, "AnnotationType") ||
      tryValue<DamageType>(value, out, "DamageType") || tryValue<DamageCause>(value, out, "DamageCause") ||
      tryValue<PolicyPayoutType>(value, out, "PolicyPayoutType") ||
      tryValue<ComplianceCategory>(value, out, "ComplianceCategory") ||
      tryValue<ComplianceStatus>(value, out, "ComplianceStatus") ||
      tryValue<QuoteRequestStatus>(value, out, "QuoteRequestStatus") ||
      tryValue<ContractorQuoteStatus>(value, out, "ContractorQuoteStatus") ||
      tryValue<CustomerQuoteStatus>(value, out, "CustomerQuoteStatus") ||
      tryValue<CustomFieldType>(value, out, "CustomFieldType") || tryValue<BrandLogo>(value, out, "BrandLogo") ||
      tryRecord<S3Object>(value, out, "S3Object") || tryRecord<User>(value, out, "User") ||
      tryRecord<UserRole>(value, out, "UserRole") || tryRecord<Usage>(value, out, "Usage") ||
      tryRecord<Policy>(value, out, "Policy") || tryRecord<Activity>(value, out, "Activity") ||
      tryRecord<AssessmentFile>(value, out, "AssessmentFile") ||
      tryRecord<AssessmentImage>(value, out, "AssessmentImage") || tryRecord<PDFPage>(value, out, "PDFPage") ||
      tryRecord<LineItem>(value, out, "LineItem") || tryRecord<DamageItem>(value, out, "DamageItem") ||
      tryRecord<Message>(value, out, "Message") || tryRecord<Assessment>(value, out, "Assessment") ||
      tryRecord<Event>(value, out, "Event") || tryRecord<Property>(value, out, "Property") ||
      tryRecord<Report>(value, out, "Report") || tryRecord<QuoteRequestSummary>(value, out, "QuoteRequestSummary") ||
      tryRecord<CustomFieldDefinition>(value, out, "CustomFieldDefinition") ||
      tryRecord<ImageMeasurementResult>(value, out, "ImageMeasurementResult") ||
      tryRecord<MeasurementResult>(value, out, "MeasurementResult") ||
      tryRecord<Annotation>(value, out, "Annotation") || tryRecord<ClaimPhoto>(value, out, "ClaimPhoto") ||
      tryRecord<ModelSetting>(value, out, "ModelSetting") || tryRecord<CodeCompliance>(value, out, "CodeCompliance") ||
      tryRecord<EditLog>(value, out, "EditLog") || tryRecord<LineItemCitation>(value, out, "LineItemCitation") ||
      tryRecord<MeasurementRef>(value, out, "MeasurementRef") ||
      tryRecord<ReportSection>(value, out, "ReportSection") ||
      tryRecord<ContractorQuote>(value, out, "ContractorQuote") || tryRecord<QuoteLine>(value, out, "QuoteLine");
  if (known) return out;
  // Written as an array of [speaker, label] pairs rather than an object, which keeps the order of
  // iteration in the golden file.
  if (const auto* labels = std::any_cast<AssessmentFile::SpeakerLabels>(&value)) {
    Json list = Json::array();
    for (const auto& [speaker, label] : *labels) list.push_back(Json::array({speaker, label}));
    return Json{{"speakerLabels", list}};
  }
  if (const auto* date = std::any_cast<CalendarDate>(&value)) {
    // formatDateOnly gives an optional text; a date it has no text for is recorded as an empty
    // one.
    return Json{{"calendarDate", QuoteRequest::formatDateOnly(*date).value_or("")}};
  }
  if (const auto* point = std::any_cast<Point2D>(&value)) return Json{{"point", pointJson(*point)}};
  if (const auto* rect = std::any_cast<Rect2D>(&value)) return Json{{"rect", rectJson(*rect)}};
  if (const auto* size = std::any_cast<Size2D>(&value)) return Json{{"size", sizeJson(*size)}};
  if (const auto* points = std::any_cast<std::vector<Point2D>>(&value)) {
    Json list = Json::array();
    for (const auto& point : *points) list.push_back(pointJson(point));
    return Json{{"points", list}};
  }
  if (const auto* paint = std::any_cast<AnnotationPaint>(&value)) {
    // The stroke width is converted to double, and the style is reduced to whether it is
    // PaintStyle::fill, so every other style reads as "fill": false.
    return Json{{"paint",
                 {{"color", paint->color},
                  {"strokeWidth", static_cast<double>(paint->strokeWidth)},
                  {"fill", paint->style == PaintStyle::fill}}}};
  }
  // The text given by type_info is chosen by the compiler and may differ between toolchains, so an
  // "unknown" entry in a golden file ties it to one of them. The entry tells which type still
  // needs a branch above.
  return Json{{"unknown", value.type().name()}};
}

// Entries are written as [key, value] pairs in the order the map is iterated, so a change of that
// order changes the golden content too. A key "id" whose any holds the std::string "a" comes out
// as ["id", {"text": "a"}]: the key from the map, the type name from tryValue.
Json mapJson(const FieldMap& map) {
  Json entries = Json::array();
  for (const auto& [key, value] : map) entries.push_back(Json::array({key, mapValue(value)}));
  return entries;
}

// Takes a record or a pointer to one. The requires expression holds only if record-> leads to a
// toJson, so a fromJson that returns a smart pointer and a factory that returns a plain record can
// both be passed here. A pointer must not be null.
template <class T>
Json encoded(const T& record) {
  if constexpr (requires { record->toJson(); }) {
    return record->toJson();
  } else {
    return record.toJson();
  }
}

// Chooses between pointer and plain record as encoded does. It compiles only for types with a
// toMap, which is why recordGolden calls it under kMapped.
template <class T>
FieldMap mapped(const T& record) {
  if constexpr (requires { record->toMap(); }) {
    return record->toMap();
  } else {
    return record.toMap();
  }
}

// The golden content of one record type: decode, encode and, where the record has them, the map form, the
// defaults and the merge.
template <class T, class Make = std::nullptr_t>
Json recordGolden(const Json& fixture, Make make = nullptr) {
  using Decoded = decltype(T::fromJson(Json()));
  // Types derived from SkeletonModel are taken to have toMap and updateFromJson. The if constexpr
  // blocks that depend on kMapped are discarded for other types, which therefore need neither
  // method to compile.
  constexpr bool kMapped = std::is_base_of_v<SkeletonModel, T>;
  const Json& rich = fixture["rich"];
  Json golden;
  golden["rich"] = outcome([&] { return encoded(T::fromJson(rich)); });
  if constexpr (kMapped) golden["map"] = outcome([&] { return mapJson(mapped(T::fromJson(rich))); });
  golden["nulls"] = outcome([&] { return encoded(T::fromJson(allNull(fixture))); });
  // Make stays nullptr_t when the caller passes no factory, as in the annotation case; the golden
  // content then has no "defaults" key at all. The factory is called once for each entry, so the
  // map form is taken from a fresh record.
  if constexpr (!std::is_same_v<Make, std::nullptr_t>) {
    golden["defaults"] = outcome([&] { return encoded(make()); });
    if constexpr (kMapped) golden["defaultsMap"] = outcome([&] { return mapJson(mapped(make())); });
  }
  golden["variants"] = Json::array();
  // Variants are recorded by position, so one inserted in the middle of the fixture's list shifts
  // all entries after it, while one added at the end leaves them in place.
  for (const Json& variant : fixture["variants"]) {
    golden["variants"].push_back(outcome([&] { return encoded(T::fromJson(variant)); }));
  }
  // The key is written as an empty array even for types without a merge, so the golden content
  // keeps the same shape.
  golden["updates"] = Json::array();
  if constexpr (kMapped) {
    for (const Json& update : fixture["updates"]) {
      // Decoded anew for each update, so updates do not build on one another: the second is
      // applied to the rich record, not to the result of the first.
      Decoded record = T::fromJson(rich);
      Json result = outcome([&] {
        if constexpr (requires { record->updateFromJson(update); }) {
          record->updateFromJson(update);
        } else {
          record.updateFromJson(update);
        }
        // updateFromJson changes the record in place, so a successful call has nothing to report
        // but a JSON null. The changed record is added as "json" afterwards, which shows what the
        // update replaced and what it left alone.
        return Json();
      });
      result["json"] = encoded(record);
      golden["updates"].push_back(std::move(result));
    }
  }
  golden["failures"] = Json::array();
  for (const Json& failure : fixture["failures"]) {
    // Nothing here asserts that the decoding throws; the comparison with the golden file does
    // that. A fixture that starts to decode gives its encoding at this position, and the content
    // changes.
    golden["failures"].push_back(outcome([&] { return encoded(T::fromJson(failure)); }));
  }
  return golden;
}

// Keeps an absent text apart from an empty one: nullopt becomes a JSON null, "" stays an empty
// text.
Json optionalJson(const std::optional<std::string>& text) { return text ? Json(*text) : Json(); }

Json optionalDate(const std::optional<DateTime>& date) { return date ? dateJson(*date) : Json(); }

// Pairs each case name with a function that turns a fixture into golden content. Building the
// table only stores these functions and runs none of them. A record type is covered once it has an
// entry here.
std::vector<GoldenCase> recordCases() {
  // Annotation has one more output to record, toAIAnalysisFormat, kept under "ai" for the rich
  // form first and then for each variant. No factory is passed, so no defaults are recorded.
  const auto annotation = [](const Json& fixture) {
    const Json& rich = fixture["rich"];
    Json golden = recordGolden<Annotation>(fixture);
    // One outcome covers the whole list, so an exception from one variant discards the entries
    // gathered before it. The "cost" entries of line_item are made the other way, with an outcome
    // for each.
    golden["ai"] = outcome([&] {
      Json list = Json::array({Annotation::fromJson(rich)->toAIAnalysisFormat()});
      for (const Json& variant : fixture["variants"])
        list.push_back(Annotation::fromJson(variant)->toAIAnalysisFormat());
      return list;
    });
    return golden;
  };
  // The inner lambda of an entry builds the record whose defaults are recorded. Some constructors
  // are given short fixed arguments such as "a" or "li"; these are part of the record that is
  // encoded, so changing them can change the golden file.
  return {
      {"activity", [](const Json& f) { return recordGolden<Activity>(f, [] { return Activity(); }); }},
      {"address", [](const Json& f) { return recordGolden<Address>(f, [] { return Address("a"); }); }},
      {"annotation", annotation},
      {"assessment", [](const Json& f) { return recordGolden<Assessment>(f, [] { return Assessment("a"); }); }},
      {"assessment_file",
       [](const Json& f) { return recordGolden<AssessmentFile>(f, [] { return AssessmentFile(nullptr, "f", "n"); }); }},
      {"assessment_image",
       [](const Json& f) { return recordGolden<AssessmentImage>(f, [] { return AssessmentImage(); }); }},
      {"brand_logo", [](const Json& f) { return recordGolden<BrandLogo>(f, [] { return BrandLogo(); }); }},
      {"claim_photo", [](const Json& f) { return recordGolden<ClaimPhoto>(f, [] { return ClaimPhoto(); }); }},
      {"code_compliance",
       [](const Json& f) { return recordGolden<CodeCompliance>(f, [] { return CodeCompliance(); }); }},
      {"contractor_quote",
       [](const Json& f) { return recordGolden<ContractorQuote>(f, [] { return ContractorQuote(); }); }},
      {"custom_field_definition",
       [](const Json& f) { return recordGolden<CustomFieldDefinition>(f, [] { return CustomFieldDefinition(); }); }},
      {"customer_quote", [](const Json& f) { return recordGolden<CustomerQuote>(f, [] { return CustomerQuote(); }); }},
      {"customer_quote_summary",
       [](const Json& f) { return recordGolden<CustomerQuoteSummary>(f, [] { return CustomerQuoteSummary(); }); }},
      {"damage_item", [](const Json& f) { return recordGolden<DamageItem>(f, [] { return DamageItem("d"); }); }},
      {"default_configs",
       [](const Json& f) { return recordGolden<DefaultConfigs>(f, [] { return DefaultConfigs(); }); }},
      {"edit_log", [](const Json& f) { return recordGolden<EditLog>(f, [] { return EditLog(); }); }},
      {"event", [](const Json& f) { return recordGolden<Event>(f, [] { return Event(); }); }},
      {"fergus_job", [](const Json& f) { return recordGolden<FergusJob>(f, [] { return FergusJob(); }); }},
      {"fergus_site", [](const Json& f) { return recordGolden<FergusSite>(f, [] { return FergusSite(); }); }},
      {"fergus_customer",
       [](const Json& f) { return recordGolden<FergusCustomer>(f, [] { return FergusCustomer(); }); }},
      {"image_measurement_result",
       [](const Json& f) { return recordGolden<ImageMeasurementResult>(f, [] { return ImageMeasurementResult(); }); }},
      {"line_item",
       [](const Json& f) {
         // cost() is recorded apart from the encoded fields, for the rich form and then for each
         // variant in order. With three variants "cost" has four entries: entry 0 is the rich form
         // and variant k is at k + 1.
         Json golden = recordGolden<LineItem>(f, [] { return LineItem("li"); });
         golden["cost"] =
             Json::array({outcome([&] { return Json(LineItem::fromJson(f["rich"]).cost().value_or(-1)); })});
         for (const Json& variant : f["variants"]) {
           // Where cost() gives nothing, -1 is written, while a cost of 0 stays 0.
           golden["cost"].push_back(outcome([&] { return Json(LineItem::fromJson(variant).cost().value_or(-1)); }));
         }
         return golden;
       }},
      {"line_item_citation",
       [](const Json& f) { return recordGolden<LineItemCitation>(f, [] { return LineItemCitation(); }); }},
      {"line_item_type_mapping",
       [](const Json& f) {
         return recordGolden<LineItemTypeMapping>(f, [] { return LineItemTypeMapping("a", "b"); });
       }},
      {"linked_project_summary",
       [](const Json& f) { return recordGolden<LinkedProjectSummary>(f, [] { return LinkedProjectSummary(); }); }},
      {"measurement_ref",
       [](const Json& f) { return recordGolden<MeasurementRef>(f, [] { return MeasurementRef(); }); }},
      {"measurement_result",
       [](const Json& f) { return recordGolden<MeasurementResult>(f, [] { return MeasurementResult(); }); }},
      {"message", [](const Json& f) { return recordGolden<Message>(f, [] { return Message("m"); }); }},
      {"model_setting", [](const Json& f) { return recordGolden<ModelSetting>(f, [] { return ModelSetting(); }); }},
      {"pdf_page", [](const Json& f) { return recordGolden<PDFPage>(f, [] { return PDFPage(); }); }},
      {"policy", [](const Json& f) { return recordGolden<Policy>(f, [] { return Policy(); }); }},
      {"product", [](const Json& f) { return recordGolden<Product>(f, [] { return Product(); }); }},
      {"prompt", [](const Json& f) { return recordGolden<Prompt>(f, [] { return Prompt(); }); }},
      {"property", [](const Json& f) { return recordGolden<Property>(f, [] { return Property(); }); }},
      {"quote_line", [](const Json& f) { return recordGolden<QuoteLine>(f, [] { return QuoteLine(); }); }},
      {"quote_request", [](const Json& f) { return recordGolden<QuoteRequest>(f, [] { return QuoteRequest(); }); }},
      {"quote_request_summary",
       [](const Json& f) { return recordGolden<QuoteRequestSummary>(f, [] { return QuoteRequestSummary(); }); }},
      {"report", [](const Json& f) { return recordGolden<Report>(f, [] { return Report(); }); }},
      {"report_section", [](const Json& f) { return recordGolden<ReportSection>(f, [] { return ReportSection(); }); }},
      {"s3_object", [](const Json& f) { return recordGolden<S3Object>(f, [] { return S3Object("s", "b", "k"); }); }},
      {"usage", [](const Json& f) { return recordGolden<Usage>(f, [] { return Usage(); }); }},
      {"user", [](const Json& f) { return recordGolden<User>(f, [] { return User(); }); }},
      {"user_role", [](const Json& f) { return recordGolden<UserRole>(f, [] { return UserRole(); }); }},
      {"clarification",
       [](const Json& f) {
         // readOnlyGolden is given a function that decodes an object and lists what was read, in
         // place of a toJson. The fields are listed by hand, so one added to Clarification is not
         // covered until it is added here as well; the same goes for the other cases built on
         // readOnlyGolden.
         return readOnlyGolden(f, [](const Json& object) {
           const Clarification c = Clarification::fromJson(object);
           Json options = c.options ? Json(*c.options) : Json();
           return Json{{"id", c.id},
                       {"kind", c.kind},
                       {"severity", c.severity},
                       {"status", c.status},
                       {"title", c.title},
                       {"context", optionalJson(c.context)},
                       {"interimAssumption", optionalJson(c.interimAssumption)},
                       {"options", options},
                       {"multiSelect", c.multiSelect},
                       {"answer", optionalJson(c.answer)}};
         });
       }},
      {"share_invite",
       [](const Json& f) {
         return readOnlyGolden(f, [](const Json& object) {
           // The status is recorded as the integer value of its enumerator and not as a text, so
           // reordering the enumerators changes the golden file.
           const ShareInvite i = ShareInvite::fromJson(object);
           return Json{{"id", i.id},
                       {"invitedEmail", i.invitedEmail},
                       {"role", i.role},
                       {"expiresAt", optionalDate(i.expiresAt)},
                       {"status", static_cast<int>(i.status)}};
         });
       }},
      {"rate_book_supplier_summary",
       [](const Json& f) {
         return readOnlyGolden(f, [](const Json& object) {
           const RateBookSupplierSummary s = RateBookSupplierSummary::fromJson(object);
           Json suppliers = Json::array();
           // An absent rank is written as null, so it is not mistaken for rank 0. The suppliers
           // keep the order in which the decoded summary holds them.
           for (const auto& c : s.suppliers) {
             suppliers.push_back({{"supplierId", c.supplierId},
                                  {"supplierName", c.supplierName},
                                  {"count", c.count},
                                  {"contactExists", c.contactExists},
                                  {"preferred", c.preferred},
                                  {"preferenceRank", c.preferenceRank ? Json(*c.preferenceRank) : Json()},
                                  {"preferenceScope", c.preferenceScope},
                                  {"lastObservedAt", optionalDate(c.lastObservedAt)}});
           }
           Json sources = Json::array();
           for (const auto& c : s.sources) sources.push_back({{"source", c.source}, {"count", c.count}});
           return Json{
               {"total", s.total}, {"unattributed", s.unattributed}, {"suppliers", suppliers}, {"sources", sources}};
         });
       }},
      {"export_response",
       [](const Json& f) {
         return readOnlyGolden(f, [](const Json& object) {
           // Both response types read the same object. The common fields are recorded from fergus
           // alone and myob adds just its invoice uid, so one fixture has to carry the keys of
           // both.
           const FergusExportResponse fergus = FergusExportResponse::fromJson(object);
           const MyobExportResponse myob = MyobExportResponse::fromJson(object);
           return Json{{"success", fergus.success()},
                       {"message", fergus.message()},
                       {"externalUrl", optionalJson(fergus.externalUrl())},
                       {"metadata", fergus.metadata()},
                       {"fergusJobId", optionalJson(fergus.fergusJobId())},
                       {"fergusQuoteId", optionalJson(fergus.fergusQuoteId())},
                       {"myobInvoiceUid", optionalJson(myob.myobInvoiceUid())}};
         });
       }},
      {"integration_settings",
       [](const Json& f) {
         return readOnlyGolden(f, [](const Json& object) {
           // One object is decoded as three settings types. The common accessors are recorded from
           // fergus, except that xero also gives its integrationId under "xeroId" and myob its
           // displayName under "myobName", so these can be compared between the types.
           const FergusSettings fergus = FergusSettings::fromJson(object);
           const XeroSettings xero = XeroSettings::fromJson(object);
           const MyobSettings myob = MyobSettings::fromJson(object);
           Json mappings = Json::array();
           // Each mapping is encoded by its own toJson, the method that the line_item_type_mapping
           // case records, so a change to it can alter both golden files.
           for (const auto& mapping : fergus.lineItemTypeMappings()) mappings.push_back(mapping.toJson());
           return Json{{"integrationId", fergus.integrationId()},
                       {"xeroId", xero.integrationId()},
                       {"myobName", myob.displayName()},
                       {"instanceId", fergus.instanceId()},
                       {"displayName", fergus.displayName()},
                       {"isEnabled", fergus.isEnabled()},
                       {"isConfigured", fergus.isConfigured()},
                       {"isDefault", fergus.isDefault()},
                       {"customSettings", fergus.customSettings()},
                       {"updatedAt", optionalDate(fergus.updatedAt())},
                       {"tenantName", optionalJson(xero.tenantName())},
                       {"defaultTaxType", optionalJson(xero.defaultTaxType())},
                       {"defaultAccountCode", optionalJson(xero.defaultAccountCode())},
                       {"defaultContactId", optionalJson(xero.defaultContactId())},
                       {"companyName", optionalJson(myob.companyName())},
                       {"defaultTaxCodeUid", optionalJson(myob.defaultTaxCodeUid())},
                       {"defaultAccountUid", optionalJson(myob.defaultAccountUid())},
                       {"defaultCustomerUid", optionalJson(myob.defaultCustomerUid())},
                       {"mappings", mappings}};
         });
       }},
  };
}

// Every member of an enumeration with its texts, and what a set of texts reads as.
template <class Enum, class Parse, class Describe>
Json enumGolden(std::span<const Enum> all, const std::vector<std::optional<std::string>>& extra, Parse parse,
                Describe describe) {
  // Reads each member's wire text and its lower-case form, then the extra texts, then a missing,
  // an empty and an unknown one. With n members and e extras "reads" has 2n + e + 3 rows; the four
  // extras of ProcessingStatus make it 2n + 7. Rows are not made unique: a wire text that is
  // already in lower case is read twice.
  Json members = Json::array();
  std::vector<std::optional<std::string>> texts;
  for (const Enum member : all) {
    members.push_back(describe(member));
    const std::string wire(member.toJson());
    texts.emplace_back(wire);
    std::string lower = wire;
    // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
    // the cast to unsigned char first.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    texts.emplace_back(lower);
  }
  texts.insert(texts.end(), extra.begin(), extra.end());
  // A missing text and an empty one are separate rows because they can read differently: the first
  // reaches parse as an empty optional, the second as an optional that holds a text of length 0.
  texts.emplace_back(std::nullopt);
  texts.emplace_back("");
  texts.emplace_back("unknown value");
  Json reads = Json::array();
  // parse is called without outcome, so it has to return for unknown texts too; an exception from
  // it would leave enumGolden and no row would be recorded.
  for (const auto& text : texts) reads.push_back(Json::array({text ? Json(*text) : Json(), parse(text)}));
  return Json{{"members", members}, {"reads", reads}};
}

// Puts the wire form next to toString, so the golden file shows where the two differ.
template <class Enum>
Json plainMember(Enum member) {
  return Json{{"wire", member.toJson()}, {"text", member.toString()}};
}

template <class Enum>
Json labelled(Enum member) {
  Json out = plainMember(member);
  out["label"] = member.label();
  return out;
}

// Makes the parse function for enumerations whose fromString is given an optional view. The view
// points into text, which outlives the call.
template <class Enum>
auto fromString() {
  return [](const std::optional<std::string>& text) -> Json {
    const auto result = Enum::fromString(text ? std::optional<std::string_view>(*text) : std::nullopt);
    // fromString may give an optional member or a member itself. In the first case a text it does
    // not know is recorded as null; in the second there is no null, and the row shows the member
    // that was returned instead.
    if constexpr (requires { result->toString(); }) {
      return result ? Json(result->toString()) : Json();
    } else {
      return result.toString();
    }
  };
}

template <class Enum>
auto fromText() {
  return [](const std::optional<std::string>& text) -> Json {
    return Enum::fromString(text.value_or("<none>")).toString();
  };
}

// These cases leave the fixture parameter unused: the members come from the enumerations
// themselves, and the texts to read are written here or built by enumGolden.
std::vector<GoldenCase> enumCases() {
  using Texts = std::vector<std::optional<std::string>>;
  return {
      {"enum_processing_status",
       [](const Json&) {
         // The extras vary letter case and add a leading space, beyond the wire and lower-case
         // texts that enumGolden makes itself, so the golden file records whether fromString minds
         // either.
         return enumGolden<ProcessingStatus>(ProcessingStatus::values(),
                                             Texts{"PENDING", "processing", "Failed", " QUEUED"},
                                             fromString<ProcessingStatus>(), plainMember<ProcessingStatus>);
       }},
      {"enum_activity_action",
       [](const Json&) {
         return enumGolden<ActivityAction>(ActivityAction::values(), Texts{}, fromString<ActivityAction>(),
                                           plainMember<ActivityAction>);
       }},
      {"enum_annotation_type",
       [](const Json&) {
         // The extras carry the type name as a prefix, one with the member in upper case and one
         // after a space, to record how such texts are read next to the bare wire ones.
         return enumGolden<AnnotationType>(AnnotationType::values(),
                                           Texts{"AnnotationType.RECTANGLE", " AnnotationType.oval"},
                                           fromString<AnnotationType>(), [](AnnotationType member) {
                                             Json out = labelled(member);
                                             out["phrase"] = member.phrase();
                                             return out;
                                           });
       }},
      {"enum_assessment_type",
       [](const Json&) {
         return enumGolden<AssessmentType>(AssessmentType::values(), Texts{"DAMAGE_ASSESSMENT"},
                                           fromString<AssessmentType>(), labelled<AssessmentType>);
       }},
      {"enum_claim_step",
       [](const Json&) {
         return enumGolden<ClaimStep>(
             ClaimStep::values(), Texts{},
             [](const std::optional<std::string>& text) {
               // This type is read through fromJsonString, which gives a member directly, so the
               // case brings its own parse function in place of the fromString adapter.
               return ClaimStep::fromJsonString(text ? std::optional<std::string_view>(*text) : std::nullopt)
                   .toString();
             },
             [](ClaimStep member) {
               Json out = plainMember(member);
               out["description"] = member.description();
               return out;
             });
       }},
      {"enum_compliance_status",
       [](const Json&) {
         return enumGolden<ComplianceStatus>(ComplianceStatus::values(), Texts{}, fromString<ComplianceStatus>(),
                                             plainMember<ComplianceStatus>);
       }},
      {"enum_compliance_category",
       [](const Json&) {
         return enumGolden<ComplianceCategory>(ComplianceCategory::values(), Texts{}, fromString<ComplianceCategory>(),
                                               plainMember<ComplianceCategory>);
       }},
      {"enum_content_format",
       [](const Json&) {
         return enumGolden<ContentFormat>(ContentFormat::values(), Texts{}, fromString<ContentFormat>(),
                                          plainMember<ContentFormat>);
       }},
      {"enum_contractor_quote_status",
       [](const Json&) {
         return enumGolden<ContractorQuoteStatus>(ContractorQuoteStatus::values(), Texts{},
                                                  fromString<ContractorQuoteStatus>(),
                                                  plainMember<ContractorQuoteStatus>);
       }},
      {"enum_cost_type",
       [](const Json&) {
         // CostType is read from a Json value, so each text is wrapped first and a missing one
         // becomes a JSON null. The extras put spaces, a tab and a newline around the text and
         // vary its case.
         Json golden = enumGolden<CostType>(
             CostType::values(), Texts{" PLANT ", "\tLABOUR\n", "Labour"},
             [](const std::optional<std::string>& text) {
               const auto member = CostType::maybeFromJson(text ? Json(*text) : Json());
               return member ? Json(member->toString()) : Json();
             },
             labelled<CostType>);
         // Puts the two readers side by side: fromJson, called inside outcome, and maybeFromJson,
         // whose empty result is written as null. Each of the seven values adds two entries in
         // that order, so value k is at 2k and 2k + 1; the number 5, with k = 4, fills entries 8
         // and 9.
         Json strict = Json::array();
         for (const Json& value : {Json("OVERHEAD"), Json(" OVERHEAD"), Json("Labour"), Json(), Json(5),
                                   Json::array({"LABOUR"}), Json{{"v", "LABOUR"}}}) {
           strict.push_back(outcome([&] { return Json(CostType::fromJson(value).toString()); }));
           // Not wrapped in outcome, so maybeFromJson has to return for a number, an array and an
           // object as well; an exception would end the whole case.
           strict.push_back(CostType::maybeFromJson(value) ? Json(CostType::maybeFromJson(value)->toString()) : Json());
         }
         golden["fromJson"] = strict;
         return golden;
       }},
      {"enum_custom_field_type",
       [](const Json&) {
         return enumGolden<CustomFieldType>(CustomFieldType::values(), Texts{}, fromText<CustomFieldType>(),
                                            plainMember<CustomFieldType>);
       }},
      {"enum_customer_quote_status",
       [](const Json&) {
         return enumGolden<CustomerQuoteStatus>(CustomerQuoteStatus::values(), Texts{},
                                                fromString<CustomerQuoteStatus>(), plainMember<CustomerQuoteStatus>);
       }},
      {"enum_damage_type",
       [](const Json&) {
         return enumGolden<DamageType>(DamageType::values(), Texts{}, fromString<DamageType>(),
                                       plainMember<DamageType>);
       }},
      {"enum_damage_cause",
       [](const Json&) {
         return enumGolden<DamageCause>(DamageCause::values(), Texts{"WEAR_AND_TEAR"}, fromString<DamageCause>(),
                                        plainMember<DamageCause>);
       }},
      {"enum_policy_payout_type",
       [](const Json&) {
         return enumGolden<PolicyPayoutType>(PolicyPayoutType::values(), Texts{}, fromString<PolicyPayoutType>(),
                                             plainMember<PolicyPayoutType>);
       }},
      {"enum_event_type",
       [](const Json&) {
         // The extras are words in mixed case, such as "Car" and "motor"; the golden file fixes
         // which member each one reads as, if any.
         return enumGolden<EventType>(
             EventType::values(), Texts{"HOME", "house", "Car", "AUTO", "motor", "BELONGINGS", "business", "MEDICAL"},
             fromString<EventType>(), [](EventType member) {
               Json out = plainMember(member);
               out["description"] = member.description();
               return out;
             });
       }},
      {"enum_line_item_type",
       [](const Json&) {
         return enumGolden<LineItemType>(LineItemType::values(), Texts{" EPIC", "Group"}, fromString<LineItemType>(),
                                         [](LineItemType member) {
                                           // Both flags are recorded for each member, so a change
                                           // in how a member is classified shows up in the golden
                                           // file.
                                           Json out = plainMember(member);
                                           out["isEstimating"] = member.isEstimating();
                                           out["isAgileContainer"] = member.isAgileContainer();
                                           return out;
                                         });
       }},
      {"enum_permission",
       [](const Json&) {
         // No readings are recorded here; the table of roles takes their place. Each role is keyed
         // by its wire text and lists its permissions in the order rolePermissions() holds them,
         // so granting or removing one changes the golden file.
         Json members = Json::array();
         for (const Permission permission : Permission::values()) members.push_back(plainMember(permission));
         Json roles = Json::object();
         for (const auto& [role, permissions] : RolePermissions::rolePermissions()) {
           Json list = Json::array();
           for (const Permission permission : permissions) list.push_back(permission.toJson());
           roles[std::string(role.toJson())] = list;
         }
         return Json{{"members", members}, {"roles", roles}};
       }},
      {"enum_property_type",
       [](const Json&) {
         return enumGolden<PropertyType>(PropertyType::values(), Texts{}, fromString<PropertyType>(),
                                         plainMember<PropertyType>);
       }},
      {"enum_quote_request_status",
       [](const Json&) {
         return enumGolden<QuoteRequestStatus>(QuoteRequestStatus::values(), Texts{}, fromString<QuoteRequestStatus>(),
                                               plainMember<QuoteRequestStatus>);
       }},
      {"enum_report_section_placement",
       [](const Json&) {
         // Written out rather than passed to enumGolden, which calls toJson on each member, while
         // this type is used through wire and fromWire.
         Json members = Json::array();
         Json reads = Json::array();
         for (const ReportSectionPlacement placement : ReportSectionPlacement::values()) {
           members.push_back(placement.wire());
         }
         // fromWire gives a member and not an optional, so a text it does not know still reads as
         // some member, and the row shows which. The texts vary the case, the padding and the
         // separator between the words.
         for (const char* text : {"flow", "FLOW", " schedule-footer ", "Schedule-Footer", "schedule_footer", ""}) {
           reads.push_back(Json::array({text, ReportSectionPlacement::fromWire(text).wire()}));
         }
         // The missing text has its own line because the loop runs over const char*, and a null
         // pointer there would not mean the same as nullopt.
         reads.push_back(Json::array({nullptr, ReportSectionPlacement::fromWire(std::nullopt).wire()}));
         return Json{{"members", members}, {"reads", reads}};
       }},
      {"enum_role",
       [](const Json&) {
         return enumGolden<Role>(Role::values(), Texts{" OWNER"}, fromString<Role>(), plainMember<Role>);
       }},
      {"enum_user_role_status",
       [](const Json&) {
         return enumGolden<UserRoleStatus>(UserRoleStatus::values(), Texts{}, fromString<UserRoleStatus>(),
                                           plainMember<UserRoleStatus>);
       }},
      {"enum_user_role_type",
       [](const Json&) {
         return enumGolden<UserRoleType>(UserRoleType::values(), Texts{"ASSESSMENT_FILE"}, fromString<UserRoleType>(),
                                         plainMember<UserRoleType>);
       }},
      {"enum_user_type",
       [](const Json&) {
         return enumGolden<UserType>(UserType::values(), Texts{}, fromString<UserType>(), plainMember<UserType>);
       }},
      {"enum_reference_tables",
       [](const Json&) {
         // Rows in this case are plain arrays, so a column is known by its place: text, code and
         // display name for a country, with two symbols after them for a currency.
         Json countries = Json::array();
         for (const Country country : Country::values()) {
           countries.push_back({country.toString(), country.code(), country.displayName()});
         }
         Json currencies = Json::array();
         for (const Currency currency : Currency::values()) {
           currencies.push_back({currency.toString(), currency.code(), currency.displayName(), currency.symbol(),
                                 currency.displaySymbol()});
         }
         Json codes = Json::array();
         for (const CountryCallingCode code : CountryCallingCode::values()) {
           codes.push_back({code.toString(), code.dialCode(), code.displayName()});
         }
         Json reads = Json::array();
         // Each text is put to three lookups at once, giving the row [text, country, currency,
         // calling code]. "UK" and "gb" are both listed, which shows whether they lead to the same
         // country.
         for (const char* text : {"nz", "UK", "gb", " NZ", "CA", "xx", ""}) {
           reads.push_back({text, Country::fromString(text).toString(), Currency::fromString(text).toString(),
                            CountryCallingCode::fromCountryCode(text).toString()});
         }
         reads.push_back({"usd", Country::fromString("usd").toString(), Currency::fromString("usd").toString(),
                          CountryCallingCode::fromCountryCode("usd").toString()});
         // This row has three columns and not four, as no calling code is looked up for a missing
         // text.
         reads.push_back(
             {nullptr, Country::fromString(std::nullopt).toString(), Currency::fromString(std::nullopt).toString()});
         return Json{{"countries", countries}, {"currencies", currencies}, {"callingCodes", codes}, {"reads", reads}};
       }},
      {"enum_share_invite",
       [](const Json&) {
         // The enumerators are listed by hand, so one added to ShareInviteEntityType is not
         // covered until it is added to this list.
         Json types = Json::array();
         for (const auto type :
              {ShareInviteEntityType::report, ShareInviteEntityType::record, ShareInviteEntityType::assessment}) {
           types.push_back(shareInviteEntityTypeWire(type));
         }
         return Json{{"entityTypes", types}};
       }},
  };
}

// Holds no state; it gives both instantiations below one parameter type and one test body.
class RecordGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(RecordGoldenTest, WireFormsMatchTheGoldenFile) { expectGoldenFile(kGoldenDir, GetParam()); }

// GoogleTest calls recordCases() to register one test for each entry. It requires parameter names
// to be unique within an instantiation and made of letters, digits and underscores, so
// goldenCaseName has to give such a name for each case.
INSTANTIATE_TEST_SUITE_P(Records, RecordGoldenTest, testing::ValuesIn(recordCases()), goldenCaseName);
INSTANTIATE_TEST_SUITE_P(Enumerations, RecordGoldenTest, testing::ValuesIn(enumCases()), goldenCaseName);

}  // namespace
}  // namespace tessarel::record_golden_test
