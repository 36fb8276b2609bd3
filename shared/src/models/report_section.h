#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// Where a report section sits in the rendered layout.
class ReportSectionPlacement {
 public:
  enum Value : std::uint8_t { flow, scheduleFooter };

  constexpr ReportSectionPlacement(Value value) : value_(value) {}
  constexpr operator Value() const { return value_; }

  // Every member, in declaration order.
  [[nodiscard]] static std::span<const ReportSectionPlacement> values();

  // Trimmed and lower-cased against the wire texts; none and any other text give flow.
  [[nodiscard]] static ReportSectionPlacement fromWire(std::optional<std::string_view> text);
  // "flow" or "schedule-footer".
  [[nodiscard]] std::string_view wire() const;

 private:
  Value value_;
};

// One markdown section of a report body.
struct ReportSection {
  // Texts take text (null gives ""), "order" an integer, "pageBreakBefore" a boolean. Throws JsonTypeError.
  [[nodiscard]] static ReportSection fromJson(const Json& object);
  // "key", "title", "order", "markdown" always; the placement when not flow, the page break only when true, the
  // snippet keys only when not empty.
  [[nodiscard]] Json toJson() const;

  std::string key;
  std::string title;
  std::int64_t order = 0;
  std::string markdown;
  ReportSectionPlacement placement = ReportSectionPlacement::flow;
  bool pageBreakBefore = false;
  std::optional<std::string> sourceSnippetId;
  std::optional<std::string> sourceSnippetVersion;

  bool operator==(const ReportSection&) const = default;
};

}  // namespace tessarel
