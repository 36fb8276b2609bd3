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
};

}  // namespace tessarel
