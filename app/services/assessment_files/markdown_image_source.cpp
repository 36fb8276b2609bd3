/*
 * Sorts a markdown image link into the kinds that may be loaded and maps resource links to paths
 * under the assets folder. Both methods trim the link and match its scheme without regard to case.
 * They work on text alone and never touch the file system.
 */
#include "app/services/assessment_files/markdown_image_source.h"

#include <algorithm>

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

MarkdownImageSource MarkdownImageSource::of(const std::string& link) {
  const std::string_view trimmed = trimText(link);
  // The lower-cased copy serves only the prefix tests. Values are cut from the original, so "
  // Assessment-Image: Ab12 " gives the id "Ab12" with its case kept.
  const std::string lower = lowerCaseAscii(trimmed);
  constexpr std::string_view kAssessmentImage = "assessment-image:";
  if (lower.starts_with(kAssessmentImage)) {
    const std::string_view rest = trimmed.substr(kAssessmentImage.size());
    return {Kind::assessmentImage, std::string(trimText(rest))};
  }
  if (lower.starts_with("data:image/")) return {Kind::dataImage, std::string(trimmed)};
  if (lower.starts_with("resource:")) return {Kind::resource, std::string(trimmed)};
  if (lower.starts_with("http://") || lower.starts_with("https://")) return {Kind::web, std::string(trimmed)};
  return {Kind::refused, std::string(trimmed)};
}

std::optional<std::filesystem::path> MarkdownImageSource::resourceFile(const std::filesystem::path& assetsRoot,
                                                                       const std::string& link) {
  constexpr std::string_view kScheme = "resource:";
  std::string_view path = trimText(link);
  // substr stops at the end of a shorter link, which then simply fails the prefix test.
  if (!lowerCaseAscii(path.substr(0, kScheme.size())).starts_with(kScheme)) return std::nullopt;
  path.remove_prefix(kScheme.size());
  // A query or fragment is no part of the file's name.
  path = path.substr(0, path.find_first_of("?#"));
  while (path.starts_with('/')) path.remove_prefix(1);
  // Backslashes are refused because some platforms treat them as separators, which the split on
  // "/" below would not see.
  if (path.empty() || path.ends_with('/') || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos) {
    return std::nullopt;
  }
  std::filesystem::path relative;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    // An empty segment comes from a doubled slash, as in "a//b".
    if (segment.empty() || segment == "." || segment == "..") return std::nullopt;
    relative /= std::string(segment);
    start = end + 1;
  }
  return assetsRoot / relative;
}

}  // namespace tessarel
