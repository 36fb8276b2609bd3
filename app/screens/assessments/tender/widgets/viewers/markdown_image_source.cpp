/*
 * Sorts an image link into a kind and its address by the scheme it starts with, ignoring ASCII
 * case; a link with no listed scheme is refused.
 */
#include "app/screens/assessments/tender/widgets/viewers/markdown_image_source.h"

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

MarkdownImageSource MarkdownImageSource::of(const std::string& link) {
  const std::string_view trimmed = trimText(link);
  const std::string lower = lowerCaseAscii(trimmed);
  constexpr std::string_view kAssessmentImage = "assessment-image:";
  if (lower.starts_with(kAssessmentImage)) {
    // Cut from the original text, not the lowered copy, so the id keeps its case:
    // "Assessment-Image: Ab1" gives "Ab1".
    const std::string_view rest = trimmed.substr(kAssessmentImage.size());
    return {Kind::assessmentImage, std::string(trimText(rest))};
  }
  if (lower.starts_with("data:image/")) return {Kind::dataImage, std::string(trimmed)};
  if (lower.starts_with("resource:")) return {Kind::resource, std::string(trimmed)};
  if (lower.starts_with("http://") || lower.starts_with("https://")) return {Kind::web, std::string(trimmed)};
  return {Kind::refused, std::string(trimmed)};
}

}  // namespace tessarel
