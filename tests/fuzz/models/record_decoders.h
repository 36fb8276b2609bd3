/*
 * Feeds one input to the text parsers and, if it parses as JSON, to decodeRecords and
 * mergeRecords, first as a whole and then element by element. Each step that may refuse its input
 * runs in its own guarded call, so one refusal does not keep the other decoders from seeing the
 * same value. Calls made outside guarded must not throw at all, since their exceptions would leave
 * decodeInput. Results are thrown away; what counts is that producing them ends normally or with a
 * std::exception.
 */
#pragma once

// Every decoder of the records and their helpers over one input, with every output form of what they decode:
// the fuzz target and the replay of the crashes it found (tests/shared/src/models/decoder_crash_cases_test.cpp)
// run the same code. Decoders may only fail with exceptions derived from std::exception; anything else, or a
// crash, ends the run.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "shared/src/models/activity.h"
#include "shared/src/models/address.h"
#include "shared/src/models/annotation.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/claim_photo.h"
#include "shared/src/models/clarification.h"
#include "shared/src/models/code_compliance.h"
#include "shared/src/models/contractor_quote.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/models/country.h"
#include "shared/src/models/currency.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/customer_quote.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/default_configs.h"
#include "shared/src/models/edit_log.h"
#include "shared/src/models/event.h"
#include "shared/src/models/export_response.h"
#include "shared/src/models/fergus_records.h"
#include "shared/src/models/html_render_payload.h"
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
#include "shared/src/models/policy.h"
#include "shared/src/models/processing_status.h"
#include "shared/src/models/product.h"
#include "shared/src/models/prompt.h"
#include "shared/src/models/property.h"
#include "shared/src/models/quote_line.h"
#include "shared/src/models/quote_request.h"
#include "shared/src/models/rate_book_supplier_summary.h"
#include "shared/src/models/report.h"
#include "shared/src/models/report_section.h"
#include "shared/src/models/role.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/share_invite.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/number_text.h"

namespace tessarel::fuzz {

// One call is one unit: when the body throws, the rest of that body is skipped and the caller goes
// on with its next step. Anything thrown that does not derive from std::exception passes through.
template <class Body>
void guarded(Body body) {
  try {
    body();
  } catch (const std::exception&) {
  }
}

// Touches every output form of a decoded record.
template <class T>
void exercise(const T& record) {
  // Some decoders return a pointer-like handle instead of the record. It is followed here and the
  // record behind it goes through this function again. The handle must not be null, as it is
  // dereferenced at once.
  if constexpr (requires { record->toJson(); }) {
    exercise(*record);
  } else {
    (void)record.toJson().dump();
    // Decided at compile time, so record types without toMap and lookup by key still compile.
    if constexpr (std::is_base_of_v<SkeletonModel, T>) {
      // Looks up each key the map reports, then one more name, so the lookup of a key that is not
      // there can run as well.
      for (const auto& [key, value] : record.toMap()) (void)record[key];
      (void)record["missing"];
    }
  }
}

// Decodes `json` as a T and writes, maps and reads back what it gave.
template <class T>
void decode(const Json& json) {
  // Reading and writing share one guard: if fromJson refuses the value there is no record, and
  // nothing is written.
  guarded([&] { exercise(T::fromJson(json)); });
}

// Merges `json` into a record that `make` builds, then writes and maps it.
template <class Make>
void merge(const Json& json, Make make) {
  // make builds a fresh record for each call, so nothing merged from one input reaches the next.
  // If updateFromJson throws halfway, the half-merged record is dropped without being written.
  guarded([&] {
    auto record = make();
    record.updateFromJson(json);
    exercise(record);
  });
}

// Every type gets the same value whatever its shape, so each decoder also meets objects meant for
// the others, as well as plain numbers, strings and lists. A new record type is covered only once
// it is added here.
inline void decodeRecords(const Json& json) {
  decode<Activity>(json);
  decode<Address>(json);
  decode<Assessment>(json);
  decode<AssessmentFile>(json);
  decode<AssessmentImage>(json);
  decode<BrandLogo>(json);
  decode<ClaimPhoto>(json);
  decode<CodeCompliance>(json);
  decode<ContractorQuote>(json);
  decode<CustomerQuote>(json);
  decode<CustomerQuoteSummary>(json);
  decode<DamageItem>(json);
  decode<DefaultConfigs>(json);
  decode<EditLog>(json);
  decode<Event>(json);
  decode<FergusJob>(json);
  decode<FergusSite>(json);
  decode<FergusCustomer>(json);
  decode<FergusJobListResponse>(json);
  decode<FergusSiteListResponse>(json);
  decode<FergusCustomerListResponse>(json);
  decode<ImageMeasurementResult>(json);
  decode<LineItem>(json);
  decode<LineItemCitation>(json);
  decode<LineItemTypeMapping>(json);
  decode<LinkedProjectSummary>(json);
  decode<MeasurementRef>(json);
  decode<MeasurementResult>(json);
  decode<Message>(json);
  decode<ModelSetting>(json);
  decode<PDFPage>(json);
  decode<Policy>(json);
  decode<Product>(json);
  decode<Prompt>(json);
  decode<Property>(json);
  decode<QuoteLine>(json);
  decode<QuoteRequest>(json);
  decode<QuoteRequestSummary>(json);
  decode<Report>(json);
  decode<ReportSection>(json);
  decode<S3Object>(json);
  decode<Usage>(json);
  decode<User>(json);
  decode<UserRole>(json);
  decode<CustomFieldDefinition>(json);
  // Kept apart from the decode list because the handle is needed again for the two output forms
  // that only annotations have.
  guarded([&] {
    const auto annotation = Annotation::fromJson(json);
    exercise(annotation);
    (void)annotation->toAIAnalysisFormat().dump();
    (void)annotation->toAbsoluteCoordinates({640, 480});
  });
  // The three calls share one guard, so an exception from cost() would skip the two after it for
  // this input.
  guarded([&] {
    const LineItem item = LineItem::fromJson(json);
    (void)item.cost();
    (void)item.customFieldValuesMap().dump();
    (void)item.setCustomFieldValue("f", Json(1));
  });
  guarded([&] { (void)Event::fromJson(json).extractedDetailsMap().dump(); });
  guarded([&] { (void)CustomFieldDefinition::fromJson(json).optionsList(); });
  guarded([&] {
    const Report report = Report::fromJson(json);
    (void)report.displayTitle();
    (void)report.displayStatus();
  });
  guarded([&] { (void)ClaimPhoto::fromJson(json).displayName(); });
  guarded([&] { (void)LineItemCitation::fromJson(json).hasExternalTarget(); });
  // The types from here down are not in the decode list above. Apart from this one, which is also
  // written out, they are decoded and then at most asked for a single value.
  guarded([&] { (void)CustomFieldOption::fromJson(json).toJson().dump(); });
  guarded([&] { (void)Clarification::fromJson(json).isAnswerable(); });
  guarded([&] { (void)ShareInvite::fromJson(json).status; });
  guarded([&] { (void)RateBookSupplierSummary::fromJson(json).total; });
  guarded([&] { (void)FergusExportResponse::fromJson(json).metadata().dump(); });
  guarded([&] { (void)MyobExportResponse::fromJson(json).myobInvoiceUid(); });
  guarded([&] { (void)FergusSettings::fromJson(json).lineItemTypeMappings(); });
  guarded([&] { (void)XeroSettings::fromJson(json).tenantName(); });
  guarded([&] { (void)MyobSettings::fromJson(json).companyName(); });
  guarded([&] { (void)ReportRenderPayload::fromJson(json).html(); });
  guarded([&] { (void)ReportTemplateHtmlRenderPayload::fromJson(json).isEditable(); });
  (void)CostType::maybeFromJson(json);
  // fromJson may refuse a value by throwing. maybeFromJson runs just before without a guard, so it
  // has to accept any JSON value without an exception.
  guarded([&] { (void)CostType::fromJson(json); });
}

// Covers the second way into a record, updateFromJson on one that already exists. The starting
// records carry just the short ids passed here, so nearly everything else comes from the input.
inline void mergeRecords(const Json& json) {
  merge(json, [] { return LineItem("l"); });
  merge(json, [] { return User("u"); });
  merge(json, [] { return S3Object("s", "b", "k"); });
  merge(json, [] { return Product("p"); });
  merge(json, [] { return CustomFieldDefinition(); });
  merge(json, [] { return Assessment("a"); });
}

// The text is raw input, so it may be empty, hold zero bytes or not be UTF-8. The two guarded
// parsers may throw; the lookups and number readers after them must give a result for any text.
inline void decodeTexts(std::string_view text) {
  guarded([&] { (void)DateTime::parse(text).toIso8601Utc(); });
  guarded([&] { (void)LineItemCitation::fromDeepLink(text, text); });
  (void)ProcessingStatus::fromString(text);
  (void)Role::fromString(text);
  (void)LineItemType::fromString(text);
  (void)Country::fromString(text);
  (void)Currency::fromString(text);
  (void)QuoteRequest::parseDateOnly(text);
  (void)parseDecimalInt(text);
  (void)parseDecimalDouble(text);
}

// One input: the text itself, then, when it is JSON, the value and each element of a list (records usually arrive
// in lists of their parents).
inline void decodeInput(std::string_view bytes) {
  // Runs before the JSON check, so that input which is not JSON still reaches the text parsers.
  decodeTexts(bytes);
  const Json json = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) return;
  decodeRecords(json);
  mergeRecords(json);
  // Goes down one level only. [{"id":"a"},7] is decoded three times: as the list, as the object
  // and as 7. In [[{}]] the inner list gets its own turn but the object inside it does not.
  if (json.is_array()) {
    for (const Json& element : json) {
      decodeRecords(element);
      mergeRecords(element);
    }
  }
}

}  // namespace tessarel::fuzz
