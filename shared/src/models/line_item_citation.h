#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/json_reader.h"

namespace tessarel {

// Where a line item's content comes from: a document page, an image, an annotation, another line item or a
// web address. Each field travels under a key equal to its name.
struct LineItemCitation {
  std::string id;                   // "" when absent
  std::optional<std::string> type;  // "assessment_file" cites a whole file
  std::optional<std::string> label;
  std::optional<std::string> excerpt;
  std::optional<std::string> sourceUrl;
  std::optional<std::string> fileId;
  std::optional<std::string> fileName;
  std::optional<std::string> pageId;
  std::optional<std::int64_t> pageNumber;
  std::optional<std::string> imageId;
  std::optional<std::string> annotationId;
  std::optional<std::string> lineItemId;
  std::optional<std::int64_t> chunkNumber;
  std::optional<double> confidence;

  // Absent and null alike; the integer fields take any number, truncated toward zero. A value of another
  // JSON type throws JsonTypeError.
  [[nodiscard]] static LineItemCitation fromJson(const Json& object);
  // "id" unless empty, every other key only when set.
  [[nodiscard]] Json toJson() const;

  // The citation of a "citation:" link ("citation:?file=f&page=3"), labelled with the link's visible text
  // unless that is blank; none for a link of any other scheme or no link at all. Never throws.
  [[nodiscard]] static std::optional<LineItemCitation> fromDeepLink(std::string_view link, std::string_view text);

  // `sourceUrl`, trimmed, is an absolute http or https address with a host.
  [[nodiscard]] bool hasExternalTarget() const;
  [[nodiscard]] bool hasDocumentTarget() const;
  [[nodiscard]] bool hasImageTarget() const;
  [[nodiscard]] bool hasAnnotationTarget() const;
  [[nodiscard]] bool hasLineItemTarget() const;
  [[nodiscard]] bool isWholeFileCitation() const;

  bool operator==(const LineItemCitation&) const = default;
};

}  // namespace tessarel
