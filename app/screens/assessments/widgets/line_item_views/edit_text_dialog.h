#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The one dialog for one long text (a line item's or a damage item's description, explanation and the like): the
// title with the description icon when it names a description, a text field ("Enter text...", 15 lines at least)
// and "Cancel", "Rewrite by AI" and "Save Changes". A rewrite of blank text does nothing; while one runs the field
// and every action wait and the rewrite button reads "Rewriting...". A failed rewrite leaves the text as it was,
// quietly (the rewrite service logs it). "Save Changes" hands the text as it stands (untrimmed, unchanged too) to
// `close`; "Cancel" and the full page's close button hand none. Work it started dies with it. Widget names:
// "edit_text_dialog" and its "_title", "_icon_description" or "_icon_text", "_text", "_hint", "_close", "_cancel",
// "_rewrite", "_rewrite_label", "_save". Main loop only; `container` outlives it.
class EditTextDialog : public Gtk::Box {
 public:
  EditTextDialog(platform::ProviderContainer& container, const std::string& title, const std::string& initialText,
                 bool fullPage, std::function<void(std::optional<std::string>)> close);
  ~EditTextDialog() override;

  // Whether a title takes the description icon rather than the general text one.
  [[nodiscard]] static bool usesDescriptionIcon(const std::string& title);

  [[nodiscard]] std::string text() const;
  void setText(const std::string& text);
  [[nodiscard]] bool rewriting() const { return rewriting_; }

  void rewrite();
  void saveText();

 private:
  void setRewriting(bool rewriting);
  [[nodiscard]] static platform::Future<void> runRewrite(EditTextDialog* self, std::string text,
                                                         platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::function<void(std::optional<std::string>)> close_;
  Gtk::TextView* field_ = nullptr;
  Gtk::Button* closeButton_ = nullptr;
  Gtk::Button* cancel_ = nullptr;
  Gtk::Button* rewriteButton_ = nullptr;
  Gtk::Label* rewriteIcon_ = nullptr;
  Gtk::Spinner* rewriteSpinner_ = nullptr;
  Gtk::Label* rewriteLabel_ = nullptr;
  Gtk::Button* saveButton_ = nullptr;
  bool rewriting_ = false;
  platform::CancellationScope scope_;
};

// Shows the dialog over the nearest overlay above `context`, as a full page at a mobile width. Completes with the
// saved text, or none when it was cancelled or dismissed. Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<std::string>> showEditTextDialog(Gtk::Widget& context,
                                                                              platform::ProviderContainer& container,
                                                                              const std::string& title,
                                                                              const std::string& initialText);

}  // namespace tessarel
