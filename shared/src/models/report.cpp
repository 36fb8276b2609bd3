#include "shared/src/models/report.h"

#include <array>
#include <utility>

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"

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

// An object given as itself or as its JSON text; anything else, malformed text included, is none.
std::optional<Json> objectOrObjectText(const Json* value) {
  if (!value) return std::nullopt;
  if (value->is_object()) return *value;
  if (!value->is_string()) return std::nullopt;
  const auto& text = value->get_ref<const std::string&>();
  if (trimText(text).empty()) return std::nullopt;
  Json decoded = Json::parse(text, nullptr, false);
  if (!decoded.is_object()) return std::nullopt;
  return decoded;
}

std::vector<ReportSection> sectionsOf(const Json& array) {
  std::vector<ReportSection> sections;
  for (const Json& element : array) {
    if (element.is_object()) sections.push_back(ReportSection::fromJson(element));
  }
  return sections;
}

// A non-empty array as sections, else the JSON text of one; a text that fails to give sections gives none.
std::vector<ReportSection> readSections(const Json& object) {
  const Json* value = findValue(object, "sections");
  if (!value) return {};
  if (value->is_array() && !value->empty()) return sectionsOf(*value);
  if (!value->is_string() || value->get_ref<const std::string&>().empty()) return {};
  try {
    const Json decoded = Json::parse(value->get_ref<const std::string&>());
    if (decoded.is_array()) return sectionsOf(decoded);
  } catch (const std::exception&) {
    // Malformed sections text is not an error: the older fields stand in.
  }
  return {};
}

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
std::optional<BrandLogo> readBrandLogo(const Json& object) {
  const Json* value = findValue(object, "brandLogo");
  if (!value || !value->is_object() || !findValue(*value, "id")) return std::nullopt;
  const Json* image = findValue(*value, "image");
  const Json* imageUrl = image && image->is_object() ? findValue(*image, "url") : nullptr;
  const Json* name = findValue(*value, "name");
  return BrandLogo::fromJson(
      Json{{"id", value->at("id")}, {"name", name ? *name : Json()}, {"imageUrl", imageUrl ? *imageUrl : Json()}});
}

bool isBlank(char c) { return std::string_view(" \t\n\r\f\v").find(c) != std::string_view::npos; }

// After trimming: a leading heading marker and the blanks after it dropped, a wholly bold line unwrapped.
std::string readableLine(std::string_view line) {
  line = trimText(line);
  std::size_t hashes = 0;
  while (hashes < line.size() && line[hashes] == '#') ++hashes;
  if (hashes >= 1 && hashes <= 6 && hashes < line.size() && isBlank(line[hashes])) {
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
  expectObject(object, "Report");
  Report report(requireString(object, "id"));
  report.hideItems = objectOrObjectText(findValue(object, "hideItems"));
  report.metadata = objectOrObjectText(findValue(object, "metadata"));
  if (const auto text = readString(object, "contentFormat")) report.contentFormat = ContentFormat::fromString(*text);
  report.sections = readSections(object);
  if (report.sections.empty() && report.contentFormat != ContentFormat::html) {
    report.sections = sectionsFromOlderFields(object);
  }
  report.name = readString(object, "name");
  report.reportContent = readString(object, "reportContent");
  report.renderedMarkdown = readString(object, "renderedMarkdown");
  report.reportObject = readRecord<S3Object>(object, "reportObject");
  report.images = readRecordList<AssessmentImage>(object, "images");
  report.files = readRecordList<AssessmentFile>(object, "files");
  report.lineItems = readRecordList<LineItem>(object, "lineItems");
  report.usages = readRecordList<Usage>(object, "usages");
  report.userRoles = readRecordList<UserRole>(object, "userRoles");
  report.overview = readString(object, "overview");
  report.exclusions = readString(object, "exclusions");
  report.details = readString(object, "details");
  report.risks = readString(object, "risks");
  report.recommendations = readString(object, "recommendations");
  report.conclusion = readString(object, "conclusion");
  report.assessment = readRecord<Assessment>(object, "assessment");
  if (const Json* assessment = readObject(object, "assessment")) {
    const Json* event = findValue(*assessment, "event");
    if (event && event->is_object()) report.eventCode = readString(*event, "id");
    report.category = readString(*assessment, "category");
  }
  report.reportStyle = readString(object, "reportStyle");
  report.renderTemplate = readString(object, "renderTemplate");
  report.renderTheme = readString(object, "renderTheme").value_or(std::string());
  report.renderLayout = readString(object, "renderLayout").value_or(std::string());
  report.brandLogo = readBrandLogo(object);
  readStatusFields(report, object);
  return report;
}

Json Report::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  putIfSet(object, "name", name);
  putIfSet(object, "reportContent", reportContent);
  putIfSet(object, "renderedMarkdown", renderedMarkdown);
  writeRecord(object, "reportObject", reportObject);
  putIfSet(object, "contentFormat", contentFormat);
  writeRecordList(object, "images", images);
  writeRecordList(object, "files", files);
  writeRecordList(object, "lineItems", lineItems);
  writeRecordList(object, "usages", usages);
  writeRecordList(object, "userRoles", userRoles);
  putIfSet(object, "overview", overview);
  putIfSet(object, "exclusions", exclusions);
  putIfSet(object, "details", details);
  putIfSet(object, "risks", risks);
  putIfSet(object, "recommendations", recommendations);
  putIfSet(object, "conclusion", conclusion);
  if (hideItems) object["hideItems"] = hideItems->dump();
  writeRecord(object, "assessment", assessment);
  putIfSet(object, "eventCode", eventCode);
  putIfSet(object, "category", category);
  writeRecordList(object, "sections", sections);
  putIfSet(object, "reportStyle", reportStyle);
  putIfSet(object, "renderTemplate", renderTemplate);
  object["renderTheme"] = renderTheme;
  object["renderLayout"] = renderLayout;
  putIfSet(object, "metadata", metadata);
  if (brandLogo) object["brandLogo"] = brandLogo->toJson();
  return object;
}

FieldMap Report::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("name", fieldValue(name));
  map.emplace_back("reportContent", fieldValue(reportContent));
  map.emplace_back("renderedMarkdown", fieldValue(renderedMarkdown));
  map.emplace_back("reportObject", fieldValue(reportObject));
  map.emplace_back("contentFormat", fieldValue(contentFormat));
  map.emplace_back("images", images);
  map.emplace_back("files", files);
  map.emplace_back("lineItems", lineItems);
  map.emplace_back("usages", usages);
  map.emplace_back("userRoles", userRoles);
  map.emplace_back("overview", fieldValue(overview));
  map.emplace_back("exclusions", fieldValue(exclusions));
  map.emplace_back("details", fieldValue(details));
  map.emplace_back("risks", fieldValue(risks));
  map.emplace_back("recommendations", fieldValue(recommendations));
  map.emplace_back("conclusion", fieldValue(conclusion));
  map.emplace_back("hideItems", fieldValue(hideItems));
  map.emplace_back("category", fieldValue(category));
  map.emplace_back("sections", sections);
  map.emplace_back("reportStyle", fieldValue(reportStyle));
  map.emplace_back("renderTemplate", fieldValue(renderTemplate));
  map.emplace_back("renderTheme", renderTheme);
  map.emplace_back("renderLayout", renderLayout);
  map.emplace_back("metadata", fieldValue(metadata));
  map.emplace_back("brandLogo", fieldValue(brandLogo));
  return map;
}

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

}  // namespace tessarel
