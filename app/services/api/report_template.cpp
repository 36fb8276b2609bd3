/*
 * Turns decoded JSON into template, section and render template values, and writes sections back
 * to JSON. ReportTemplate::fromJson drives the reading: it hands sections to readSections, and
 * logo and snippets to their own fromJson. Absent texts mostly become "", so callers seldom need
 * to tell a missing field from an empty one.
 */
#include "app/services/api/report_template.h"

#include <algorithm>

#include "platform/json/json_reader.h"

namespace tessarel {
namespace {

// Entries that are not objects are skipped, while an object that ReportTemplateSection::fromJson
// rejects ends the whole read with its exception.
std::vector<ReportTemplateSection> sortedSections(const Json& list) {
  std::vector<ReportTemplateSection> sections;
  for (const Json& entry : list) {
    if (entry.is_object()) sections.push_back(ReportTemplateSection::fromJson(entry));
  }
  // Stable, so sections with equal order keep their place in the list: orders 2, 0, 0 come out as
  // the first 0, the second 0, then 2.
  std::stable_sort(sections.begin(), sections.end(),
                   [](const ReportTemplateSection& a, const ReportTemplateSection& b) { return a.order < b.order; });
  return sections;
}

// Accepts a list or a text holding a JSON list; absent, empty or other values give no sections. An
// exception from a real list's entry reaches the caller, because that branch returns before the
// try block.
std::vector<ReportTemplateSection> readSections(const Json& object) {
  const Json* value = findValue(object, "sections");
  if (!value) return {};
  if (value->is_array()) return sortedSections(*value);
  if (!value->is_string() || value->get_ref<const std::string&>().empty()) return {};
  // Sections kept as text are a convenience of older templates: bad content never refuses the template.
  try {
    // The sections are built inside the try block, so a text that parses but holds a bad entry
    // also gives an empty list.
    const std::optional<Json> parsed = parseJsonOrNone(value->get_ref<const std::string&>());
    return parsed && parsed->is_array() ? sortedSections(*parsed) : std::vector<ReportTemplateSection>();
  } catch (const std::exception&) {
    return {};
  }
}

}  // namespace

// A section without an order counts as 0 and so sorts ahead of those with positive orders.
ReportTemplateSection ReportTemplateSection::fromJson(const Json& object) {
  expectObject(object, "ReportTemplateSection");
  return ReportTemplateSection{
      .key = readString(object, "key").value_or(""),
      .title = readString(object, "title").value_or(""),
      .order = readInt(object, "order").value_or(0),
      .description = readString(object, "description").value_or(""),
  };
}

Json ReportTemplateSection::toJson() const {
  Json json = Json::object();
  json["key"] = key;
  json["title"] = title;
  json["order"] = order;
  json["description"] = description;
  return json;
}

RenderTemplateInfo RenderTemplateInfo::fromJson(const Json& object) {
  expectObject(object, "RenderTemplateInfo");
  return RenderTemplateInfo{
      .id = readString(object, "id").value_or(""),
      .label = readString(object, "label").value_or(""),
      .description = readString(object, "description").value_or(""),
  };
}

ReportTemplate ReportTemplate::fromJson(const Json& object) {
  expectObject(object, "ReportTemplate");
  const Json* brandLogo = findValue(object, "brandLogo");
  std::vector<ReportSnippet> snippets;
  // A null result leaves the snippets empty; entries that are not objects are skipped and the rest
  // keep their order.
  if (const Json* entries = readArray(object, "reportSnippets")) {
    for (const Json& entry : *entries) {
      if (entry.is_object()) snippets.push_back(ReportSnippet::fromJson(entry));
    }
  }
  // A brandLogo that is present but no object is read as no logo rather than refused. A missing
  // scope becomes "user".
  return ReportTemplate{
      .id = readString(object, "id").value_or(""),
      .name = readString(object, "name").value_or(""),
      .title = readString(object, "title").value_or(""),
      .description = readString(object, "description").value_or(""),
      .body = readString(object, "body").value_or(""),
      .contentFormat = ContentFormat::fromString(readString(object, "contentFormat")),
      .sections = readSections(object),
      .styleGuide = readString(object, "styleGuide").value_or(""),
      .renderTemplate = readString(object, "renderTemplate").value_or(""),
      .renderTheme = readString(object, "renderTheme").value_or(""),
      .renderLayout = readString(object, "renderLayout").value_or(""),
      .brandLogo = brandLogo && brandLogo->is_object() ? std::optional(BrandLogo::fromJson(*brandLogo)) : std::nullopt,
      .reportSnippets = std::move(snippets),
      .metadata = readObjectOrObjectText(object, "metadata"),
      .scope = readString(object, "scope").value_or("user"),
  };
}

}  // namespace tessarel
