/*
 * Puts a toolbar and a scrolling `MarkdownTextView` in a decorated frame over one controller's
 * editor state. The look is computed here and passed down: a theme change or a width that crosses
 * the compact limit goes through `applyLook` to the frame, the text and the toolbar. State changes
 * reach the toolbar through the text view's signal.
 */
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"

#include <gtkmm/adjustment.h>

#include "platform/async/owned_work.h"
#include "platform/async/soft_assert.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_editor/editor_toolbar.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

MarkdownRichEditor::MarkdownRichEditor(MarkdownRichEditorController& controller, bool editable,
                                       std::optional<double> height, std::span<const EditorToolbarItem> toolbarItems)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, static_cast<int>(MarkdownEditorLook::kToolbarGap)),
      controller_(controller),
      editable_(editable) {
  set_name("markdown_rich_editor");
  const bool disposed =
      !platform::softAssert(!controller.isDisposed(), "a MarkdownRichEditor over a disposed controller");
  // The view needs some state to show, so a disposed controller is replaced by an empty one that
  // this widget owns, and editing is turned off before the toolbar would be made.
  if (disposed) {
    orphan_ = std::make_unique<EditorState>();
    editable_ = false;
  }
  EditorState& state = disposed ? *orphan_ : controller.editorState();
  look_ = markdownEditorLookFor(ThemeStyleProvider::currentTheme(), MarkdownEditorLook::kCompactBelowWidth);

  text_ = Gtk::make_managed<MarkdownTextView>(state);
  text_->setEditorEditable(editable_);
  if (editable_) {
    const auto refocus = [this] { text_->grab_focus(); };
    toolbar_ = toolbarItems.empty() ? Gtk::make_managed<EditorToolbar>(state, refocus)
                                    : Gtk::make_managed<EditorToolbar>(state, refocus, toolbarItems);
    pack_start(*toolbar_, Gtk::PACK_SHRINK);
    // The toolbar holds the same state as the text view, so it must let go of it before it is
    // refreshed.
    text_->signalStateChanged().connect([this] {
      if (!text_->state()) toolbar_->detach();
      toolbar_->refresh(look_);
    });
  }
  scroller_.set_name("markdown_editor_scroller");
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_shadow_type(Gtk::SHADOW_NONE);
  scroller_.add(*text_);
  frame_ = Gtk::make_managed<DecoratedBox>(look_.box);
  frame_->set_name("markdown_editor_box");
  frame_->pack_start(scroller_, true, true);
  pack_start(*frame_, Gtk::PACK_EXPAND_WIDGET);
  setHeight(height);

  // The scroll position lives in the controller, so that a new view over it opens where the last one was.
  if (!disposed) {
    scroller_.get_vadjustment()->signal_value_changed().connect([this] {
      if (!controller_.isDisposed())
        controller_.editorScrollController().setOffset(scroller_.get_vadjustment()->get_value());
    });
    // A new adjustment has no range yet and would clamp the offset to it, so restoring waits until
    // a frame has laid the text out.
    if (controller.editorScrollController().offset() > 0) {
      platform::runAfterFrame(scope_, [this] {
        if (!controller_.isDisposed())
          scroller_.get_vadjustment()->set_value(controller_.editorScrollController().offset());
      });
    }
  }
  followScreenTheme(*this, [this](const ThemeData& theme) { applyLook(theme, width_); });
  show_all();
}

MarkdownRichEditor::~MarkdownRichEditor() = default;

void MarkdownRichEditor::setHeight(std::optional<double> height) {
  // A size request is only a minimum, so a fixed height must also turn off expanding and filling.
  // The frame has to be packed already, because these child properties belong to its place in this
  // box.
  frame_->set_size_request(-1, height ? static_cast<int>(*height) : -1);
  frame_->set_vexpand(!height);
  child_property_expand(*frame_) = !height;
  child_property_fill(*frame_) = !height;
  set_valign(height ? Gtk::ALIGN_START : Gtk::ALIGN_FILL);
}

void MarkdownRichEditor::applyLook(const ThemeData& theme, double width) {
  MarkdownEditorLook look = markdownEditorLookFor(theme, width);
  width_ = width;
  // The constructor fills `look_` without styling the text, so equal looks alone do not prove that
  // there is nothing to do. The left margin, which `setLook` sets, shows whether the text view has
  // had it.
  if (look == look_ && text_->get_left_margin() == static_cast<int>(look.padding.left)) return;
  look_ = std::move(look);
  frame_->setDecoration(look_.box);
  text_->setLook(look_);
  if (toolbar_) toolbar_->refresh(look_);
}

void MarkdownRichEditor::on_size_allocate(Gtk::Allocation& allocation) {
  const bool compact = allocation.get_width() < MarkdownEditorLook::kCompactBelowWidth;
  // The padding follows the width before the text is laid out in it.
  if (compact != look_.compact) {
    applyLook(ThemeStyleProvider::currentTheme(), allocation.get_width());
  } else {
    // Kept even when nothing is restyled, because the next theme change computes its look from
    // this width.
    width_ = allocation.get_width();
  }
  Gtk::Box::on_size_allocate(allocation);
}

}  // namespace tessarel
