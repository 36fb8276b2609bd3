#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// The inline attributes the toolbar switches, each true or not set; a link's target is kept beside them.
enum class InlineAttribute { bold, italic, underline, strikethrough, code };
inline constexpr std::array<InlineAttribute, 5> kInlineAttributes{
    InlineAttribute::bold, InlineAttribute::italic, InlineAttribute::underline, InlineAttribute::strikethrough,
    InlineAttribute::code};
// "bold", "italic", "underline", "strikethrough", "code".
[[nodiscard]] std::string_view inlineAttributeName(InlineAttribute attribute);

struct InlineMarks {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;
  bool code = false;
  std::optional<std::string> href;

  [[nodiscard]] bool has(InlineAttribute attribute) const;
  void set(InlineAttribute attribute, bool value);
  [[nodiscard]] bool plain() const { return *this == InlineMarks{}; }

  friend bool operator==(const InlineMarks&, const InlineMarks&) = default;
};

struct TextSegment {
  std::string text;  // UTF-8
  InlineMarks marks;

  friend bool operator==(const TextSegment&, const TextSegment&) = default;
};

// A block's text: a run of marked segments. Offsets and lengths count Unicode characters (code points), as the
// text view does. Every member keeps the run normal: no empty segment, and no two neighbours with the same marks.
class Delta {
 public:
  Delta() = default;
  explicit Delta(std::string text, InlineMarks marks = {});
  explicit Delta(std::vector<TextSegment> segments);

  [[nodiscard]] const std::vector<TextSegment>& segments() const { return segments_; }
  [[nodiscard]] bool empty() const { return segments_.empty(); }
  [[nodiscard]] int length() const;
  [[nodiscard]] std::string plainText() const;

  // The characters from `from` to `to`, clamped to the run.
  [[nodiscard]] Delta slice(int from, int to) const;
  void append(const Delta& other);
  void append(std::string_view text, const InlineMarks& marks);
  // This run with the characters from `from` to `to` replaced by `inserted`.
  [[nodiscard]] Delta replaced(int from, int to, const Delta& inserted) const;
  // The marks of the character at `offset`; none past the end.
  [[nodiscard]] std::optional<InlineMarks> marksAt(int offset) const;
  // Whether every character from `from` to `to` has `attribute`; false for an empty range.
  [[nodiscard]] bool allHave(int from, int to, InlineAttribute attribute) const;
  // This run with `attribute` set to `value` from `from` to `to`.
  [[nodiscard]] Delta withAttribute(int from, int to, InlineAttribute attribute, bool value) const;

  friend bool operator==(const Delta&, const Delta&) = default;

 private:
  std::vector<TextSegment> segments_;
};

// The number of code points in `text`, and the byte index of the code point `offset` (clamped to the end).
[[nodiscard]] int utf8Length(std::string_view text);
[[nodiscard]] std::size_t utf8ByteIndex(std::string_view text, int offset);

enum class BlockType { paragraph, heading, bulletedList, numberedList, quote, todoList, code, divider, image, table };
// The component's type names: "paragraph", "heading", "bulleted_list", "numbered_list", "quote", "todo_list", "code",
// "divider", "image", "table".
[[nodiscard]] std::string_view blockTypeName(BlockType type);
// Dividers, images and tables hold no text: the caret stands before or after them.
[[nodiscard]] bool holdsText(BlockType type);
[[nodiscard]] bool isListItem(BlockType type);

// One block of the document. The document is a flat list in reading order: a block's children are the blocks after
// it that are one deeper, so `depth` says how many parents a block has (child blocks of a list item, to-do item,
// quote or paragraph).
struct Block {
  BlockType type = BlockType::paragraph;
  Delta delta;
  int depth = 0;
  int level = 1;                         // heading
  std::optional<int> number;             // numbered list item: the number it is written with, else 1
  bool checked = false;                  // to-do item
  std::optional<std::string> language;   // code block
  std::string url;                       // image
  std::vector<std::vector<Delta>> rows;  // table: rows of cells, the first row the header

  [[nodiscard]] static Block paragraph(Delta text = {}, int depth = 0);
  [[nodiscard]] static Block heading(int level, Delta text);
  // A block of `type` with only its text (and `level` for headings): the toolbar's block items make these.
  [[nodiscard]] static Block ofType(BlockType type, Delta text, int level = 1, int depth = 0);

  // The positions a caret may take in this block: its characters, or one place after an atom.
  [[nodiscard]] int length() const { return holdsText(type) ? delta.length() : 1; }

  friend bool operator==(const Block&, const Block&) = default;
};

}  // namespace tessarel
