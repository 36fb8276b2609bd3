#pragma once

#include <cstdint>
#include <string_view>

namespace tessarel {

// What a pointer gesture does on a PDF page in measure mode: select, move and resize; drag a line or a rectangle;
// place the vertices of a polygon. The overlay takes `select` as the first member and `polygon` as the last.
enum class PdfMeasureTool : std::uint8_t { select, line, rectangle, polygon };

// The corners and edges of a bounding box that the damage box editor drags. The PDF editor's handles are point
// indices instead.
enum class ResizeHandle : std::uint8_t { topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };

// "PdfMeasureTool.polygon", "ResizeHandle.bottomLeft": the member's text form.
[[nodiscard]] std::string_view toString(PdfMeasureTool tool);
[[nodiscard]] std::string_view toString(ResizeHandle handle);

}  // namespace tessarel
