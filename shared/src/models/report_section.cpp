#include "shared/src/models/report_section.h"

#include <array>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

constexpr std::array<std::string_view, ReportSectionPlacement::kCount> kWireTexts{"flow", "schedule-footer"};
constexpr std::array<std::string_view, ReportSectionPlacement::kCount> kUpperWireTexts{"FLOW", "SCHEDULE-FOOTER"};

void putIfNotEmpty(Json& object, const char* key, const std::optional<std::string>& text) {
  if (text && !text->empty()) object[key] = *text;
}

}  // namespace

ReportSectionPlacement ReportSectionPlacement::fromWire(std::optional<std::string_view> text) {
  // The wire texts are ASCII, so comparing in upper case is comparing in lower case.
  const auto index = matchUpperCase(trimText(text.value_or(std::string_view())), kUpperWireTexts);
  return index ? static_cast<Value>(*index) : flow;
}

std::string_view ReportSectionPlacement::wire() const { return kWireTexts[value_]; }

ReportSection ReportSection::fromJson(const Json& object) {
  expectObject(object, "ReportSection");
  ReportSection section;
  section.key = readString(object, "key").value_or(std::string());
  section.title = readString(object, "title").value_or(std::string());
  section.order = readInt(object, "order").value_or(0);
  section.markdown = readString(object, "markdown").value_or(std::string());
  section.placement = ReportSectionPlacement::fromWire(readString(object, "placement"));
  section.pageBreakBefore = readBool(object, "pageBreakBefore").value_or(false);
  section.sourceSnippetId = readString(object, "sourceSnippetId");
  section.sourceSnippetVersion = readString(object, "sourceSnippetVersion");
  return section;
}

Json ReportSection::toJson() const {
  Json object = {{"key", key}, {"title", title}, {"order", order}, {"markdown", markdown}};
  if (placement != ReportSectionPlacement::flow) object["placement"] = placement.wire();
  if (pageBreakBefore) object["pageBreakBefore"] = true;
  putIfNotEmpty(object, "sourceSnippetId", sourceSnippetId);
  putIfNotEmpty(object, "sourceSnippetVersion", sourceSnippetVersion);
  return object;
}

}  // namespace tessarel
