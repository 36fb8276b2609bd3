#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tessarel {

// What a markdown file's image link may load: an assessment image by id, a data image, the application's own
// resource, a web address; anything else (file:, javascript:, relative paths) is refused and shows "Unable to display
// image". Pure.
struct MarkdownImageSource {
  enum class Kind { assessmentImage, dataImage, resource, web, refused };

  Kind kind = Kind::refused;
  // The image id for assessmentImage (the text after "assessment-image:", trimmed; empty means a missing
  // reference); the link otherwise.
  std::string value;

  [[nodiscard]] static MarkdownImageSource of(const std::string& link);
  // The file of a resource link under `assetsRoot`: the link's path, leading slashes dropped; none when it is empty,
  // names a directory or has a "." or ".." segment, so that a link never reaches outside the assets.
  [[nodiscard]] static std::optional<std::filesystem::path> resourceFile(const std::filesystem::path& assetsRoot,
                                                                         const std::string& link);
  bool operator==(const MarkdownImageSource&) const = default;
};

}  // namespace tessarel
