/*
 * Shows a document of blocks in a GTK text view and turns the user's typing into commands on the
 * document. Edits run in a circle: the buffer's edit handler passes an insertion or deletion to
 * the editor state, and the steps of the resulting transaction come back through
 * transactionApplied, which writes them into the buffer. The buffer holds one line per block plus
 * an empty last line, and lines_ keeps a record for each block line, so both must change together.
 * Code that writes to the buffer holds a Mirroring, and two flags mark selection changes in
 * progress, so that neither side echoes the other. List numbers, bullets and quote bars are not
 * buffer text but are painted over it at drawing time.
 */
#include "app/widgets/markdown_editor/markdown_text_view.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/markup.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>

#include "app/widgets/markdown_document/editing_commands.h"
#include "app/widgets/markdown_document/formatting_commands.h"
#include "app/widgets/markdown_document/markdown_reader.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/soft_assert.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/gradient_painting.h"

namespace tessarel {
namespace {

using Look = MarkdownEditorLook;

// U+2028 in UTF-8: three bytes but one character, like the line feed it stands for, so character
// offsets in a block and in its buffer line agree.
constexpr const char* kLineSeparator = "\xE2\x80\xA8";
// The extra left margin of a quote, which leaves drawMarkers the room for its bar.
constexpr int kQuoteInset = 16;
constexpr int kCodeInset = 8;

// A block's text as the buffer holds it: a line break inside the block is a line separator, which wraps the line
// without ending it.
void appendBufferText(std::string& out, std::string_view text) {
  // Going byte by byte is sound in UTF-8, since the byte of a line feed never occurs inside a
  // longer character.
  for (char c : text) {
    if (c == '\n') {
      out += kLineSeparator;
    } else {
      out += c;
    }
  }
}

// What the user inserted, as the document takes it: every kind of line end a line feed, and no anchor character.
std::string documentText(const Glib::ustring& text) {
  std::string out;
  out.reserve(text.bytes());
  const std::string& raw = text.raw();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r') {
      out += '\n';
      // A carriage return with a line feed is one line end: "a\r\nb" becomes "a\nb", not two
      // breaks.
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else if (raw.compare(i, 3, kLineSeparator) == 0 || raw.compare(i, 3, "\xE2\x80\xA9") == 0) {
      out += '\n';
      // The separators U+2028 and U+2029 take three bytes; two are skipped here and the loop's own
      // step takes the third.
      i += 2;
    } else if (raw.compare(i, 3, "\xEF\xBF\xBC") == 0) {
      // U+FFFC is the character by which GTK's text stands for an anchor. Text copied from a line
      // with a widget can carry it, and in the document it would be a stray character.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// The channels come as 0 to 255 and GDK wants 0 to 1; the opacity is passed on unscaled.
Gdk::RGBA rgba(Color color) {
  Gdk::RGBA out;
  out.set_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
  return out;
}

// A text run as Pango markup, for the labels of a table's cells.
std::string deltaMarkup(const Delta& delta, Color link) {
  std::string out;
  for (const TextSegment& segment : delta.segments()) {
    // Escaping comes before the tags are put around the text, so a cell with "a<b" in bold gives
    // "<b>a&lt;b</b>" and not broken markup.
    std::string text = Glib::Markup::escape_text(segment.text);
    const InlineMarks& m = segment.marks;
    if (m.code) text = "<tt>" + text + "</tt>";
    if (m.bold) text = "<b>" + text + "</b>";
    if (m.italic) text = "<i>" + text + "</i>";
    // A link is underlined even without the underline mark, and one with both gets a single
    // underline.
    if (m.underline || m.href) text = "<u>" + text + "</u>";
    if (m.strikethrough) text = "<s>" + text + "</s>";
    if (m.href) text = "<span foreground=\"" + link.withOpacity(1).css() + "\">" + text + "</span>";
    out += text;
  }
  return out;
}

// A divider's rule across the width it is given.
class DividerRule : public Gtk::DrawingArea {
 public:
  explicit DividerRule(Color color) : color_(color) {
    set_name("markdown_divider");
    // The width is left open here; attachAnchor and resizeAtoms set it, since an anchored widget
    // does not stretch with the view by itself.
    set_size_request(-1, 17);
  }
  void setColor(Color color) {
    color_ = color;
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    setColorSource(cr, color_);
    // Whole-number division keeps the rule on a pixel row: at a height of 17 it fills row 8, with
    // 8 rows free on either side.
    cr->rectangle(0, get_allocated_height() / 2, get_allocated_width(), 1);
    cr->fill();
    return true;
  }

 private:
  Color color_;
};

// Stands for an image by an icon and its address; the picture itself is not loaded. The widget is
// managed, so the container it is added to owns it.
Gtk::Widget* imageChip(const Block& block, const Look& look) {
  auto* chip =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = look.codeBackground, .radius = AppShape::xsBorder});
  chip->set_name("markdown_image");
  chip->set_spacing(6);
  Gtk::Label* icon = makeMaterialIcon("image", static_cast<int>(Look::kIconSize));
  icon->set_margin_start(8);
  icon->override_color(rgba(look.marker));
  chip->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* url = Gtk::make_managed<Gtk::Label>(block.url);
  // Cutting in the middle keeps both the start of the address and the file name at its end
  // readable.
  url->set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  url->set_max_width_chars(60);
  url->set_margin_end(8);
  url->set_margin_top(4);
  url->set_margin_bottom(4);
  url->override_color(rgba(look.mutedText));
  chip->pack_start(*url, Gtk::PACK_SHRINK);
  return chip;
}

// The grid lines are not drawn: the frame is filled with the line colour, and the cells, each with
// the box colour, lie one pixel apart on it, so the gaps show as lines.
Gtk::Widget* tableGrid(const Block& block, const Look& look) {
  auto* frame = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = look.quoteBar, .border = BoxBorder{.color = look.quoteBar}, .radius = AppShape::xsBorder});
  frame->set_name("markdown_table");
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_row_spacing(1);
  grid->set_column_spacing(1);
  grid->set_margin_start(1);
  grid->set_margin_end(1);
  grid->set_margin_top(1);
  grid->set_margin_bottom(1);
  for (std::size_t r = 0; r < block.rows.size(); ++r) {
    // Rows may differ in length; where a row is short, no cell is attached and the frame's fill
    // shows through.
    for (std::size_t c = 0; c < block.rows[r].size(); ++c) {
      auto* cell = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = look.box.color});
      auto* label = Gtk::make_managed<Gtk::Label>();
      const std::string markup = deltaMarkup(block.rows[r][c], look.link);
      // The first row is the header, so it is bold as a whole, on top of the marks inside its
      // cells.
      label->set_markup(r == 0 ? "<b>" + markup + "</b>" : markup);
      label->set_xalign(0);
      label->set_margin_start(8);
      label->set_margin_end(8);
      label->set_margin_top(4);
      label->set_margin_bottom(4);
      label->override_color(rgba(look.text));
      cell->pack_start(*label, true, true);
      grid->attach(*cell, static_cast<int>(c), static_cast<int>(r));
    }
  }
  frame->pack_start(*grid, Gtk::PACK_SHRINK);
  return frame;
}

}  // namespace

MarkdownTextView::MarkdownTextView(EditorState& state) : state_(&state), buffer_(MarkdownTextBuffer::create()) {
  set_name("markdown_editor_text");
  set_buffer(buffer_);
  set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  set_accepts_tab(true);
  // A first look has to be there before createTags, which reads its colours and sizes; setLook can
  // replace it later.
  look_ = markdownEditorLookFor(ThemeStyleProvider::currentTheme(), Look::kCompactBelowWidth);
  createTags();
  insertLines(0, state.blocks());
  // Set after the first fill, so the document's own text is not handed back as the user's input.
  buffer_->setEditHandler(this);
  // GTK reports each mark that moves, so the handler picks out the two that make up the selection.
  // It also stays quiet while this class moves them itself.
  buffer_->signal_mark_set().connect([this](const Gtk::TextIter&, const Glib::RefPtr<Gtk::TextMark>& mark) {
    if (placingSelection_ || buffer_->mirroring() || !state_) return;
    if (mark != buffer_->get_insert() && mark != buffer_->get_selection_bound()) return;
    followBufferSelection();
  });
  state.setObserver(this);
  placeSelection();
}

// Buffer and state both hold a plain pointer to this view, so both must let go of it here. When
// the state went first, editorStateDisposed has cleared state_ and there is nothing left to detach
// from.
MarkdownTextView::~MarkdownTextView() {
  buffer_->setEditHandler(nullptr);
  if (state_) state_->setObserver(nullptr);
}

// Makes the shared tags with the properties that do not depend on the theme; restyleTags adds the
// colours, sizes and margins, and runs again for each new look.
void MarkdownTextView::createTags() {
  const Glib::RefPtr<Gtk::TextTagTable> table = buffer_->get_tag_table();
  auto make = [&table](const char* name) {
    Glib::RefPtr<Gtk::TextTag> tag = Gtk::TextTag::create(name);
    table->add(tag);
    return tag;
  };
  // Block tags first, so that the marks (made later, of higher priority) draw over them.
  for (std::size_t level = 0; level < tags_.heading.size(); ++level) {
    // The index is one below the level: tags_.heading[0] is named "heading-1".
    tags_.heading[level] = make(("heading-" + std::to_string(level + 1)).c_str());
  }
  tags_.codeBlock = make("code-block");
  tags_.quote = make("quote");
  tags_.checked = make("todo-checked");
  tags_.bold = make("bold");
  tags_.italic = make("italic");
  tags_.underline = make("underline");
  tags_.strikethrough = make("strikethrough");
  tags_.code = make("code");
  tags_.link = make("link");
  tags_.bold->property_weight() = 700;
  tags_.italic->property_style() = Pango::STYLE_ITALIC;
  tags_.underline->property_underline() = Pango::UNDERLINE_SINGLE;
  tags_.strikethrough->property_strikethrough() = true;
  tags_.code->property_family() = "monospace";
  tags_.link->property_underline() = Pango::UNDERLINE_SINGLE;
  tags_.codeBlock->property_family() = "monospace";
  tags_.checked->property_strikethrough() = true;
  restyleTags();
}

// Changing a tag's properties restyles the text that already carries it, so a new look needs no
// new pass over the lines for these tags.
void MarkdownTextView::restyleTags() {
  // A tag's left margin replaces the view's margin instead of adding to it, so the padding is
  // counted in.
  for (auto& [pixels, tag] : tags_.margins) tag->property_left_margin() = static_cast<int>(look_.padding.left) + pixels;
  tags_.code->property_background_rgba() = rgba(look_.codeBackground);
  tags_.link->property_foreground_rgba() = rgba(look_.link);
  tags_.codeBlock->property_paragraph_background_rgba() = rgba(look_.codeBackground);
  tags_.quote->property_foreground_rgba() = rgba(look_.mutedText);
  tags_.checked->property_foreground_rgba() = rgba(look_.mutedText);
  for (std::size_t level = 0; level < tags_.heading.size(); ++level) {
    Pango::FontDescription font;
    // An absolute size is in device units times PANGO_SCALE, so the screen's font resolution does
    // not scale it again.
    font.set_absolute_size(look_.headingSizes[level] * PANGO_SCALE);
    font.set_weight(Pango::WEIGHT_BOLD);
    tags_.heading[level]->property_font_desc() = font;
    // The level counts from 0 here: headings 1 to 3 get 8 pixels above them, deeper ones 4.
    tags_.heading[level]->property_pixels_above_lines() = level < 3 ? 8 : 4;
  }
}

void MarkdownTextView::setLook(const MarkdownEditorLook& look) {
  // Compared before look_ is overwritten. A look that differs in none of these colours, such as a
  // mere font change, keeps the widgets in the lines as they are.
  const bool colours = look.text != look_.text || look.codeBackground != look_.codeBackground ||
                       look.divider != look_.divider || look.box.color != look_.box.color;
  look_ = look;
  // The provider is added to the style context once; later looks load new rules into the same one,
  // so providers do not pile up.
  if (!css_) {
    css_ = Gtk::CssProvider::create();
    get_style_context()->add_provider(css_, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 2);
  }
  std::string font = "font-size: " + std::to_string(static_cast<int>(look.body.fontSize)) + "px;";
  if (look.body.fontFamily) font += " font-family: \"" + *look.body.fontFamily + "\";";
  css_->load_from_data("textview { " + font + " background-color: transparent; } textview text { color: " +
                       look.text.css() + "; background-color: transparent; caret-color: " + look.cursor.css() +
                       "; } textview text selection { background-color: " + look.selection.css() + "; }");

  Pango::FontDescription body;
  body.set_absolute_size(look.body.fontSize * PANGO_SCALE);
  if (look.body.fontFamily) body.set_family(*look.body.fontFamily);
  // The line spacing depends on the real height of the font, so the body font is measured. Pango's
  // metrics are in its own units and are divided by PANGO_SCALE to get pixels.
  const Pango::FontMetrics metrics = get_pango_context()->get_metrics(body);
  const LineSpacing spacing =
      lineSpacingFor(look.body.fontSize, (metrics.get_ascent() + metrics.get_descent()) / double(PANGO_SCALE));
  set_pixels_above_lines(spacing.above);
  set_pixels_below_lines(spacing.below);
  set_pixels_inside_wrap(spacing.insideWrap);
  set_left_margin(static_cast<int>(look.padding.left));
  set_right_margin(static_cast<int>(look.padding.right));
  set_top_margin(static_cast<int>(look.padding.top));
  set_bottom_margin(static_cast<int>(look.padding.bottom));
  restyleTags();
  if (colours && state_) {
    // The atoms were drawn in the old colours: make them again.
    for (int line = 0; line < static_cast<int>(lines_.size()); ++line) {
      // To-do items hold text and are skipped too; their check box takes no colour from the look.
      if (holdsText(lines_[static_cast<std::size_t>(line)].type)) continue;
      if (line >= static_cast<int>(state_->blocks().size())) break;
      const Block& block = state_->blocks()[static_cast<std::size_t>(line)];
      // The same block serves as old and new. An atom holds no text, so replaceLine cannot take
      // its short way and builds the widget anew from look_.
      replaceLine(line, block, block);
    }
  }
  // No allocation gives this width, so the next on_size_allocate sets the dividers' widths again,
  // even if the view's size is unchanged.
  atomWidth_ = -1;
  queue_resize();
  queue_draw();
}

// The value is kept in editable_ for check boxes that attachAnchor makes later; the existing ones
// are switched here. Once the state is gone the text stays read-only, whatever is asked for.
void MarkdownTextView::setEditorEditable(bool editable) {
  editable_ = editable;
  set_editable(editable && state_);
  set_cursor_visible(editable && state_);
  for (int line = 0; line < static_cast<int>(lines_.size()); ++line) {
    if (lines_[static_cast<std::size_t>(line)].type != BlockType::todoList) continue;
    if (Glib::RefPtr<Gtk::TextChildAnchor> anchor = lineStart(line).get_child_anchor()) {
      for (Gtk::Widget* widget : anchor->get_widgets()) widget->set_sensitive(editable);
    }
  }
}

// Copies what the line's tags and marker depend on. The copy lets replaceLine still work out the
// old tags when the document already holds the new block.
MarkdownTextView::Line MarkdownTextView::lineOf(const Block& block) {
  return {block.type, block.depth, block.level, block.checked, block.number};
}

// Gives the one tag for an indent, made at its first use. With a left padding of 20 and an indent
// of 32 its margin is 52. Sharing matters: insertLines compares tags by identity, and untagLine
// must find the same tag again.
Glib::RefPtr<Gtk::TextTag> MarkdownTextView::marginTag(int pixels) {
  auto found = tags_.margins.find(pixels);
  if (found != tags_.margins.end()) return found->second;
  Glib::RefPtr<Gtk::TextTag> tag = Gtk::TextTag::create("margin-" + std::to_string(pixels));
  tag->property_left_margin() = static_cast<int>(look_.padding.left) + pixels;
  buffer_->get_tag_table()->add(tag);
  tags_.margins.emplace(pixels, tag);
  return tag;
}

// The block tags follow from the record alone, so untagLine can compute again what tagLine
// applied. Anything new that influences the tags must therefore be kept in Line as well.
std::vector<Glib::RefPtr<Gtk::TextTag>> MarkdownTextView::lineTags(const Line& line) {
  std::vector<Glib::RefPtr<Gtk::TextTag>> tags;
  int margin = line.depth * static_cast<int>(Look::kIndentStep);
  switch (line.type) {
    case BlockType::heading:
      // The clamp keeps the index within the six headings even for a level out of range.
      tags.push_back(tags_.heading[static_cast<std::size_t>(std::clamp(line.level, 1, 6) - 1)]);
      break;
    case BlockType::bulletedList:
    case BlockType::numberedList:
      // List items move in by one more step, which leaves room for the bullet or number that
      // drawMarkers paints left of the text. A to-do item needs none, as its box stands in the
      // line.
      margin += static_cast<int>(Look::kIndentStep);
      break;
    case BlockType::quote:
      margin += kQuoteInset;
      tags.push_back(tags_.quote);
      break;
    case BlockType::code:
      margin += kCodeInset;
      tags.push_back(tags_.codeBlock);
      break;
    case BlockType::todoList:
      if (line.checked) tags.push_back(tags_.checked);
      break;
    default:
      break;
  }
  // Without an indent the view's own left margin applies, so no tag is needed.
  if (margin > 0) tags.push_back(marginTag(margin));
  return tags;
}

Gtk::TextIter MarkdownTextView::lineStart(int index) const { return buffer_->get_iter_at_line(index); }

// forward_line() also returns false when it arrives at the empty last line. That line starts at
// the buffer's end, so returning the end is right in this case too.
Gtk::TextIter MarkdownTextView::nextLineStart(int index) const {
  Gtk::TextIter next = lineStart(index);
  if (!next.forward_line()) return buffer_->end();
  return next;
}

// The range includes the line's end, so a block without text still has a character that carries
// its tags.
void MarkdownTextView::tagLine(int index, const Line& line) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  const Gtk::TextIter start = lineStart(index), end = nextLineStart(index);
  for (const Glib::RefPtr<Gtk::TextTag>& tag : lineTags(line)) buffer_->apply_tag(tag, start, end);
}

// Takes the record the line was tagged with, not the new one; otherwise tags of the old type would
// stay behind. The tags for marks are not touched.
void MarkdownTextView::untagLine(int index, const Line& line) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  const Gtk::TextIter start = lineStart(index), end = nextLineStart(index);
  for (const Glib::RefPtr<Gtk::TextTag>& tag : lineTags(line)) buffer_->remove_tag(tag, start, end);
}

// Tags the marked parts of a piece of text that is already in the buffer. The start counts from
// the block's text, so the line's prefix is added: with a prefix of 1, plain "ab" and then bold
// "cd" put the bold on columns 3 to 5.
void MarkdownTextView::tagMarks(int line, int from, const Delta& delta) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  int offset = prefixOf(lines_[static_cast<std::size_t>(line)].type) + from;
  for (const TextSegment& segment : delta.segments()) {
    // Counted in characters and not bytes, as text iterators do.
    const int size = utf8Length(segment.text);
    const InlineMarks& m = segment.marks;
    if (!m.plain()) {
      const Gtk::TextIter start = buffer_->get_iter_at_line_offset(line, offset);
      Gtk::TextIter end = start;
      end.forward_chars(size);
      if (m.bold) buffer_->apply_tag(tags_.bold, start, end);
      if (m.italic) buffer_->apply_tag(tags_.italic, start, end);
      if (m.underline) buffer_->apply_tag(tags_.underline, start, end);
      if (m.strikethrough) buffer_->apply_tag(tags_.strikethrough, start, end);
      if (m.code) buffer_->apply_tag(tags_.code, start, end);
      if (m.href) buffer_->apply_tag(tags_.link, start, end);
    }
    offset += size;
  }
}

// Writes a block's anchor and text without a line end, for a line whose end is already there. Each
// insertion invalidates older iterators, so it goes on from the one returned and hands back the
// last.
Gtk::TextIter MarkdownTextView::insertContent(Gtk::TextIter at, const Block& block) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  if (block.type == BlockType::todoList || !holdsText(block.type)) {
    at = buffer_->insert_child_anchor(at, Gtk::TextChildAnchor::create());
  }
  if (!holdsText(block.type)) return at;
  std::string text;
  for (const TextSegment& segment : block.delta.segments()) appendBufferText(text, segment.text);
  return text.empty() ? at : buffer_->insert(at, text);
}

// Puts the widget on the anchor at the start of the line; the anchor must already be in the
// buffer. Blocks of plain text have none and are left alone.
void MarkdownTextView::attachAnchor(int line, const Block& block) {
  if (block.type != BlockType::todoList && holdsText(block.type)) return;
  Glib::RefPtr<Gtk::TextChildAnchor> anchor = lineStart(line).get_child_anchor();
  if (!platform::softAssert(static_cast<bool>(anchor), "a to-do item or atom line without its anchor")) return;
  Gtk::Widget* widget = nullptr;
  switch (block.type) {
    case BlockType::todoList: {
      auto* check = Gtk::make_managed<Gtk::CheckButton>();
      check->set_name("markdown_todo_check");
      // Set before the signal is connected, so the initial state is not taken for a click.
      check->set_active(block.checked);
      check->set_sensitive(editable_);
      // A click on the box leaves the keyboard focus, and with it the caret, in the text.
      check->set_can_focus(false);
      check->set_margin_end(4);
      // The handler keeps the anchor and not the line number, because lines inserted or deleted
      // above would make the number wrong.
      check->signal_toggled().connect([this, check, anchor] { todoToggled(anchor, check->get_active()); });
      widget = check;
      break;
    }
    case BlockType::divider:
      widget = Gtk::make_managed<DividerRule>(look_.divider);
      // Without a known width the divider waits for the next on_size_allocate.
      if (atomWidth_ > 0) widget->set_size_request(atomWidth_, 17);
      break;
    case BlockType::image:
      widget = imageChip(block, look_);
      break;
    default:
      widget = tableGrid(block, look_);
      break;
  }
  add_child_at_anchor(*widget, anchor);
  // New GTK 3 widgets start hidden, and this also shows the children of chips and tables.
  widget->show_all();
}

// Works in passes: the records, the text with its anchors, the block tags over runs of lines, and
// last the marks and widgets. The records come first because the later passes read them. The index
// may equal the number of lines, which appends in front of the empty last line.
void MarkdownTextView::insertLines(int index, const std::vector<Block>& blocks) {
  if (blocks.empty()) return;
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  lines_.insert(lines_.begin() + index, blocks.size(), Line{});
  for (std::size_t i = 0; i < blocks.size(); ++i) lines_[static_cast<std::size_t>(index) + i] = lineOf(blocks[i]);
  // All text between two anchors goes in with one insertion: a document of a megabyte is a few calls.
  Gtk::TextIter at = lineStart(index);
  std::string pending;
  auto flush = [&] {
    if (!pending.empty()) at = buffer_->insert(at, pending);
    pending.clear();
  };
  for (const Block& block : blocks) {
    if (block.type == BlockType::todoList || !holdsText(block.type)) {
      // Text collected so far belongs in front of the anchor, so it has to go in first.
      flush();
      at = buffer_->insert_child_anchor(at, Gtk::TextChildAnchor::create());
    }
    if (holdsText(block.type)) {
      for (const TextSegment& segment : block.delta.segments()) appendBufferText(pending, segment.text);
    }
    // Each block brings its own line end, which leaves the buffer's empty last line in place after
    // the last block.
    pending += '\n';
  }
  flush();
  // Neighbouring lines with the same block tags share one tagged range.
  std::vector<Glib::RefPtr<Gtk::TextTag>> runTags;
  int runStart = index;
  auto closeRun = [&](int end) {
    if (runTags.empty()) return;
    const Gtk::TextIter start = lineStart(runStart), stop = lineStart(end);
    for (const Glib::RefPtr<Gtk::TextTag>& tag : runTags) buffer_->apply_tag(tag, start, stop);
  };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const int line = index + static_cast<int>(i);
    std::vector<Glib::RefPtr<Gtk::TextTag>> tags = lineTags(lines_[static_cast<std::size_t>(line)]);
    if (tags != runTags) {
      closeRun(line);
      runTags = std::move(tags);
      runStart = line;
    }
  }
  // The loop closes a run when the tags change, so the last one is still open here.
  closeRun(index + static_cast<int>(blocks.size()));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const int line = index + static_cast<int>(i);
    if (holdsText(blocks[i].type)) tagMarks(line, 0, blocks[i].delta);
    attachAnchor(line, blocks[i]);
  }
}

// Each line goes with its line end, and the start of the line after the last block is valid thanks
// to the empty last line. The records must shrink by the same count, or later line numbers would
// name the wrong block.
void MarkdownTextView::deleteLines(int index, int count) {
  if (count <= 0) return;
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  buffer_->erase(lineStart(index), lineStart(index + count));
  lines_.erase(lines_.begin() + index, lines_.begin() + index + count);
}

void MarkdownTextView::replaceText(const ReplaceTextStep& step) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  const int prefix = prefixOf(lines_[static_cast<std::size_t>(step.block)].type);
  Gtk::TextIter start = buffer_->get_iter_at_line_offset(step.block, prefix + step.from);
  Gtk::TextIter end = start;
  end.forward_chars(step.removed.length());
  // Equal text means that just the marks changed. The characters then stay in place, so the caret
  // does not move, and the old mark tags are taken off before tagMarks sets the new ones.
  if (step.removed.plainText() == step.inserted.plainText()) {
    for (const auto& tag : {tags_.bold, tags_.italic, tags_.underline, tags_.strikethrough, tags_.code, tags_.link}) {
      buffer_->remove_tag(tag, start, end);
    }
  } else {
    Gtk::TextIter at = buffer_->erase(start, end);
    std::string text;
    for (const TextSegment& segment : step.inserted.segments()) appendBufferText(text, segment.text);
    if (!text.empty()) {
      const Gtk::TextIter stop = buffer_->insert(at, text);
      // The insertion made the older iterators invalid, so the start is looked up again by its
      // offset.
      const Gtk::TextIter begin = buffer_->get_iter_at_line_offset(step.block, prefix + step.from);
      // Text inserted at the edge of a tagged range is not covered by the tag, so the block's tags
      // are applied to the new piece.
      for (const Glib::RefPtr<Gtk::TextTag>& tag : lineTags(lines_[static_cast<std::size_t>(step.block)])) {
        buffer_->apply_tag(tag, begin, stop);
      }
    }
  }
  tagMarks(step.block, step.from, step.inserted);
}

void MarkdownTextView::replaceLine(int index, const Block& before, const Block& after) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  // A copy and not a reference, since the record is overwritten before the work is done.
  const Line old = lines_[static_cast<std::size_t>(index)];
  const Line line = lineOf(after);
  untagLine(index, old);
  lines_[static_cast<std::size_t>(index)] = line;
  // When just the type, depth, level or check changed, the text can stay and the line is merely
  // tagged anew. The prefix must match as well: a paragraph that becomes a to-do item needs an
  // anchor and takes the long way.
  const bool sameContent = holdsText(before.type) && holdsText(after.type) &&
                           prefixOf(before.type) == prefixOf(after.type) && before.delta == after.delta;
  if (sameContent) {
    tagLine(index, line);
    if (after.type == BlockType::todoList) {
      if (Glib::RefPtr<Gtk::TextChildAnchor> anchor = lineStart(index).get_child_anchor()) {
        for (Gtk::Widget* widget : anchor->get_widgets()) {
          if (auto* check = dynamic_cast<Gtk::CheckButton*>(widget)) check->set_active(after.checked);
        }
      }
    }
    return;
  }
  Gtk::TextIter start = lineStart(index), end = start;
  // On an empty block the iterator already stands at the line's end, and moving on would reach the
  // end of the next line and erase that block too.
  if (!end.ends_line()) end.forward_to_line_end();
  buffer_->erase(start, end);
  // The line's own end was kept, so the new content goes in front of it and the lines below keep
  // their numbers.
  insertContent(lineStart(index), after);
  tagLine(index, line);
  if (holdsText(after.type)) tagMarks(index, 0, after.delta);
  attachAnchor(index, after);
}

void MarkdownTextView::applyStep(const EditStep& step) {
  std::visit(
      [this](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, ReplaceTextStep>) {
          replaceText(s);
        } else if constexpr (std::is_same_v<S, InsertBlocksStep>) {
          insertLines(s.index, s.blocks);
          // Inserting, deleting or replacing a block can change the numbers of list items below
          // it; a change of text within a block cannot.
          numbersStale_ = true;
        } else if constexpr (std::is_same_v<S, DeleteBlocksStep>) {
          deleteLines(s.index, static_cast<int>(s.blocks.size()));
          numbersStale_ = true;
        } else {
          replaceLine(s.index, s.before, s.after);
          numbersStale_ = true;
        }
      },
      step);
}

void MarkdownTextView::transactionApplied(const AppliedTransaction& transaction) {
  // The steps must run in order, since a later step's index counts the lines as the earlier steps
  // left them.
  for (const EditStep& step : transaction.steps) applyStep(step);
  // The markers are painted by the view and not held by the buffer, so a list number can change on
  // a line whose text did not.
  queue_draw();
}

void MarkdownTextView::selectionChanged() {
  // When the change came from the buffer, its selection is already right, and setting it again
  // could disturb a drag. Listeners hear of it in both cases.
  if (!followingBuffer_) placeSelection();
  stateChanged_.emit();
}

// Runs when the state goes before the view. The text stays visible but can no longer be edited,
// and the other methods test state_ before they use it.
void MarkdownTextView::editorStateDisposed() {
  state_ = nullptr;
  buffer_->setEditHandler(nullptr);
  set_editable(false);
  set_cursor_visible(false);
  stateChanged_.emit();
}

// Turns a document position into a buffer position, clamped to the line. A to-do item "ab" has
// four characters in the buffer: anchor, a, b and line end. With a prefix of 1, offset 2 becomes
// column 3, just before the line end. For an atom, 0 is before the widget and 1 after it.
Gtk::TextIter MarkdownTextView::iterAt(Position position) const {
  if (lines_.empty()) return buffer_->begin();
  const int line = std::clamp(position.block, 0, static_cast<int>(lines_.size()) - 1);
  const BlockType type = lines_[static_cast<std::size_t>(line)].type;
  const int chars = lineStart(line).get_chars_in_line() - 1;
  const int offset =
      holdsText(type) ? prefixOf(type) + std::max(0, position.offset) : std::clamp(position.offset, 0, 1);
  return buffer_->get_iter_at_line_offset(line, std::clamp(offset, 0, chars));
}

// The way back from iterAt. The empty last line belongs to no block and counts as the end of the
// last one; a place before a to-do item's box would give -1 and becomes offset 0.
Position MarkdownTextView::positionAt(const Gtk::TextIter& iter) const {
  if (lines_.empty()) return {};
  const int last = static_cast<int>(lines_.size()) - 1;
  const int line = iter.get_line();
  const auto lengthOf = [this](int index) {
    const BlockType type = lines_[static_cast<std::size_t>(index)].type;
    return holdsText(type) ? lineStart(index).get_chars_in_line() - 1 - prefixOf(type) : 1;
  };
  if (line > last) return {last, lengthOf(last)};
  const BlockType type = lines_[static_cast<std::size_t>(line)].type;
  const int offset = iter.get_line_offset() - (holdsText(type) ? prefixOf(type) : 0);
  return {line, std::clamp(offset, 0, lengthOf(line))};
}

// Numbers are worked out for the whole document at the first request after a change, then read
// from the cache. For each depth, last holds the latest number and running tells whether the list
// there still goes on. Items at depths 0, 1, 0 show 1, 1, 2.
int MarkdownTextView::displayNumber(int block) const {
  if (numbersStale_) {
    numbers_.assign(lines_.size(), 0);
    std::vector<int> last(kMaxBlockDepth + 2, 0);
    std::vector<bool> running(kMaxBlockDepth + 2, false);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      const auto depth = static_cast<std::size_t>(std::clamp(line.depth, 0, kMaxBlockDepth));
      // A shallower line ends the lists below it, so the next nested list starts at 1 again.
      for (std::size_t deeper = depth + 1; deeper < running.size(); ++deeper) running[deeper] = false;
      if (line.type != BlockType::numberedList) {
        running[depth] = false;
        continue;
      }
      // A number set on the item wins and the count goes on from it: 5 and then an item without
      // one gives 6. Without a running list the item gets 1.
      last[depth] = line.number ? *line.number : running[depth] ? last[depth] + 1 : 1;
      running[depth] = true;
      numbers_[i] = last[depth];
    }
    numbersStale_ = false;
  }
  return block >= 0 && block < static_cast<int>(numbers_.size()) ? numbers_[static_cast<std::size_t>(block)] : 0;
}

// Without a selection in the document the buffer's caret waits at the start, where the first key types.
void MarkdownTextView::placeSelection() {
  if (!state_) return;
  // Keeps the mark handler from writing this selection back to the state.
  placingSelection_ = true;
  if (state_->selection()) {
    // The buffer's insert mark is the end that moves, which is the head in the document.
    buffer_->select_range(iterAt(state_->selection()->head), iterAt(state_->selection()->anchor));
  } else {
    buffer_->place_cursor(iterAt({0, 0}));
  }
  placingSelection_ = false;
}

// The caret never stays on the empty last line or in front of a to-do item's box: it goes where the document has
// it. A range is taken as it is, so that dragging is not disturbed.
void MarkdownTextView::followBufferSelection() {
  Gtk::TextIter insert = buffer_->get_insert()->get_iter();
  const Gtk::TextIter bound = buffer_->get_selection_bound()->get_iter();
  if (insert == bound) {
    // There and back through the document gives the nearest place the document knows; if it
    // differs, the caret stood where no position exists.
    const Gtk::TextIter snapped = iterAt(positionAt(insert));
    if (snapped != insert) {
      placingSelection_ = true;
      buffer_->place_cursor(snapped);
      placingSelection_ = false;
      insert = snapped;
    }
  }
  followingBuffer_ = true;
  // The anchor goes first and the head second. After a snap the bound is still the old place, but
  // positionAt maps it to the same document position, so the result is a caret.
  state_->setSelection(Selection{positionAt(insert == bound ? insert : bound), positionAt(insert)});
  followingBuffer_ = false;
}

void MarkdownTextView::todoToggled(const Glib::RefPtr<Gtk::TextChildAnchor>& anchor, bool checked) {
  // The box also toggles when replaceLine sets it, and that must not become another edit. A
  // deleted anchor has no line to ask for.
  if (buffer_->mirroring() || !state_ || !editable_ || anchor->get_deleted()) return;
  // The line number is the block's index, since each block has one line.
  setTodoChecked(*state_, buffer_->get_iter_at_child_anchor(anchor).get_line(), checked);
}

// The text goes to the document and reaches the buffer through the mirrored steps. The caller's
// iterator is out of date after that, so it is set to the new caret.
void MarkdownTextView::userInserted(Gtk::TextIter& at, const Glib::ustring& text) {
  if (!state_) return;
  const Position position = positionAt(at);
  // insertText works on the state's selection, so that must be a caret at the place of insertion;
  // an equal one is not set again.
  if (state_->selection() != Selection::caret(position)) state_->setSelection(Selection::caret(position));
  insertText(*state_, documentText(text));
  at = iterAt(state_->selection() ? state_->selection()->head : position);
}

// Both ends are set to the caret after the deletion, as the range they enclosed no longer exists.
void MarkdownTextView::userErased(Gtk::TextIter& start, Gtk::TextIter& end) {
  if (!state_) return;
  deleteRange(*state_, positionAt(start), positionAt(end));
  const Gtk::TextIter at = iterAt(state_->selection() ? state_->selection()->head : positionAt(start));
  start = at;
  end = at;
}

// Groups what GTK treats as one action, such as pasting over a selection, which erases and then
// inserts, so one undo takes back both.
void MarkdownTextView::userActionBegan() {
  if (state_) state_->beginUndoGroup();
}

void MarkdownTextView::userActionEnded() {
  if (state_) state_->endUndoGroup();
}

bool MarkdownTextView::on_key_press_event(GdkEventKey* event) {
  if (!state_ || !get_editable()) return Gtk::TextView::on_key_press_event(event);
  // Leaves out Caps Lock and Num Lock, which would otherwise make the exact comparisons below
  // fail.
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  // With Shift held the key arrives as a capital, so Ctrl+Shift+Z would not match a lower-case z
  // without this.
  const guint key = gdk_keyval_to_lower(event->keyval);
  const bool control = modifiers == GDK_CONTROL_MASK;
  const bool controlShift = modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  // These commands change the document directly, without the text view's own key handling, so the
  // caret is brought into sight here.
  auto handled = [this] {
    scroll_to(buffer_->get_insert());
    return true;
  };
  if (control && (key == GDK_KEY_b || key == GDK_KEY_i || key == GDK_KEY_u)) {
    toggleInline(*state_, key == GDK_KEY_b   ? InlineAttribute::bold
                          : key == GDK_KEY_i ? InlineAttribute::italic
                                             : InlineAttribute::underline);
    return handled();
  }
  if (control && key == GDK_KEY_z) {
    state_->undo();
    return handled();
  }
  if ((controlShift && key == GDK_KEY_z) || (control && key == GDK_KEY_y)) {
    state_->redo();
    return handled();
  }
  const bool enter =
      event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_ISO_Enter;
  if (enter && (modifiers & ~GDK_SHIFT_MASK) == 0) {
    // The input method gets the key first, since Enter may confirm a composition that is still
    // open.
    if (im_context_filter_keypress(event)) return true;
    insertNewline(*state_);
    return handled();
  }
  // Takes over Backspace at a block's start and at an atom, where the document decides what
  // happens. At the very start of the buffer the view would find nothing to erase. Elsewhere the
  // default handling runs and ends in userErased.
  if (event->keyval == GDK_KEY_BackSpace && modifiers == 0 && state_->selection() && state_->selection()->collapsed()) {
    const Position caret = state_->selection()->head;
    const Block& block = state_->blocks()[static_cast<std::size_t>(caret.block)];
    if (caret.offset == 0 || !holdsText(block.type)) {
      if (im_context_filter_keypress(event)) return true;
      deleteBackward(*state_);
      return handled();
    }
  }
  return Gtk::TextView::on_key_press_event(event);
}

bool MarkdownTextView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool drawn = Gtk::TextView::on_draw(cr);
  // After the text, so the markers lie over the line backgrounds.
  drawMarkers(cr);
  return drawn;
}

// Paints the markers of the visible lines, from the one at the top edge down to the first that
// starts below the bottom.
void MarkdownTextView::drawMarkers(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (lines_.empty()) return;
  Gdk::Rectangle visible;
  get_visible_rect(visible);
  Gtk::TextIter iter;
  int top = 0;
  get_line_at_y(iter, visible.get_y(), top);
  const int bottom = visible.get_y() + visible.get_height();
  // The empty last line has no record, so the loop must end before it.
  while (iter.get_line() < static_cast<int>(lines_.size())) {
    const int index = iter.get_line();
    const Line& line = lines_[static_cast<std::size_t>(index)];
    Gdk::Rectangle location;
    // The place of the line's first character already includes the margin tags, so markers follow
    // the indent without computing it again.
    get_iter_location(iter, location);
    if (location.get_y() > bottom) break;
    if (line.type == BlockType::bulletedList || line.type == BlockType::numberedList || line.type == BlockType::quote) {
      int x = 0, y = 0;
      buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, location.get_x(), location.get_y(), x, y);
      if (line.type == BlockType::quote) {
        int lineY = 0, height = 0;
        // The height covers the wrapped rows of the block too, so the bar runs along the whole
        // quote and not just its first row.
        get_line_yrange(iter, lineY, height);
        int wx = 0, wy = 0;
        buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, lineY, wx, wy);
        setColorSource(cr, look_.quoteBar);
        // The text starts 16 pixels in, so the bar covers the pixels from 13 to 10 left of it.
        cr->rectangle(x - kQuoteInset + 3, wy, 3, height);
        cr->fill();
      } else {
        // Bullets alternate with the depth: filled at 0, 2 and so on, hollow at odd depths.
        const std::string marker = line.type == BlockType::numberedList
                                       ? std::to_string(displayNumber(index)) + "."
                                       : (line.depth % 2 == 0 ? "\xE2\x80\xA2" : "\xE2\x97\xA6");
        Glib::RefPtr<Pango::Layout> layout = create_pango_layout(marker);
        int width = 0, height = 0;
        layout->get_pixel_size(width, height);
        setColorSource(cr, look_.marker);
        // Markers end 6 pixels before the text, so "9." and "10." line up at their dots. The
        // height is centred on the first row of a wrapped item.
        cr->move_to(x - width - 6, y + (location.get_height() - height) / 2.0);
        layout->show_in_cairo_context(cr);
      }
    }
    if (!iter.forward_line()) break;
  }
}

void MarkdownTextView::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::TextView::on_size_allocate(allocation);
  const int width = std::max(1, allocation.get_width() - get_left_margin() - get_right_margin() - 4);
  // Setting a size request makes GTK lay out again, so without this stop an allocation would keep
  // causing the next one.
  if (width == atomWidth_) return;
  atomWidth_ = width;
  resizeAtoms();
}

// Fits the dividers to the view's width; image chips and tables keep their natural size. The
// indent is taken off so that a nested rule ends at the same right edge: with a width of 600 and
// an indent of 48 it gets 552, and at least 1.
void MarkdownTextView::resizeAtoms() {
  for (int line = 0; line < static_cast<int>(lines_.size()); ++line) {
    const Line& info = lines_[static_cast<std::size_t>(line)];
    if (info.type != BlockType::divider) continue;
    if (Glib::RefPtr<Gtk::TextChildAnchor> anchor = lineStart(line).get_child_anchor()) {
      const int indent = info.depth * static_cast<int>(Look::kIndentStep);
      for (Gtk::Widget* widget : anchor->get_widgets()) widget->set_size_request(std::max(1, atomWidth_ - indent), 17);
    }
  }
}

}  // namespace tessarel
