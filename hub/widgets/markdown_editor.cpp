/*
 * Wraps the rich markdown editor so that its owner deals only in markdown strings. The controller
 * holds the document, and the text view's state signal leads through documentChanged() to push(),
 * which stores the new markdown and then emits it. setText() goes the other way, with a flag that
 * keeps its own rebuild from being reported as an edit. A second flag holds back the blank
 * document that stands in for unreadable text. The area's height follows the content between the
 * two line limits.
 */
#include "hub/widgets/markdown_editor.h"

#include <algorithm>
#include <array>
#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/editor_toolbar.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

constexpr int kEditorLineHeight = 24;
constexpr int kEditorAreaExtra = 16;

// Sets `failed` on both paths, so the caller's flag is valid whichever document comes back. The
// blank controller is built outside the try block, so an exception from it would reach the caller.
std::unique_ptr<tessarel::MarkdownRichEditorController> readOrBlank(const std::string& markdown, bool& failed) {
  try {
    failed = false;
    return std::make_unique<tessarel::MarkdownRichEditorController>(markdown);
  } catch (...) {
    tessarel::logWarning("MarkdownEditor: markdown parse failed, falling back to blank: " +
                         tessarel::describeException(std::current_exception()).text);
    failed = true;
    return std::make_unique<tessarel::MarkdownRichEditorController>("");
  }
}

using Item = tessarel::EditorToolbarItem;
using tessarel::BlockType;
using tessarel::InlineAttribute;

// A default-constructed item serves as the gap between toolbar groups.
constexpr Item kSeparator{};

// The size must match the list: 3 headings, 4 inline styles, 3 blocks, 1 divider and 3 separators
// make 14. With too few entries the rest would be default items, the same as separators; too many
// do not compile.
constexpr std::array<Item, 14> kToolbarItems{
    Item::blockOf("Heading 1", "title", "H1", "markdown_toolbar_heading_1", BlockType::heading, 1),
    Item::blockOf("Heading 2", "title", "H2", "markdown_toolbar_heading_2", BlockType::heading, 2),
    Item::blockOf("Heading 3", "title", "H3", "markdown_toolbar_heading_3", BlockType::heading, 3),
    kSeparator,
    Item::inlineOf("Bold", "format_bold", "markdown_toolbar_bold", InlineAttribute::bold),
    Item::inlineOf("Italic", "format_italic", "markdown_toolbar_italic", InlineAttribute::italic),
    Item::inlineOf("Strikethrough", "format_strikethrough", "markdown_toolbar_strikethrough",
                   InlineAttribute::strikethrough),
    Item::inlineOf("Inline code", "code", "markdown_toolbar_code", InlineAttribute::code),
    kSeparator,
    Item::blockOf("Bullet list", "format_list_bulleted", "", "markdown_toolbar_bulleted_list", BlockType::bulletedList),
    Item::blockOf("Numbered list", "format_list_numbered", "", "markdown_toolbar_numbered_list",
                  BlockType::numberedList),
    Item::blockOf("Quote", "format_quote", "", "markdown_toolbar_quote", BlockType::quote),
    kSeparator,
    Item::dividerOf("Divider", "horizontal_rule", "markdown_toolbar_insert_divider"),
};

}  // namespace

// The span points into a static array, so it may be kept for the life of the program.
std::span<const tessarel::EditorToolbarItem> markdownEditorToolbarItems() { return kToolbarItems; }

int markdownEditorAreaHeight(int contentHeight, int minLines, int maxLines) {
  const int lowest = minLines * kEditorLineHeight;
  // The outer max keeps the clamp's bounds in order when minLines exceeds maxLines: 6 and 4 give
  // 144 for both instead of 144 and 112. With 4 and 10 the range is 96 to 256, so content of 300
  // gets 256.
  const int highest = std::max(lowest, maxLines * kEditorLineHeight + kEditorAreaExtra);
  return std::clamp(contentHeight, lowest, highest);
}

bool showsMarkdownPlaceholder(const std::vector<tessarel::Block>& blocks) {
  // The size test comes first, so front() is never called on an empty list. A lone empty heading
  // or two empty paragraphs hide the placeholder.
  return blocks.size() == 1 && blocks.front().type == tessarel::BlockType::paragraph && blocks.front().delta.empty();
}

MarkdownEditor::MarkdownEditor(std::string markdown, Options options)
    : options_(std::move(options)), text_(std::move(markdown)) {
  set_name("markdown_editor");
  // Must run before the editor is built, since that takes a reference to the controller. It also
  // sets guarding_ when the text cannot be read.
  controller_ = readOrBlank(text_, guarding_);
  editor_ = Gtk::make_managed<tessarel::MarkdownRichEditor>(
      *controller_, true, markdownEditorAreaHeight(0, options_.minLines, options_.maxLines),
      markdownEditorToolbarItems());
  add(*editor_);
  placeholder_.set_name("markdown_editor_placeholder");
  // Shown by the document alone: a show_all from the page must not put it over text.
  placeholder_.set_no_show_all(true);
  placeholder_.set_halign(Gtk::ALIGN_START);
  placeholder_.set_valign(Gtk::ALIGN_START);
  placeholder_.set_xalign(0);
  const tessarel::EdgeInsets padding = editor_->look().padding;
  // The label lies over the whole editor, toolbar included, so its margins add the toolbar, the
  // gap and the text padding to land on the first line.
  placeholder_.set_margin_start(static_cast<int>(padding.left) + 2);
  placeholder_.set_margin_top(static_cast<int>(tessarel::MarkdownEditorLook::kToolbarHeight +
                                               tessarel::MarkdownEditorLook::kToolbarGap + padding.top));
  add_overlay(placeholder_);
  // Lets clicks on the placeholder reach the text view beneath it.
  set_overlay_pass_through(placeholder_, true);
  tessarel::followScreenTheme(*this, [this](const tessarel::ThemeData& theme) {
    placeholder_.set_markup(tessarel::textSpan(
        options_.placeholder, tessarel::SpanStyle{.color = theme.colorScheme.onSurfaceVariant, .points = 12}));
  });
  tessarel::MarkdownTextView& view = editor_->textView();
  view.signalStateChanged().connect([this] { documentChanged(); });
  // Connected ahead of the default handler, and returns false so that the view still handles the
  // focus change itself.
  view.signal_focus_out_event().connect(
      [this](GdkEventFocus*) {
        push();
        return false;
      },
      false);
  show_all();
  // show_all() skips the placeholder, so its first visibility is set here from the document.
  placeholder_.set_visible(showsMarkdownPlaceholder(controller_->editorState().blocks()));
}

MarkdownEditor::~MarkdownEditor() {
  // The last write must come before dispose(), because push() does nothing once the controller is
  // disposed. Listeners may therefore be called while the editor is being destroyed.
  push();
  controller_->dispose();
}

void MarkdownEditor::on_map() {
  Gtk::Overlay::on_map();
  // Waits for a frame because fitHeight() measures the text at the view's allocated width, which
  // is not yet known when the widget is first mapped.
  tessarel::platform::runAfterFrame(scope_, [this] {
    fitHeight();
    if (options_.autofocus) editor_->textView().grab_focus();
  });
}

void MarkdownEditor::setText(const std::string& markdown) {
  text_ = markdown;
  // Text equal to the document's own markdown leaves the document untouched, so a listener may
  // hand back what it just received without a rebuild.
  if (markdown == controller_->markdown()) return;
  // While this is set documentChanged() returns at once, so the rebuild emits nothing; the
  // placeholder and height are therefore refreshed by hand below.
  reseeding_ = true;
  guarding_ = false;
  (void)controller_->setMarkdown(markdown);
  reseeding_ = false;
  placeholder_.set_visible(showsMarkdownPlaceholder(controller_->editorState().blocks()));
  fitHeight();
}

void MarkdownEditor::documentChanged() {
  if (reseeding_ || controller_->isDisposed()) return;
  placeholder_.set_visible(showsMarkdownPlaceholder(controller_->editorState().blocks()));
  const std::string written = controller_->markdown();
  if (guarding_ && written.empty()) return;
  guarding_ = false;
  push();
  fitHeight();
}

void MarkdownEditor::push() {
  if (guarding_ || controller_->isDisposed()) return;
  std::string written = controller_->markdown();
  if (written == text_) return;
  // Stored before the signal, so listeners that call text() see the new value.
  text_ = std::move(written);
  changed_.emit(text_);
}

void MarkdownEditor::fitHeight() {
  tessarel::MarkdownTextView& view = editor_->textView();
  // An unallocated view could report no usable width, so at least 1 is asked for.
  const int width = std::max(1, view.get_allocated_width());
  int minimum = 0;
  int natural = 0;
  view.get_preferred_height_for_width(width, minimum, natural);
  const tessarel::EdgeInsets padding = editor_->look().padding;
  const int height = markdownEditorAreaHeight(natural + static_cast<int>(padding.top + padding.bottom) + 2,
                                              options_.minLines, options_.maxLines);
  // Skips resizing when the height is unchanged. shownHeight_ starts at -1, which no clamped
  // height equals for non-negative line limits, so the first call applies.
  if (height == shownHeight_) return;
  shownHeight_ = height;
  editor_->setHeight(height);
}

}  // namespace cadix
