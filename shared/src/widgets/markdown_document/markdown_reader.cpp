/*
 * Turns Markdown into the editor's flat block list by reacting to md4c's callbacks. The text first
 * passes through widenTableDelimiters. Then enterBlock adds blocks and aims target_ at the place
 * to fill, span tracks the marks in force, text prepares each piece and append writes it with
 * those marks, and leaveBlock completes blocks. Open quotes, lists and items are kept on a stack,
 * from which a block's depth is worked out. Blocks are remembered by index, since blocks_ may move
 * its elements as it grows. A Reader serves one parse, because read gives its blocks away.
 */
#include "shared/src/widgets/markdown_document/markdown_reader.h"

#include <md4c.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/utf8_append.h"

namespace tessarel {
namespace {

// The character an entity stands for; an entity the editor does not know stays as it was written.
std::string decodeEntity(std::string_view entity) {
  // The size test leaves at least one character between "&#" and ";". In "&#65;" the digits start
  // at 2 and number 5 - 3 = 2; in "&#x41;" they start at 3 and number 6 - 4 = 2. Both give "A".
  if (entity.size() > 3 && entity[1] == '#') {
    const bool hex = entity[2] == 'x' || entity[2] == 'X';
    const std::string digits(entity.substr(hex ? 3 : 2, entity.size() - (hex ? 4 : 3)));
    std::string out;
    appendUtf8(out, std::strtoul(digits.c_str(), nullptr, hex ? 16 : 10));
    return out;
  }
  if (entity == "&amp;") return "&";
  if (entity == "&lt;") return "<";
  if (entity == "&gt;") return ">";
  if (entity == "&quot;") return "\"";
  if (entity == "&apos;") return "'";
  if (entity == "&nbsp;") return "\xC2\xA0";
  return std::string(entity);
}

std::string attributeText(const MD_ATTRIBUTE& attribute) {
  std::string text;
  // An indented code block's language comes without any parts.
  if (attribute.size == 0 || !attribute.substr_offsets || !attribute.substr_types) return text;
  // The offsets have one entry more than the parts, equal to the size: it ends the loop and gives
  // the last part its end.
  for (unsigned i = 0; attribute.substr_offsets[i] < attribute.size; ++i) {
    const std::string_view part(attribute.text + attribute.substr_offsets[i],
                                attribute.substr_offsets[i + 1] - attribute.substr_offsets[i]);
    switch (attribute.substr_types[i]) {
      case MD_TEXT_ENTITY:
        text += decodeEntity(part);
        break;
      case MD_TEXT_NULLCHAR:
        // U+FFFD, the replacement character, in UTF-8.
        text += "\xEF\xBF\xBD";
        break;
      default:
        text.append(part);
    }
  }
  return text;
}

// Whether `line` is a table's delimiter row: cells of hyphens with optional colons, between pipes.
bool delimiterRow(std::string_view line) {
  // Both are required: hyphens without a pipe may be a divider or a heading's underline.
  bool pipe = false, hyphen = false;
  for (char c : line) {
    if (c == '|') {
      pipe = true;
    } else if (c == '-') {
      hyphen = true;
    } else if (c != ':' && c != ' ' && c != '\t') {
      return false;
    }
  }
  return pipe && hyphen;
}

// md4c (0.4.8) takes a delimiter cell only with three characters or more, where tables as they are commonly written
// (and as the writer writes them) have "|-|-|": such rows get their cells widened to "---", outside fenced code.
std::string widenTableDelimiters(std::string_view markdown) {
  std::string out;
  out.reserve(markdown.size() + 64);
  bool fenced = false;
  bool previousHasPipe = false;
  std::size_t begin = 0;
  while (begin <= markdown.size()) {
    std::size_t end = markdown.find('\n', begin);
    if (end == std::string_view::npos) end = markdown.size();
    const std::string_view line = markdown.substr(begin, end - begin);
    // Indentation and quote signs are skipped, so a fence inside a quote is noticed too.
    const std::size_t first = line.find_first_not_of(" \t>");
    const std::string_view content = first == std::string_view::npos ? std::string_view() : line.substr(first);
    if (content.starts_with("```") || content.starts_with("~~~")) fenced = !fenced;
    // A delimiter row counts only right below a line with a pipe, which may be the table's header.
    if (!fenced && previousHasPipe && delimiterRow(line)) {
      for (std::size_t i = 0; i < line.size(); ++i) {
        out += line[i];
        // Hyphens are added after the last one of a run, as many as it lacks to three: "|-|:--|"
        // becomes "|---|:---|".
        const bool cellEnd = i + 1 == line.size() || line[i + 1] == '|' || line[i + 1] == ' ' || line[i + 1] == ':';
        if (line[i] == '-' && cellEnd) {
          std::size_t run = 0;
          while (run <= i && line[i - run] == '-') ++run;
          if (run < 3) out.append(3 - run, '-');
        }
      }
    } else {
      out += line;
    }
    previousHasPipe = !fenced && line.find('|') != std::string_view::npos;
    // Text that ends in a newline gets one more round with an empty line, so the newline is copied
    // and no second one added.
    if (end == markdown.size()) break;
    out += '\n';
    begin = end + 1;
  }
  return out;
}

bool blank(std::string_view text) {
  // Empty text counts as blank as well.
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n'; });
}

// Builds the blocks from md4c's calls, which come per block and span in reading order.
class Reader {
 public:
  std::vector<Block> read(std::string_view markdown) {
    MD_PARSER parser{};
    // To-do items, tables and strikethrough are extensions in md4c; without these flags their
    // syntax arrives as ordinary text.
    parser.flags = MD_FLAG_TASKLISTS | MD_FLAG_TABLES | MD_FLAG_STRIKETHROUGH;
    // md4c takes plain function pointers, so the lambdas capture nothing and get the Reader back
    // through `self`. Returning 0 lets the parse go on.
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
      static_cast<Reader*>(self)->enterBlock(type, detail);
      return 0;
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
      static_cast<Reader*>(self)->leaveBlock(type);
      return 0;
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
      static_cast<Reader*>(self)->span(type, detail, true);
      return 0;
    };
    parser.leave_span = [](MD_SPANTYPE type, void* detail, void* self) {
      static_cast<Reader*>(self)->span(type, detail, false);
      return 0;
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
      static_cast<Reader*>(self)->text(type, std::string_view(text, size));
      return 0;
    };
    const std::string source = widenTableDelimiters(markdown);
    if (md_parse(source.data(), static_cast<MD_SIZE>(source.size()), &parser, this) != 0) {
      // md4c fails only when it runs out of memory: keep the text rather than lose it.
      return {Block::paragraph(Delta(std::string(markdown)))};
    }
    // A member is not moved out by a plain return, so without std::move the whole list would be
    // copied.
    return std::move(blocks_);
  }

 private:
  enum class Kind { quote, list, item };
  // One open quote, list or list item. `ordered`, `start` and `items` serve lists; `block`, the
  // index of the item's own block, and `textTaken` serve items.
  struct Container {
    Kind kind;
    bool ordered = false;
    unsigned start = 1;
    int items = 0;
    int block = -1;
    bool textTaken = false;
  };
  // Where text goes: a block's text, or one cell of a table.
  struct Target {
    // With `row` at -1 the text goes to the block itself; with `block` at -1 there is nowhere to
    // write.
    int block = -1;
    int row = -1;
    int cell = -1;
  };

  [[nodiscard]] int itemDepth() const {
    // Only items add depth, not quotes or the lists themselves. A paragraph that is a child of an
    // item within another item gets depth 2, unless the limit is lower.
    const auto items = std::count_if(containers_.begin(), containers_.end(),
                                     [](const Container& container) { return container.kind == Kind::item; });
    return std::min(static_cast<int>(items), kMaxBlockDepth);
  }
  [[nodiscard]] bool inQuote() const {
    return std::any_of(containers_.begin(), containers_.end(),
                       [](const Container& container) { return container.kind == Kind::quote; });
  }

  // A block inside a list item that is not its first text is one of its children.
  void beginChild() {
    // Once this is set, a later paragraph gets its own block instead of filling the item, as in an
    // item that begins with a heading.
    if (!containers_.empty() && containers_.back().kind == Kind::item) containers_.back().textTaken = true;
  }

  int add(Block block) {
    blocks_.push_back(std::move(block));
    return static_cast<int>(blocks_.size()) - 1;
  }

  int addTextBlock(BlockType type) {
    beginChild();
    // Text directly inside a quote (not inside a list within it) is a quote block.
    if ((type == BlockType::paragraph || type == BlockType::heading) && inQuote() &&
        containers_.back().kind == Kind::quote) {
      // A heading directly in a quote becomes a quote block too, while code keeps its type.
      type = BlockType::quote;
    }
    Block block;
    block.type = type;
    block.depth = itemDepth();
    const int index = add(std::move(block));
    target_ = {index};
    return index;
  }

  void enterBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_QUOTE:
        beginChild();
        containers_.push_back({Kind::quote});
        break;
      case MD_BLOCK_UL:
        beginChild();
        containers_.push_back({Kind::list});
        break;
      case MD_BLOCK_OL:
        beginChild();
        containers_.push_back({Kind::list, true, static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start});
        break;
      case MD_BLOCK_LI: {
        const auto* item = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
        Container* list = containers_.empty() ? nullptr : &containers_.back();
        Block block;
        // Taken before the item itself is pushed, so an outermost item has depth 0 and its
        // children 1.
        block.depth = itemDepth();
        if (item->is_task) {
          block.type = BlockType::todoList;
          block.checked = item->task_mark == 'x' || item->task_mark == 'X';
        } else if (list && list->ordered) {
          block.type = BlockType::numberedList;
          // Only a list's first item carries a number, and only when it isn't 1: a list written 3,
          // 4, 5 gives 3 and then none.
          if (list->items == 0 && list->start != 1) block.number = static_cast<int>(list->start);
        } else {
          block.type = BlockType::bulletedList;
        }
        // Has to come before the push_back below, which may move the containers and leave `list`
        // dangling.
        if (list) ++list->items;
        const int index = add(std::move(block));
        containers_.push_back({Kind::item, false, 1, 0, index});
        // A tight list item's text comes without a paragraph around it.
        target_ = {index};
        break;
      }
      case MD_BLOCK_HR:
        beginChild();
        add(Block{.type = BlockType::divider, .depth = itemDepth()});
        break;
      case MD_BLOCK_H: {
        const int index = addTextBlock(BlockType::heading);
        blocks_[index].level = static_cast<int>(static_cast<MD_BLOCK_H_DETAIL*>(detail)->level);
        break;
      }
      case MD_BLOCK_CODE: {
        const int index = addTextBlock(BlockType::code);
        const std::string language = attributeText(static_cast<MD_BLOCK_CODE_DETAIL*>(detail)->lang);
        if (!language.empty()) blocks_[index].language = language;
        break;
      }
      case MD_BLOCK_HTML:
        // paragraph_ stays closed here, which lets text tell raw HTML from a real paragraph.
        addTextBlock(BlockType::paragraph);
        break;
      case MD_BLOCK_P:
        // The first paragraph of a loose item is the item's own text and adds no block. paragraph_
        // isn't opened for it, so an image alone there stays as Markdown text and the item keeps
        // its type.
        if (!containers_.empty() && containers_.back().kind == Kind::item && !containers_.back().textTaken) {
          containers_.back().textTaken = true;
          target_ = {containers_.back().block};
        } else {
          addTextBlock(BlockType::paragraph);
          paragraph_ = {true};
        }
        break;
      case MD_BLOCK_TABLE:
        beginChild();
        table_ = add(Block{.type = BlockType::table, .depth = itemDepth()});
        break;
      case MD_BLOCK_TR:
        if (table_ >= 0) blocks_[table_].rows.emplace_back();
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        if (table_ >= 0 && !blocks_[table_].rows.empty()) {
          auto& row = blocks_[table_].rows.back();
          row.emplace_back();
          // The cell just added is the last of the last row, hence the sizes less one.
          target_ = {table_, static_cast<int>(blocks_[table_].rows.size()) - 1, static_cast<int>(row.size()) - 1};
        }
        break;
      default:
        break;
    }
  }

  void leaveBlock(MD_BLOCKTYPE type) {
    switch (type) {
      case MD_BLOCK_QUOTE:
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
      case MD_BLOCK_LI:
        if (!containers_.empty()) containers_.pop_back();
        target_ = {};
        break;
      case MD_BLOCK_P:
        // One image with nothing but blanks around it turns the paragraph into an image block. The
        // assignment discards the Markdown that span appended for the image and keeps the depth.
        if (paragraph_.open && paragraph_.images == 1 && !paragraph_.otherText && target_.block >= 0) {
          Block& block = blocks_[target_.block];
          block = Block{.type = BlockType::image, .depth = block.depth, .url = paragraph_.imageUrl};
        }
        paragraph_ = {};
        target_ = {};
        break;
      case MD_BLOCK_CODE:
      case MD_BLOCK_HTML:
        if (target_.block >= 0) {
          Block& block = blocks_[target_.block];
          const int size = block.delta.length();
          // The newline that ends the last line isn't content: "a\nb\n" has 4 characters, and
          // slice(0, 3) leaves "a\nb".
          if (block.delta.plainText().ends_with('\n')) block.delta = block.delta.slice(0, size - 1);
        }
        target_ = {};
        break;
      case MD_BLOCK_TABLE:
        if (table_ >= 0) {
          auto& rows = blocks_[table_].rows;
          std::size_t columns = 0;
          for (const auto& row : rows) columns = std::max(columns, row.size());
          // Shorter rows are filled up with empty cells, so all rows of the table end up equally
          // wide.
          for (auto& row : rows) row.resize(columns);
        }
        table_ = -1;
        target_ = {};
        break;
      case MD_BLOCK_H:
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        target_ = {};
        break;
      default:
        break;
    }
  }

  void span(MD_SPANTYPE type, void* detail, bool enter) {
    // The marks are counted, not switched, because emphasis can sit inside emphasis: the end of
    // the inner span must not end the outer one.
    const int step = enter ? 1 : -1;
    switch (type) {
      case MD_SPAN_EM:
        emphasis_ += step;
        break;
      case MD_SPAN_STRONG:
        strong_ += step;
        break;
      case MD_SPAN_DEL:
        strike_ += step;
        break;
      case MD_SPAN_CODE:
        code_ += step;
        break;
      case MD_SPAN_A:
        if (enter) {
          links_.push_back(attributeText(static_cast<MD_SPAN_A_DETAIL*>(detail)->href));
        } else if (!links_.empty()) {
          links_.pop_back();
        }
        break;
      case MD_SPAN_IMG:
        if (enter) {
          // Only the outermost image sets the url; an image within its alt text adds just its own
          // alt text.
          if (image_++ == 0) {
            imageAlt_.clear();
            imageUrl_ = attributeText(static_cast<MD_SPAN_IMG_DETAIL*>(detail)->src);
          }
        } else if (--image_ == 0) {
          // An image inside text stays as the Markdown that wrote it.
          append("![" + imageAlt_ + "](" + imageUrl_ + ")");
          // The Markdown above went straight to append, not through text, which would have set
          // otherText and kept the paragraph from becoming an image block.
          ++paragraph_.images;
          paragraph_.imageUrl = imageUrl_;
        }
        break;
      default:
        break;
    }
  }

  void text(MD_TEXTTYPE type, std::string_view text) {
    std::string piece;
    switch (type) {
      case MD_TEXT_NULLCHAR:
        piece = "\xEF\xBF\xBD";
        break;
      case MD_TEXT_BR:
      case MD_TEXT_SOFTBR:
        piece = "\n";
        break;
      case MD_TEXT_ENTITY:
        piece = decodeEntity(text);
        break;
      case MD_TEXT_HTML: {
        // Underline tags are markup only in running text. In a raw HTML block kept as a paragraph,
        // `paragraph_.open` is false and the tags stay as written.
        const bool inline_html = target_.block < 0 || blocks_[target_.block].type != BlockType::paragraph ||
                                 paragraph_.open || target_.row >= 0;
        const std::string tag = lowerCaseAscii(text);
        if (inline_html && tag == "<u>") {
          ++underline_;
          return;
        }
        // A closing tag without an open one stays in the text, and the count can't fall below
        // zero.
        if (inline_html && tag == "</u>" && underline_ > 0) {
          --underline_;
          return;
        }
        piece = std::string(text);
        break;
      }
      default:
        piece = std::string(text);
    }
    // Inside an image the text is its alt text, held back until the span ends.
    if (image_ > 0) {
      imageAlt_ += piece;
      return;
    }
    if (!blank(piece)) paragraph_.otherText = true;
    append(piece);
  }

  void append(const std::string& text) {
    Delta* delta = targetDelta();
    if (!delta) return;
    InlineMarks marks;
    // Code block text takes no marks, even while an underline is open.
    if (target_.row < 0 && blocks_[target_.block].type == BlockType::code) {
      delta->append(text, marks);
      return;
    }
    marks.bold = strong_ > 0;
    marks.italic = emphasis_ > 0;
    marks.strikethrough = strike_ > 0;
    marks.code = code_ > 0;
    marks.underline = underline_ > 0;
    // The innermost open link gives the target.
    if (!links_.empty()) marks.href = links_.back();
    delta->append(text, marks);
  }

  Delta* targetDelta() {
    // Null means there is no place for text, and append then drops the piece. The pointer holds
    // only until blocks_ or the table's rows grow, so it is used at once.
    if (target_.block < 0 || target_.block >= static_cast<int>(blocks_.size())) return nullptr;
    Block& block = blocks_[target_.block];
    if (target_.row < 0) return &block.delta;
    return &block.rows[target_.row][target_.cell];
  }

  // What leaveBlock needs to know to recognise a paragraph made of a single image. `open` is set
  // only for a paragraph that got its own block.
  struct Paragraph {
    bool open = false;
    int images = 0;
    bool otherText = false;
    std::string imageUrl;
  };

  std::vector<Block> blocks_;
  std::vector<Container> containers_;
  Target target_;
  Paragraph paragraph_;
  // Index of the open table, -1 outside one. A single index is enough, as Markdown table cells
  // hold inline content only.
  int table_ = -1;
  int emphasis_ = 0, strong_ = 0, strike_ = 0, code_ = 0, underline_ = 0;
  std::vector<std::string> links_;
  int image_ = 0;
  std::string imageAlt_, imageUrl_;
};

}  // namespace

// Empty Markdown gives an empty list, not an empty paragraph.
std::vector<Block> readMarkdown(std::string_view markdown) { return Reader().read(markdown); }

}  // namespace tessarel
