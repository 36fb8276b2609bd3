#include "shared/src/models/report.h"

#include <array>
#include <utility>

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

namespace {

// The older fixed-section body, in the order sections are built from it.
constexpr std::array<std::pair<const char*, const char*>, 6> kOlderSections{{
    {"overview", "Overview"},
    {"details", "Details"},
    {"risks", "Risks"},
    {"recommendations", "Recommendations"},
    {"exclusions", "Exclusions"},
    {"conclusion", "Conclusion"},
}};

// An object given as itself or as its JSON text; anything else, malformed text and an object nesting deeper than
// kMaxNestingDepth included, is none. Written as the object, or as its JSON text.
struct ObjectOrTextOrNoneRule {
  using Type = Json;
  bool writtenAsText = false;
  [[nodiscard]] std::optional<Json> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value) return std::nullopt;
    if (value->is_object()) return isShallow(*value) ? std::optional<Json>(*value) : std::nullopt;
    if (!value->is_string()) return std::nullopt;
    const auto& text = value->get_ref<const std::string&>();
    if (trimText(text).empty()) return std::nullopt;
    std::optional<Json> decoded = parseJsonOrNone(text);
    if (!decoded || !decoded->is_object()) return std::nullopt;
    return decoded;
  }
  [[nodiscard]] Json put(const Json& value, std::string_view) const {
    return writtenAsText ? Json(value.dump()) : value;
  }
};

std::vector<ReportSection> sectionsOf(const Json& array) {
  std::vector<ReportSection> sections;
  for (const Json& element : array) {
    if (element.is_object()) sections.push_back(ReportSection::fromJson(element));
  }
  return sections;
}

// A non-empty array as sections, else the JSON text of one; a text that fails to give sections gives none.
struct SectionsRule : ListRule<ReportSection> {
  [[nodiscard]] std::optional<Type> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value) return std::nullopt;
    if (value->is_array() && !value->empty()) return sectionsOf(*value);
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) return std::nullopt;
    // Malformed sections text is not an error: the older fields stand in.
    const std::optional<Json> decoded = parseJsonOrNone(value->get_ref<const std::string&>());
    if (decoded && decoded->is_array()) return sectionsOf(*decoded);
    return std::nullopt;
  }
};

std::vector<ReportSection> sectionsFromOlderFields(const Json& object) {
  std::vector<ReportSection> sections;
  for (const auto& [key, title] : kOlderSections) {
    const auto text = readString(object, key);
    if (isBlankText(text)) continue;
    ReportSection section;
    section.key = key;
    section.title = title;
    section.order = static_cast<std::int64_t>(sections.size()) + 1;
    section.markdown = std::string(trimText(*text));
    sections.push_back(std::move(section));
  }
  if (sections.empty()) sections.push_back(ReportSection{"overview", "Overview", 1, ""});
  return sections;
}

// {"id", "name", "imageUrl"} from the wire's {"id", "name", "image": {"url"}}; none without an id.
// {"id", "name", "imageUrl"} from the wire's {"id", "name", "image": {"url"}}; none without an id.
struct BrandLogoRule {
  using Type = BrandLogo;
  [[nodiscard]] std::optional<BrandLogo> get(const Json& object, std::string_view key) const {
    const Json* value = findValue(object, key);
    if (!value || !value->is_object() || !findValue(*value, "id")) return std::nullopt;
    const Json* image = findValue(*value, "image");
    const Json* imageUrl = image && image->is_object() ? findValue(*image, "url") : nullptr;
    const Json* name = findValue(*value, "name");
    return BrandLogo::fromJson(
        Json{{"id", value->at("id")}, {"name", name ? *name : Json()}, {"imageUrl", imageUrl ? *imageUrl : Json()}});
  }
  [[nodiscard]] Json put(const BrandLogo& logo, std::string_view) const { return logo.toJson(); }
};

// "hideItems" is written as JSON text, "renderTheme" and "renderLayout" always. The event code and the category
// come from the nested assessment and a markdown report without sections gets them from the older fields (all in
// fromJson); the map leaves out the assessment and the event code.
constexpr auto kReportFields = recordFields(
    kRequiredId, kStatusFields, kDateFieldsWhenSet, field("name", &Report::name, text),
    field("reportContent", &Report::reportContent, text), field("renderedMarkdown", &Report::renderedMarkdown, text),
    field("reportObject", &Report::reportObject, record<S3Object>),
    field("contentFormat", &Report::contentFormat, wireValue<ContentFormat>),
    field("images", &Report::images, recordList<AssessmentImage>),
    field("files", &Report::files, recordList<AssessmentFile>),
    field("lineItems", &Report::lineItems, recordList<LineItem>), field("usages", &Report::usages, recordList<Usage>),
    field("userRoles", &Report::userRoles, recordList<UserRole>), field("overview", &Report::overview, text),
    field("exclusions", &Report::exclusions, text), field("details", &Report::details, text),
    field("risks", &Report::risks, text), field("recommendations", &Report::recommendations, text),
    field("conclusion", &Report::conclusion, text),
    field("hideItems", &Report::hideItems, ObjectOrTextOrNoneRule{.writtenAsText = true}),
    field("assessment", &Report::assessment, record<Assessment>, {.map = InMap::never}),
    field("eventCode", &Report::eventCode, text, {.read = false, .map = InMap::never}),
    field("category", &Report::category, text, {.read = false}), field("sections", &Report::sections, SectionsRule{}),
    field("reportStyle", &Report::reportStyle, text), field("renderTemplate", &Report::renderTemplate, text),
    field("renderTheme", &Report::renderTheme, text), field("renderLayout", &Report::renderLayout, text),
    field("metadata", &Report::metadata, ObjectOrTextOrNoneRule{}),
    field("brandLogo", &Report::brandLogo, BrandLogoRule{}));

bool reportIsBlank(char c) { return std::string_view(" \t\n\r\f\v").find(c) != std::string_view::npos; }

// After trimming: a leading heading marker and the blanks after it dropped, a wholly bold line unwrapped.
std::string readableLine(std::string_view line) {
  line = trimText(line);
  std::size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == '#') ++hashes;
  if (hashes >= 1 && hashes <= 6 && hashes < line.size() && reportIsBlank(line[hashes])) {
    line = trimText(line.substr(hashes));
  }
  if (line.size() >= 4 && line.starts_with("**") && line.ends_with("**")) line = line.substr(2, line.size() - 4);
  return std::string(line);
}

std::optional<std::string> firstReadableLine(const std::optional<std::string>& text) {
  if (isBlankText(text)) return std::nullopt;
  std::string_view rest = trimText(*text);
  while (true) {
    const auto end = rest.find('\n');
    std::string line = readableLine(rest.substr(0, end));
    if (!line.empty()) return line;
    if (end == std::string_view::npos) return std::nullopt;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

Report Report::fromJson(const Json& object) {
  Report report;
  readFields<kReportFields>(report, expectObject(object, "Report"));
  if (report.sections.empty() && report.contentFormat != ContentFormat::html) {
    report.sections = sectionsFromOlderFields(object);
  }
  if (const Json* assessment = readObject(object, "assessment")) {
    const Json* event = findValue(*assessment, "event");
    if (event && event->is_object()) report.eventCode = readString(*event, "id");
    report.category = readString(*assessment, "category");
  }
  return report;
}

Json Report::toJson() const { return writeFields<kReportFields>(*this); }

FieldMap Report::toMap() const { return mapFields<kReportFields>(*this); }

bool Report::hasContent() const {
  if (contentFormat == ContentFormat::html) return !isBlankText(reportContent);
  for (const auto* text :
       {&reportContent, &renderedMarkdown, &overview, &exclusions, &details, &risks, &recommendations, &conclusion}) {
    if (!isBlankText(*text)) return true;
  }
  for (const auto& section : sections) {
    if (!trimText(section.markdown).empty()) return true;
  }
  return false;
}

ProcessingStatus Report::displayStatus() const {
  if (status) return *status;
  return hasContent() ? ProcessingStatus::succeeded : ProcessingStatus::notStarted;
}

std::string Report::displayTitle() const {
  if (name && !trimText(*name).empty()) return std::string(trimText(*name));
  if (contentFormat == ContentFormat::html) return kDefaultTitle;
  for (const auto* text : {&overview, &renderedMarkdown, &reportContent, &details, &conclusion}) {
    if (auto line = firstReadableLine(*text)) return std::move(*line);
  }
  return kDefaultTitle;
}

Report::Report(Report&&) noexcept = default;
Report::~Report() = default;

}  // namespace tessarel
