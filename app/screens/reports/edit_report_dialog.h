#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace Gtk {
class Button;
class Entry;
class Label;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Report;

inline constexpr const char* kEditReportSaveFailedLog = "EditReportDialog: save error: ";
inline constexpr const char* kEditReportRewriteFailedLog = "EditReportDialog: rewrite name error: ";

// "Report name is required" for a name that is empty once trimmed, else none.
[[nodiscard]] std::optional<std::string> reportNameError(const std::string& text);
// {"name": the trimmed text} when it differs from the report's trimmed name, else none (nothing to save).
[[nodiscard]] std::optional<Json> reportNameChanges(const Report& report, const std::string& text);

// The rename dialog's content ("edit_report_dialog"): the title "Edit Report" and "Rename the report", the name
// field ("edit_report_name", trimmed name at start), the "Rewrite by AI" button, "Cancel" and "Save Changes", the
// running one spinning; under 768 wide it fills the window. Saving an unchanged name ends with false and sends nothing;
// a saved name is put into the report list, ends with true and toasts "Report updated". Work it started dies with it.
// Main loop only; `container` outlives it.
class BusyButton;

class EditReportDialog : public Gtk::Box {
 public:
  EditReportDialog(platform::ProviderContainer& container, std::shared_ptr<Report> report, bool fullScreen,
                   std::function<void(bool)> close);
  ~EditReportDialog() override;

 private:
  void setBusy(bool saving, bool rewriting);
  void save();
  void rewrite();
  [[nodiscard]] static platform::Future<void> runSave(EditReportDialog* self, std::string reportId, Json changes,
                                                      platform::CancellationToken token);
  [[nodiscard]] static platform::Future<void> runRewrite(EditReportDialog* self, std::string text,
                                                         platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::shared_ptr<Report> report_;
  std::function<void(bool)> close_;
  Gtk::Entry* name_ = nullptr;
  Gtk::Label* error_ = nullptr;
  BusyButton* rewriteButton_ = nullptr;
  Gtk::Button* closeButton_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  BusyButton* saveButton_ = nullptr;
  bool saving_ = false;
  bool rewriting_ = false;
  platform::CancellationScope scope_;
};

// Shows the dialog over `context` and gives true once it saved, false otherwise (also when dismissed).
[[nodiscard]] platform::Future<bool> showEditReportDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                                          std::shared_ptr<Report> report);

}  // namespace tessarel
