#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/entrycompletion.h>
#include <gtkmm/label.h>
#include <gtkmm/liststore.h>
#include <gtkmm/switch.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/services/report_controllers/report_snippets_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/models/report_snippet.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class MarkdownRichEditorController;

// The form that creates one snippet version ("report_snippet_editor"), from scratch or from `existing`. Closing it
// any way but a successful save gives no result. Main loop only; `container` outlives it.
class ReportSnippetEditorDialog : public Gtk::Box {
 public:
  ReportSnippetEditorDialog(platform::ProviderContainer& container, std::optional<ReportSnippet> existing,
                            int screenHeight, std::function<void(std::optional<bool>)> complete);
  ~ReportSnippetEditorDialog() override;

  // A centred 720 dialog from 600 wide, else a sheet of 94% of the height; true once a version was created.
  [[nodiscard]] static platform::Future<std::optional<bool>> show(Gtk::Widget& context,
                                                                  platform::ProviderContainer& container,
                                                                  std::optional<ReportSnippet> existing);

  [[nodiscard]] MarkdownRichEditorController& body() { return *body_; }
  void save();

 private:
  void kindChanged();
  void showSaving(bool saving);
  [[nodiscard]] static platform::Future<void> closeOnSuccess(ReportSnippetEditorDialog* self,
                                                             platform::Future<ReportActionOutcome> creating,
                                                             platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::optional<ReportSnippet> existing_;
  std::function<void(std::optional<bool>)> complete_;
  // The library's controller (reportSnippetsControllerProvider), bound for the form's life.
  ReportSnippetsController* controller_ = nullptr;
  std::unique_ptr<MarkdownRichEditorController> body_;
  std::string kind_;
  // Whether the buttons show a creation running.
  bool shownSaving_ = false;
  Gtk::Entry name_;
  Gtk::Entry version_;
  Gtk::Entry kindField_;
  Gtk::Switch isDefault_;
  Gtk::Label placement_;
  Gtk::Label subtitle_;
  Gtk::Button cancel_{"Cancel"};
  Gtk::Button create_{"Create version"};
  Glib::RefPtr<Gtk::EntryCompletion> completion_;
  Glib::RefPtr<Gtk::ListStore> suggestions_;
  Gtk::TreeModelColumnRecord columns_;
  Gtk::TreeModelColumn<Glib::ustring> column_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
