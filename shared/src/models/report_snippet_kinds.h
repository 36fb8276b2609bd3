#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// The form every snippet kind takes, so that " terms " and "TERMS" name the same kind.
class ReportSnippetKinds {
 public:
  static constexpr std::string_view kTerms = "TERMS";
  static constexpr std::string_view kDisclosure = "DISCLOSURE";

  // Trimmed, every run of white space replaced by one blank, in upper case.
  [[nodiscard]] static std::string normalize(std::string_view kind);
  // "Terms & Conditions", "Schedule Disclosures", else the normalised kind itself.
  [[nodiscard]] static std::string label(std::string_view kind);
  // Where a snippet of the kind lands in a report.
  [[nodiscard]] static std::string placementDescription(std::string_view kind);
  // A kind is saved only when, normalised, it is not empty and at most 64 code points long.
  [[nodiscard]] static bool isSavable(std::string_view kind);
};

}  // namespace tessarel
