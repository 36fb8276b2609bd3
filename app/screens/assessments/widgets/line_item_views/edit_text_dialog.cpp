/*
 * Lays out an editor for one text as a GTK box and reduces its buttons to one answer: the text for
 * a save, none for a cancel. showEditTextDialog() mounts the box in an overlay and awaits that
 * answer. An AI rewrite is a coroutine spawned on the dialog's own scope: it locks the controls
 * through setRewriting(), awaits the service and asks its token before it touches the dialog
 * again. While rewriting_ is set, both a save and a second rewrite are turned away.
 */
#include "app/screens/assessments/widgets/line_item_views/edit_text_dialog.h"

#include <gtkmm/scrolledwindow.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/line_item_views/line_item_dialog_parts.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

constexpr int kEditTextDialogWidth = 600;
constexpr int kMinimumLines = 15;

}  // namespace

EditTextDialog::EditTextDialog(platform::ProviderContainer& container, const std::string& title,
                               const std::string& initialText, bool fullPage,
                               std::function<void(std::optional<std::string>)> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), close_(std::move(close)) {
  set_name("edit_text_dialog");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* card = LineItemDialogParts::addDialogCard(*this, fullPage);
  // Only the floating card has a fixed width, with -1 leaving its height to the content. A full
  // page gets its size from showEditTextDialog() after construction.
  if (!fullPage) set_size_request(kEditTextDialogWidth, -1);
  const int margin = fullPage ? 16 : 24;

  auto* header = LineItemDialogParts::dialogHeader(fullPage, margin);
  if (fullPage) {
    closeButton_ = Gtk::make_managed<Gtk::Button>();
    closeButton_->set_name("edit_text_dialog_close");
    closeButton_->set_relief(Gtk::RELIEF_NONE);
    nameIconControl(*closeButton_, "Close");
    closeButton_->add(*makeMaterialIcon("close", 20));
    closeButton_->signal_clicked().connect([this] { close_(std::nullopt); });
    header->pack_start(*closeButton_, false, false);
  }
  const bool describes = usesDescriptionIcon(title);
  const char* iconName = describes ? "description" : "text_fields";
  auto* icon = makeMaterialIcon(iconName, 22);
  icon->set_name(describes ? "edit_text_dialog_icon_description" : "edit_text_dialog_icon_text");
  // The same glyph is set a second time to give it the primary colour.
  icon->set_markup(materialIconMarkup(iconName, 22, theme.colorScheme.primary));
  header->pack_start(*icon, false, false);
  auto* heading = Gtk::make_managed<Gtk::Label>();
  heading->set_name("edit_text_dialog_title");
  heading->set_markup(styledText(title, theme.textTheme.titleLarge, theme.colorScheme.onSurface));
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  heading->set_lines(1);
  heading->set_xalign(0);
  header->pack_start(*heading, true, true);
  card->pack_start(*header, false, false);

  field_ = Gtk::make_managed<Gtk::TextView>();
  field_->set_name("edit_text_dialog_text");
  field_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field_->set_left_margin(12);
  field_->set_right_margin(12);
  field_->set_top_margin(12);
  field_->set_bottom_margin(12);
  // Set before the changed handler is connected, so this first text does not reach it. That is why
  // the hint's starting visibility is worked out from initialText below.
  field_->get_buffer()->set_text(initialText);
  // At least 15 lines of the body font; the field grows with its text, and the dialog scrolls beyond the window.
  const int lineHeight = static_cast<int>(theme.textTheme.bodyMedium.fontSize * 1.5);
  // The cast drops the fraction before the multiplication: a 13 px font gives 19.5, so 19, and 15
  // lines make 285 px. It is a minimum, so longer text still makes the field taller.
  field_->set_size_request(-1, kMinimumLines * lineHeight);
  auto* frame = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface,
                                                              .border = BoxBorder{.color = theme.colorScheme.outline},
                                                              .radius = BorderRadius::circular(4)});
  frame->pack_start(*field_, true, true);
  // GTK 3 draws no placeholder in a text view: a hint label stands in while the text is empty.
  auto* hint = Gtk::make_managed<Gtk::Label>("Enter text...");
  hint->set_name("edit_text_dialog_hint");
  // Without this the show_all() at the end would reveal the hint above a text that is already
  // there.
  hint->set_no_show_all(true);
  hint->set_visible(initialText.empty());
  // The test is on the raw text: a single space hides the hint, although rewrite() still counts
  // such a text as blank.
  field_->get_buffer()->signal_changed().connect([this, hint] { hint->set_visible(text().empty()); });
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The text wraps at the field's width, so there is no sideways scrolling. Together with the
  // natural height passed on below, the scroller grows with the text and scrolls once the space
  // runs out.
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

  auto* actions = LineItemDialogParts::addActionBar(*card, margin);
  cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel_->set_name("edit_text_dialog_cancel");
  cancel_->signal_clicked().connect([this] { close_(std::nullopt); });
  rewriteButton_ = Gtk::make_managed<Gtk::Button>();
  rewriteButton_->set_name("edit_text_dialog_rewrite");
  auto* rewriteFace = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  rewriteIcon_ = makeMaterialIcon("auto_awesome", 18);
  rewriteIcon_->set_markup(materialIconMarkup("auto_awesome", 18, theme.colorScheme.primary));
  rewriteSpinner_ = Gtk::make_managed<Gtk::Spinner>();
  rewriteSpinner_->set_size_request(16, 16);
  // Kept out of show_all() like the hint, so the spinner stays hidden until setRewriting() shows
  // it.
  rewriteSpinner_->set_no_show_all(true);
  rewriteLabel_ = Gtk::make_managed<Gtk::Label>("Rewrite by AI");
  rewriteLabel_->set_name("edit_text_dialog_rewrite_label");
  rewriteFace->pack_start(*rewriteIcon_, false, false);
  rewriteFace->pack_start(*rewriteSpinner_, false, false);
  rewriteFace->pack_start(*rewriteLabel_, false, false);
  rewriteButton_->add(*rewriteFace);
  rewriteButton_->signal_clicked().connect([this] { rewrite(); });
  saveButton_ = Gtk::make_managed<Gtk::Button>("Save Changes");
  saveButton_->set_name("edit_text_dialog_save");
  saveButton_->get_style_context()->add_class("suggested-action");
  saveButton_->signal_clicked().connect([this] { saveText(); });
  actions->pack_start(*cancel_, false, false);
  actions->pack_start(*rewriteButton_, false, false);
  actions->pack_start(*saveButton_, false, false);
  card->pack_end(*actions, false, false);
  show_all();
}

// scope_ is the last member and is therefore destroyed first, while the other members still stand.
EditTextDialog::~EditTextDialog() = default;

// The match is case-sensitive and may be anywhere in the title: "Item Description" takes the
// description icon, "item description" does not.
bool EditTextDialog::usesDescriptionIcon(const std::string& title) {
  return title.find("Description") != std::string::npos;
}

// raw() yields the buffer's UTF-8 bytes, untrimmed.
std::string EditTextDialog::text() const { return field_->get_buffer()->get_text().raw(); }

// Replaces the whole buffer. The changed signal then updates the hint, and this works while the
// field is insensitive, which runRewrite() relies on.
void EditTextDialog::setText(const std::string& text) { field_->get_buffer()->set_text(text); }

// Moves the flag and the widgets together, so the guards in rewrite() and saveText() agree with
// what the user sees. Each call with true needs a later call with false, or the dialog stays
// locked.
void EditTextDialog::setRewriting(bool rewriting) {
  rewriting_ = rewriting;
  for (Gtk::Widget* control : {static_cast<Gtk::Widget*>(field_), static_cast<Gtk::Widget*>(cancel_),
                               static_cast<Gtk::Widget*>(rewriteButton_), static_cast<Gtk::Widget*>(saveButton_)}) {
    control->set_sensitive(!rewriting);
  }
  // This button exists on a full page alone; on the card the pointer stays null.
  if (closeButton_ != nullptr) closeButton_->set_sensitive(!rewriting);
  rewriteLabel_->set_text(rewriting ? "Rewriting..." : "Rewrite by AI");
  rewriteIcon_->set_visible(!rewriting);
  rewriteSpinner_->set_visible(rewriting);
  if (rewriting) {
    rewriteSpinner_->start();
  } else {
    rewriteSpinner_->stop();
  }
}

void EditTextDialog::rewrite() {
  // The disabled button does not cover this case alone, since the method is public and can be
  // called directly.
  if (rewriting_) return;
  const std::string current = text();
  if (trimText(current).empty()) return;
  // Locked before the spawn: should the coroutine run through without suspending, its own
  // setRewriting(false) still comes last.
  setRewriting(true);
  platform::spawn(scope_, runRewrite(this, current, scope_.token()));
}

void EditTextDialog::saveText() {
  if (rewriting_) return;
  // Copied first: closing frees the dialog.
  auto close = close_;
  close(text());
}

// Static, with the text and the token taken by value, so the coroutine's frame owns what it needs.
// `self` may be used only as long as the token is not cancelled.
platform::Future<void> EditTextDialog::runRewrite(EditTextDialog* self, std::string text,
                                                  platform::CancellationToken token) {
  platform::Future<LineItemDialogParts::RewriteResult> rewriting =
      LineItemDialogParts::rewriteText(self->container_, std::move(text), token);
  const LineItemDialogParts::RewriteResult result = co_await rewriting;
  // The dialog may have been freed during the wait, so the token is asked before `self` is
  // touched.
  if (token.isCancelled()) co_return;
  // With no text in the result the field keeps what it had. The unlock below runs in both cases.
  if (result.text) self->setText(*result.text);
  self->setRewriting(false);
}

platform::Future<std::optional<std::string>> showEditTextDialog(Gtk::Widget& context,
                                                                platform::ProviderContainer& container,
                                                                const std::string& title,
                                                                const std::string& initialText) {
  const Gtk::Widget* window = context.get_toplevel();
  const bool fullPage = isMobile(context);
  const int width = window ? window->get_allocated_width() : kEditTextDialogWidth;
  const int height = window ? window->get_allocated_height() : 700;
  platform::Future<std::optional<std::optional<std::string>>> shown = showOverlayDialog<std::optional<std::string>>(
      context, [&](OverlayDialogComplete<std::optional<std::string>> complete) {
        auto dialog = std::make_unique<EditTextDialog>(container, title, initialText, fullPage,
                                                       [complete](std::optional<std::string> text) { complete(text); });
        if (fullPage) dialog->set_size_request(width, height);
        return std::unique_ptr<Gtk::Widget>(std::move(dialog));
      });
  std::optional<std::optional<std::string>> answer = co_await shown;
  // Two layers are flattened: an empty outer value means the overlay went away without an answer,
  // an empty inner one that the dialog was cancelled. A saved empty text is still an answer and
  // differs from none.
  co_return answer ? *answer : std::nullopt;
}

}  // namespace tessarel
