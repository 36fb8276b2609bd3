/*
 * Turns a file record into and out of JSON and into a field map, with one compile-time table of
 * fields driving all three directions. A key added to that table is therefore read, written and
 * mapped together, and the order of its entries belongs to the output. Nested records such as
 * stored objects, line items and pages are handled by the rules named in the table. Speaker labels
 * need a rule of their own, because on the wire they are JSON text inside a JSON string.
 */
#include "shared/src/models/assessment_file.h"

#include <algorithm>

#include "shared/src/models/line_item.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Labels travel as the JSON text of an object keyed by speaker number. Anything unreadable gives no labels:
// a recording's labels are a convenience, never a reason to refuse the file.
AssessmentFile::SpeakerLabels parseSpeakerLabels(const Json& object, std::string_view key) {
  AssessmentFile::SpeakerLabels labels;
  const Json* value = findValue(object, key);
  // A missing key, a value that is no string and an empty string all end here with an empty list,
  // so the parser below gets non-empty text.
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return labels;
  const std::optional<Json> parsed = parseJsonOrNone(value->get_ref<const std::string&>());
  if (!parsed || !parsed->is_object()) return labels;
  // This `key` hides the parameter of the same name: from here on it is a speaker number in text
  // form, not the name of the field.
  for (const auto& [key, label] : parsed->items()) {
    // A key that is no decimal number counts as speaker 0 instead of being dropped. With {"0":
    // "Anna", "x": "Ben"} both entries land on speaker 0, and whichever is visited last gives the
    // label.
    const std::int64_t speaker = parseDecimalInt(key).value_or(0);
    // A label that is no string is kept as its JSON text, so 5 becomes "5" and null becomes
    // "null".
    std::string text = label.is_string() ? label.get<std::string>() : label.dump();
    const auto same =
        std::find_if(labels.begin(), labels.end(), [speaker](const auto& e) { return e.first == speaker; });
    if (same != labels.end()) {
      // Replacing the text in place keeps one entry per speaker and leaves it at its first
      // position. The search is linear, which suits a short list and preserves order where a map
      // would not.
      same->second = std::move(text);
    } else {
      labels.emplace_back(speaker, std::move(text));
    }
  }
  return labels;
}

// Numbers become object keys again, as in {"1":"Anna"}. An empty list would give "{}" here; two
// entries with the same number would collapse into the later one.
std::string speakerLabelsText(const AssessmentFile::SpeakerLabels& labels) {
  Json object = Json::object();
  for (const auto& [speaker, label] : labels) object[std::to_string(speaker)] = label;
  return object.dump();
}

// Adapts the two functions above to the get and put calls that the field table expects of a rule.
// The optional from `get` is filled even when the text was unreadable, so the field then receives
// an empty list rather than no value.
struct SpeakerLabelsRule {
  using Type = AssessmentFile::SpeakerLabels;
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    return parseSpeakerLabels(object, key);
  }
  [[nodiscard]] Json put(const Type& labels, std::string_view) const { return speakerLabelsText(labels); }
};

// "isChecked" is always written, null for none; the labels as the JSON text of their object, when there are any.
constexpr auto kAssessmentFileFields = recordFields(
    kIdOrEmpty, kStatusFields, kDateFieldsWhenSet, field("name", &AssessmentFile::name, text),
    field("description", &AssessmentFile::description, text), field("location", &AssessmentFile::location, text),
    field("path", &AssessmentFile::path, text), field("summary", &AssessmentFile::summary, text),
    field("file", &AssessmentFile::file, record<S3Object>),
    field("thumbnail", &AssessmentFile::thumbnail, record<S3Object>),
    field("previewFile", &AssessmentFile::previewFile, record<S3Object>),
    field("isChecked", &AssessmentFile::isChecked, flag, {.write = Write::always}),
    field("lineItems", &AssessmentFile::lineItems, recordList<LineItem>),
    field("userRoles", &AssessmentFile::userRoles, recordList<UserRole>),
    field("usages", &AssessmentFile::usages, recordList<Usage>),
    field("pages", &AssessmentFile::pages, recordList<PDFPage>),
    field("totalPages", &AssessmentFile::totalPages, integer), field("isProcessed", &AssessmentFile::isProcessed, flag),
    field("pageExtractionStatus", &AssessmentFile::pageExtractionStatus, wireValue<ProcessingStatus>),
    field("speakerCount", &AssessmentFile::speakerCount, truncatedInteger),
    field("durationSec", &AssessmentFile::durationSec, number),
    field("transcriptJson", &AssessmentFile::transcriptJson, text), field("mindmap", &AssessmentFile::mindmap, text),
    field("speakerLabels", &AssessmentFile::speakerLabels, SpeakerLabelsRule{}),
    field("assessmentId", &AssessmentFile::assessmentId, text),
    field("assessmentName", &AssessmentFile::assessmentName, text));

}  // namespace

// The id goes to the base class, and `isChecked` keeps its in-class value of true because it is
// not in the initializer list.
AssessmentFile::AssessmentFile(std::shared_ptr<S3Object> file, std::optional<std::string> id,
                               std::optional<std::string> name)
    : BaseModelWithStatus(std::move(id)), name(std::move(name)), file(std::move(file)) {}

AssessmentFile AssessmentFile::fromJson(const Json& object) {
  AssessmentFile result;
  // The object check runs before any field is read, and the name passed to it identifies the
  // record. Since `result` is local, an exception leaves the caller without a half-filled record.
  readFields<kAssessmentFileFields>(result, expectObject(object, "AssessmentFile"));
  return result;
}

Json AssessmentFile::toJson() const { return writeFields<kAssessmentFileFields>(*this); }

FieldMap AssessmentFile::toMap() const { return mapFields<kAssessmentFileFields>(*this); }

// Being noexcept, this move would end the program if a member's move threw, so new members should
// have moves that cannot throw.
AssessmentFile::AssessmentFile(AssessmentFile&&) noexcept = default;
AssessmentFile::~AssessmentFile() = default;

}  // namespace tessarel
