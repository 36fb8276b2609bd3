#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/reports/report_template_draft.h"
#include "app/services/report_controllers/report_templates_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/report_template.h"

namespace Gtk {
class ScrolledWindow;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class MarkdownRichEditor;
class MarkdownRichEditorController;

struct ReportTemplateEditorCallbacks {
  std::function<void()> onClose;
  // With the stored record; the host starts a new editor for it.
  std::function<void(ReportTemplate)> onSaved;
  // Reveals the chat before the appearance sends a prompt.
  std::function<void()> onShowChat;
};

// The form that creates or edits one template ("report_template_editor_<generation>", named by its host): the
// header with "Back to templates" and "Create" or "Save", the tabs Content and Appearance. `tab` is the host's
// (0 Content, 1 Appearance), so that the host can start the next editor on Content. One editor serves one record:
// a save hands the stored record to `onSaved`. The Content tab is wide (details beside sections) from 900 px of its
// own width and follows resizing after the frame, keeping what was typed, where it was scrolled and where the caret
// was. Main loop only; `container` outlives it, and nothing it started touches it once it is gone.
class ReportTemplateEditor : public Gtk::Box {
 public:
  ReportTemplateEditor(platform::ProviderContainer& container, std::optional<ReportTemplate> stored,
                       std::vector<std::shared_ptr<RenderTemplateInfo>> renderTemplates, int& tab,
                       ReportTemplateEditorCallbacks callbacks);
  ~ReportTemplateEditor() override;

  [[nodiscard]] ReportTemplateDraft& draft() { return draft_; }
  [[nodiscard]] bool saving() const;
  // Something was typed that the stored record does not hold.
  [[nodiscard]] bool hasUnsavedEdits() const;
  // Moves a section card, as a drop on another card does.
  void reorderSections(std::size_t from, std::size_t to);
  // Validates, then creates or updates the template.
  void save();

 protected:
  void on_size_allocate(Gtk::Allocation& allocation) override;

 private:
  void showTab(int tab);
  void showSaving(bool saving);
  [[nodiscard]] Gtk::Widget* buildHeader();
  [[nodiscard]] Gtk::Widget* buildContent();
  // Lays the built Content tab out for `wide_`; nothing when it already is.
  void applyContentLayout();
  [[nodiscard]] Gtk::Widget* buildDetails();
  [[nodiscard]] Gtk::Widget* buildHeaderDefaults();
  void showLibraryAssets();
  void rebuildSections();
  [[nodiscard]] Gtk::Widget* buildSectionCard(std::size_t index);
  [[nodiscard]] Gtk::Widget* buildAppearance();
  [[nodiscard]] static platform::Future<void> handOnSaved(ReportTemplateEditor* self,
                                                          platform::Future<std::optional<ReportTemplate>> saving,
                                                          platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::optional<ReportTemplate> stored_;
  ReportTemplateDraft draft_;
  // What a save would send as the editor opened.
  ReportTemplateInput opened_;
  int& tab_;
  ReportTemplateEditorCallbacks callbacks_;
  // The library's controller (reportTemplatesControllerProvider), bound for the editor's life.
  ReportTemplatesController* controller_ = nullptr;
  std::unique_ptr<MarkdownRichEditorController> styleGuideEditor_;
  // Whether the buttons show a save running.
  bool shownSaving_ = false;
  bool wide_ = false;
  Gtk::Button* back_ = nullptr;
  Gtk::Button* saveButton_ = nullptr;
  Gtk::Button* saveTemplateButton_ = nullptr;
  Gtk::Label* subtitle_ = nullptr;
  Gtk::Label* titleError_ = nullptr;
  Gtk::ToggleButton* tabButtons_[2] = {nullptr, nullptr};
  Gtk::Box* tabHost_ = nullptr;
  // Built when first shown; the one not shown is out of the tree but keeps its state.
  std::unique_ptr<Gtk::Widget> content_;
  std::unique_ptr<Gtk::Widget> appearance_;
  bool switchingTab_ = false;
  // The Content tab's parts that move between the layouts; null until it is built.
  std::optional<bool> contentWide_;
  Gtk::ScrolledWindow* contentScroll_ = nullptr;
  Gtk::Box* columns_ = nullptr;
  Gtk::Widget* details_ = nullptr;
  MarkdownRichEditor* guidance_ = nullptr;
  Gtk::Box* assets_ = nullptr;
  Gtk::Box* sections_ = nullptr;
  std::vector<Gtk::Label*> sectionErrors_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
