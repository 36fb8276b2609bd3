/*
 * Reads indented text into a tree of labels. parseMindmap() is the guarded entry: it turns every
 * exception from doParseMindmap() into a logged warning and an empty result. The parsing itself
 * first filters the lines, then finds each node's parent by indentation while collecting nodes in
 * a flat list, and finally copies that list into the nested MindmapNode form.
 */
#include "app/widgets/mindmap/mindmap_parser.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trimEnd(std::string_view text) {
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Where the icon directive at `at` ("::icon(" ... ")") ends, or npos when there is none there.
std::size_t iconDirectiveEnd(std::string_view text, std::size_t at) {
  // `at` may equal the text's length, where the comparison simply fails, but must not exceed it,
  // or compare() throws.
  if (text.compare(at, 7, "::icon(") != 0) return std::string_view::npos;
  const std::size_t close = text.find(')', at + 7);
  // One past the closing bracket: "::icon(fa fa-x)" at 0 ends at 15. An unclosed directive counts
  // as none and stays in the label.
  return close == std::string_view::npos ? close : close + 1;
}

bool onlyIconDirective(std::string_view line) {
  const std::string_view trimmed = trimText(line);
  // True when the directive spans the whole trimmed line; with text after it the line still makes
  // a node.
  return iconDirectiveEnd(trimmed, 0) == trimmed.size();
}

// The text with every icon directive and the white space before it taken out.
std::string withoutIconDirectives(std::string_view text) {
  // "Tea ::icon(cup) hot" becomes "Tea hot": the blank before the directive goes with it, the one
  // after it is kept.
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t next = i;
    while (next < text.size() && isBlank(text[next])) ++next;
    const std::size_t end = iconDirectiveEnd(text, next);
    if (end != std::string_view::npos) {
      i = end;
      continue;
    }
    // No directive here: keep the blanks and the character after them.
    const std::size_t keep = std::min(text.size(), next + 1);
    // At least one character is consumed, so the loop ends; the min above covers blanks that run
    // to the end of the text.
    out.append(text.substr(i, keep - i));
    i = keep;
  }
  return out;
}

// A tab counts as 2 and a space as 1, so a tab and two spaces give 4.
int indentationOf(std::string_view line) {
  int indentation = 0;
  for (char c : line) {
    if (c == '\t') {
      indentation += 2;
    } else if (c == ' ') {
      indentation += 1;
    } else {
      break;
    }
  }
  return indentation;
}

// Children are indices because the list is still growing while they are added, and growth would
// invalidate pointers.
struct Building {
  std::string label;
  std::vector<std::size_t> children;
};

// Recurses as deep as the tree goes, which the depth check in doParseMindmap() keeps bounded.
MindmapNode assemble(const std::vector<Building>& nodes, std::size_t index) {
  MindmapNode node{nodes[index].label, {}};
  node.children.reserve(nodes[index].children.size());
  for (std::size_t child : nodes[index].children) node.children.push_back(assemble(nodes, child));
  return node;
}

}  // namespace

std::string parseMindmapNodeText(std::string_view text) {
  std::string_view rest = text;
  // The word is dropped only when a bracket follows, blanks allowed between: "root((Plan))" ends
  // up as "Plan", while "Rooted" stays whole.
  if (lowerCaseAscii(rest.substr(0, 4)) == "root") {
    std::string_view after = rest.substr(4);
    while (!after.empty() && isBlank(after.front())) after.remove_prefix(1);
    if (!after.empty() && (after.front() == '(' || after.front() == '[' || after.front() == '{')) rest = after;
  }
  // Tried in order, so the double forms must precede the single ones: with "(" first, "((Plan))"
  // would give "(Plan)".
  static constexpr std::pair<std::string_view, std::string_view> kShapes[] = {
      {"((", "))"}, {"))", "(("}, {")", "("}, {"{{", "}}"}, {"[", "]"}, {"(", ")"},
  };
  for (const auto& [open, close] : kShapes) {
    // Strictly longer than the two marks, so "[]" stays as it is instead of becoming an empty
    // label.
    if (rest.size() > open.size() + close.size() && rest.starts_with(open) && rest.ends_with(close)) {
      return std::string(rest.substr(open.size(), rest.size() - open.size() - close.size()));
    }
  }
  return std::string(rest.empty() ? text : rest);
}

std::optional<MindmapNode> doParseMindmap(std::string_view text) {
  std::vector<std::string_view> lines;
  std::string normalized;
  normalized.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    normalized += text[i];
  }
  std::size_t begin = 0;
  while (begin <= normalized.size()) {
    std::size_t end = normalized.find('\n', begin);
    if (end == std::string::npos) end = normalized.size();
    // The lines are views into normalized, which must not change from here on.
    const std::string_view line(normalized.data() + begin, end - begin);
    const std::string_view trimmed = trimText(line);
    // Only the end is trimmed, as the leading blanks decide the nesting later.
    if (!trimmed.empty() && !trimmed.starts_with("%%") && !onlyIconDirective(line)) lines.push_back(trimEnd(line));
    begin = end + 1;
  }
  // Ignores case and checks only the beginning, so further text on that line is accepted and
  // dropped.
  if (lines.empty() || !lowerCaseAscii(trimText(lines.front())).starts_with("mindmap")) return std::nullopt;

  std::vector<Building> nodes;
  std::vector<std::size_t> topLevel;
  // The path from a top-level node to the latest one, as indentation and index, with indentation
  // strictly rising. A node first pops entries indented as far as itself or further: after 2 and
  // 4, a line at 3 pops the 4 and goes under the 2.
  std::vector<std::pair<int, std::size_t>> stack;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const int indentation = indentationOf(lines[i]);
    const std::string nodeText = withoutIconDirectives(trimText(lines[i]));
    const std::string_view trimmed = trimText(nodeText);
    while (!stack.empty() && stack.back().first >= indentation) stack.pop_back();
    // The stack's size is the number of ancestors the new node has. Throwing here gives up the
    // whole map, not just this node.
    if (stack.size() >= static_cast<std::size_t>(kMaxMindmapDepth)) {
      throw std::length_error("nodes nested deeper than " + std::to_string(kMaxMindmapDepth) + " levels");
    }
    nodes.push_back({parseMindmapNodeText(trimmed), {}});
    const std::size_t index = nodes.size() - 1;
    if (stack.empty()) {
      topLevel.push_back(index);
    } else {
      nodes[stack.back().second].children.push_back(index);
    }
    stack.emplace_back(indentation, index);
  }
  if (topLevel.empty()) return std::nullopt;
  // The tree needs a single root, so further top-level nodes become children of the first, after
  // its own.
  for (std::size_t i = 1; i < topLevel.size(); ++i) nodes[topLevel.front()].children.push_back(topLevel[i]);
  return assemble(nodes, topLevel.front());
}

std::optional<MindmapNode> parseMindmap(std::string_view text) {
  try {
    return doParseMindmap(text);
  } catch (const std::exception& error) {
    logWarning(std::string("MermaidMindmap: parse failed: ") + error.what());
  } catch (...) {
    logWarning("MermaidMindmap: parse failed: unknown error");
  }
  // Reached only after an exception. Text without the opening keyword also gives an empty result,
  // but without a warning.
  return std::nullopt;
}

}  // namespace tessarel
