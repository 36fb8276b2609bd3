#pragma once

#include <gtkmm/box.h>

#include <optional>

#include "app/services/report_controllers/report_snippets_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/report_snippet.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The "Terms & disclosures" library ("report_snippet_library_section"): the snippets of reportSnippetsProvider
// grouped by kind ("report_snippet_group_<KIND>"), each row "report_snippet_row_<id>" with, when `canWrite`, the
// buttons "report_snippet_default_<id>", "report_snippet_derive_<id>" and "report_snippet_delete_<id>", and the
// button "New version" ("report_snippet_new"); a row whose change runs offers neither again. Main loop only;
// `container` outlives it.
class ReportSnippetLibrarySection : public Gtk::Box {
 public:
  ReportSnippetLibrarySection(platform::ProviderContainer& container, bool canWrite);
  ~ReportSnippetLibrarySection() override;

  // Opens the editor for a new version, from `existing` when given.
  void openEditor(std::optional<ReportSnippet> existing);

 private:
  void scheduleLibrary();
  void showLibrary();
  [[nodiscard]] Gtk::Widget* buildKindGroup(const ReportSnippetLibrary& library, const std::string& kind);
  [[nodiscard]] Gtk::Widget* buildSnippetRow(const ReportSnippet& snippet);
  [[nodiscard]] static platform::Future<void> runDelete(ReportSnippetLibrarySection* self, ReportSnippet snippet,
                                                        platform::CancellationToken token);

  platform::ProviderContainer& container_;
  bool canWrite_;
  // The library's controller (reportSnippetsControllerProvider), bound for the section's life.
  ReportSnippetsController* controller_ = nullptr;
  Gtk::Box* list_ = nullptr;
  bool libraryDue_ = false;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
