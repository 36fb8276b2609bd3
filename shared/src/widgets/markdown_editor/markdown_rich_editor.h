#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <optional>
#include <span>

#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_editor_look.h"

namespace tessarel {

class DecoratedBox;
class EditorToolbar;
struct EditorToolbarItem;
class MarkdownTextView;

// The app's rich Markdown editor: the formatting toolbar (when editable) 4 above a rounded box that holds the
// text. It borrows the controller, whose creator owns and disposes it; replacing the controller's Markdown shows
// the new document in the same view. Below 600 wide it is compact (less padding). With a height the box is exactly
// that high; without one it fills the height it is given. `setHeight` changes that in place, so a host that changes
// its layout keeps the view, and with it the focus, the caret and the scroll. Not editable: no toolbar, and nothing
// can be changed. `toolbarItems` (a static list; empty for the application's own) lets a module's editor show its own
// toolbar. Main loop only.
class MarkdownRichEditor : public Gtk::Box {
 public:
  explicit MarkdownRichEditor(MarkdownRichEditorController& controller, bool editable = true,
                              std::optional<double> height = std::nullopt,
                              std::span<const EditorToolbarItem> toolbarItems = {});
  ~MarkdownRichEditor() override;
  MarkdownRichEditor(const MarkdownRichEditor&) = delete;
  MarkdownRichEditor& operator=(const MarkdownRichEditor&) = delete;

  [[nodiscard]] MarkdownTextView& textView() { return *text_; }
  // Null when not editable.
  [[nodiscard]] EditorToolbar* toolbar() { return toolbar_; }
  [[nodiscard]] const MarkdownEditorLook& look() const { return look_; }
  // The box's height, or none to fill what the editor is given.
  void setHeight(std::optional<double> height);

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void applyLook(const ThemeData& theme, double width);

  MarkdownRichEditorController& controller_;
  // The state the view shows when the controller was already disposed: empty, and read-only.
  std::unique_ptr<EditorState> orphan_;
  bool editable_;
  MarkdownEditorLook look_;
  double width_ = MarkdownEditorLook::kCompactBelowWidth;
  EditorToolbar* toolbar_ = nullptr;
  DecoratedBox* frame_ = nullptr;
  Gtk::ScrolledWindow scroller_;
  MarkdownTextView* text_ = nullptr;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
