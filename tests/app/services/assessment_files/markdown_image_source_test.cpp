/*
 * Checks how an image link in markdown is sorted into a kind that may load or is refused, and how
 * a resource link is turned into a path below an assets directory. Sorting looks at the scheme;
 * the path step applies stricter checks of its own and yields no file when a link fails them.
 */
#include "app/services/assessment_files/markdown_image_source.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::markdown_image_source_test {
namespace {

using Kind = MarkdownImageSource::Kind;

TEST(MarkdownImageSourceTest, OnlyAssessmentImagesDataImagesResourcesAndWebAddressesMayLoad) {
  // Schemes match in any letter case. An assessment image keeps just the trimmed part after its
  // prefix, which may be empty, while the other kinds keep the whole link. A data link needs an
  // image type, and a relative path such as "photos/site.jpg" has no accepted scheme.
  const std::vector<std::pair<std::string, MarkdownImageSource>> cases = {
      {"assessment-image:0x1 ", {Kind::assessmentImage, "0x1"}},
      {"Assessment-Image:  abc", {Kind::assessmentImage, "abc"}},
      {"assessment-image:", {Kind::assessmentImage, ""}},
      {"data:image/png;base64,AAAA", {Kind::dataImage, "data:image/png;base64,AAAA"}},
      {"data:text/html;base64,AAAA", {Kind::refused, "data:text/html;base64,AAAA"}},
      {"resource:logo.png", {Kind::resource, "resource:logo.png"}},
      {"https://example.com/a.png", {Kind::web, "https://example.com/a.png"}},
      {"HTTP://example.com/a.png", {Kind::web, "HTTP://example.com/a.png"}},
      {"file:///etc/passwd", {Kind::refused, "file:///etc/passwd"}},
      {"javascript:alert(1)", {Kind::refused, "javascript:alert(1)"}},
      {"photos/site.jpg", {Kind::refused, "photos/site.jpg"}},
  };
  for (const auto& [link, source] : cases) {
    EXPECT_EQ(MarkdownImageSource::of(link), source) << link;
  }
}

TEST(MarkdownImageSourceTest, AResourceLinkNamesAFileUnderTheAssets) {
  // Surrounding spaces, the slashes after the scheme, and the query and fragment are removed. The
  // link's own "assets/" stays, which is why that folder appears twice in the result.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"resource:assets/images/logo_small.png", "/bundle/assets/assets/images/logo_small.png"},
      {"resource:///assets/images/logo_small.png", "/bundle/assets/assets/images/logo_small.png"},
      {" RESOURCE:logo.png?v=2#top ", "/bundle/assets/logo.png"},
  };
  for (const auto& [link, file] : cases) {
    EXPECT_EQ(MarkdownImageSource::resourceFile("/bundle/assets", link), std::filesystem::path(file)) << link;
  }
}

TEST(MarkdownImageSourceTest, AResourceLinkThatCouldLeaveTheAssetsNamesNoFile) {
  // Segments are judged by their form, not by where the path ends up: "a/./b.png" would stay
  // inside and still gives no file. Empty segments, a trailing slash and backslashes are turned
  // down too.
  for (const std::string link :
       {"resource:", "resource:///", "resource:../secret.png", "resource:a/../../b.png", "resource:a/./b.png",
        "resource:a//b.png", "resource:images/", "resource:a\\..\\b", "https://example.com/a.png"}) {
    EXPECT_EQ(MarkdownImageSource::resourceFile("/bundle/assets", link), std::nullopt) << link;
  }
}

}  // namespace
}  // namespace tessarel::markdown_image_source_test
