/*
 * Shows Markdown as styled, read-only text in a text view. A writer turns the parser's events into
 * a feed of text pieces with tag names, and that feed then goes into the buffer, where the names
 * are looked up as tags. The reading needs no widget, so it runs either at once on the main loop
 * or on a worker, after which the feed fills the buffer. A new text, new options or a new image
 * builder drops the running parse and feed before starting again. Images travel as numbers that
 * index a list the view keeps beside the feed.
 */
#include "shared/src/widgets/markdown_view.h"

#include <cairomm/context.h>
#include <glib.h>
#include <gtkmm/texttagtable.h>
#include <md4c.h>
#include <pango/pango.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/async/owned_work.h"
#include "platform/async/worker.h"

namespace tessarel {
namespace {

constexpr const char* kStyleClass = "markdown-view";

Gdk::RGBA rgba(Color color) { return Gdk::RGBA(color.css()); }

// Pango sizes are points: 3/4 of a logical pixel at 96 dpi.
int pangoSize(double pixels) { return static_cast<int>(pixels * 0.75 * PANGO_SCALE); }

// Writes only the fields the role has, so a caller sets its defaults first and lets the role
// override them. A field left out keeps the value of the tags with lower priority.
void applyRole(const Glib::RefPtr<Gtk::TextTag>& tag, const MarkdownTextRole& role) {
  if (role.fontSize) tag->property_size() = pangoSize(*role.fontSize);
  if (role.fontWeight) tag->property_weight() = *role.fontWeight;
  if (role.color) tag->property_foreground_rgba() = rgba(*role.color);
  if (role.background) tag->property_background_rgba() = rgba(*role.background);
}

// The few named entities markdown writers use, and numeric ones; others stay as written.
std::string decodeEntity(const std::string& name) {
  if (name == "&amp;") return "&";
  if (name == "&lt;") return "<";
  if (name == "&gt;") return ">";
  if (name == "&quot;") return "\"";
  if (name == "&nbsp;") return "\xC2\xA0";
  // The shortest numeric entity has four characters, such as "&#9;". For "&#x41;" the digits start
  // at offset 3 and are read in base 16, stopping at the semicolon, which gives "A".
  if (name.size() > 3 && name[1] == '#') {
    const bool hex = name[2] == 'x' || name[2] == 'X';
    const auto code = static_cast<gunichar>(g_ascii_strtoull(name.c_str() + (hex ? 3 : 2), nullptr, hex ? 16 : 10));
    // Zero stands both for a missing number and for the NUL character; surrogates and values
    // beyond Unicode fail the validation. All of these fall through and stay as written.
    if (code != 0 && g_unichar_validate(code)) {
      // Six bytes is the most g_unichar_to_utf8 writes. It adds no terminator, hence the explicit
      // length.
      char buffer[6];
      return std::string(buffer, static_cast<std::size_t>(g_unichar_to_utf8(code, buffer)));
    }
  }
  return name;
}

// Shared by the writer, which makes names such as "list-2", and by tagNamed(), which reads the
// level back out of them.
constexpr std::string_view kListTagPrefix = "list-";

}  // namespace

// What a markdown text shows, read without the toolkit: the feed, with the images in the order of its child places.
struct MarkdownFeed {
  struct Image {
    std::string source;
    std::string alt;
  };
  // Child place n in the feed belongs to images[n], so the two must be filled and handed over
  // together.
  TextFeed feed;
  std::vector<Image> images;
};

namespace {

// Writes md4c's events as a TextFeed: one buffer paragraph per block, the names of the tags that are open. Pure, so
// that a long text is read on a worker.
class FeedWriter {
 public:
  // With `collectImages`, images become child places numbered in the order of images(); otherwise their alternative
  // text is shown.
  FeedWriter(const MarkdownViewOptions& options, bool collectImages)
      : options_(options), collectImages_(collectImages) {}

  // Moves the result out, so it is called once, after write().
  [[nodiscard]] MarkdownFeed take() { return std::move(result_); }

  // md4c takes plain function pointers, so the lambdas capture nothing and get the writer back
  // through the last argument of md_parse. Each handler returns 0, as any other value would stop
  // the parse.
  void write(std::string_view markdown) {
    MD_PARSER parser{};
    parser.flags = MD_FLAG_STRIKETHROUGH | MD_FLAG_TABLES | MD_FLAG_NOHTML;
    parser.enter_block = [](MD_BLOCKTYPE type, void* detail, void* self) {
      return static_cast<FeedWriter*>(self)->enterBlock(type, detail);
    };
    parser.leave_block = [](MD_BLOCKTYPE type, void*, void* self) {
      return static_cast<FeedWriter*>(self)->leaveBlock(type);
    };
    parser.enter_span = [](MD_SPANTYPE type, void* detail, void* self) {
      auto* writer = static_cast<FeedWriter*>(self);
      if (type == MD_SPAN_IMG) return writer->enterImage(*static_cast<MD_SPAN_IMG_DETAIL*>(detail));
      return writer->span(type, true);
    };
    parser.leave_span = [](MD_SPANTYPE type, void*, void* self) {
      auto* writer = static_cast<FeedWriter*>(self);
      if (type == MD_SPAN_IMG) return writer->leaveImage();
      return writer->span(type, false);
    };
    parser.text = [](MD_TEXTTYPE type, const MD_CHAR* text, MD_SIZE size, void* self) {
      return static_cast<FeedWriter*>(self)->text(type, std::string_view(text, size));
    };
    // On failure the half-written feed is dropped and the whole source is shown as plain body
    // text.
    if (md_parse(markdown.data(), static_cast<MD_SIZE>(markdown.size()), &parser, this) != 0) {
      result_ = {};
      result_.feed.add(markdown, {"body"});
    }
  }

 private:
  struct ListLevel {
    bool ordered = false;
    unsigned next = 1;
  };

  // The break goes before a paragraph, not after it, so the text neither starts nor ends with an
  // empty line. Callers run this before pushing their own block tag, which keeps that tag off the
  // break ending the previous paragraph.
  void startParagraph() {
    if (!result_.feed.empty()) insert("\n");
  }

  // Names run from the outside in: bold text in a nested list gets body, list-1, list-2, strong.
  // Which tag wins is settled by the order in the tag table, not by this order.
  void insert(std::string_view text) {
    tags_.assign(1, "body");
    tags_.insert(tags_.end(), blocks_.begin(), blocks_.end());
    tags_.insert(tags_.end(), spans_.begin(), spans_.end());
    result_.feed.add(text, tags_);
  }

  static void pop(std::vector<std::string>& stack) {
    if (!stack.empty()) stack.pop_back();
  }

  int enterBlock(MD_BLOCKTYPE type, void* detail) {
    switch (type) {
      case MD_BLOCK_P:
        // The first paragraph of a list item continues on the line of its marker; later ones start
        // their own line.
        if (!firstInItem_) startParagraph();
        firstInItem_ = false;
        break;
      case MD_BLOCK_H: {
        startParagraph();
        const unsigned level = static_cast<MD_BLOCK_H_DETAIL*>(detail)->level;
        // Levels 4 to 6 share the third heading style, as the table has tags for h1 to h3 only.
        blocks_.push_back("h" + std::to_string(level <= 1 ? 1 : level == 2 ? 2 : 3));
        break;
      }
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        lists_.push_back(
            {type == MD_BLOCK_OL, type == MD_BLOCK_OL ? static_cast<MD_BLOCK_OL_DETAIL*>(detail)->start : 1u});
        // The size is taken after the push, so the outermost list is level 1. Only lists count
        // towards the level, not quotes between them.
        blocks_.push_back(std::string(kListTagPrefix) + std::to_string(lists_.size()));
        break;
      case MD_BLOCK_LI: {
        startParagraph();
        ListLevel& level = lists_.back();
        // The bullet tag is on the stack just for the marker, so the item's own text does not get
        // it.
        spans_.emplace_back("bullet");
        // Numbers count up from the list's start: a list starting at 3 shows "3. ", then "4. ",
        // whatever numbers the later items have in the source.
        insert(level.ordered ? std::to_string(level.next++) + ". " : "• ");
        pop(spans_);
        firstInItem_ = true;
        break;
      }
      case MD_BLOCK_QUOTE:
        blocks_.emplace_back("quote");
        break;
      case MD_BLOCK_CODE:
        startParagraph();
        blocks_.emplace_back("code-block");
        // The code is gathered here and inserted when the block ends, as its trailing line breaks
        // can be cut only then.
        code_.clear();
        break;
      case MD_BLOCK_HR:
        startParagraph();
        insert("──────────");
        break;
      case MD_BLOCK_TR:
        startParagraph();
        cell_ = 0;
        break;
      case MD_BLOCK_TH:
      case MD_BLOCK_TD:
        // A row of three cells gets separators before the second and third. The separator comes
        // before the push of "strong", so it is not bold in a header row.
        if (cell_++ > 0) insert("  |  ");
        if (type == MD_BLOCK_TH) spans_.emplace_back("strong");
        break;
      default:
        break;
    }
    return 0;
  }

  // Must undo exactly what enterBlock() pushed for the same type, or the tags of one block leak
  // into the next.
  int leaveBlock(MD_BLOCKTYPE type) {
    switch (type) {
      case MD_BLOCK_H:
      case MD_BLOCK_QUOTE:
        pop(blocks_);
        break;
      case MD_BLOCK_UL:
      case MD_BLOCK_OL:
        lists_.pop_back();
        pop(blocks_);
        break;
      case MD_BLOCK_LI:
        // An item without a paragraph of its own, as in a tight list, leaves the flag set; without
        // this the paragraph after the list would join the last item's line.
        firstInItem_ = false;
        break;
      case MD_BLOCK_CODE:
        while (!code_.empty() && code_.back() == '\n') code_.pop_back();
        // Inserted before the pop, so that the text still carries the code-block tag.
        insert(code_);
        pop(blocks_);
        break;
      case MD_BLOCK_TH:
        pop(spans_);
        break;
      default:
        break;
    }
    return 0;
  }

  // Spans nest, so leaving one pops the top name. A type without a tag returns early both on
  // entering and on leaving, which keeps the stack balanced. A link gives its text a style; its
  // target is not kept.
  int span(MD_SPANTYPE type, bool entering) {
    const char* name = nullptr;
    switch (type) {
      case MD_SPAN_EM:
        name = "emphasis";
        break;
      case MD_SPAN_STRONG:
        name = "strong";
        break;
      case MD_SPAN_CODE:
        name = "code";
        break;
      case MD_SPAN_DEL:
        name = "strike";
        break;
      case MD_SPAN_A:
        name = "link";
        break;
      case MD_SPAN_U:
        name = "underline";
        break;
      default:
        return 0;
    }
    if (entering) {
      spans_.emplace_back(name);
    } else {
      pop(spans_);
    }
    return 0;
  }

  // Alternative text can itself hold an image, so the depth is counted and only the outermost one
  // becomes a child place. For ![a ![b](y)](x) that is one image with source x and alternative
  // text "a b".
  int enterImage(const MD_SPAN_IMG_DETAIL& detail) {
    if (!collectImages_) return 0;
    ++imageDepth_;
    if (imageDepth_ == 1) image_ = MarkdownFeed::Image{std::string(detail.src.text, detail.src.size), {}};
    return 0;
  }

  int leaveImage() {
    if (!collectImages_ || imageDepth_ == 0) return 0;
    if (--imageDepth_ > 0) return 0;
    // The number is the list's size before the push, so the first image is 0.
    result_.feed.addChild(static_cast<std::int32_t>(result_.images.size()));
    result_.images.push_back(std::move(image_));
    return 0;
  }

  int text(MD_TEXTTYPE type, std::string_view text) {
    // Tested first: text inside an image belongs to its description and must not reach the feed.
    if (imageDepth_ > 0) {
      image_.alt += text;
      return 0;
    }
    // A code block holds no other blocks, so its name is on top for as long as it is open.
    if (!blocks_.empty() && blocks_.back() == "code-block") {
      code_ += text;
      return 0;
    }
    switch (type) {
      case MD_TEXT_BR:
        // A line separator breaks the line inside the paragraph, without the space after a block.
        insert("\xE2\x80\xA8");
        break;
      case MD_TEXT_SOFTBR:
        insert(options_.softLineBreaks ? "\xE2\x80\xA8" : " ");
        break;
      case MD_TEXT_NULLCHAR:
        // A NUL cannot stand in the buffer's text; U+FFFD is shown in its place.
        insert("\xEF\xBF\xBD");
        break;
      case MD_TEXT_ENTITY:
        insert(decodeEntity(std::string(text)));
        break;
      default:
        insert(text);
        break;
    }
    return 0;
  }

  // A reference: the options must outlive the writer.
  const MarkdownViewOptions& options_;
  MarkdownFeed result_;
  std::vector<std::string> blocks_;
  std::vector<std::string> spans_;
  // Scratch list for insert(), kept as a member to reuse its storage.
  std::vector<std::string> tags_;
  std::vector<ListLevel> lists_;
  std::string code_;
  bool collectImages_ = false;
  int imageDepth_ = 0;
  MarkdownFeed::Image image_;
  // True from an item's marker until its first paragraph begins or the item ends.
  bool firstInItem_ = false;
  unsigned cell_ = 0;
};

// The tags of one set of options; later tags win over earlier ones where both set a property.
Glib::RefPtr<Gtk::TextTagTable> tagTable(const MarkdownViewOptions& options) {
  auto table = Gtk::TextTagTable::create();
  const double bodySize = options.body.fontSize.value_or(14);
  const auto add = [&](const std::string& name) {
    Glib::RefPtr<Gtk::TextTag> made = Gtk::TextTag::create(name);
    table->add(made);
    return made;
  };
  Glib::RefPtr<Gtk::TextTag> body = add("body");
  applyRole(body, options.body);
  body->property_pixels_below_lines() = static_cast<int>(options.blockSpacing);
  // The space between wrapped lines: a line height of 1.5 at size 14 adds 7 pixels. Heights below
  // 1 add none, as the property takes no negative values.
  body->property_pixels_inside_wrap() = static_cast<int>(std::max(0.0, (options.lineHeight - 1) * bodySize));
  for (int level = 1; level <= 3; ++level) {
    Glib::RefPtr<Gtk::TextTag> heading = add("h" + std::to_string(level));
    const double headingSize = bodySize * options.headingScale[level - 1];
    heading->property_size() = pangoSize(headingSize);
    heading->property_weight() = options.headingWeight;
    // After the scaled size and the weight, so that a heading's own role overrides both.
    applyRole(heading, options.headings[level - 1]);
    if (options.headingLineHeight) {
      heading->property_pixels_inside_wrap() =
          static_cast<int>(std::max(0.0, (*options.headingLineHeight - 1) * headingSize));
    }
  }
  Glib::RefPtr<Gtk::TextTag> quote = add("quote");
  quote->property_left_margin() = options.indent;
  quote->property_style() = Pango::STYLE_ITALIC;
  applyRole(quote, options.quote);
  Glib::RefPtr<Gtk::TextTag> codeBlock = add("code-block");
  codeBlock->property_family() = "monospace";
  codeBlock->property_left_margin() = options.indent / 2;
  codeBlock->property_right_margin() = options.indent / 2;
  // Each line of code is a paragraph to the buffer, so the body's block spacing would otherwise
  // open gaps between the lines.
  codeBlock->property_pixels_below_lines() = 0;
  codeBlock->property_wrap_mode() = Gtk::WRAP_CHAR;
  applyRole(codeBlock, options.codeBlock);
  if (options.codeBlock.background) {
    // The paragraph background fills the full width of the block. The background applyRole() set
    // on the characters is switched off again, so this must come after that call.
    codeBlock->property_paragraph_background_rgba() = rgba(*options.codeBlock.background);
    codeBlock->property_background_set() = false;
  }
  Glib::RefPtr<Gtk::TextTag> bullet = add("bullet");
  applyRole(bullet, options.bullet);
  Glib::RefPtr<Gtk::TextTag> strong = add("strong");
  applyRole(strong, options.strong);
  Glib::RefPtr<Gtk::TextTag> emphasis = add("emphasis");
  emphasis->property_style() = Pango::STYLE_ITALIC;
  applyRole(emphasis, options.emphasis);
  Glib::RefPtr<Gtk::TextTag> code = add("code");
  code->property_family() = "monospace";
  applyRole(code, options.code);
  Glib::RefPtr<Gtk::TextTag> strike = add("strike");
  strike->property_strikethrough() = true;
  Glib::RefPtr<Gtk::TextTag> underline = add("underline");
  underline->property_underline() = Pango::UNDERLINE_SINGLE;
  Glib::RefPtr<Gtk::TextTag> link = add("link");
  if (options.underlineLinks) link->property_underline() = Pango::UNDERLINE_SINGLE;
  applyRole(link, options.link);
  return table;
}

// All the worker needs, held by the job itself: the text is shared but constant and the options
// are a copy, so the view may change meanwhile.
struct ParseJob {
  std::shared_ptr<const std::string> markdown;
  MarkdownViewOptions options;
  bool collectImages = false;
};

MarkdownFeed parsed(const std::string& markdown, const MarkdownViewOptions& options, bool collectImages) {
  FeedWriter writer(options, collectImages);
  writer.write(markdown);
  return writer.take();
}

// Held by pointer: a future's awaiter gets a copy of its value, and a long text makes a large feed.
std::shared_ptr<MarkdownFeed> parseJob(ParseJob job) {
  return std::make_shared<MarkdownFeed>(parsed(*job.markdown, job.options, job.collectImages));
}

}  // namespace

MarkdownView::MarkdownView(MarkdownViewOptions options) : options_(std::move(options)) {
  get_style_context()->add_class(kStyleClass);
  set_editable(false);
  set_cursor_visible(false);
  set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  set_accepts_tab(false);
  // The options are equal to themselves here, but rendered_ is still false, so the first buffer is
  // made and rendered. render() reads through markdown_, which must already point to a text.
  setOptions(options_);
}

MarkdownView::~MarkdownView() = default;

void MarkdownView::setOptions(MarkdownViewOptions options) {
  if (rendered_ && options == options_) return;
  options_ = std::move(options);
  set_can_focus(options_.selectable);
  applyCursor();
  // Tags hold values computed from the options, so a change needs a new table, and a table is
  // fixed for a buffer's lifetime. This also discards the list tags made for the old indent.
  set_buffer(Gtk::TextBuffer::create(tagTable(options_)));
  render();
}

void MarkdownView::setMarkdown(std::string_view markdown) {
  // The same text while still filling is not skipped: the caller expects it to be complete on
  // return, so it is rendered whole.
  if (rendered_ && !filling() && markdown == *markdown_) return;
  markdown_ = std::make_shared<const std::string>(markdown);
  render();
}

void MarkdownView::setMarkdownInSlices(std::string markdown, std::function<void()> onShown) {
  if (rendered_ && !filling() && markdown == *markdown_) {
    if (onShown) onShown();
    return;
  }
  markdown_ = std::make_shared<const std::string>(std::move(markdown));
  // Before the new scope is made, as clear() resets parsing_.
  clear();
  parsing_ = std::make_unique<platform::CancellationScope>();
  platform::spawn(*parsing_, fillInSlices(this, parsing_->token(), std::move(onShown)));
}

// Two phases count as filling: the parse on the worker, then the feed going into the buffer.
bool MarkdownView::filling() const { return parsing_ || (feed_ && !feed_->done()); }

platform::Future<void> MarkdownView::fillInSlices(MarkdownView* self, platform::CancellationToken token,
                                                  std::function<void()> onShown) {
  platform::Future<std::shared_ptr<MarkdownFeed>> parsing = platform::runOnWorker(
      &parseJob, ParseJob{self->markdown_, self->options_, static_cast<bool>(self->imageBuilder_)});
  std::shared_ptr<MarkdownFeed> feed = co_await parsing;
  // The view may be gone or have another text after the wait, so nothing of self is touched before
  // this check.
  if (token.isCancelled()) co_return;
  self->startFeed(std::move(*feed), std::move(onShown));
  // Only after feed_ is set, so that filling() does not turn false between the two phases.
  self->parsing_.reset();
}

bool MarkdownView::on_button_press_event(GdkEventButton* event) {
  // Without selection the event is reported as unhandled, so a parent widget can still receive the
  // click.
  return options_.selectable && Gtk::TextView::on_button_press_event(event);
}

bool MarkdownView::on_button_release_event(GdkEventButton* event) {
  return options_.selectable && Gtk::TextView::on_button_release_event(event);
}

bool MarkdownView::on_motion_notify_event(GdkEventMotion* event) {
  return options_.selectable && Gtk::TextView::on_motion_notify_event(event);
}

void MarkdownView::on_realize() {
  Gtk::TextView::on_realize();
  // The text window does not exist before this, so the call in setOptions() had no effect on a
  // view not yet realized.
  applyCursor();
}

// The text cursor only where text can be selected.
void MarkdownView::applyCursor() {
  const Glib::RefPtr<Gdk::Window> text = get_window(Gtk::TEXT_WINDOW_TEXT);
  if (!text) return;
  if (options_.selectable) {
    text->set_cursor(Gdk::Cursor::create(text->get_display(), "text"));
  } else {
    text->set_cursor();
  }
}

bool MarkdownView::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const bool handled = Gtk::TextView::on_draw(cr);
  if (options_.quoteBar) drawQuoteBars(cr);
  return handled;
}

// Over the text: each line of a quote gets its piece of the bar, so that a quote's lines make one bar.
void MarkdownView::drawQuoteBars(const Cairo::RefPtr<Cairo::Context>& cr) {
  const Glib::RefPtr<Gtk::TextTag> quote = get_buffer()->get_tag_table()->lookup("quote");
  if (!quote) return;
  const Color bar = *options_.quoteBar;
  cr->save();
  cr->set_source_rgba(bar.red() / 255.0, bar.green() / 255.0, bar.blue() / 255.0, bar.opacity());
  for (Gtk::TextIter line = get_buffer()->begin();;) {
    // Looks at the first character of the line only. The tag is either there or not, so nested
    // quotes still give a single bar.
    if (line.has_tag(quote)) {
      int top = 0;
      int height = 0;
      get_line_yrange(line, top, height);
      int x = 0;
      int y = 0;
      // Line positions are in buffer coordinates; the conversion takes scrolling into account.
      buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, top, x, y);
      cr->rectangle(x, y, options_.quoteBarWidth, height);
    }
    if (!line.forward_line()) break;
  }
  cr->fill();
  cr->restore();
}

std::string MarkdownView::shownText() const { return get_buffer()->get_text(true); }

void MarkdownView::setImageBuilder(ImageBuilder builder) {
  imageBuilder_ = std::move(builder);
  // Whether there is a builder decides if images become child places or plain text, so the
  // Markdown has to be read again.
  if (rendered_) render();
}

void MarkdownView::clear() {
  // The feed goes before images_, as its child callback indexes that list.
  feed_.reset();
  parsing_.reset();
  images_.clear();
  get_buffer()->set_text("");
}

void MarkdownView::render() {
  clear();
  startFeed(parsed(*markdown_, options_, static_cast<bool>(imageBuilder_)), {});
  feed_->finish();
}

void MarkdownView::startFeed(MarkdownFeed&& parsed, std::function<void()> onShown) {
  // Appends, so clear() must have run before: child 0 has to be the first image of this text. The
  // list is filled before the feed exists, as the feed may ask for a child.
  for (MarkdownFeed::Image& image : parsed.images) images_.emplace_back(std::move(image.source), std::move(image.alt));
  rendered_ = true;
  feed_ = std::make_unique<TextBufferFeed>(
      *this, std::move(parsed.feed), [this](const std::string& name) { return tagNamed(name); },
      [this](std::int32_t child) -> Gtk::Widget* {
        const auto& [source, alt] = images_[static_cast<std::size_t>(child)];
        return imageBuilder_ ? imageBuilder_(source, alt) : nullptr;
      },
      std::move(onShown));
}

// The tags of the sheet, and those of list levels made on first use: a hanging indent one step deeper per level.
Glib::RefPtr<Gtk::TextTag> MarkdownView::tagNamed(const std::string& name) {
  const Glib::RefPtr<Gtk::TextTagTable> table = get_buffer()->get_tag_table();
  if (Glib::RefPtr<Gtk::TextTag> found = table->lookup(name)) return found;
  if (!name.starts_with(kListTagPrefix)) return {};
  // With an indent of 20, "list-3" gets a left margin of 60: the marker's line starts there, and
  // wrapped lines start at 80 because of the negative indent.
  const int level = std::atoi(name.c_str() + kListTagPrefix.size());
  Glib::RefPtr<Gtk::TextTag> made = Gtk::TextTag::create(name);
  made->property_left_margin() = options_.indent * level;
  made->property_indent() = -options_.indent;
  // Added after the sheet's tags, so it has a higher priority: for a quote or code block inside a
  // list, the list's left margin wins.
  table->add(made);
  return made;
}

}  // namespace tessarel
