/*
 * Builds the formatting strip from a list of items and keeps its look in step with the editor
 * state. The constructor turns each item into a button or a divider line, and a click runs
 * pressToolbarItem on the state and then the owner's callback. Nothing here redraws after a click:
 * colours and active marks come from refresh(), which has to run once before the strip is fully
 * styled and again after each change. Buttons and dividers are kept in separate lists, in item
 * order.
 */
#include "shared/src/widgets/markdown_editor/editor_toolbar.h"

#include <gtkmm/label.h>

#include "shared/src/theme/app_shape.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_document/formatting_commands.h"
#include "shared/src/widgets/material_icon.h"

namespace tessarel {
namespace {

using Look = MarkdownEditorLook;

using Item = EditorToolbarItem;
// The default kind is separator, so an item with no values given is one.
constexpr Item kSeparator{};

}  // namespace

const std::array<EditorToolbarItem, 14>& editorToolbarItems() {
  // Static storage matters here: toolbars keep a span over this array and their click handlers
  // refer to its elements.
  static constexpr std::array<EditorToolbarItem, 14> kItems{
      Item::inlineOf("Bold (Ctrl+B)", "format_bold", "markdown_toolbar_bold", InlineAttribute::bold),
      Item::inlineOf("Italic (Ctrl+I)", "format_italic", "markdown_toolbar_italic", InlineAttribute::italic),
      Item::inlineOf("Underline (Ctrl+U)", "format_underlined", "markdown_toolbar_underline",
                     InlineAttribute::underline),
      Item::inlineOf("Strikethrough", "strikethrough_s", "markdown_toolbar_strikethrough",
                     InlineAttribute::strikethrough),
      Item::inlineOf("Inline code", "code", "markdown_toolbar_code", InlineAttribute::code),
      kSeparator,
      Item::blockOf("Heading 1", "", "H1", "markdown_toolbar_heading_1", BlockType::heading, 1),
      Item::blockOf("Heading 2", "", "H2", "markdown_toolbar_heading_2", BlockType::heading, 2),
      Item::blockOf("Heading 3", "", "H3", "markdown_toolbar_heading_3", BlockType::heading, 3),
      kSeparator,
      Item::blockOf("Bulleted list", "format_list_bulleted", "", "markdown_toolbar_bulleted_list",
                    BlockType::bulletedList),
      Item::blockOf("Numbered list", "format_list_numbered", "", "markdown_toolbar_numbered_list",
                    BlockType::numberedList),
      Item::blockOf("Quote", "format_quote", "", "markdown_toolbar_quote", BlockType::quote),
      Item::blockOf("Todo", "check_box", "", "markdown_toolbar_todo", BlockType::todoList),
  };
  return kItems;
}

bool isToolbarItemActive(const EditorState& state, const EditorToolbarItem& item) {
  switch (item.kind) {
    case EditorToolbarItem::Kind::inlineItem:
      return isInlineActive(state, item.attribute);
    case EditorToolbarItem::Kind::blockItem:
      // The level is empty for block items other than headings, while each heading button passes
      // its own, which tells H1 from H2.
      return isBlockType(state, item.blockType, item.level);
    // These two have no on state: one only inserts, the other cannot be pressed.
    case EditorToolbarItem::Kind::dividerItem:
    case EditorToolbarItem::Kind::separator:
      break;
  }
  return false;
}

void pressToolbarItem(EditorState& state, const EditorToolbarItem& item) {
  switch (item.kind) {
    case EditorToolbarItem::Kind::inlineItem:
      toggleInline(state, item.attribute);
      break;
    case EditorToolbarItem::Kind::blockItem:
      toggleBlock(state, item.blockType, item.level);
      break;
    case EditorToolbarItem::Kind::dividerItem:
      insertDivider(state);
      break;
    case EditorToolbarItem::Kind::separator:
      break;
  }
}

// An item with a label shows it as bold text, one without shows its icon, and one with both shows
// the icon before the text. The heading "H1" has an empty icon, so hasLabel_ is true, both is
// false, and the label alone fills a frame of fixed width.
EditorToolbar::ToolBtn::ToolBtn(const EditorToolbarItem& item, std::function<void()> onPress)
    : hasLabel_(!item.label.empty()), onPress_(std::move(onPress)) {
  // Without a visible window the event box still receives clicks but paints no background of its
  // own over the frame's surroundings.
  set_visible_window(false);
  set_name(std::string(item.name));
  set_tooltip_text(std::string(item.tooltip));
  const bool both = hasLabel_ && !item.icon.empty();
  frame_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{.radius = AppShape::xsBorder});
  // A width of -1 leaves the natural width in force, as icon and text together have no fixed size.
  frame_->set_size_request(both ? -1 : static_cast<int>(hasLabel_ ? Look::kLabelButtonWidth : Look::kButtonSize),
                           static_cast<int>(Look::kButtonSize));
  if (hasLabel_) {
    content_ = Gtk::make_managed<Gtk::Label>(std::string(item.label));
    Pango::FontDescription font;
    // Pango counts in units of 1/PANGO_SCALE, so a size of 10 is passed as 10240; the absolute
    // size does not vary with the font resolution.
    font.set_absolute_size(Look::kLabelSize * PANGO_SCALE);
    font.set_weight(Pango::WEIGHT_BOLD);
    content_->override_font(font);
  } else {
    content_ = makeMaterialIcon(std::string(item.icon), static_cast<int>(Look::kIconSize));
  }
  content_->set_name(std::string(item.name) + "_content");
  content_->set_halign(Gtk::ALIGN_CENTER);
  content_->set_valign(Gtk::ALIGN_CENTER);
  if (both) {
    icon_ = makeMaterialIcon(std::string(item.icon), static_cast<int>(Look::kIconSize));
    icon_->set_name(std::string(item.name) + "_icon");
    icon_->set_valign(Gtk::ALIGN_CENTER);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, static_cast<int>(Look::kLabelGap / 2));
    row->set_margin_start(static_cast<int>(Look::kLabelGap));
    row->set_margin_end(static_cast<int>(Look::kLabelGap));
    row->pack_start(*icon_, Gtk::PACK_SHRINK);
    row->pack_start(*content_, Gtk::PACK_SHRINK);
    frame_->pack_start(*row, true, true);
  } else {
    frame_->pack_start(*content_, true, true);
  }
  add(*frame_);
  set_valign(Gtk::ALIGN_CENTER);
  // The action waits for the release, so a press can still be called off by dragging away. GTK
  // keeps sending the pointer's events here while the button is held, so the release arrives even
  // from outside and has to be checked against the bounds: in a button allocated 30 wide, x = 29.5
  // counts and x = 30 does not. Such a release is consumed without acting, and other mouse buttons
  // pass on to the parents.
  signal_button_release_event().connect([this](GdkEventButton* event) {
    if (event->button != 1) return false;
    const int width = get_allocated_width(), height = get_allocated_height();
    if (event->x < 0 || event->y < 0 || event->x >= width || event->y >= height) return true;
    if (onPress_) onPress_();
    return true;
  });
  // Claiming the primary press stops it here, so that no parent widget handles it as well.
  signal_button_press_event().connect([](GdkEventButton* event) { return event->button == 1; });
}

void EditorToolbar::ToolBtn::setActive(bool active, const MarkdownEditorLook& look) {
  // Restyling a label is costly, and the toolbar is refreshed on every key: only a change is drawn.
  const Style style{active ? look.activeButton : look.inactiveButton,
                    active ? look.activeContent : look.inactiveContent};
  // Set before the early return, so active() is right even when both states happen to look the
  // same.
  active_ = active;
  // The style is empty until the first call, which therefore draws in any case. Comparing colours
  // rather than the active flag also lets a changed look through when the flag stays the same.
  if (style_ == style) return;
  style_ = style;
  frame_->setDecoration(style.decoration);
  content_->override_color(Gdk::RGBA(style.content.css()));
  if (icon_) icon_->override_color(Gdk::RGBA(style.content.css()));
}

EditorToolbar::Divider::Divider() : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL) {
  // The line has no colour until setColor() runs, which refresh() does for each divider.
  line_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  line_->set_size_request(static_cast<int>(Look::kDividerWidth), static_cast<int>(Look::kDividerHeight));
  line_->set_valign(Gtk::ALIGN_CENTER);
  line_->set_name("markdown_toolbar_divider_line");
  set_name("markdown_toolbar_divider");
  set_margin_start(static_cast<int>(Look::kDividerMargin));
  set_margin_end(static_cast<int>(Look::kDividerMargin));
  set_valign(Gtk::ALIGN_CENTER);
  pack_start(*line_, Gtk::PACK_SHRINK);
}

void EditorToolbar::Divider::setColor(Color color) { line_->setDecoration(BoxDecoration{.color = color}); }

EditorToolbar::EditorToolbar(EditorState& state, std::function<void()> onPressed,
                             std::span<const EditorToolbarItem> items)
    : state_(&state), onPressed_(std::move(onPressed)), items_(items), row_(Gtk::ORIENTATION_HORIZONTAL) {
  set_name("markdown_toolbar");
  // The strip scrolls sideways only; with no vertical scrolling, the natural height is passed up
  // so that the row is shown in full.
  set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  set_propagate_natural_height(true);
  set_propagate_natural_width(false);
  set_shadow_type(Gtk::SHADOW_NONE);
  strip_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  strip_->set_name("markdown_toolbar_strip");
  strip_->set_size_request(-1, static_cast<int>(Look::kToolbarHeight));
  row_.set_margin_start(static_cast<int>(Look::kToolbarEndPadding));
  row_.set_margin_end(static_cast<int>(Look::kToolbarEndPadding));
  for (const EditorToolbarItem& item : items_) {
    if (item.kind == EditorToolbarItem::Kind::separator) {
      auto* divider = Gtk::make_managed<Divider>();
      dividers_.push_back(divider);
      row_.pack_start(*divider, Gtk::PACK_SHRINK);
      continue;
    }
    // The captured item is the element in the caller's list, not a copy, so the list's storage has
    // to last as long as the button can be clicked.
    auto* button = Gtk::make_managed<ToolBtn>(item, [this, &item] {
      // After detach() a click neither touches the state nor calls the owner.
      if (!state_) return;
      pressToolbarItem(*state_, item);
      // Runs last, so the owner sees the state with the change already applied.
      if (onPressed_) onPressed_();
    });
    buttons_.push_back(button);
    row_.pack_start(*button, Gtk::PACK_SHRINK);
  }
  strip_->pack_start(row_, Gtk::PACK_SHRINK);
  add(*strip_);
}

void EditorToolbar::refresh(const MarkdownEditorLook& look) {
  strip_->setDecoration(look.toolbar);
  for (Divider* divider : dividers_) divider->setColor(look.divider);
  // Counts buttons, not items, because separators have no entry in buttons_. In the application's
  // list "Heading 1" is item 6 but button 5, as one separator precedes it. Skipping anything other
  // than what the constructor skips would shift the active marks onto the wrong buttons.
  std::size_t index = 0;
  for (const EditorToolbarItem& item : items_) {
    if (item.kind == EditorToolbarItem::Kind::separator) continue;
    // With the state detached, the buttons are drawn inactive.
    buttons_[index++]->setActive(state_ && isToolbarItemActive(*state_, item), look);
  }
}

}  // namespace tessarel
