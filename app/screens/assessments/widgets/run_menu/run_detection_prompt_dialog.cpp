/*
 * Asks for a free-text prompt in an overlay dialog and completes with what was typed. show() hands
 * showOverlayDialog a builder, and buildDialog lays out the title, a scrolling text field, a
 * character counter and the two buttons. The text buffer is the shared state: the length cap works
 * on it, its changes refresh the counter, and Run reads it. Both buttons end the dialog through
 * the same completion callback, Cancel with none and Run with the text.
 */
#include "app/screens/assessments/widgets/run_menu/run_detection_prompt_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/text_length_cap.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

constexpr int kFieldWidth = 600;
constexpr int kVisibleLines = 8;

std::string counterText(int length) { return std::to_string(length) + "/" + std::to_string(kRunPromptMaxLength); }

std::unique_ptr<Gtk::Widget> buildDialog(const OverlayDialogComplete<std::string>& complete) {
  // A copy taken at build time and used just for the field's line height, so a theme applied later
  // recolours the texts but does not resize the field.
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  auto [card, body] = makeDialogCard("run_prompt_dialog");

  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("run_prompt_title");
  title->set_xalign(0);

  // The controller of the field: the buffer, owned by the view and released with the dialog.
  auto* field = Gtk::make_managed<Gtk::TextView>();
  field->set_name("run_prompt_field");
  field->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field->set_left_margin(8);
  field->set_right_margin(8);
  field->set_top_margin(8);
  field->set_bottom_margin(8);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->add(*field);
  const int lineHeight = static_cast<int>(theme.textTheme.bodyLarge.fontSize * 1.5);
  // Room for eight lines plus the field's 8 px top and bottom margins: a font size of 16 gives
  // lines of 24, so 8 × 24 + 16 = 208. Longer text scrolls.
  scroller->set_size_request(kFieldWidth, kVisibleLines * lineHeight + 16);

  auto* counter = Gtk::make_managed<Gtk::Label>();
  counter->set_name("run_prompt_counter");
  counter->set_xalign(1);
  Glib::RefPtr<Gtk::TextBuffer> buffer = field->get_buffer();
  // Captures the buffer as a raw pointer because this lambda is connected to the buffer's own
  // signal; a RefPtr held there would be a reference cycle that keeps the buffer alive. The count
  // is in characters, not bytes, so an accented letter stored in two bytes adds one.
  const auto showCounter = [buffer = buffer.get(), counter] {
    const ThemeData& current = ThemeStyleProvider::currentTheme();
    counter->set_markup(styledText(counterText(buffer->get_char_count()), current.textTheme.bodySmall,
                                   current.colorScheme.onSurfaceVariant));
  };
  capTextLength(buffer, kRunPromptMaxLength);
  // Covers edits alone; the theme follower below also calls showCounter, because the counter's
  // colour is part of its markup.
  buffer->signal_changed().connect(showCounter);
  // The texts take the colours of the theme in force, also one applied while the dialog shows.
  followScreenTheme(*card, [title, showCounter](const ThemeData& current) {
    title->set_markup(
        styledText("What would you like to do?", current.textTheme.titleLarge, current.colorScheme.onSurface));
    showCounter();
  });

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("run_prompt_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  // None marks a cancelled dialog and is distinct from the empty string that Run gives for an
  // empty field.
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* run = Gtk::make_managed<Gtk::Button>("Run");
  run->set_name("run_prompt_run");
  run->get_style_context()->add_class("suggested-action");
  // The raw buffer pointer avoids an extra reference from the button's handler; the view owns the
  // buffer and lives in the same card.
  run->signal_clicked().connect([complete, buffer = buffer.get()] {
    const Glib::ustring text = buffer->get_text();
    const std::string raw = text.raw();
    // Surrounding white space is dropped, so a field holding just spaces completes with an empty
    // string and not with none; the caller has to tell the two apart. The result is built as its
    // own string before `raw` goes out of scope.
    complete(std::string(trimUnicodeSpace(raw)));
  });
  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  actions->pack_start(*run, Gtk::PACK_SHRINK);

  body->pack_start(*title, Gtk::PACK_SHRINK);
  body->pack_start(*scroller, Gtk::PACK_SHRINK);
  body->pack_start(*counter, Gtk::PACK_SHRINK);
  body->pack_start(*actions, Gtk::PACK_SHRINK);
  card->show_all();
  // The move is explicit because `card` is a structured binding, which a return statement would
  // otherwise try to copy.
  return std::move(card);
}

}  // namespace

platform::Future<std::optional<std::string>> RunDetectionPromptDialog::show(Gtk::Widget& context) {
  return showOverlayDialog<std::string>(
      context, [](OverlayDialogComplete<std::string> complete) { return buildDialog(complete); });
}

}  // namespace tessarel
