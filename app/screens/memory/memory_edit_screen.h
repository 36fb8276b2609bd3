#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/memory_tab_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/memory/memory.h"

namespace Gtk {
class Button;
}

namespace tessarel {

class MarkdownRichEditor;
class MarkdownRichEditorController;
class SegmentedChoice;

struct MemoryEditOptions {
  std::string title;
  std::string initialName;
  std::string initialContent;
  MemoryScope initialScope = MemoryScope::user;
  bool showScopeSelector = false;
  bool readOnly = false;
  // Stores the answer: the page closes once it is stored (true) and stays with what was typed otherwise. None
  // closes at once with the answer.
  std::function<platform::Future<bool>(MemoryEditResult)> save;
};

// One memory on a page over the whole window ("memory_edit_screen"): a bar with the title ("memory_edit_title"), a
// back arrow ("memory_edit_back", read-only) or a close button ("memory_edit_close") that answer nothing, and
// "Save" ("memory_edit_save") unless read-only; below it, at most 900 wide, the "My Memory" / "Company Memory"
// choice ("memory_edit_scope") when asked for and editable, the name field ("memory_edit_name", focused when
// editable) and the rich markdown editor ("memory_edit_editor"). Save answers the trimmed name, the editor's
// markdown trimmed and the chosen scope, once `save` stored them, and does nothing for a blank name. The page owns the
// editor's controller and releases it when it closes. Main loop only.
class MemoryEditScreen : public Gtk::Box {
 public:
  MemoryEditScreen(MemoryEditOptions options, std::function<void(std::optional<MemoryEditResult>)> close);
  ~MemoryEditScreen() override;

  // Pushes the page over the window's outermost overlay; its answer, or none when it closed without one (or the
  // window went).
  [[nodiscard]] static platform::Future<std::optional<MemoryEditResult>> show(Gtk::Widget& context,
                                                                              MemoryEditOptions options);

  void save();
  [[nodiscard]] Gtk::Entry& nameField() { return name_; }
  [[nodiscard]] MarkdownRichEditorController& editorController() { return *editorController_; }
  [[nodiscard]] MemoryScope scope() const { return scope_; }

 private:
  void finish(std::optional<MemoryEditResult> result);
  [[nodiscard]] static platform::Future<void> closeWhenSaved(MemoryEditScreen* self, platform::Future<bool> saving,
                                                             MemoryEditResult result,
                                                             platform::CancellationToken token);
  void placeBody(int width);

  MemoryEditOptions options_;
  std::function<void(std::optional<MemoryEditResult>)> close_;
  std::unique_ptr<MarkdownRichEditorController> editorController_;
  MemoryScope scope_;
  Gtk::Box body_;
  Gtk::Entry name_;
  SegmentedChoice* scopeChoice_ = nullptr;
  Gtk::Button* saveButton_ = nullptr;
  int placedWidth_ = -1;
  // The page's own work: its layout after a frame, the focus, and waiting for its answer to be stored.
  platform::CancellationScope frames_;
};

}  // namespace tessarel
