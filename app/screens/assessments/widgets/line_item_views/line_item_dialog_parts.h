#pragma once

#include <gtkmm/box.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <exception>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class BusyButton;
class DecoratedBox;

// The pieces the add and edit line-item dialogs build their forms from; every widget is managed.
namespace LineItemDialogParts {

// A left-aligned label named `name`.
[[nodiscard]] Gtk::Label* label(const std::string& text, const std::string& name);
// `labelText` (named `<prefix><key>_label`) over `field`.
[[nodiscard]] Gtk::Box* column(const std::string& labelText, Gtk::Widget& field, const std::string& prefix,
                               const std::string& key);
// Two columns side by side, equal widths, 16 apart.
[[nodiscard]] Gtk::Box* pair(Gtk::Widget& left, Gtk::Widget& right);
// The sparkle button with "Rewrite by AI", spinning in place of its icon while busy.
[[nodiscard]] BusyButton* rewriteButton(const std::string& name);
// `field` after `prefix` ("$ ") or before `suffix` ("%"), the affix named after the field.
[[nodiscard]] Gtk::Box* prefixed(Gtk::Entry& field, const std::string& prefix);
[[nodiscard]] Gtk::Box* suffixed(Gtk::Entry& field, const std::string& suffix);
// The dialog's card on the surface colour, filling `dialog`: square on a full page, rounded 16 otherwise.
[[nodiscard]] DecoratedBox* addDialogCard(Gtk::Box& dialog, bool fullPage);
// The title row of a dialog whose sides keep `margin`; a full page's starts nearer its edges, for the close button.
[[nodiscard]] Gtk::Box* dialogHeader(bool fullPage, int margin);
// `form` in a scroller that grows with it, `width` wide unless the dialog is a full page, packed into `card`.
void addScrolledForm(Gtk::Box& card, Gtk::Widget& form, bool fullPage, int width);
// A separator and then the end-aligned row for the dialog's buttons, packed into `card`; `margin` at the sides.
[[nodiscard]] Gtk::Box* addActionBar(Gtk::Box& card, int margin);

// What a dialog's AI rewrite came to: the new text, or why there is none.
struct RewriteResult {
  std::optional<std::string> text;
  std::exception_ptr failure;
};
// Rewrites `text` as typed through the rewrite service, its progress unheard; never fails. After a cancellation
// (the dialog went) the result holds the CancelledError, and the caller should check its token before using it.
[[nodiscard]] platform::Future<RewriteResult> rewriteText(platform::ProviderContainer& container, std::string text,
                                                          platform::CancellationToken token);

}  // namespace LineItemDialogParts
}  // namespace tessarel
