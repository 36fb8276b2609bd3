#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/textview.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Spinner;
class Label;
}  // namespace Gtk

namespace tessarel::platform {
class ProviderContainer;
}  // namespace tessarel::platform

namespace tessarel {

// Edits one long text (a damage item's description or explanation) with an AI rewrite. "Save Changes" hands the
// text as it stands (not trimmed) to `close`; "Cancel" and the page's close button hand none. While a rewrite runs
// the text and every button are disabled and the rewrite button reads "Rewriting..."; a rewrite of a blank text
// does nothing, and a failed one is silent. Below 768 wide it is a full page. Widget names: "edit_text_dialog" and
// its "_title", "_text", "_cancel", "_close", "_rewrite", "_rewrite_label", "_save". Main loop only.
class EditTextDialog : public Gtk::Box {
 public:
  EditTextDialog(platform::ProviderContainer& container, const std::string& title, const std::string& initialText,
                 bool fullPage, std::function<void(std::optional<std::string>)> close);

  [[nodiscard]] bool rewriting() const { return rewriting_; }

 private:
  void rewrite();
  void setRewriting(bool rewriting);
  [[nodiscard]] static platform::Future<void> runRewrite(EditTextDialog* self, std::string text,
                                                         platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::function<void(std::optional<std::string>)> close_;
  Gtk::TextView text_;
  Gtk::Button* cancel_ = nullptr;
  Gtk::Button* close_button_ = nullptr;
  Gtk::Button* rewrite_ = nullptr;
  Gtk::Label* rewriteLabel_ = nullptr;
  Gtk::Spinner* spinner_ = nullptr;
  Gtk::Widget* rewriteIcon_ = nullptr;
  Gtk::Button* save_ = nullptr;
  bool rewriting_ = false;
  platform::CancellationScope scope_;
};

// Shows the dialog over the nearest overlay above `context`. Completes with the saved text, or none when it was
// cancelled or dismissed. Fails as showOverlayDialog without an overlay.
[[nodiscard]] platform::Future<std::optional<std::string>> showEditTextDialog(Gtk::Widget& context,
                                                                              platform::ProviderContainer& container,
                                                                              const std::string& title,
                                                                              const std::string& initialText);

}  // namespace tessarel
