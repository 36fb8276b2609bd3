#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// One node of a mind map: its label and its children in order.
struct MindmapNode {
  std::string label;
  std::vector<MindmapNode> children;

  friend bool operator==(const MindmapNode&, const MindmapNode&) = default;
};

// How deep a map may nest; deeper text is not read as a map.
inline constexpr int kMaxMindmapDepth = 100;

// The root of the mind map that `text` writes in the mindmap subset of the Mermaid language, or none when the text
// is no mind map. Never throws: a failure (nesting past kMaxMindmapDepth) is logged as a warning
// "MermaidMindmap: parse failed: " with the error, and gives none.
[[nodiscard]] std::optional<MindmapNode> parseMindmap(std::string_view text);

// The same, throwing std::length_error past the depth bound.
[[nodiscard]] std::optional<MindmapNode> doParseMindmap(std::string_view text);

// A node line's label: without a leading "root" before its shape, and the text inside the shape's delimiters
// ("((", "))", ")", "{{", "[" or "(" with their partners), when one matches the whole text with something inside.
[[nodiscard]] std::string parseMindmapNodeText(std::string_view text);

}  // namespace tessarel
