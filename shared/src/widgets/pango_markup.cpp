/*
 * Turns markdown into Pango markup, and into plain text by way of that markup. md4c parses the
 * source and calls back for blocks, spans and text in document order; the Renderer appends to one
 * string as they come, keeping just the open lists, an item flag and the table column between
 * calls. Document text is escaped on the way in, so the tags in the result are the Renderer's own.
 * If a parse fails, the source text is returned instead.
 */
#include "shared/src/widgets/pango_markup.h"

#include <glib.h>
#include <md4c.h>
#include <pango/pango.h>

#include <vector>

namespace tessarel {
namespace {

// Takes the size because md4c's text is a slice without a terminator.
std::string escaped(const char* text, std::size_t size) {
  gchar* markup = g_markup_escape_text(text, static_cast<gssize>(size));
  std::string result(markup);
  g_free(markup);
  return result;
}

// Good for one render() call, as its state is not reset; the style is held by reference and must
// outlive it.
class Renderer {
 public:
  explicit Renderer(const MarkdownMarkupStyle& style) : style_(style) {}

  std::string render(std::string_view markdown) {
    MD_PARSER parser{};
    // With HTML off, raw tags in the source arrive as ordinary text and get escaped instead of
    // reaching Pango.
    parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_TABLES | MD_FLAG_NOHTML;
    if (style_.githubFlavoured) parser.flags |= MD_FLAG_TASKLISTS | MD_FLAG_PERMISSIVEAUTOLINKS;
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
      return static_cast<Renderer*>(self)->enterBlock(type, detail);
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
      return static_cast<Renderer*>(self)->leaveBlock(type, detail);
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
      return static_cast<Renderer*>(self)->span(type, detail, true);
    };
    parser.leave_span = [](MD_SPANTYPE type, void* detail, void* self) {
      return static_cast<Renderer*>(self)->span(type, detail, false);
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
      return static_cast<Renderer*>(self)->text(type, text, size);
    };
    if (md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, this) != 0) {
      return escaped(markdown.data(), markdown.size());
    }
    while (!out_.empty() && out_.back() == '\n') out_.pop_back();
    return out_;
  }

 private:
  struct ListLevel {
    bool ordered = false;
    unsigned next = 1;
  };

  // Outside a list, output ending in a word gets two line breaks and so a blank line; within a
  // list it gets one. Empty output gets none, so the result does not start blank.
  void separateBlock() {
    if (out_.empty()) return;
    if (!out_.ends_with("\n")) out_ += '\n';
    if (lists_.empty() && !out_.ends_with("\n\n")) out_ += '\n';
  }

  int enterBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_P:
        // A loose list wraps its item text in paragraphs, and a break here would part the bullet
        // from its text.
        if (!inItem_) separateBlock();
        break;
      case MD_BLOCK_H:
        separateBlock();
        out_ += static_cast<MD_BLOCK_H_DETAIL*>(detail)->level <= 2 ? "<span size=\"large\" weight=\"bold\">"
                                                                    : "<span weight=\"bold\">";
        break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        if (lists_.empty()) separateBlock();
        lists_.push_back(
            {type == MD_BLOCK_OL, type == MD_BLOCK_OL ? static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start : 1u});
        break;
      case MD_BLOCK_LI: {
        if (!out_.empty() && !out_.ends_with("\n")) out_ += '\n';
        // Two spaces per enclosing list: none at the top level, four at the third. The parser
        // reports items only within a list, so the stack is not empty.
        out_ += std::string(2 * (lists_.size() - 1), ' ');
        ListLevel& level = lists_.back();
        out_ += level.ordered ? std::to_string(level.next++) + ". " : "• ";
        const auto* item = static_cast<MD_BLOCK_LI_DETAIL*>(detail);
        if (item->is_task) out_ += item->task_mark == ' ' ? "☐ " : "☑ ";
        inItem_ = true;
        break;
      }
      case MD_BLOCK_QUOTE:
        separateBlock();
        out_ += "<i>";
        break;
      case MD_BLOCK_CODE:
        separateBlock();
        out_ += "<tt>";
        break;
      case MD_BLOCK_HR:
        separateBlock();
        out_ += "──────────";
        break;
      case MD_BLOCK_TR:
        if (!out_.empty() && !out_.ends_with("\n")) out_ += '\n';
        cell_ = 0;
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        if (cell_++ > 0) out_ += "  |  ";
        if (type == MD_BLOCK_TH) out_ += "<b>";
        break;
      case MD_BLOCK_TABLE:
        separateBlock();
        break;
      default:
        break;
    }
    return 0;
  }

  int leaveBlock(MD_BLOCKTYPE type, void*) {
    switch (type) {
      case MD_BLOCK_H:
        out_ += "</span>";
        break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        lists_.pop_back();
        break;
      case MD_BLOCK_LI:
        inItem_ = false;
        break;
      case MD_BLOCK_QUOTE:
        while (out_.ends_with("\n")) out_.pop_back();
        out_ += "</i>";
        break;
      // Code text arrives with the line break of its last line, which is trimmed so that the
      // closing tag follows the code directly.
      case MD_BLOCK_CODE:
        while (out_.ends_with("\n")) out_.pop_back();
        out_ += "</tt>";
        break;
      case MD_BLOCK_TH:
        out_ += "</b>";
        break;
      default:
        break;
    }
    return 0;
  }

  int span(MD_SPANTYPE type, void* detail, bool entering) {
    switch (type) {
      case MD_SPAN_EM:
        out_ += entering ? "<i>" : "</i>";
        break;
      case MD_SPAN_STRONG:
        out_ += entering ? "<b>" : "</b>";
        break;
      case MD_SPAN_CODE:
        out_ += entering ? "<tt><span background=\"" + style_.codeBackground.css() + "\">" : "</span></tt>";
        break;
      case MD_SPAN_DEL:
        out_ += entering ? "<s>" : "</s>";
        break;
      case MD_SPAN_A: {
        const MD_ATTRIBUTE& href = static_cast<MD_SPAN_A_DETAIL*>(detail)->href;
        const std::string look = "<span foreground=\"" + style_.linkColor.css() + "\" underline=\"single\">";
        if (!style_.linkTargets) {
          out_ += entering ? look : "</span>";
        } else {
          // The closing tags come in reverse order of the opening ones, as Pango rejects badly
          // nested markup.
          out_ += entering ? "<a href=\"" + escaped(href.text, href.size) + "\">" + look : "</span></a>";
        }
        break;
      }
      case MD_SPAN_U:
        out_ += entering ? "<u>" : "</u>";
        break;
      // An image ends here: it gets no tag, and its alternative text comes through as ordinary
      // text.
      default:
        break;
    }
    return 0;
  }

  int text(MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size) {
    switch (type) {
      case MD_TEXT_BR:
        out_ += '\n';
        break;
      case MD_TEXT_SOFTBR:
        out_ += ' ';
        break;
      case MD_TEXT_NULLCHAR:
        out_ += "\xEF\xBF\xBD";
        break;
      case MD_TEXT_ENTITY:
        out_ += entity(std::string(text, size));
        break;
      default:
        out_ += escaped(text, size);
        break;
    }
    return 0;
  }

  // The few named entities markdown writers use, and numeric ones; others stay as written.
  static std::string entity(const std::string& name) {
    // Pango's parser knows these four, so they pass as they are; the non-breaking space is unknown
    // to it and is replaced by the character itself.
    if (name == "&amp;") return "&amp;";
    if (name == "&lt;") return "&lt;";
    if (name == "&gt;") return "&gt;";
    if (name == "&quot;") return "&quot;";
    if (name == "&nbsp;") return "\xC2\xA0";
    if (name.size() > 3 && name[1] == '#') {
      const bool hex = name[2] == 'x' || name[2] == 'X';
      // Decimal 65 is read from index 2 in base 10, hexadecimal 41 from index 3 in base 16; both
      // give the letter A. Reading stops at the semicolon.
      const gunichar code =
          static_cast<gunichar>(g_ascii_strtoull(name.c_str() + (hex ? 3 : 2), nullptr, hex ? 16 : 10));
      // Zero and invalid code points such as surrogates fall through and are shown as written.
      if (code != 0 && g_unichar_validate(code)) {
        char buffer[6];
        const int length = g_unichar_to_utf8(code, buffer);
        // Escaped again, since number 60 is a less-than sign and would open a tag.
        return escaped(buffer, static_cast<std::size_t>(length));
      }
    }
    return escaped(name.data(), name.size());
  }

  const MarkdownMarkupStyle& style_;
  std::string out_;
  std::vector<ListLevel> lists_;
  bool inItem_ = false;
  unsigned cell_ = 0;
};

}  // namespace

std::string markdownToPangoMarkup(std::string_view markdown, const MarkdownMarkupStyle& style) {
  return Renderer(style).render(markdown);
}

// Lets Pango strip the tags and resolve the entities, so bullets, item numbers and cell separators
// remain in the text.
std::string markdownToPlainText(std::string_view markdown) {
  const std::string markup = markdownToPangoMarkup(markdown);
  char* text = nullptr;
  if (!pango_parse_markup(markup.c_str(), static_cast<int>(markup.size()), 0, nullptr, &text, nullptr, nullptr)) {
    return std::string(markdown);
  }
  std::string plain(text);
  g_free(text);
  return plain;
}

}  // namespace tessarel
