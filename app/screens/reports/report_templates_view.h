#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <vector>

#include "app/screens/reports/report_templates_rules.h"
#include "app/services/report_controllers/report_template_extraction.h"
#include "app/services/report_controllers/report_templates_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/report_template.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class FloatingChatPanel;
class ReportTemplateEditor;
class TemplateChatAdapter;
struct RenderTemplateInfo;
struct ReportTemplate;

// The reports hub's template library ("report_templates_view"): the library navigation ("Report libraries"), the
// saved templates with their actions, the company's brand logos and the terms & disclosures. From 900 wide (and not
// on a phone) the navigation is a 232 column beside the body ("report_templates_desktop"); narrower it is a row of
// toggles above it ("report_templates_compact"); on a phone the whole region is the tab "Templates" beside "Chat".
// Provider, width and state changes of one turn rebuild it once. Main loop only; `container` outlives the view, and
// nothing it started touches it once it is gone.
class ReportTemplatesView : public Gtk::Box {
 public:
  explicit ReportTemplatesView(platform::ProviderContainer& container);
  ~ReportTemplatesView() override;

  [[nodiscard]] ReportLibraryView selectedLibrary() const { return selectedLibrary_; }
  // Nothing happens when `view` is already selected.
  void selectLibrary(ReportLibraryView view);
  [[nodiscard]] bool openingEditor() const { return openingEditor_; }
  [[nodiscard]] bool editorOpen() const { return editorOpen_; }
  [[nodiscard]] int editorGeneration() const { return editorGeneration_; }
  [[nodiscard]] const std::optional<ReportTemplate>& editingTemplate() const;
  // The adapter of the chat: the open template's, else the one without a template ("template").
  [[nodiscard]] std::shared_ptr<const TemplateChatAdapter> activeAdapter();

  // Loads the render layouts, then opens the editor for `existing` (a new template when none). A second call
  // while they load does nothing.
  void openTemplateEditor(std::optional<ReportTemplate> existing);
  void closeTemplateEditor();
  // The stored record after a save: the editor starts again for it.
  void handleTemplateSaved(ReportTemplate saved);
  // Asks, then deletes `value`; a dismissed question does nothing.
  void deleteTemplate(ReportTemplate value);
  [[nodiscard]] ReportTemplateExtraction& extraction() { return extraction_; }
  // Stages `files` as the pick button does after its dialog.
  void uploadPlatformFiles(std::vector<PlatformFile> files);
  // Asks, then deletes the staged file.
  void deletePendingFile(std::string id);
  // Sends the staged files to the agent and brings the chat into view.
  void extractTemplate();
  [[nodiscard]] int mobileTab() const { return mobileTab_; }

 private:
  void scheduleRebuild();
  void rebuild();
  // A newer stored record of the open template: loaded at once, unless the editor holds edits not saved yet; then
  // the editor stays as it is under a notice that offers the stored record (storedChange_).
  void reconcileOpenEditor();
  void loadStoredTemplate(ReportTemplate fresh);
  void keepEditing();
  [[nodiscard]] Gtk::Widget* buildEditorArea();
  void syncGlobalChat();
  [[nodiscard]] Gtk::Widget* buildLibrary(const ReportTemplateRights& rights, bool desktop);
  [[nodiscard]] Gtk::Widget* buildNavigation(const std::vector<ReportLibraryView>& views, bool compact);
  [[nodiscard]] Gtk::Widget* buildLibraryBody(const ReportTemplateRights& rights);
  [[nodiscard]] Gtk::Widget* buildTemplatesHeader(const ReportTemplateRights& rights);
  [[nodiscard]] Gtk::Widget* buildSavedTemplates(const ReportTemplateRights& rights);
  [[nodiscard]] Gtk::Widget* buildUploadSection(const ReportTemplateRights& rights);
  [[nodiscard]] Gtk::Widget* buildPendingFileRow(const StagedTemplateFile& file, bool canWrite);
  void pickFiles();
  void openExtractionChat();
  [[nodiscard]] static platform::Future<void> runPick(ReportTemplatesView* self, platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runUpload(ReportTemplatesView* self, std::vector<PlatformFile> files,
                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runDeleteFile(ReportTemplatesView* self, std::string id,
                                                            platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runExtract(ReportTemplatesView* self, platform::CancellationToken token);
  [[nodiscard]] Gtk::Widget* buildTemplateRow(const ReportTemplate& value, bool canWrite);
  [[nodiscard]] Gtk::Widget* buildEditor();
  [[nodiscard]] Gtk::Widget* buildChatTab(const ReportTemplateRights& rights);
  [[nodiscard]] static platform::Future<void> runDelete(ReportTemplatesView* self, ReportTemplate value,
                                                        platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runOpenEditor(ReportTemplatesView* self,
                                                            std::optional<ReportTemplate> existing,
                                                            platform::CancellationToken token);

  platform::ProviderContainer& container_;
  // The library's controller (reportTemplatesControllerProvider), bound for the view's life.
  ReportTemplatesController* controller_ = nullptr;
  GlobalChatHost chatHost_;
  ReportTemplateExtraction extraction_;
  ReportLibraryView selectedLibrary_ = ReportLibraryView::templates;
  std::shared_ptr<const TemplateChatAdapter> defaultChatAdapter_;
  std::shared_ptr<const TemplateChatAdapter> editorChatAdapter_;
  bool openingEditor_ = false;
  bool editorOpen_ = false;
  int editorGeneration_ = 0;
  std::optional<ReportTemplate> editingTemplate_;
  // The stored record the notice offers, and the one the user chose to keep editing over.
  std::optional<ReportTemplate> storedChange_;
  std::optional<ReportTemplate> keptOver_;
  std::vector<std::shared_ptr<RenderTemplateInfo>> renderTemplates_;
  // The open editor, kept across rebuilds until the generation moves or it closes.
  std::unique_ptr<ReportTemplateEditor> editor_;
  int editorBuiltFor_ = -1;
  // 0 Content, 1 Appearance: the editor's tab, which a new editor starts on Content.
  int editorTab_ = 0;
  // The phone's Chat tab panel, kept across rebuilds and made again when the session key changes.
  std::unique_ptr<FloatingChatPanel> chatPanel_;
  std::string chatPanelKey_;
  // 0 Templates, 1 Chat: the phone's tab, kept across rebuilds.
  int mobileTab_ = 0;
  bool rebuildDue_ = false;
  int lastWidthClass_ = -1;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
