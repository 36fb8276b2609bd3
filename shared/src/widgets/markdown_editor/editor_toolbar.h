#pragma once

#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/scrolledwindow.h>

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "shared/src/widgets/markdown_document/editor_state.h"
#include "shared/src/widgets/markdown_editor/markdown_editor_look.h"

namespace Gtk {
class Label;
}

namespace tessarel {

class DecoratedBox;

// One entry of the formatting toolbar: an inline attribute, a block type (with a heading's level), the insertion of
// a divider, or a separator.
struct EditorToolbarItem {
  enum class Kind { inlineItem, blockItem, dividerItem, separator };
  Kind kind = Kind::separator;
  std::string_view tooltip;
  std::string_view icon;   // a name of the icon font; empty when the item shows only `label`
  std::string_view label;  // "H1" to "H3", after the icon when there is one
  std::string_view name;   // the widget name tests find it by
  InlineAttribute attribute = InlineAttribute::bold;
  BlockType blockType = BlockType::paragraph;
  std::optional<int> level;

  [[nodiscard]] static constexpr EditorToolbarItem inlineOf(std::string_view tooltip, std::string_view icon,
                                                            std::string_view name, InlineAttribute attribute) {
    return {Kind::inlineItem, tooltip, icon, "", name, attribute};
  }
  [[nodiscard]] static constexpr EditorToolbarItem blockOf(std::string_view tooltip, std::string_view icon,
                                                           std::string_view label, std::string_view name,
                                                           BlockType type, std::optional<int> level = {}) {
    return {Kind::blockItem, tooltip, icon, label, name, InlineAttribute::bold, type, level};
  }
  [[nodiscard]] static constexpr EditorToolbarItem dividerOf(std::string_view tooltip, std::string_view icon,
                                                             std::string_view name) {
    return {Kind::dividerItem, tooltip, icon, "", name};
  }
};

// The application's toolbar items in order: five inline items, a separator, three headings, a separator, four block
// items.
[[nodiscard]] const std::array<EditorToolbarItem, 14>& editorToolbarItems();

// Whether an item is active for the state, as the toolbar shows it.
[[nodiscard]] bool isToolbarItemActive(const EditorState& state, const EditorToolbarItem& item);
// What pressing an item does to the state.
void pressToolbarItem(EditorState& state, const EditorToolbarItem& item);

// The formatting strip above an editable editor: 36 high on the low surface container, scrolling sideways when it
// does not fit. It acts on the state it is given; refresh() shows the active items again (the editor calls it on
// every change of the selection or the document). Main loop only.
class EditorToolbar : public Gtk::ScrolledWindow {
 public:
  // A button of the strip: 30 by 30 (32 wide with a text label, as wide as it needs with both), radius 4; primary on a
  // primary wash at 0.12 when active, on-surface at 0.65 otherwise. It takes no focus, so the editor keeps its caret
  // and selection.
  class ToolBtn : public Gtk::EventBox {
   public:
    ToolBtn(const EditorToolbarItem& item, std::function<void()> onPress);
    void setActive(bool active, const MarkdownEditorLook& look);
    [[nodiscard]] bool active() const { return active_; }

   private:
    struct Style {
      BoxDecoration decoration;
      Color content;
      friend bool operator==(const Style&, const Style&) = default;
    };
    DecoratedBox* frame_ = nullptr;
    std::optional<Style> style_;
    Gtk::Label* content_ = nullptr;
    Gtk::Label* icon_ = nullptr;  // before the text label, when the item has both
    bool hasLabel_ = false;
    bool active_ = false;
    std::function<void()> onPress_;
  };

  // A line 1 wide and 20 high with 4 on each side, in the outline colour at 0.4.
  class Divider : public Gtk::Box {
   public:
    Divider();
    void setColor(Color color);

   private:
    DecoratedBox* line_ = nullptr;
  };

  // `onPressed` runs after an item acted, so that the editor can give the focus back to the text. `items` must
  // outlive the toolbar (a static list).
  EditorToolbar(EditorState& state, std::function<void()> onPressed,
                std::span<const EditorToolbarItem> items = editorToolbarItems());

  void refresh(const MarkdownEditorLook& look);
  // The state goes: the buttons do nothing any more.
  void detach() { state_ = nullptr; }

  [[nodiscard]] const std::vector<ToolBtn*>& buttons() const { return buttons_; }

 private:
  EditorState* state_;
  std::function<void()> onPressed_;
  std::span<const EditorToolbarItem> items_;
  DecoratedBox* strip_ = nullptr;
  Gtk::Box row_;
  std::vector<ToolBtn*> buttons_;
  std::vector<Divider*> dividers_;
};

}  // namespace tessarel
