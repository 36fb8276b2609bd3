#pragma once

#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// One entry of a report style's outline; only the number of entries is used. "key" and "title" must be texts when
// present and are not kept.
struct ReportStyleSection {
  [[nodiscard]] static ReportStyleSection fromJson(const Json& object);

  bool operator==(const ReportStyleSection&) const = default;
};

// A built-in section structure and look for new reports. Every text defaults to "".
struct ReportStyle {
  // Non-object "sections" entries are skipped; "scope" must be a text when present and is not kept.
  [[nodiscard]] static ReportStyle fromJson(const Json& object);

  // Sent as "reportStyle" when the style is applied.
  std::string name;
  std::string title;
  std::string description;
  std::string renderTemplate;
  std::vector<ReportStyleSection> sections;
  std::string id;
  // "system" marks the built-in styles.
  std::string source;

  bool operator==(const ReportStyle&) const = default;
};

}  // namespace tessarel
