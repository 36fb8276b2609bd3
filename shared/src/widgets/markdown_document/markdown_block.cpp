/*
 * Implements the marked text that blocks carry, with helpers that name, classify and build blocks.
 * Each segment enters a Delta through push, which keeps the run normal; adding to segments_
 * directly could split equal text in different ways and make equal deltas compare unequal. Edits
 * are built from slice and append and give a new run. Offsets count characters while segments
 * store bytes, so slice converts between the two.
 */
#include "shared/src/widgets/markdown_document/markdown_block.h"

#include <algorithm>
#include <utility>

namespace tessarel {
namespace {

// Bytes of the form 10xxxxxx continue a character. In "é" (C3 A9) the second byte matches, so
// counting the others gives 1.
bool continuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Appends one segment to a run being built, merging it into the last when their marks are equal.
void push(std::vector<TextSegment>& segments, std::string_view text, const InlineMarks& marks) {
  if (text.empty()) return;
  // Equal marks include the link target, so neighbouring links to different places stay separate
  // segments.
  if (!segments.empty() && segments.back().marks == marks) {
    segments.back().text.append(text);
    return;
  }
  segments.push_back({std::string(text), marks});
}

}  // namespace

std::string_view inlineAttributeName(InlineAttribute attribute) {
  switch (attribute) {
    case InlineAttribute::bold:
      return "bold";
    case InlineAttribute::italic:
      return "italic";
    case InlineAttribute::underline:
      return "underline";
    case InlineAttribute::strikethrough:
      return "strikethrough";
    case InlineAttribute::code:
      return "code";
  }
  return "";
}

bool InlineMarks::has(InlineAttribute attribute) const {
  switch (attribute) {
    case InlineAttribute::bold:
      return bold;
    case InlineAttribute::italic:
      return italic;
    case InlineAttribute::underline:
      return underline;
    case InlineAttribute::strikethrough:
      return strikethrough;
    case InlineAttribute::code:
      return code;
  }
  return false;
}

void InlineMarks::set(InlineAttribute attribute, bool value) {
  switch (attribute) {
    case InlineAttribute::bold:
      bold = value;
      break;
    case InlineAttribute::italic:
      italic = value;
      break;
    case InlineAttribute::underline:
      underline = value;
      break;
    case InlineAttribute::strikethrough:
      strikethrough = value;
      break;
    case InlineAttribute::code:
      code = value;
      break;
  }
}

int utf8Length(std::string_view text) {
  int count = 0;
  for (char byte : text) count += continuationByte(byte) ? 0 : 1;
  return count;
}

std::size_t utf8ByteIndex(std::string_view text, int offset) {
  if (offset <= 0) return 0;
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (continuationByte(text[i])) continue;
    // Tested before counting, so `i` is the first byte of the character sought. In "aéb" with
    // offset 2, a is at byte 0, é at 1 and b at 3, which is returned.
    if (seen == offset) return i;
    ++seen;
  }
  return text.size();
}

Delta::Delta(std::string text, InlineMarks marks) { push(segments_, text, marks); }

Delta::Delta(std::vector<TextSegment> segments) {
  // Pushing one by one, instead of taking the vector over, drops empty segments and joins equal
  // neighbours.
  for (const TextSegment& segment : segments) push(segments_, segment.text, segment.marks);
}

int Delta::length() const {
  int total = 0;
  for (const TextSegment& segment : segments_) total += utf8Length(segment.text);
  return total;
}

std::string Delta::plainText() const {
  std::string text;
  for (const TextSegment& segment : segments_) text += segment.text;
  return text;
}

Delta Delta::slice(int from, int to) const {
  Delta result;
  if (to <= from) return result;
  // `start` and `end` place each segment within the whole run, while `a` and `b` count from the
  // segment's own start. With segments "abc" and "def", slice(2, 4) takes 2 to 3 of the first and
  // 0 to 1 of the second, giving "c" and "d".
  int start = 0;
  for (const TextSegment& segment : segments_) {
    const int size = utf8Length(segment.text);
    const int end = start + size;
    if (end > from && start < to) {
      const int a = std::max(from, start) - start;
      const int b = std::min(to, end) - start;
      const std::size_t begin = utf8ByteIndex(segment.text, a);
      push(result.segments_, std::string_view(segment.text).substr(begin, utf8ByteIndex(segment.text, b) - begin),
           segment.marks);
    }
    if (end >= to) break;
    start = end;
  }
  return result;
}

void Delta::append(const Delta& other) {
  for (const TextSegment& segment : other.segments_) push(segments_, segment.text, segment.marks);
}

void Delta::append(std::string_view text, const InlineMarks& marks) { push(segments_, text, marks); }

Delta Delta::replaced(int from, int to, const Delta& inserted) const {
  // Equal `from` and `to` make this an insertion. Past the end slice clamps, so `inserted` is then
  // simply appended.
  const int size = length();
  Delta result = slice(0, from);
  result.append(inserted);
  result.append(slice(to, size));
  return result;
}

std::optional<InlineMarks> Delta::marksAt(int offset) const {
  if (offset < 0) return std::nullopt;
  int start = 0;
  for (const TextSegment& segment : segments_) {
    const int end = start + utf8Length(segment.text);
    // An offset on the border of two segments belongs to the second: after "ab", offset 2 is the
    // next segment's first character.
    if (offset < end) return segment.marks;
    start = end;
  }
  return std::nullopt;
}

bool Delta::allHave(int from, int to, InlineAttribute attribute) const {
  if (to <= from) return false;
  int start = 0;
  // Stays false when the range lies wholly past the end, so that no characters never count as all
  // having the attribute.
  bool any = false;
  for (const TextSegment& segment : segments_) {
    const int end = start + utf8Length(segment.text);
    if (end > from && start < to) {
      if (!segment.marks.has(attribute)) return false;
      any = true;
    }
    if (end >= to) break;
    start = end;
  }
  return any;
}

Delta Delta::withAttribute(int from, int to, InlineAttribute attribute, bool value) const {
  const int size = length();
  Delta result = slice(0, from);
  // Each segment is a copy, so this run stays as it is. Appending again merges what has become
  // equal: with "a" bold and "bc" plain, bold from 1 to 2 gives "ab" bold and "c" plain.
  for (TextSegment segment : slice(from, to).segments_) {
    segment.marks.set(attribute, value);
    result.append(segment.text, segment.marks);
  }
  result.append(slice(to, size));
  return result;
}

std::string_view blockTypeName(BlockType type) {
  switch (type) {
    case BlockType::paragraph:
      return "paragraph";
    case BlockType::heading:
      return "heading";
    case BlockType::bulletedList:
      return "bulleted_list";
    case BlockType::numberedList:
      return "numbered_list";
    case BlockType::quote:
      return "quote";
    case BlockType::todoList:
      return "todo_list";
    case BlockType::code:
      return "code";
    case BlockType::divider:
      return "divider";
    case BlockType::image:
      return "image";
    case BlockType::table:
      return "table";
  }
  return "";
}

bool holdsText(BlockType type) {
  // A new block type counts as holding text unless it is excluded here.
  return type != BlockType::divider && type != BlockType::image && type != BlockType::table;
}

bool isListItem(BlockType type) {
  return type == BlockType::bulletedList || type == BlockType::numberedList || type == BlockType::todoList;
}

Block Block::paragraph(Delta text, int depth) {
  Block block;
  block.delta = std::move(text);
  block.depth = depth;
  return block;
}

Block Block::heading(int level, Delta text) {
  Block block = ofType(BlockType::heading, std::move(text), level);
  return block;
}

Block Block::ofType(BlockType type, Delta text, int level, int depth) {
  // Starting from a fresh block resets the number, the check mark, the language, the url and the
  // rows.
  Block block;
  block.type = type;
  block.delta = std::move(text);
  block.depth = depth;
  // Other types keep the default level; blocks are compared with their level, so a stray one would
  // make otherwise equal blocks differ.
  if (type == BlockType::heading) block.level = level;
  return block;
}

}  // namespace tessarel
