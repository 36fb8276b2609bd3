/*
 * Shows an `EditorState`'s blocks in a text view and turns what the user does into commands on
 * that state. Each block is one buffer line closed by a line feed, with its kind in `lines_`, so
 * an empty line follows the last block. An edit goes from the buffer's handler to a document
 * command and comes back through `transactionApplied`, whose steps change the buffer and `lines_`
 * together. Selections travel both ways, with flags that stop the echo. Dividers, images and
 * tables are one anchor character each, given a widget near the screen; list markers, quote bars
 * and to-do boxes are painted over the text.
 */
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"

#include <gdk/gdkkeysyms.h>
#include <glibmm/markup.h>
#include <gtkmm/adjustment.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

#include "platform/async/owned_work.h"
#include "platform/async/soft_assert.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/markdown_document/editing_commands.h"
#include "shared/src/widgets/markdown_document/formatting_commands.h"
#include "shared/src/widgets/markdown_document/markdown_reader.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

using Look = MarkdownEditorLook;

// Three bytes but one character, like the line feed it stands for, so character offsets are the
// same in the document and in the buffer.
constexpr const char* kLineSeparator = "\xE2\x80\xA8";
// `styleLineTag` indents the text by this and `firstTextLine` computes the same place for the
// quote bar, so both must use the same value.
constexpr int kQuoteInset = 16;
constexpr int kCodeInset = 8;
constexpr int kTodoBoxSize = 14;
constexpr int kMarkerGap = 6;
constexpr std::size_t kBulkLines = 2000;
// Bits of the mask that indexes `markTags_`; all six together give 63. Their order is also the
// order of the names in `markTag`.
constexpr unsigned kBold = 1, kItalic = 2, kUnderline = 4, kStrikethrough = 8, kCode = 16, kLink = 32;

// A block's text as the buffer holds it: a line break inside the block is a line separator, which wraps the line
// without ending it.
void appendBufferText(std::string& out, std::string_view text) {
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
    // A carriage return with a line feed after it is one line end: "a\r\nb" becomes "a\nb", not
    // two breaks.
    if (c == '\r') {
      out += '\n';
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else if (raw.compare(i, 3, kLineSeparator) == 0 || raw.compare(i, 3, "\xE2\x80\xA9") == 0) {
      out += '\n';
      // The sequences compared here are three bytes long: two are skipped now and the third by the
      // loop's own step.
      i += 2;
    } else if (raw.compare(i, 3, "\xEF\xBF\xBC") == 0) {
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// A text run as Pango markup, for the labels of a table's cells.
std::string deltaMarkup(const Delta& delta, Color link) {
  std::string out;
  for (const TextSegment& segment : delta.segments()) {
    // Escaping comes before any tag is put around the text, otherwise a "<" typed in a cell would
    // be read as markup. Bold "a<b" becomes "<b>a&lt;b</b>".
    std::string text = Glib::Markup::escape_text(segment.text);
    const InlineMarks& m = segment.marks;
    if (m.code) text = "<tt>" + text + "</tt>";
    if (m.bold) text = "<b>" + text + "</b>";
    if (m.italic) text = "<i>" + text + "</i>";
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
    set_size_request(-1, 17);
  }
  void setColor(Color color) {
    color_ = color;
    queue_draw();
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    setColorSource(cr, color_);
    // In a height of 17 the integer division gives 8, so the rule is one whole pixel with 8 free
    // pixels above and below it.
    cr->rectangle(0, get_allocated_height() / 2, get_allocated_width(), 1);
    cr->fill();
    return true;
  }

 private:
  Color color_;
};

// Shows an icon and the image's URL in place of the picture. The URL is cut in the middle when it
// is too long, so its start and its end stay readable.
Gtk::Widget* imageChip(const Block& block, const Look& look) {
  auto* chip =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = look.codeBackground, .radius = AppShape::xsBorder});
  chip->set_name("markdown_image");
  chip->set_spacing(6);
  Gtk::Label* icon = makeMaterialIcon("image", static_cast<int>(Look::kIconSize));
  icon->set_margin_start(8);
  icon->override_color(Gdk::RGBA(look.marker.css()));
  chip->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* url = Gtk::make_managed<Gtk::Label>(block.url);
  url->set_ellipsize(Pango::ELLIPSIZE_MIDDLE);
  url->set_max_width_chars(60);
  url->set_margin_end(8);
  url->set_margin_top(4);
  url->set_margin_bottom(4);
  url->override_color(Gdk::RGBA(look.mutedText.css()));
  chip->pack_start(*url, Gtk::PACK_SHRINK);
  return chip;
}

// The grid's lines are not drawn: the frame is filled with the line colour, and the one pixel gaps
// between the cells and around them let it show. Each cell therefore has to paint its own
// background.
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
    // Each row is walked by its own length, so rows may differ in their number of cells.
    for (std::size_t c = 0; c < block.rows[r].size(); ++c) {
      auto* cell = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = look.box.color});
      auto* label = Gtk::make_managed<Gtk::Label>();
      const std::string markup = deltaMarkup(block.rows[r][c], look.link);
      label->set_markup(r == 0 ? "<b>" + markup + "</b>" : markup);
      label->set_xalign(0);
      label->set_margin_start(8);
      label->set_margin_end(8);
      label->set_margin_top(4);
      label->set_margin_bottom(4);
      label->override_color(Gdk::RGBA(look.text.css()));
      cell->pack_start(*label, true, true);
      grid->attach(*cell, static_cast<int>(c), static_cast<int>(r));
    }
  }
  frame->pack_start(*grid, Gtk::PACK_SHRINK);
  return frame;
}

}  // namespace

// The first lines go in before the buffer is listened to, so filling it cannot be taken for a
// user's selection. The selection is placed last because `iterAt` needs `lines_` and the text. The
// state is borrowed: it must either outlive the view or report its end through
// `editorStateDisposed`.
MarkdownTextView::MarkdownTextView(EditorState& state) : state_(&state), buffer_(MarkdownTextBuffer::create()) {
  set_name("markdown_editor_text");
  set_buffer(buffer_);
  set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  set_accepts_tab(true);
  look_ = markdownEditorLookFor(ThemeStyleProvider::currentTheme(), Look::kCompactBelowWidth);
  restyleTags();
  insertLines(0, state.blocks());
  listenToBuffer();
  state.setObserver(this);
  placeSelection();
  // A scrolled window gives the view another adjustment when the view is added to it, so the
  // connection moves along whenever the property changes. Without that, scrolling would bring no
  // widgets to the anchors that come into sight.
  const auto followScrolling = [this] {
    scrolled_.disconnect();
    if (Glib::RefPtr<Gtk::Adjustment> adjustment = get_vadjustment()) {
      scrolled_ = adjustment->signal_value_changed().connect([this] { attachVisibleAtoms(); });
    }
  };
  property_vadjustment().signal_changed().connect(followScrolling);
  followScrolling();
}

void MarkdownTextView::listenToBuffer() {
  buffer_->setEditHandler(this);
  markSet_ = buffer_->signal_mark_set().connect([this](const Gtk::TextIter&, const Glib::RefPtr<Gtk::TextMark>& mark) {
    // Only a move made by the user goes on to the document. While steps are mirrored, marks shift
    // with the text and the document already knows its selection; while a selection is being
    // placed, it came from there.
    if (placingSelection_ || buffer_->mirroring() || !state_) return;
    if (mark != buffer_->get_insert() && mark != buffer_->get_selection_bound()) return;
    followBufferSelection();
  });
}

// The buffer is reference counted and may live longer than the view, so it must not keep a pointer
// to it as its handler. The state gets the same treatment if it still exists.
MarkdownTextView::~MarkdownTextView() {
  scrolled_.disconnect();
  markSet_.disconnect();
  buffer_->setEditHandler(nullptr);
  if (state_) state_->setObserver(nullptr);
}

// Sets a tag's properties from the current look, both for a new tag and again after a look change.
void MarkdownTextView::styleLineTag(const Glib::RefPtr<Gtk::TextTag>& tag, const LineStyle& style) {
  int margin = style.depth * static_cast<int>(Look::kIndentStep);
  switch (style.type) {
    case BlockType::heading: {
      Pango::FontDescription font;
      // Levels outside 1 to 6 are clamped before they index the sizes: 0 gives index 0 and 9 gives
      // index 5.
      const auto level = static_cast<std::size_t>(std::clamp(style.level, 1, 6) - 1);
      font.set_absolute_size(look_.headingSizes[level] * PANGO_SCALE);
      font.set_weight(Pango::WEIGHT_BOLD);
      tag->property_font_desc() = font;
      tag->property_pixels_above_lines() = level < 3 ? 8 : 4;
      break;
    }
    case BlockType::bulletedList:
    case BlockType::numberedList:
      margin += static_cast<int>(Look::kIndentStep);
      break;
    case BlockType::todoList:
      margin += static_cast<int>(Look::kIndentStep);
      if (style.checked) {
        tag->property_strikethrough() = true;
        tag->property_foreground_rgba() = Gdk::RGBA(look_.mutedText.css());
      }
      break;
    case BlockType::quote:
      margin += kQuoteInset;
      tag->property_foreground_rgba() = Gdk::RGBA(look_.mutedText.css());
      break;
    case BlockType::code:
      margin += kCodeInset;
      tag->property_family() = "monospace";
      tag->property_paragraph_background_rgba() = Gdk::RGBA(look_.codeBackground.css());
      break;
    default:
      break;
  }
  // A tag's left margin replaces the view's own instead of adding to it, so the padding is counted
  // in here. With a padding of 16, a quote at depth 2 starts at 16 + 48 + 16 = 80.
  tag->property_left_margin() = static_cast<int>(look_.padding.left) + margin;
}

// One tag carries the whole combination, so a link that is also bold sets weight, underline and
// colour together. Underline and link share one underline.
void MarkdownTextView::styleMarkTag(const Glib::RefPtr<Gtk::TextTag>& tag, unsigned mask) {
  if (mask & kBold) tag->property_weight() = 700;
  if (mask & kItalic) tag->property_style() = Pango::STYLE_ITALIC;
  if (mask & (kUnderline | kLink)) tag->property_underline() = Pango::UNDERLINE_SINGLE;
  if (mask & kStrikethrough) tag->property_strikethrough() = true;
  if (mask & kCode) {
    tag->property_family() = "monospace";
    tag->property_background_rgba() = Gdk::RGBA(look_.codeBackground.css());
  }
  if (mask & kLink) tag->property_foreground_rgba() = Gdk::RGBA(look_.link.css());
}

// Changing a tag's properties restyles all the text that has it, so no line needs to be tagged
// again. Mask 0 is text without marks and has no tag.
void MarkdownTextView::restyleTags() {
  for (const auto& [style, tag] : lineTags_) styleLineTag(tag, style);
  for (unsigned mask = 1; mask < markTags_.size(); ++mask) {
    if (markTags_[mask]) styleMarkTag(markTags_[mask], mask);
  }
}

void MarkdownTextView::setLook(const MarkdownEditorLook& look) {
  // Compared before `look_` is overwritten; afterwards there would be no difference left to find.
  const bool colours = look.text != look_.text || look.codeBackground != look_.codeBackground ||
                       look.divider != look_.divider || look.box.color != look_.box.color;
  look_ = look;
  if (!css_) {
    css_ = Gtk::CssProvider::create();
    // The provider is added once and later only reloaded, so repeated theme changes do not pile up
    // providers.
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
  const Pango::FontMetrics metrics = get_pango_context()->get_metrics(body);
  // Pango measures in units of 1/1024 pixel: an ascent of 13312 and a descent of 4096 make 17
  // pixels.
  const double natural = (metrics.get_ascent() + metrics.get_descent()) / double(PANGO_SCALE);
  bodyLineHeight_ = static_cast<int>(std::lround(natural));
  // The cached marker layouts were made with the old font; `markerLayout` makes them again when
  // they are next drawn.
  markers_.clear();
  const LineSpacing spacing = lineSpacingFor(look.body.fontSize, natural);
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
      if (holdsText(lines_[static_cast<std::size_t>(line)].type)) continue;
      if (line >= static_cast<int>(state_->blocks().size())) break;
      const Block& block = state_->blocks()[static_cast<std::size_t>(line)];
      // With an atom on both sides `replaceLine` never takes its shortcut for equal content, so
      // passing the same block twice erases the anchor with its widget and puts in a new one.
      replaceLine(line, block, block);
    }
    attachVisibleAtoms();
  }
  // No real width equals -1, so the next allocation sizes the dividers again even if the view's
  // width has not changed.
  atomWidth_ = -1;
  queue_resize();
  queue_draw();
}

// The wish is remembered in `editable_`, but without a state the view stays read-only. The redraw
// is needed because the outline of an unticked box depends on this flag.
void MarkdownTextView::setEditorEditable(bool editable) {
  editable_ = editable;
  set_editable(editable && state_);
  set_cursor_visible(editable && state_);
  queue_draw();
}

MarkdownTextView::Line MarkdownTextView::lineOf(const Block& block) {
  return {block.type, block.depth, block.level, block.checked, block.number};
}

// One tag per kind of line, so that a line takes one tag; below every mark, which draws over it.
Glib::RefPtr<Gtk::TextTag> MarkdownTextView::lineTag(const Line& line) {
  // Fields that do not matter for the type are set to fixed values, so that two lines which look
  // alike find the same tag: a level counts only for headings, a tick only for to-do items.
  const LineStyle style{line.type, line.type == BlockType::heading ? line.level : 1, line.depth,
                        line.type == BlockType::todoList && line.checked};
  // A plain paragraph at depth 0 looks as the view's own settings make it, so it gets a null tag,
  // which callers must expect.
  if (style.type == BlockType::paragraph && style.depth == 0) return {};
  auto found = lineTags_.find(style);
  if (found != lineTags_.end()) return found->second;
  // A tag table accepts a name only once, so the name spells out every field of the style.
  std::string name = "block-" + std::string(blockTypeName(style.type)) + "-l" + std::to_string(style.level) + "-d" +
                     std::to_string(style.depth) + (style.checked ? "-checked" : "");
  Glib::RefPtr<Gtk::TextTag> tag = Gtk::TextTag::create(name);
  buffer_->get_tag_table()->add(tag);
  // Priority 0 is the lowest. A mark's tag made later gets a higher one, which is how inline code
  // keeps its own background inside a quote.
  tag->set_priority(0);
  styleLineTag(tag, style);
  lineTags_.emplace(style, tag);
  return tag;
}

// One tag per combination of marks, so that a marked run takes one tag.
Glib::RefPtr<Gtk::TextTag> MarkdownTextView::markTag(const InlineMarks& marks) {
  // Bold and link give 1 + 32 = 33, the index of the tag for exactly that pair.
  const unsigned mask = (marks.bold ? kBold : 0) | (marks.italic ? kItalic : 0) | (marks.underline ? kUnderline : 0) |
                        (marks.strikethrough ? kStrikethrough : 0) | (marks.code ? kCode : 0) |
                        (marks.href ? kLink : 0);
  if (mask == 0) return {};
  Glib::RefPtr<Gtk::TextTag>& tag = markTags_[mask];
  if (tag) return tag;
  std::string name = "marks";
  const char* names[] = {"bold", "italic", "underline", "strikethrough", "code", "link"};
  for (unsigned bit = 0; bit < 6; ++bit) {
    if (mask & (1u << bit)) name += std::string("-") + names[bit];
  }
  tag = Gtk::TextTag::create(name);
  buffer_->get_tag_table()->add(tag);
  styleMarkTag(tag, mask);
  return tag;
}

Gtk::TextIter MarkdownTextView::lineStart(int index) const { return buffer_->get_iter_at_line(index); }

Gtk::TextIter MarkdownTextView::nextLineStart(int index) const {
  Gtk::TextIter next = lineStart(index);
  // After the last block `forward_line` reaches the buffer's end and returns false although it
  // moved, so false here means the end and not a failure.
  if (!next.forward_line()) return buffer_->end();
  return next;
}

// The range includes the line feed, so an empty block still has one character that carries its
// style. The Mirroring scope is required: outside it the buffer ignores tags.
void MarkdownTextView::tagLine(int index, const Line& line) {
  const Glib::RefPtr<Gtk::TextTag> tag = lineTag(line);
  if (!tag) return;
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  buffer_->apply_tag(tag, lineStart(index), nextLineStart(index));
}

// Takes the line as it was when it was tagged, because the tag to remove is found from its fields.
void MarkdownTextView::untagLine(int index, const Line& line) {
  const Glib::RefPtr<Gtk::TextTag> tag = lineTag(line);
  if (!tag) return;
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  buffer_->remove_tag(tag, lineStart(index), nextLineStart(index));
}

void MarkdownTextView::tagMarks(int line, int from, const Delta& delta) {
  Gtk::TextIter start = buffer_->get_iter_at_line_offset(line, from);
  tagMarks(start, delta);
}

// Walks the segments end to end, so `from` must be where the delta's text begins. With "ab" plain
// and "cd" bold from offset 3, the bold tag covers 5 to 7.
void MarkdownTextView::tagMarks(const Gtk::TextIter& from, const Delta& delta) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  Gtk::TextIter start = from;
  for (const TextSegment& segment : delta.segments()) {
    const int size = utf8Length(segment.text);
    const InlineMarks& m = segment.marks;
    Gtk::TextIter end = start;
    end.forward_chars(size);
    if (!m.plain()) buffer_->apply_tag(markTag(m), start, end);
    start = end;
  }
}

// Inserts the content without its line feed and returns the place after it. An empty text block
// inserts nothing and gives `at` back.
Gtk::TextIter MarkdownTextView::insertContent(Gtk::TextIter at, const Block& block) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  if (!holdsText(block.type)) return buffer_->insert_child_anchor(at, Gtk::TextChildAnchor::create());
  std::string text;
  for (const TextSegment& segment : block.delta.segments()) appendBufferText(text, segment.text);
  return text.empty() ? at : buffer_->insert(at, text);
}

// Makes the widget for an atom whose anchor is already in the buffer. The caller checks that the
// anchor has none yet; a second call would add a second widget.
void MarkdownTextView::attachAnchor(int line, const Block& block) {
  if (holdsText(block.type)) return;
  Glib::RefPtr<Gtk::TextChildAnchor> anchor = lineStart(line).get_child_anchor();
  if (!platform::softAssert(static_cast<bool>(anchor), "an atom line without its anchor")) return;
  Gtk::Widget* widget = nullptr;
  switch (block.type) {
    case BlockType::divider:
      widget = Gtk::make_managed<DividerRule>(look_.divider);
      if (atomWidth_ > 0) widget->set_size_request(atomWidth_, 17);
      break;
    case BlockType::image:
      widget = imageChip(block, look_);
      break;
    default:
      // Any type that holds no text and is neither a divider nor an image is shown as a table.
      widget = tableGrid(block, look_);
      break;
  }
  add_child_at_anchor(*widget, anchor);
  widget->show_all();
}

void MarkdownTextView::insertLines(int index, const std::vector<Block>& blocks) {
  if (blocks.empty()) return;
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  // `lines_` grows before the text goes in, and the tagging walk below reads the kinds from it.
  // `index` may equal the number of lines, which appends at the empty last line.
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
    if (!holdsText(block.type)) {
      flush();
      at = buffer_->insert_child_anchor(at, Gtk::TextChildAnchor::create());
    } else {
      for (const TextSegment& segment : block.delta.segments()) appendBufferText(pending, segment.text);
    }
    // The line feed after an atom waits for the text that follows. "a", a divider and "b" go in as
    // "a\n", the anchor, then "\nb\n".
    pending += '\n';
  }
  flush();
  // One walk down the new lines tags them: neighbouring lines with the same block tags share one tagged range, and
  // no place is looked up from the top of the buffer.
  Glib::RefPtr<Gtk::TextTag> runTag;
  Gtk::TextIter line = lineStart(index);
  Gtk::TextIter runStart = line;
  auto closeRun = [&](const Gtk::TextIter& end) {
    if (runTag) buffer_->apply_tag(runTag, runStart, end);
  };
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    Glib::RefPtr<Gtk::TextTag> tag = lineTag(lines_[static_cast<std::size_t>(index) + i]);
    // A change of tag closes the range at the start of this line. Three code lines and then a
    // plain paragraph make one tagged range of three lines and a null run, which `closeRun` skips.
    if (tag != runTag) {
      closeRun(line);
      runTag = std::move(tag);
      runStart = line;
    }
    if (holdsText(blocks[i].type)) tagMarks(line, blocks[i].delta);
    line.forward_line();
  }
  closeRun(line);
}

// Erases from the start of the first line to the start of the line after the last one, so the line
// feeds go too. The empty line behind the last block makes that end exist even when the last block
// is deleted.
void MarkdownTextView::deleteLines(int index, int count) {
  if (count <= 0) return;
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  buffer_->erase(lineStart(index), lineStart(index + count));
  lines_.erase(lines_.begin() + index, lines_.begin() + index + count);
}

void MarkdownTextView::replaceText(const ReplaceTextStep& step) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  Gtk::TextIter start = buffer_->get_iter_at_line_offset(step.block, step.from);
  Gtk::TextIter end = start;
  end.forward_chars(step.removed.length());
  // Only the marks differ, so the text stays and just its mark tags are taken off; `tagMarks` then
  // puts the new ones on. The caret and the line's own tag are not disturbed.
  if (step.removed.plainText() == step.inserted.plainText()) {
    for (const Glib::RefPtr<Gtk::TextTag>& tag : markTags_) {
      if (tag) buffer_->remove_tag(tag, start, end);
    }
  } else {
    Gtk::TextIter at = buffer_->erase(start, end);
    std::string text;
    for (const TextSegment& segment : step.inserted.segments()) appendBufferText(text, segment.text);
    if (!text.empty()) {
      const Gtk::TextIter stop = buffer_->insert(at, text);
      // Looked up again because erasing and inserting made `start` invalid. New text does not
      // reliably take on the line's tag, for instance when the line was empty, so it is applied
      // here.
      const Gtk::TextIter begin = buffer_->get_iter_at_line_offset(step.block, step.from);
      if (const Glib::RefPtr<Gtk::TextTag> tag = lineTag(lines_[static_cast<std::size_t>(step.block)])) {
        buffer_->apply_tag(tag, begin, stop);
      }
    }
  }
  tagMarks(step.block, step.from, step.inserted);
}

// Changes one line in place, for a new type, depth, tick or content. If both sides hold the same
// text, only the line's tag is exchanged and the marks stay as they are.
void MarkdownTextView::replaceLine(int index, const Block& before, const Block& after) {
  MarkdownTextBuffer::Mirroring mirroring(*buffer_.operator->());
  const Line old = lines_[static_cast<std::size_t>(index)];
  const Line line = lineOf(after);
  // The old tag has to go first: it is found from the old `Line`, and if left on it would mix its
  // margin or colours with the new tag's.
  untagLine(index, old);
  lines_[static_cast<std::size_t>(index)] = line;
  const bool sameContent = holdsText(before.type) && holdsText(after.type) && before.delta == after.delta;
  if (sameContent) {
    tagLine(index, line);
    return;
  }
  Gtk::TextIter start = lineStart(index), end = start;
  // At a line's end `forward_to_line_end` would run on to the end of the next line, so an empty
  // line must not call it, or the erase would swallow its neighbour.
  if (!end.ends_line()) end.forward_to_line_end();
  buffer_->erase(start, end);
  insertContent(lineStart(index), after);
  tagLine(index, line);
  if (holdsText(after.type)) tagMarks(index, 0, after.delta);
}

// Steps that add, remove or replace blocks can change the numbering of lists, so they mark the
// numbers stale. A text step cannot, so typing costs no new count.
void MarkdownTextView::applyStep(const EditStep& step) {
  std::visit(
      [this](const auto& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, ReplaceTextStep>) {
          replaceText(s);
        } else if constexpr (std::is_same_v<S, InsertBlocksStep>) {
          insertLines(s.index, s.blocks);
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
  // Inserted and deleted blocks are added up: 1500 of each make 3000 and count as bulk, while
  // exactly 2000 do not.
  std::size_t moved = 0;
  for (const EditStep& step : transaction.steps) {
    if (const auto* inserted = std::get_if<InsertBlocksStep>(&step)) moved += inserted->blocks.size();
    if (const auto* deleted = std::get_if<DeleteBlocksStep>(&step)) moved += deleted->blocks.size();
  }
  // Many lines at once go in while the view is not looking: a view lays out again after every change it sees, and
  // is cheaper to give the whole buffer anew.
  const bool bulk = moved > kBulkLines;
  // The view lets go of the buffer, but `buffer_` keeps it alive, so the steps below still change
  // it. They run in order, since each step's index refers to the lines as the steps before it left
  // them.
  if (bulk) gtk_text_view_set_buffer(gobj(), nullptr);
  for (const EditStep& step : transaction.steps) applyStep(step);
  if (bulk) set_buffer(buffer_);
  attachVisibleAtoms();
  queue_draw();
}

// An atom's widget is made when its line comes near the screen: a text view with hundreds of child widgets takes
// a long time for every change, and most of a long document is never looked at.
void MarkdownTextView::attachVisibleAtoms() {
  // Before the view is realized there is no visible area to measure, so nothing is attached.
  if (!state_ || !get_realized()) return;
  Gdk::Rectangle visible;
  get_visible_rect(visible);
  Gtk::TextIter iter;
  int top = 0;
  // Starts one view height above the visible part and ends one below it. Scrolled to 1000 with a
  // height of 400, atoms between 600 and 1800 get their widgets, so a short scroll finds them
  // ready.
  get_line_at_y(iter, std::max(0, visible.get_y() - visible.get_height()), top);
  const int bottom = visible.get_y() + 2 * std::max(visible.get_height(), 1);
  const std::vector<Block>& blocks = state_->blocks();
  while (iter.get_line() < static_cast<int>(lines_.size()) && iter.get_line() < static_cast<int>(blocks.size())) {
    const int line = iter.get_line();
    if (!holdsText(lines_[static_cast<std::size_t>(line)].type)) {
      const Glib::RefPtr<Gtk::TextChildAnchor> anchor = iter.get_child_anchor();
      // Lines are visited again on every scroll, so only an anchor without a widget gets one.
      if (anchor && anchor->get_widgets().empty()) attachAnchor(line, blocks[static_cast<std::size_t>(line)]);
    }
    int y = 0, height = 0;
    get_line_yrange(iter, y, height);
    if (y > bottom || !iter.forward_line()) break;
  }
}

void MarkdownTextView::scheduleAtoms() {
  if (atomsScheduled_) return;
  atomsScheduled_ = true;
  platform::runLater(scope_, [this] {
    // Cleared before the work, so that an allocation caused by the new widgets can schedule
    // another pass. Until then, further requests join the one that is waiting.
    atomsScheduled_ = false;
    attachVisibleAtoms();
  });
}

// While the user's own selection is being passed to the state, the buffer already has it and is
// not written back to. Listeners are told either way.
void MarkdownTextView::selectionChanged() {
  if (!followingBuffer_) placeSelection();
  stateChanged_.emit();
}

// The text stays on show but read-only, and with no handler the buffer drops edits. The state is
// cleared before the signal, so that listeners who ask for it find it gone.
void MarkdownTextView::editorStateDisposed() {
  state_ = nullptr;
  buffer_->setEditHandler(nullptr);
  set_editable(false);
  set_cursor_visible(false);
  stateChanged_.emit();
}

Gtk::TextIter MarkdownTextView::iterAt(Position position) const {
  if (lines_.empty()) return buffer_->begin();
  const int line = std::clamp(position.block, 0, static_cast<int>(lines_.size()) - 1);
  const BlockType type = lines_[static_cast<std::size_t>(line)].type;
  // The count includes the line feed, so one less is the last place a caret can stand. In a line
  // of 5 characters an offset of 9 becomes 5; an atom has only 0, before it, and 1, after it.
  const int chars = lineStart(line).get_chars_in_line() - 1;
  const int offset = holdsText(type) ? std::max(0, position.offset) : std::clamp(position.offset, 0, 1);
  return buffer_->get_iter_at_line_offset(line, std::clamp(offset, 0, chars));
}

Position MarkdownTextView::positionAt(const Gtk::TextIter& iter) const {
  if (lines_.empty()) return {};
  const int last = static_cast<int>(lines_.size()) - 1;
  const int line = iter.get_line();
  const auto lengthOf = [this](int index) {
    const BlockType type = lines_[static_cast<std::size_t>(index)].type;
    return holdsText(type) ? lineStart(index).get_chars_in_line() - 1 : 1;
  };
  if (line > last) return {last, lengthOf(last)};
  return {line, std::clamp(iter.get_line_offset(), 0, lengthOf(line))};
}

// The numbers of all lines are worked out together on the first request after a change and then
// kept. Lines that are not numbered items, and blocks out of range, give 0.
int MarkdownTextView::displayNumber(int block) const {
  if (numbersStale_) {
    numbers_.assign(lines_.size(), 0);
    std::vector<int> last(kMaxBlockDepth + 2, 0);
    std::vector<bool> running(kMaxBlockDepth + 2, false);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const Line& line = lines_[i];
      const auto depth = static_cast<std::size_t>(std::clamp(line.depth, 0, kMaxBlockDepth));
      // A line ends every list deeper than itself but leaves the shallower ones running, so a
      // nested bullet between two numbered items does not restart their count.
      for (std::size_t deeper = depth + 1; deeper < running.size(); ++deeper) running[deeper] = false;
      if (line.type != BlockType::numberedList) {
        running[depth] = false;
        continue;
      }
      // An explicit number wins, a running list counts on, and anything else starts at 1. Items at
      // one depth with 3, none, a paragraph and none show 3, 4, no number and 1.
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
  const Gtk::TextIter head = iterAt(state_->selection() ? state_->selection()->head : Position{});
  const Gtk::TextIter anchor = state_->selection() ? iterAt(state_->selection()->anchor) : head;
  // Typing leaves the marks where they belong already; moving them again would be a second change of the cursor.
  if (buffer_->get_insert()->get_iter() == head && buffer_->get_selection_bound()->get_iter() == anchor) return;
  // Moving the marks emits their signal at once, and without this flag the document's selection
  // would come back to it as if the user had made it.
  placingSelection_ = true;
  buffer_->select_range(head, anchor);
  placingSelection_ = false;
}

// The caret never stays on the empty last line or in front of a to-do item's box: it goes where the document has
// it. A range is taken as it is, so that dragging is not disturbed.
void MarkdownTextView::followBufferSelection() {
  Gtk::TextIter insert = buffer_->get_insert()->get_iter();
  const Gtk::TextIter bound = buffer_->get_selection_bound()->get_iter();
  if (insert == bound) {
    const Gtk::TextIter snapped = iterAt(positionAt(insert));
    if (snapped != insert) {
      placingSelection_ = true;
      buffer_->place_cursor(snapped);
      placingSelection_ = false;
      insert = snapped;
    }
  }
  followingBuffer_ = true;
  // After a snap `bound` still has the old place, yet the selection stays collapsed: the empty
  // last line and the end of the last block both map to the same position.
  state_->setSelection(Selection{positionAt(insert == bound ? insert : bound), positionAt(insert)});
  followingBuffer_ = false;
}

// The buffer has not changed when this is called. `insertText` works at the document's selection,
// so the caret is moved to the place asked for first, and the text arrives in the buffer as a
// mirrored step.
void MarkdownTextView::userInserted(Gtk::TextIter& at, const Glib::ustring& text) {
  if (!state_) return;
  const Position position = positionAt(at);
  if (state_->selection() != Selection::caret(position)) state_->setSelection(Selection::caret(position));
  insertText(*state_, documentText(text));
  // The mirrored change made the toolkit's iterator invalid, and it is read again after the
  // signal, so it is set to the new caret.
  at = iterAt(state_->selection() ? state_->selection()->head : position);
}

// Both places are turned into document positions before the command runs, since the change it
// mirrors into the buffer ends the life of the iterators. Afterwards both get the caret's place.
void MarkdownTextView::userErased(Gtk::TextIter& start, Gtk::TextIter& end) {
  if (!state_) return;
  deleteRange(*state_, positionAt(start), positionAt(end));
  const Gtk::TextIter at = iterAt(state_->selection() ? state_->selection()->head : positionAt(start));
  start = at;
  end = at;
}

// Typing over a selection erases and then inserts within one user action, and the group lets a
// single undo take back both.
void MarkdownTextView::userActionBegan() {
  if (state_) state_->beginUndoGroup();
}

void MarkdownTextView::userActionEnded() {
  if (state_) state_->endUndoGroup();
}

bool MarkdownTextView::on_key_press_event(GdkEventKey* event) {
  if (!state_ || !get_editable()) return Gtk::TextView::on_key_press_event(event);
  // The mask drops states such as Caps Lock, and the lower-case key makes Shift+Z compare equal to
  // z, so the shortcuts work with either.
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  const guint key = gdk_keyval_to_lower(event->keyval);
  const bool control = modifiers == GDK_CONTROL_MASK;
  const bool controlShift = modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK);
  // These keys do not reach the toolkit's own handling, which would otherwise keep the caret in
  // view, so it is scrolled to here.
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
    // The input method goes first, because Enter may end a composition instead of starting a new
    // line. The same holds for Backspace below.
    if (im_context_filter_keypress(event)) return true;
    insertNewline(*state_);
    return handled();
  }
  if (event->keyval == GDK_KEY_BackSpace && modifiers == 0 && state_->selection() && state_->selection()->collapsed()) {
    const Position caret = state_->selection()->head;
    const Block& block = state_->blocks()[static_cast<std::size_t>(caret.block)];
    // The toolkit's Backspace only erases characters, so at the very start of the text it would
    // ask for nothing. At a block's start or on an atom the document's own command decides; inside
    // text the default does the work and comes back as `userErased`.
    if (caret.offset == 0 || !holdsText(block.type)) {
      if (im_context_filter_keypress(event)) return true;
      deleteBackward(*state_);
      return handled();
    }
  }
  return Gtk::TextView::on_key_press_event(event);
}

// The markers go on top of what the toolkit has drawn, in the margin that the line tags keep free.
bool MarkdownTextView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool drawn = Gtk::TextView::on_draw(cr);
  drawMarkers(cr);
  return drawn;
}

// Where the text of the line `iter` starts and where its first line of text is, in the view's coordinates, from
// what the view knows without laying the line out again: its margin and the body font's height.
Gdk::Rectangle MarkdownTextView::firstTextLine(const Gtk::TextIter& iter, const Line& line) const {
  int lineY = 0, height = 0;
  get_line_yrange(iter, lineY, height);
  int x = 0, y = 0;
  // Must give the same margin as `styleLineTag`, or the markers drift away from the text. With a
  // padding of 16, a list item at depth 1 starts at 16 + 24 + 24 = 64 and a quote at depth 0 at
  // 32.
  const int margin = static_cast<int>(look_.padding.left) + line.depth * static_cast<int>(Look::kIndentStep) +
                     (line.type == BlockType::quote ? kQuoteInset : static_cast<int>(Look::kIndentStep));
  buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, margin, lineY + get_pixels_above_lines(), x, y);
  return Gdk::Rectangle(x, y, 0, bodyLineHeight_);
}

// Drawing and clicking both use this rectangle, so a tick lands where the box is seen. It is empty
// for blocks that are not to-do items and for indexes out of range.
std::optional<Gdk::Rectangle> MarkdownTextView::todoBox(int block) const {
  if (block < 0 || block >= static_cast<int>(lines_.size())) return std::nullopt;
  const Line& line = lines_[static_cast<std::size_t>(block)];
  if (line.type != BlockType::todoList) return std::nullopt;
  const Gdk::Rectangle text = firstTextLine(lineStart(block), line);
  const int size = kTodoBoxSize;
  return Gdk::Rectangle(text.get_x() - size - kMarkerGap, text.get_y() + (text.get_height() - size) / 2, size, size);
}

// Layouts are kept by their text, so all bullets of one kind share one and scrolling does not
// build them again. The cache is valid for one font only, and `setLook` empties it.
const Glib::RefPtr<Pango::Layout>& MarkdownTextView::markerLayout(const std::string& marker) {
  Glib::RefPtr<Pango::Layout>& layout = markers_[marker];
  if (!layout) layout = create_pango_layout(marker);
  return layout;
}

void MarkdownTextView::drawMarkers(const Cairo::RefPtr<Cairo::Context>& cr) {
  if (lines_.empty()) return;
  Gdk::Rectangle visible;
  get_visible_rect(visible);
  Gtk::TextIter iter;
  int top = 0;
  get_line_at_y(iter, visible.get_y(), top);
  const int bottom = visible.get_y() + visible.get_height();
  // Stops at the empty line behind the last block, which has no entry in `lines_`.
  while (iter.get_line() < static_cast<int>(lines_.size())) {
    const int index = iter.get_line();
    const Line& line = lines_[static_cast<std::size_t>(index)];
    int lineY = 0, lineHeight = 0;
    get_line_yrange(iter, lineY, lineHeight);
    if (lineY > bottom) break;
    switch (line.type) {
      case BlockType::quote: {
        const Gdk::Rectangle text = firstTextLine(iter, line);
        int x = 0, y = 0;
        buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, lineY, x, y);
        setColorSource(cr, look_.quoteBar);
        // The bar is as high as the whole line with its spacing and wrapped parts, so the bars of
        // neighbouring quote lines join into one.
        cr->rectangle(text.get_x() - kQuoteInset + 3, y, 3, lineHeight);
        cr->fill();
        break;
      }
      case BlockType::todoList: {
        const Gdk::Rectangle box = *todoBox(index);
        // Half a pixel is taken off on each side, so the 14 pixel box has a path 13 wide and its
        // outline stays close to the box.
        const double left = box.get_x() + 0.5, boxTop = box.get_y() + 0.5, size = box.get_width() - 1;
        roundedRectanglePath(cr, {left, boxTop, size, size}, BorderRadius::circular(3));
        if (line.checked) {
          setColorSource(cr, look_.cursor);
          cr->fill();
          setColorSource(cr, look_.onPrimary);
          cr->set_line_width(1.8);
          cr->move_to(left + size * 0.22, boxTop + size * 0.52);
          cr->line_to(left + size * 0.42, boxTop + size * 0.72);
          cr->line_to(left + size * 0.78, boxTop + size * 0.3);
          cr->stroke();
        } else {
          setColorSource(cr, editable_ ? look_.marker : look_.mutedText);
          cr->set_line_width(1.5);
          cr->stroke();
        }
        break;
      }
      case BlockType::bulletedList:
      case BlockType::numberedList: {
        const Gdk::Rectangle text = firstTextLine(iter, line);
        const Glib::RefPtr<Pango::Layout>& layout = markerLayout(
            line.type == BlockType::numberedList ? std::to_string(displayNumber(index)) + "."
                                                 : (line.depth % 2 == 0 ? "\xE2\x80\xA2" : "\xE2\x97\xA6"));
        int width = 0, height = 0;
        layout->get_pixel_size(width, height);
        setColorSource(cr, look_.marker);
        // Placed from the right, so "9." and "10." both end 6 pixels before the text and longer
        // numbers grow to the left.
        cr->move_to(text.get_x() - width - kMarkerGap, text.get_y() + (text.get_height() - height) / 2.0);
        layout->show_in_cairo_context(cr);
        break;
      }
      default:
        break;
    }
    if (!iter.forward_line()) break;
  }
}

// A click on a to-do item's box ticks or clears it.
bool MarkdownTextView::on_button_press_event(GdkEventButton* event) {
  if (event->type == GDK_BUTTON_PRESS && event->button == 1 && state_ && editable_) {
    int bx = 0, by = 0;
    window_to_buffer_coords(Gtk::TEXT_WINDOW_WIDGET, static_cast<int>(event->x), static_cast<int>(event->y), bx, by);
    Gtk::TextIter iter;
    int top = 0;
    get_line_at_y(iter, by, top);
    const int block = iter.get_line();
    if (const std::optional<Gdk::Rectangle> box = todoBox(block)) {
      // Two pixels around the box count as well: a box from 20 to 34 takes clicks from 18 up to
      // 36. The vertical test matters too, since a click below the text still finds the last line.
      const bool inside = event->x >= box->get_x() - 2 && event->x < box->get_x() + box->get_width() + 2 &&
                          event->y >= box->get_y() - 2 && event->y < box->get_y() + box->get_height() + 2;
      if (inside && block < static_cast<int>(state_->blocks().size())) {
        setTodoChecked(*state_, block, !state_->blocks()[static_cast<std::size_t>(block)].checked);
        // Returning true keeps the click from the toolkit, so ticking a box moves neither the
        // caret nor the selection.
        return true;
      }
    }
  }
  return Gtk::TextView::on_button_press_event(event);
}

void MarkdownTextView::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::TextView::on_size_allocate(allocation);
  // Widgets cannot be added while the view is being allocated: after it.
  scheduleAtoms();
  const int width = std::max(1, allocation.get_width() - get_left_margin() - get_right_margin() - 4);
  // Sizing the dividers asks for a new layout, which leads back here. Stopping when the width is
  // the same ends that circle.
  if (width == atomWidth_) return;
  atomWidth_ = width;
  resizeAtoms();
}

// Only dividers follow the view's width; images and tables keep the size of their content. At a
// width of 560 a divider at depth 1 gets 536, and an anchor without a widget yet is passed over.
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
