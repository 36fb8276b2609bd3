#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <functional>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The details view's dialog for one long text of a line item ("line_item_edit_text_dialog"): the title with the
// description icon when it names a description, a text field ("Enter text...", 15 lines at least) and "Cancel",
// "Rewrite by AI" and "Save Changes". A rewrite of blank text does nothing; while one runs the field and every
// action wait and the rewrite button reads "Rewriting...". A failed rewrite leaves the text as it was, quietly (the
// rewrite service logs it). "Save Changes" hands the text as it stands, unchanged too, to `save` and then closes.
// Work it started dies with it. Main loop only; `container` outlives it.
class LineItemEditTextDialog : public Gtk::Box {
 public:
  LineItemEditTextDialog(platform::ProviderContainer& container, std::string title, const std::string& initialText,
                         bool fullScreen, std::function<void(const std::string&)> save, std::function<void()> close);
  ~LineItemEditTextDialog() override;

  // Whether a title takes the description icon rather than the general text one.
  [[nodiscard]] static bool usesDescriptionIcon(const std::string& title);

  [[nodiscard]] std::string text() const;
  void setText(const std::string& text);
  [[nodiscard]] bool rewriting() const { return rewriting_; }

  void rewrite();
  void saveText();

 private:
  void setRewriting(bool rewriting);
  [[nodiscard]] static platform::Future<void> runRewrite(LineItemEditTextDialog* self, std::string text,
                                                         platform::CancellationToken token);

  platform::ProviderContainer& container_;
  std::function<void(const std::string&)> save_;
  std::function<void()> close_;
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

// Shows the dialog over `context` (full screen at a mobile width); `save` hears the text when the user saves.
void showLineItemEditTextDialog(Gtk::Widget& context, platform::ProviderContainer& container, std::string title,
                                const std::string& initialText, std::function<void(const std::string&)> save);

}  // namespace tessarel
