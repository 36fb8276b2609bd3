/*
 * Builds a full-window page that edits or shows one named markdown text and hands a single answer
 * to a callback. The usual way in is the static opener, which puts the page in an overlay dialog
 * and turns that callback into a future. Both the leading button and a successful save go through
 * one closing step that fires the callback at most once. Layout, focus and the wait for a store
 * run in one cancellation scope, which the destructor cancels so that late work does not touch a
 * page that is gone.
 */
#include "app/screens/memory/memory_edit_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// The limit includes the side insets, so on a 1200 px page the widgets in the body get 852 px.
constexpr int kMemoryEditMaxWidth = 900;

// The inner margins of the body at a page width: 12 all round below 600, else 16 above and below and 16 (below
// 900) or 24 at the sides.
struct MemoryEditInsets {
  int vertical;
  int side;
};
// Both limits are exclusive: 599 gives 12 and 12, 600 gives 16 and 16, and 900 already gives 24 at
// the sides.
MemoryEditInsets memoryEditInsets(int width) {
  if (width < 600) return {12, 12};
  return {16, width < 900 ? 16 : 24};
}

}  // namespace

// The editor controller and the scope are initialised from `options_`, because the parameter has
// been moved from by then. This relies on `options_` being declared before them in the class.
MemoryEditScreen::MemoryEditScreen(MemoryEditOptions options,
                                   std::function<void(std::optional<MemoryEditResult>)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      options_(std::move(options)),
      close_(std::move(close)),
      editorController_(std::make_unique<MarkdownRichEditorController>(options_.initialContent)),
      scope_(options_.initialScope),
      body_(Gtk::ORIENTATION_VERTICAL, 12) {
  set_name("memory_edit_screen");
  get_style_context()->add_class("background");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();

  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->property_margin() = 8;
  Gtk::Button* leading = options_.readOnly ? makeIconButton("memory_edit_back", "arrow_back", "Back")
                                           : makeIconButton("memory_edit_close", "close", "Cancel");
  leading->signal_clicked().connect([this] { finish(std::nullopt); });
  bar->pack_start(*leading, false, false);
  TextStyle title = theme.textTheme.titleMedium;
  title.fontWeight = 600;
  bar->pack_start(*makeSingleLineLabel(options_.title, title, theme.colorScheme.onSurface, "memory_edit_title"), true,
                  true);
  // A read-only page leaves `saveButton_` null, so code that uses the button must first rule out
  // that mode, as `save()` does.
  if (!options_.readOnly) {
    saveButton_ = makeRaisedButton("memory_edit_save", "Save");
    saveButton_->set_valign(Gtk::ALIGN_CENTER);
    saveButton_->signal_clicked().connect([this] { this->save(); });
    bar->pack_end(*saveButton_, false, false);
  }
  pack_start(*bar, false, false);
  pack_start(*Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL), false, false);

  // Without the selector `scope_` keeps its initial value, and a save still answers with it.
  if (options_.showScopeSelector && !options_.readOnly) {
    scopeChoice_ = Gtk::make_managed<SegmentedChoice>(
        std::vector<SegmentedChoice::Segment>{{.name = "memory_edit_scope_user", .label = "My Memory"},
                                              {.name = "memory_edit_scope_company", .label = "Company Memory"}},
        true, [this](int index) {
          scope_ = index == 1 ? MemoryScope::company : MemoryScope::user;
          scopeChoice_->setSelected(index);
        });
    scopeChoice_->set_name("memory_edit_scope");
    scopeChoice_->set_halign(Gtk::ALIGN_START);
    scopeChoice_->setSelected(scope_ == MemoryScope::company ? 1 : 0);
    body_.pack_start(*scopeChoice_, false, false);
  }
  auto* label = Gtk::make_managed<Gtk::Label>("Name");
  label->set_name("memory_edit_name_label");
  label->set_xalign(0);
  body_.pack_start(*label, false, false);
  name_.set_name("memory_edit_name");
  name_.set_placeholder_text("e.g. roof-materials, client-preferences");
  name_.set_text(options_.initialName);
  name_.set_editable(!options_.readOnly);
  name_.set_can_focus(!options_.readOnly);
  name_.set_activates_default(false);
  body_.pack_start(name_, false, false);
  auto* editor = Gtk::make_managed<MarkdownRichEditor>(*editorController_, !options_.readOnly);
  editor->set_name("memory_edit_editor");
  body_.pack_start(*editor, true, true);
  body_.set_halign(Gtk::ALIGN_FILL);
  pack_start(body_, true, true);
  // New margins cause another allocation, but the page's own width is then unchanged and the
  // comparison ends the cycle. `placedWidth_` changes only when the deferred call runs, so the
  // same width may be queued more than once, which just sets equal margins again.
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const int width = allocation.get_width();
    if (width == placedWidth_) return;
    // Not while the toolkit lays the page out.
    platform::runAfterFrame(frames_, [this, width] { placeBody(width); });
  });
  // Gives the body the narrow 12 px margins until the first real width is known.
  placeBody(0);
  show_all();
  if (!options_.readOnly) {
    // The page has no parent yet while it is being constructed, so focus has to wait until it has
    // been placed in a window.
    platform::runAfterFrame(frames_, [this] { name_.grab_focus(); });
  }
}

// The editor goes with the body before the controller it borrows (members go in reverse order).
MemoryEditScreen::~MemoryEditScreen() { frames_.cancel(); }

void MemoryEditScreen::placeBody(int width) {
  placedWidth_ = width;
  const MemoryEditInsets insets = memoryEditInsets(width);
  // Half of the excess over the maximum goes to each side: width 1200 gives 150, plus the 24 inset
  // makes margins of 174. Below 900 the difference is negative and is clamped to 0.
  const int outside = std::max(0, (width - kMemoryEditMaxWidth) / 2);
  body_.set_margin_top(insets.vertical);
  body_.set_margin_bottom(insets.vertical);
  body_.set_margin_start(outside + insets.side);
  body_.set_margin_end(outside + insets.side);
}

void MemoryEditScreen::save() {
  if (options_.readOnly) return;
  const std::string typed = name_.get_text();
  const std::string name(trimText(typed));
  if (name.empty()) return;
  // The content is read once here, so typing that goes on while the store is pending is not part
  // of the answer.
  MemoryEditResult result{.content = editorController_->markdown(), .name = name, .scope = scope_};
  if (!options_.save) {
    finish(std::move(result));
    return;
  }
  // The page stays with what was typed until the answer is stored; a failure keeps it open.
  saveButton_->set_sensitive(false);
  platform::spawn(frames_, closeWhenSaved(this, options_.save(result), result, frames_.token()));
}

// Static, with the token passed by value, so that after the wait it can tell whether the page
// still exists without reading `self`.
platform::Future<void> MemoryEditScreen::closeWhenSaved(MemoryEditScreen* self, platform::Future<bool> saving,
                                                        MemoryEditResult result, platform::CancellationToken token) {
  const bool saved = co_await saving;
  // Must come before any use of `self`, since a cancelled token can mean the page was destroyed
  // during the wait.
  if (token.isCancelled()) co_return;
  if (saved) {
    self->finish(std::move(result));
  } else {
    self->saveButton_->set_sensitive(true);
  }
}

void MemoryEditScreen::finish(std::optional<MemoryEditResult> result) {
  if (!close_) return;
  // Emptying `close_` first turns a second call into a no-op, for example when a store completes
  // after the user has cancelled. The callback may also destroy the page, so it runs from a local
  // and no member is touched after it.
  std::function<void(std::optional<MemoryEditResult>)> close = std::exchange(close_, nullptr);
  close(std::move(result));
}

platform::Future<std::optional<MemoryEditResult>> MemoryEditScreen::show(Gtk::Widget& context,
                                                                         MemoryEditOptions options) {
  Gtk::Overlay* overlay = detail::outermostOverlay(context);
  OverlayDialogBuilder<MemoryEditResult> builder =
      [options = std::move(options)](OverlayDialogComplete<MemoryEditResult> complete) -> std::unique_ptr<Gtk::Widget> {
    // The lambda is not mutable, so its captured options are const and the page receives a copy of
    // them.
    auto page = std::make_unique<MemoryEditScreen>(
        options, [complete](std::optional<MemoryEditResult> result) { complete(std::move(result)); });
    page->set_halign(Gtk::ALIGN_FILL);
    page->set_valign(Gtk::ALIGN_FILL);
    page->set_hexpand(true);
    page->set_vexpand(true);
    return page;
  };
  // When no enclosing overlay is found, the dialog is shown from `context` itself.
  return showOverlayDialog<MemoryEditResult>(overlay ? static_cast<Gtk::Widget&>(*overlay) : context,
                                             std::move(builder),
                                             OverlayDialogOptions{.barrierColor = Color(0x00000000),
                                                                  .barrierDismissible = false,
                                                                  .placement = OverlayDialogPlacement::anchored});
}

}  // namespace tessarel
