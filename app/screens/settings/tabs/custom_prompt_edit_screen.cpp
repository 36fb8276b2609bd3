/*
 * Builds a full-window page for writing, changing or only reading one prompt, and a coroutine that
 * ends when the page closes. "Save" turns the name and the markdown text into a draft and hands it
 * to the shared CustomPromptsController. The page does not wait for the write itself: the
 * controller's state comes back through the bound callback, which blocks "Save" meanwhile and
 * completes the dialog once the prompt is saved. Closing completes the same dialog with no value,
 * and the coroutine drops the result either way.
 */
#include "app/screens/settings/tabs/custom_prompt_edit_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <memory>
#include <optional>
#include <utility>

#include "app/screens/settings/tabs/calibration_step_card.h"
#include "app/services/providers/custom_prompts_controller.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/capped_width_box.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

constexpr int kEditorMaxWidth = 900;

// The page: it owns the markdown editor's text controller, disposed as the page goes; its save is the tab's
// CustomPromptsController's.
class CustomPromptEditPage : public DecoratedBox {
 public:
  CustomPromptEditPage(platform::ProviderContainer& container, const std::string& title, std::optional<std::string> id,
                       const std::string& name, const std::string& content, bool readOnly,
                       OverlayDialogComplete<bool> complete)
      : DecoratedBox(BoxDecoration{.color = ThemeStyleProvider::currentTheme().colorScheme.surface}),
        id_(std::move(id)),
        controller_(content),
        complete_(std::move(complete)) {
    set_name("custom_prompt_editor");
    // Its surface follows the theme through fillWindow.
    auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    page->property_margin() = 16;
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* close = Gtk::make_managed<Gtk::Button>();
    close->set_name("custom_prompt_editor_close");
    close->set_relief(Gtk::RELIEF_NONE);
    close->set_tooltip_text(readOnly ? "Back" : "Cancel");
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(readOnly ? "go-previous-symbolic" : "window-close-symbolic", Gtk::ICON_SIZE_BUTTON);
    close->add(*icon);
    // Completes with no value, unlike the true of a finished save, and starts no write.
    close->signal_clicked().connect([this] { complete_(std::nullopt); });
    bar->pack_start(*close, Gtk::PACK_SHRINK);
    bar->pack_start(*calibrationLabel(title, "custom_prompt_editor_title", false, true), true, true);
    // Read-only leaves save_ null, so code that uses it later must test it first, as the
    // controller callback does.
    if (!readOnly) {
      save_ = calibrationButton("Save", "custom_prompt_editor_save", true);
      save_->signal_clicked().connect([this] { this->save(); });
      bar->pack_start(*save_, Gtk::PACK_SHRINK);
    }
    page->pack_start(*bar, Gtk::PACK_SHRINK);
    auto* body = Gtk::make_managed<CappedWidthBox>(kEditorMaxWidth, 12);
    name_ = Gtk::make_managed<Gtk::Entry>();
    name_->set_name("custom_prompt_editor_name");
    name_->set_text(name);
    name_->set_placeholder_text("e.g. Detailed roof inspection, Insurance focus");
    name_->set_editable(!readOnly);
    name_->set_can_focus(!readOnly);
    body->pack_start(*calibrationLabel("Name", "custom_prompt_editor_name_label", true), Gtk::PACK_SHRINK);
    body->pack_start(*name_, Gtk::PACK_SHRINK);
    auto* editor = Gtk::make_managed<MarkdownRichEditor>(controller_, !readOnly);
    editor->set_name("custom_prompt_editor_content");
    body->pack_start(*editor, true, true);
    if (readOnly) {
      body->pack_start(*calibrationLabel("These prompts are managed by your company owner or admin.",
                                         "custom_prompt_editor_managed", true),
                       Gtk::PACK_SHRINK);
    }
    page->pack_start(*body, true, true);
    add(*page);
    if (!readOnly) name_->grab_focus();
    // The callback runs during binding as well as on later changes: it alone sets writes_, which
    // the editorOpened() call right after relies on. A failed write is neither saving nor saved,
    // so "Save" comes back on and the page stays open with its text.
    platform::bindController(*this, container, customPromptsControllerProvider,
                             [this](CustomPromptsController& writes) {
                               writes_ = &writes;
                               if (save_) save_->set_sensitive(!writes.saving());
                               if (writes.saved()) complete_(true);
                             });
    writes_->editorOpened();
  }
  ~CustomPromptEditPage() override { controller_.dispose(); }

 private:
  // Reads both fields at the moment of the press; without a draft it ends here and nothing is
  // written. id_ is passed on unmoved, so pressing again after a failed write still addresses the
  // same prompt. Only the draft, made afresh each time, is given away.
  void save() {
    std::optional<CustomPromptDraft> draft = customPromptDraft(name_->get_text().raw(), controller_.markdown());
    if (draft) writes_->save(id_, std::move(*draft));
  }

  // No value means that the save creates a prompt instead of changing one.
  std::optional<std::string> id_;
  MarkdownRichEditorController controller_;
  OverlayDialogComplete<bool> complete_;
  // Not owned; null until the binding callback has run.
  CustomPromptsController* writes_ = nullptr;
  Gtk::Entry* name_ = nullptr;
  Gtk::Button* save_ = nullptr;
};

}  // namespace

// Takes the texts by value because a coroutine can outlive the expression that called it: a
// temporary title would be gone after the first suspension. `container` is kept by reference and
// has to outlive the page.
platform::Future<void> showCustomPromptEditor(Gtk::Widget& context, platform::ProviderContainer& container,
                                              std::string title, std::optional<std::string> id, std::string name,
                                              std::string content, bool readOnly) {
  platform::Future<std::optional<bool>> showing = showOverlayDialog<bool>(
      context,
      [&container, title = std::move(title), id = std::move(id), name = std::move(name), content = std::move(content),
       readOnly](OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
        auto page =
            std::make_unique<CustomPromptEditPage>(container, title, id, name, content, readOnly, std::move(complete));
        fillWindow(*page);
        return page;
      },
      {.barrierDismissible = false, .placement = dialogPlacement(true)});
  (void)co_await showing;
}

}  // namespace tessarel
