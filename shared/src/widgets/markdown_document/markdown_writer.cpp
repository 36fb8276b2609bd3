#include "shared/src/widgets/markdown_document/markdown_writer.h"

#include <algorithm>
#include <string_view>

namespace tessarel {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// The longest run of `mark` in `text`.
std::size_t longestRun(std::string_view text, char mark) {
  std::size_t longest = 0, run = 0;
  for (char c : text) {
    run = c == mark ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest;
}

std::string writeSegment(const TextSegment& segment) {
  const InlineMarks& marks = segment.marks;
  if (marks.plain()) return segment.text;
  const std::string_view text = segment.text;
  std::size_t first = 0, last = text.size();
  while (first < last && isSpace(text[first])) ++first;
  while (last > first && isSpace(text[last - 1])) --last;
  if (first == last) return segment.text;
  const std::string_view core = text.substr(first, last - first);

  const std::string emphasis = marks.bold && marks.italic ? "***" : marks.bold ? "**" : marks.italic ? "_" : "";
  // A backtick inside code needs a longer fence around it.
  const std::string tick(marks.code ? longestRun(core, '`') + 1 : 0, '`');
  const bool padCode = marks.code && (core.front() == '`' || core.back() == '`');
  std::string out(text.substr(0, first));
  out += emphasis;
  if (marks.strikethrough) out += "~~";
  if (marks.underline) out += "<u>";
  out += tick;
  if (padCode) out += ' ';
  if (marks.href) out += '[';
  out += core;
  if (marks.href) out += "](" + *marks.href + ")";
  if (padCode) out += ' ';
  out += tick;
  if (marks.underline) out += "</u>";
  if (marks.strikethrough) out += "~~";
  out += emphasis;
  out += text.substr(last);
  return out;
}

// A cell's text on one line, its pipes escaped so that they do not end the cell.
std::string cellText(const Delta& cell) {
  std::string out;
  for (char c : writeInlineMarkdown(cell)) {
    if (c == '|') {
      out += "\\|";
    } else {
      out += c == '\n' ? ' ' : c;
    }
  }
  return out;
}

std::string writeTable(const Block& block) {
  std::string out;
  for (std::size_t r = 0; r < block.rows.size(); ++r) {
    if (r > 0) out += '\n';
    for (const Delta& cell : block.rows[r]) {
      const std::string text = cellText(cell);
      out += '|';
      out += text.empty() ? " " : text;
    }
    out += '|';
    if (r == 0) {
      out += "\n|";
      for (std::size_t c = 0; c < block.rows[r].size(); ++c) out += "-|";
    }
  }
  return out;
}

std::string writeCode(const Block& block) {
  const std::string text = block.delta.plainText();
  // A line of three backticks inside the code would end a three-backtick fence.
  const std::string fence(std::max<std::size_t>(3, longestRun(text, '`') + 1), '`');
  return fence + block.language.value_or("") + "\n" + text + "\n" + fence;
}

// The block's own lines, before indentation.
std::string writeBlock(const Block& block) {
  switch (block.type) {
    case BlockType::paragraph:
      return writeInlineMarkdown(block.delta);
    case BlockType::heading:
      return std::string(std::max(1, block.level), '#') + " " + writeInlineMarkdown(block.delta);
    case BlockType::bulletedList:
      return "* " + writeInlineMarkdown(block.delta);
    case BlockType::numberedList:
      return std::to_string(block.number.value_or(1)) + ". " + writeInlineMarkdown(block.delta);
    case BlockType::quote:
      return "> " + writeInlineMarkdown(block.delta);
    case BlockType::todoList:
      return std::string(block.checked ? "- [x]" : "- [ ]") + " " + writeInlineMarkdown(block.delta);
    case BlockType::code:
      return writeCode(block);
    case BlockType::divider:
      return "---";
    case BlockType::image:
      return "![](" + block.url + ")";
    case BlockType::table:
      return writeTable(block);
  }
  return "";
}

// Items of one list follow each other on the next line; every other pair of blocks has a blank line between them.
// A numbered item that starts at another number than 1 could not start a list right after a line of text.
bool sameList(const Block& before, const Block& after) {
  return isListItem(before.type) && after.type == before.type && after.number.value_or(1) == 1;
}

bool written(const Block& block) {
  if (block.type == BlockType::paragraph) return !block.delta.empty();
  if (block.type == BlockType::table) return !block.rows.empty();
  return true;
}

}  // namespace

std::string writeInlineMarkdown(const Delta& delta) {
  std::string out;
  for (const TextSegment& segment : delta.segments()) out += writeSegment(segment);
  return out;
}

std::string writeMarkdown(const std::vector<Block>& blocks) {
  std::string out;
  const Block* previous = nullptr;
  for (const Block& block : blocks) {
    if (!written(block)) continue;
    if (previous) out += sameList(*previous, block) ? "\n" : "\n\n";
    const std::string indent(static_cast<std::size_t>(std::max(0, block.depth)), '\t');
    const std::string text = writeBlock(block);
    out += indent;
    for (char c : text) {
      out += c;
      if (c == '\n') out += indent;
    }
    previous = &block;
  }
  return out;
}

}  // namespace tessarel
