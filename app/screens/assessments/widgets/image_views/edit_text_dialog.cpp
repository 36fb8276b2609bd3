/*
 * Builds a text editing dialog and hands its outcome back as a future. The constructor assembles
 * the widget tree and wires the buttons that end the dialog to a single `close_` callback, which
 * carries either text or nothing. A rewrite locks the controls, runs as a coroutine tied to
 * `scope_`, then puts its result in the same buffer that saving reads. `showEditTextDialog`
 * chooses between card and full page, connects `close_` to the overlay's completion and reduces
 * the overlay's answer to one optional.
 */
#include "app/screens/assessments/widgets/image_views/edit_text_dialog.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <utility>

#include "app/widgets/context_extensions.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/owned_work.h"
#include "shared/src/ai/rewrite_service.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

constexpr int kTextWidth = 600;
constexpr int kMinimumLines = 15;
constexpr const char* kName = "edit_text_dialog";

// Joins the dialog's name and a suffix, so `part("save")` gives "edit_text_dialog_save".
std::string part(const char* suffix) { return std::string(kName) + "_" + suffix; }

Gtk::Button* textButton(const std::string& name, const std::string& text) {
  auto* button = Gtk::make_managed<Gtk::Button>(text);
  button->set_name(name);
  return button;
}

}  // namespace

EditTextDialog::EditTextDialog(platform::ProviderContainer& container, const std::string& title,
                               const std::string& initialText, bool fullPage,
                               std::function<void(std::optional<std::string>)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), close_(std::move(close)) {
  set_name(kName);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const ColorScheme& scheme = theme.colorScheme;
  auto* surface =
      Gtk::make_managed<DecoratedBox>(fullPage ? BoxDecoration{.color = scheme.surface} : dec(theme).cardElevated());
  // The card draws its shadow inside its own allocation, so the margins grow by that extent to
  // keep the content off it. A full page has no shadow and keeps plain margins of 20 at the sides
  // and 16 above and below.
  const int shadow = fullPage ? 0 : shadowExtent(dec(theme).cardElevated());
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_margin_start(shadow + 20);
  column->set_margin_end(shadow + 20);
  column->set_margin_top(shadow + 16);
  column->set_margin_bottom(shadow + 16);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  if (fullPage) {
    // Created on a full page only. On a card the pointer stays null, which is why `setRewriting`
    // tests it.
    close_button_ = Gtk::make_managed<Gtk::Button>();
    close_button_->set_name(part("close"));
    close_button_->set_relief(Gtk::RELIEF_NONE);
    close_button_->add(*makeMaterialIcon("close", 20));
    close_button_->signal_clicked().connect([this] { close_(std::nullopt); });
    header->pack_start(*close_button_, Gtk::PACK_SHRINK);
  }
  // The match is case-sensitive: "Edit Description" gets the description icon, while "Edit
  // description" gets the lightbulb.
  const bool describes = title.find("Description") != std::string::npos;
  header->pack_start(*makeMaterialIcon(describes ? "description" : "lightbulb_outline", 22), Gtk::PACK_SHRINK);
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_name(part("title"));
  heading->set_xalign(0);
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  heading->set_markup(styledText(title, theme.textTheme.titleLarge, scheme.onSurface));
  header->pack_start(*heading, Gtk::PACK_EXPAND_WIDGET);
  column->pack_start(*header, Gtk::PACK_SHRINK);

  text_.set_name(part("text"));
  text_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text_.get_buffer()->set_text(initialText);
  text_.set_left_margin(8);
  text_.set_right_margin(8);
  text_.set_top_margin(8);
  text_.set_bottom_margin(8);
  // The hint shows as the buffer's placeholder: GTK 3 has none, so it is the tooltip and the accessible name.
  text_.set_tooltip_text("Enter text...");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  const int lineHeight = 20;
  // 15 lines at a nominal 20 pixels make a minimum of 300; the height isn't measured from the
  // font. Longer text scrolls vertically, and word wrapping makes horizontal scrolling
  // unnecessary.
  scroller->set_min_content_height(kMinimumLines * lineHeight);
  // A full page gets its width from the size request in `showEditTextDialog` instead.
  if (!fullPage) scroller->set_size_request(kTextWidth, -1);
  scroller->add(text_);
  column->pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  cancel_ = textButton(part("cancel"), "Cancel");
  cancel_->set_relief(Gtk::RELIEF_NONE);
  cancel_->signal_clicked().connect([this] { close_(std::nullopt); });
  rewrite_ = Gtk::make_managed<Gtk::Button>();
  rewrite_->set_name(part("rewrite"));
  auto* rewriteFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  rewriteIcon_ = makeMaterialIcon("auto_awesome", 18);
  spinner_ = Gtk::make_managed<Gtk::Spinner>();
  spinner_->set_size_request(16, 16);
  // Keeps the spinner hidden through the `show_all()` that ends the constructor; `setRewriting`
  // shows it explicitly.
  spinner_->set_no_show_all(true);
  rewriteLabel_ = Gtk::make_managed<Gtk::Label>("Rewrite by AI");
  rewriteLabel_->set_name(part("rewrite_label"));
  rewriteFace->pack_start(*rewriteIcon_, Gtk::PACK_SHRINK);
  rewriteFace->pack_start(*spinner_, Gtk::PACK_SHRINK);
  rewriteFace->pack_start(*rewriteLabel_, Gtk::PACK_SHRINK);
  rewrite_->add(*rewriteFace);
  rewrite_->signal_clicked().connect([this] { rewrite(); });
  save_ = textButton(part("save"), "Save Changes");
  save_->get_style_context()->add_class("suggested-action");
  save_->signal_clicked().connect([this] { close_(text_.get_buffer()->get_text().raw()); });
  actions->pack_start(*cancel_, Gtk::PACK_SHRINK);
  actions->pack_start(*rewrite_, Gtk::PACK_SHRINK);
  actions->pack_start(*save_, Gtk::PACK_SHRINK);
  column->pack_start(*actions, Gtk::PACK_SHRINK);
  surface->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*surface, Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// Moves the flag and the widgets together, so `rewriting()` matches what the user sees. Each call
// that passes true needs a later one that passes false, or the controls stay disabled.
void EditTextDialog::setRewriting(bool rewriting) {
  rewriting_ = rewriting;
  // The casts give the braced list one element type, which the loop needs to deduce it.
  for (Gtk::Widget* control : {static_cast<Gtk::Widget*>(&text_), static_cast<Gtk::Widget*>(cancel_),
                               static_cast<Gtk::Widget*>(rewrite_), static_cast<Gtk::Widget*>(save_)}) {
    control->set_sensitive(!rewriting);
  }
  if (close_button_ != nullptr) close_button_->set_sensitive(!rewriting);
  rewriteLabel_->set_text(rewriting ? "Rewriting..." : "Rewrite by AI");
  rewriteIcon_->set_visible(!rewriting);
  spinner_->set_visible(rewriting);
  if (rewriting) {
    spinner_->start();
  } else {
    spinner_->stop();
  }
}

void EditTextDialog::rewrite() {
  if (rewriting_) return;
  const std::string typed = text_.get_buffer()->get_text().raw();
  // Trimming only tests for blankness: "  " stops here, while " a " goes to the service with its
  // spaces.
  if (trimText(typed).empty()) return;
  // Must come before the spawn: if the work finished at once, its own `setRewriting(false)` would
  // otherwise be undone by this call.
  setRewriting(true);
  platform::spawn(scope_, runRewrite(this, typed, scope_.token()));
}

// Static, with the text and token taken by value, so the coroutine frame holds its own copies and
// reaches the dialog only through `self`.
platform::Future<void> EditTextDialog::runRewrite(EditTextDialog* self, std::string text,
                                                  platform::CancellationToken token) {
  // The exception is stored rather than handled in the catch block, so success and failure share
  // the cancellation check and the unlocking below.
  std::exception_ptr failure;
  std::string rewritten;
  try {
    platform::Future<std::string> rewriting = RewriteService(self->container_)
                                                  .rewriteText(
                                                      std::move(text), [](const std::string&) {}, token);
    rewritten = co_await rewriting;
  } catch (...) {
    failure = std::current_exception();
  }
  // Has to precede every use of `self` after the await, since the dialog may be gone once its work
  // is cancelled.
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return;
  // The text view was disabled during the rewrite, so this replaces no newer typing. After a
  // failure the buffer keeps what the user wrote.
  if (!failure) self->text_.get_buffer()->set_text(rewritten);
  self->setRewriting(false);
}

platform::Future<std::optional<std::string>> showEditTextDialog(Gtk::Widget& context,
                                                                platform::ProviderContainer& container,
                                                                const std::string& title,
                                                                const std::string& initialText) {
  const Gtk::Widget* window = context.get_toplevel();
  const bool fullPage = isMobile(context);
  // Read once, when the dialog opens, and used only for a full page; a later window resize doesn't
  // change the request.
  const int width = window ? window->get_allocated_width() : 0;
  const int height = window ? window->get_allocated_height() : 0;
  platform::Future<std::optional<std::optional<std::string>>> shown = showOverlayDialog<std::optional<std::string>>(
      context, [&](OverlayDialogComplete<std::optional<std::string>> complete) {
        // The lambda holds its own copy of `complete`, because the buttons call it long after this
        // builder has returned.
        auto dialog = std::make_unique<EditTextDialog>(container, title, initialText, fullPage,
                                                       [complete](std::optional<std::string> text) { complete(text); });
        if (fullPage) dialog->set_size_request(width, height);
        return std::unique_ptr<Gtk::Widget>(std::move(dialog));
      });
  std::optional<std::optional<std::string>> answer = co_await shown;
  // The outer optional is empty when the overlay ended without an answer; the inner one is empty
  // after Cancel. Both become none here, while saving an emptied field gives "", so callers can
  // tell clearing the text from cancelling.
  co_return answer ? *answer : std::nullopt;
}

}  // namespace tessarel
