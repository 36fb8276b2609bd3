/*
 * Reads a report style and its outline from JSON, checking some texts that it does not keep.
 */
#include "shared/src/models/report_style.h"

#include "platform/json/json_rules.h"

namespace tessarel {
namespace {

// The sections' keys and titles are checked, not kept.
constexpr auto kStyleSectionFields = recordFields(checked("key", text), checked("title", text));

constexpr auto kStyleFields = recordFields(
    checked("scope", text), field("sections", &ReportStyle::sections, objectEntries<ReportStyleSection>),
    field("name", &ReportStyle::name, text), field("title", &ReportStyle::title, text),
    field("description", &ReportStyle::description, text), field("renderTemplate", &ReportStyle::renderTemplate, text),
    field("id", &ReportStyle::id, text), field("source", &ReportStyle::source, text));

}  // namespace

// The result carries no data, so any two sections are equal and comparing two styles takes only
// the number of their sections into account. Reading still matters, because it refuses a "key" or
// "title" of the wrong type.
ReportStyleSection ReportStyleSection::fromJson(const Json& object) {
  ReportStyleSection section;
  readFields<kStyleSectionFields>(section, expectObject(object, "ReportStyleSection"));
  return section;
}

ReportStyle ReportStyle::fromJson(const Json& object) {
  ReportStyle style;
  readFields<kStyleFields>(style, expectObject(object, "ReportStyle"));
  return style;
}

}  // namespace tessarel
