/*
 * Builds a dialog for editing one long text and runs its rewrite as a coroutine. The constructor
 * stacks a header, a scrolling text field and a row of buttons in one card; closing and saving go
 * out through the two callbacks given to it. rewrite() locks the controls and spawns runRewrite(),
 * which puts the answer in the field and unlocks them, unless the work was cancelled meanwhile.
 * showLineItemEditTextDialog() measures the window, picks the windowed or the full-screen form and
 * places the dialog in an overlay.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_edit_text_dialog.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <exception>

#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"
#include "app/widgets/context_extensions.h"
#include "app/widgets/navigation/material_icon.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// Sets the width of the windowed form, and stands in for the window's width when there is no
// toplevel.
constexpr int kWidth = 600;
constexpr int kMinimumLines = 15;

}  // namespace

LineItemEditTextDialog::LineItemEditTextDialog(platform::ProviderContainer& container, std::string title,
                                               const std::string& initialText, bool fullScreen,
                                               std::function<void(const std::string&)> save,
                                               std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), save_(std::move(save)), close_(std::move(close)) {
  set_name("line_item_edit_text_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(fullScreen ? 0 : 16)});
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  pack_start(*card, true, true);
  // Only the width is fixed here; -1 leaves the height to the contents. The full-screen form gets
  // its size from showLineItemEditTextDialog().
  if (!fullScreen) set_size_request(kWidth, -1);
  const int margin = fullScreen ? 16 : 24;

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  header->set_margin_start(fullScreen ? 8 : margin);
  header->set_margin_end(margin);
  header->set_margin_top(fullScreen ? 8 : 20);
  closeButton_ = Gtk::make_managed<Gtk::Button>();
  closeButton_->set_name("line_item_edit_text_close");
  closeButton_->set_relief(Gtk::RELIEF_NONE);
  closeButton_->set_tooltip_text("Close");
  closeButton_->add(*makeMaterialIcon("close", 20));
  closeButton_->signal_clicked().connect([this] { close_(); });
  // In the windowed form show_all() below passes the button by and it stays hidden, leaving Cancel
  // to close the dialog. Only the full-screen form shows it.
  closeButton_->set_no_show_all(!fullScreen);
  header->pack_start(*closeButton_, false, false);
  auto* icon = makeMaterialIcon(usesDescriptionIcon(title) ? "description" : "text_fields", 22);
  icon->set_name(usesDescriptionIcon(title) ? "line_item_edit_text_icon_description" : "line_item_edit_text_icon_text");
  icon->set_markup(
      materialIconMarkup(usesDescriptionIcon(title) ? "description" : "text_fields", 22, theme.colorScheme.primary));
  header->pack_start(*icon, false, false);
  auto* heading = Gtk::make_managed<Gtk::Label>(title);
  heading->set_name("line_item_edit_text_title");
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  heading->set_lines(1);
  heading->set_xalign(0);
  header->pack_start(*heading, true, true);
  card->pack_start(*header, false, false);

  field_ = Gtk::make_managed<Gtk::TextView>();
  field_->set_name("line_item_edit_text_field");
  field_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field_->set_left_margin(12);
  field_->set_right_margin(12);
  field_->set_top_margin(12);
  field_->set_bottom_margin(12);
  field_->get_buffer()->set_text(initialText);
  // At least 15 lines of the body font; the field grows with its text, and the dialog scrolls beyond the window.
  const int lineHeight = static_cast<int>(theme.textTheme.bodyMedium.fontSize * 1.5);
  // With a 13 px font a line is 19.5, cut to 19, and the field asks for at least 285 px.
  field_->set_size_request(-1, kMinimumLines * lineHeight);
  auto* frame = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface,
                                                              .border = BoxBorder{.color = theme.colorScheme.outline},
                                                              .radius = BorderRadius::circular(4)});
  frame->pack_start(*field_, true, true);
  // GTK 3 draws no placeholder in a text view: a hint label stands in while the text is empty.
  auto* hint = Gtk::make_managed<Gtk::Label>("Enter text...");
  hint->set_name("line_item_edit_text_hint");
  // Without this the closing show_all() would reveal the hint beside a text that is already there.
  hint->set_no_show_all(true);
  hint->set_visible(initialText.empty());
  // Connected to the buffer, so the hint follows setText() and a finished rewrite as well as
  // typing.
  field_->get_buffer()->signal_changed().connect([this, hint] { hint->set_visible(text().empty()); });
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Long lines wrap in the field, so only the height can overflow. Passing on the natural height
  // lets the dialog grow with the text before it scrolls.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_propagate_natural_height(true);
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  body->set_margin_start(margin);
  body->set_margin_end(margin);
  body->set_margin_top(16);
  body->set_margin_bottom(16);
  body->pack_start(*hint, false, false);
  hint->set_xalign(0);
  body->pack_start(*frame, true, true);
  scroller->add(*body);
  card->pack_start(*scroller, true, true);

  card->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  actions->set_margin_start(margin);
  actions->set_margin_end(margin);
  actions->set_margin_top(12);
  actions->set_margin_bottom(16);
  cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel_->set_name("line_item_edit_text_cancel");
  cancel_->signal_clicked().connect([this] { close_(); });
  rewriteButton_ = Gtk::make_managed<Gtk::Button>();
  rewriteButton_->set_name("line_item_edit_text_rewrite");
  auto* rewriteFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  rewriteIcon_ = makeMaterialIcon("auto_awesome", 18);
  rewriteIcon_->set_markup(materialIconMarkup("auto_awesome", 18, theme.colorScheme.primary));
  rewriteSpinner_ = Gtk::make_managed<Gtk::Spinner>();
  rewriteSpinner_->set_size_request(16, 16);
  // Stays hidden through show_all(); setRewriting() shows it in place of the icon.
  rewriteSpinner_->set_no_show_all(true);
  rewriteLabel_ = Gtk::make_managed<Gtk::Label>("Rewrite by AI");
  rewriteFace->pack_start(*rewriteIcon_, false, false);
  rewriteFace->pack_start(*rewriteSpinner_, false, false);
  rewriteFace->pack_start(*rewriteLabel_, false, false);
  rewriteButton_->add(*rewriteFace);
  rewriteButton_->signal_clicked().connect([this] { rewrite(); });
  saveButton_ = Gtk::make_managed<Gtk::Button>("Save Changes");
  saveButton_->set_name("line_item_edit_text_save");
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { saveText(); });
  actions->pack_start(*cancel_, false, false);
  actions->pack_start(*rewriteButton_, false, false);
  actions->pack_start(*saveButton_, false, false);
  card->pack_end(*actions, false, false);
  show_all();
}

LineItemEditTextDialog::~LineItemEditTextDialog() = default;

bool LineItemEditTextDialog::usesDescriptionIcon(const std::string& title) {
  // The match is case-sensitive and may be anywhere: "Item Description" counts, "description" does
  // not.
  return title.find("Description") != std::string::npos;
}

std::string LineItemEditTextDialog::text() const { return field_->get_buffer()->get_text().raw(); }

void LineItemEditTextDialog::setText(const std::string& text) { field_->get_buffer()->set_text(text); }

// Switches the flag, the controls and the button's face together, so they cannot disagree.
// Insensitive widgets ignore the user only: runRewrite() can still set the field's text while it
// is locked.
void LineItemEditTextDialog::setRewriting(bool rewriting) {
  rewriting_ = rewriting;
  for (Gtk::Widget* control :
       {static_cast<Gtk::Widget*>(field_), static_cast<Gtk::Widget*>(closeButton_), static_cast<Gtk::Widget*>(cancel_),
        static_cast<Gtk::Widget*>(rewriteButton_), static_cast<Gtk::Widget*>(saveButton_)}) {
    control->set_sensitive(!rewriting);
  }
  rewriteLabel_->set_text(rewriting ? "Rewriting..." : "Rewrite by AI");
  rewriteIcon_->set_visible(!rewriting);
  rewriteSpinner_->set_visible(rewriting);
  if (rewriting) {
    rewriteSpinner_->start();
  } else {
    rewriteSpinner_->stop();
  }
}

void LineItemEditTextDialog::rewrite() {
  if (rewriting_) return;
  const std::string current = text();
  // Trimming serves the blank check only; the text is sent as typed, outer spaces included.
  if (trimText(current).empty()) return;
  // Locked before the work is spawned: if the work ended at once, locking afterwards would undo
  // its unlock for good.
  setRewriting(true);
  platform::spawn(scope_, runRewrite(this, current, scope_.token()));
}

void LineItemEditTextDialog::saveText() {
  // Ignored during a rewrite, so a text about to be replaced is not saved.
  if (rewriting_) return;
  // Copied first: closing frees the dialog.
  auto save = save_;
  auto close = close_;
  // The text is read before either callback runs. An empty save is skipped, but close must be set,
  // for it is called unchecked.
  const std::string current = text();
  if (save) save(current);
  close();
}

// Static with self passed in, and text and token taken by value: a coroutine keeps its parameters
// across the await, whereas the dialog behind self may be gone by then.
platform::Future<void> LineItemEditTextDialog::runRewrite(LineItemEditTextDialog* self, std::string text,
                                                          platform::CancellationToken token) {
  platform::Future<LineItemDialogParts::RewriteResult> rewriting =
      LineItemDialogParts::rewriteText(self->container_, std::move(text), token);
  const LineItemDialogParts::RewriteResult result = co_await rewriting;
  // The dialog's end cancels its work, so the token is asked before self is touched again.
  if (token.isCancelled()) co_return;
  // No text means the rewrite failed: the field keeps what it had, and the controls are unlocked
  // in both cases.
  if (result.text) self->setText(*result.text);
  self->setRewriting(false);
}

void showLineItemEditTextDialog(Gtk::Widget& context, platform::ProviderContainer& container, std::string title,
                                const std::string& initialText, std::function<void(const std::string&)> save) {
  const Gtk::Widget* window = context.get_toplevel();
  const bool fullScreen = isMobile(context);
  const int width = window ? window->get_allocated_width() : kWidth;
  const int height = window ? window->get_allocated_height() : 700;
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, [&container, title = std::move(title), initialText, save = std::move(save),
                                        fullScreen, width, height](OverlayDialogComplete<bool> complete) mutable {
        // save is moved out of the closure, so the builder can hand it over only once. The
        // dialog's own closing completes with false, after a save too; the result is not used.
        auto dialog = std::make_unique<LineItemEditTextDialog>(container, title, initialText, fullScreen,
                                                               std::move(save), [complete] { complete(false); });
        if (fullScreen) dialog->set_size_request(width, height);
        return dialog;
      });
  (void)shown;
}

}  // namespace tessarel
