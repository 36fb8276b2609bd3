/*
 * Reads and writes one section of a report body and maps its placement to and from wire text. One
 * table holds the placement texts and one field list describes the section, so reading and writing
 * cannot drift apart. The section's "placement" field goes through fromWire when read and wire
 * when written.
 */
#include "shared/src/models/report_section.h"

#include <array>

#include "shared/src/models/model_text.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/models/wire_table.h"

namespace tessarel {

namespace {

// The fallback makes reading lenient: an unknown placement becomes flow instead of refusing the
// section. Since flow is not written back, the unknown text is gone once the section is saved
// again.
constexpr auto kPlacements =
    wireTable<ReportSectionPlacement>("ReportSectionPlacement",
                                      {
                                          {ReportSectionPlacement::flow, "flow", "flow"},
                                          {ReportSectionPlacement::scheduleFooter, "schedule-footer", "scheduleFooter"},
                                      },
                                      {.trimmed = true, .fallback = ReportSectionPlacement::flow});
}  // namespace

ReportSectionPlacement ReportSectionPlacement::fromWire(std::optional<std::string_view> text) {
  return kPlacements.parse(text);
}

std::span<const ReportSectionPlacement> ReportSectionPlacement::values() { return kPlacements.values(); }

// Each enum value needs an entry in the table for this lookup to find its text.
std::string_view ReportSectionPlacement::wire() const { return kPlacements[*this].wire; }

namespace {

// The placement is written only when not flow, the page break only when true, the snippet keys only when not empty.
constexpr auto kReportSectionFields = recordFields(
    field("key", &ReportSection::key, text), field("title", &ReportSection::title, text),
    field("order", &ReportSection::order, integer), field("markdown", &ReportSection::markdown, text),
    field("placement", &ReportSection::placement,
          wireValue<ReportSectionPlacement, &ReportSectionPlacement::fromWire, &ReportSectionPlacement::wire>,
          {.write = Write::unlessDefault}),
    field("pageBreakBefore", &ReportSection::pageBreakBefore, flag, {.write = Write::unlessDefault}),
    field("sourceSnippetId", &ReportSection::sourceSnippetId, text, {.write = Write::whenNotEmpty}),
    field("sourceSnippetVersion", &ReportSection::sourceSnippetVersion, text, {.write = Write::whenNotEmpty}));

}  // namespace

// A value that is not an object is refused before any field is read. The section is local until it
// is returned, so an error on a later field leaves the caller with no half-read section.
ReportSection ReportSection::fromJson(const Json& object) {
  ReportSection section;
  readFields<kReportSectionFields>(section, expectObject(object, "ReportSection"));
  return section;
}

Json ReportSection::toJson() const { return writeFields<kReportSectionFields>(*this); }

}  // namespace tessarel
