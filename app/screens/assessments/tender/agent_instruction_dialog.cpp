/*
 * Asks for a free-text instruction in an overlay card and delivers the answer through a future.
 * show opens the overlay and passes buildDialog the completion callback: "Cancel" completes it
 * with nothing, submit with the result made from the text. A handler on the text buffer keeps the
 * hint and the submit button in step with what is typed, and a theme follower writes the label
 * texts.
 */
#include "app/screens/assessments/tender/agent_instruction_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/tender/agent_instruction_dialog_rules.h"
#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/text_length_cap.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// Used for the field's margins, the hint's offset and the scroller's height, which must agree for
// the hint to lie over the first line.
constexpr int kFieldPadding = 8;

// Builds the whole card and gives its ownership to the caller. `fieldOut` is a borrowed pointer to
// the text view, valid only while the card lives.
std::unique_ptr<Gtk::Widget> buildDialog(const OverlayDialogComplete<std::string>& complete, bool indexPending,
                                         Gtk::TextView*& fieldOut) {
  const ThemeData theme = ThemeStyleProvider::currentTheme();
  auto [card, body] = makeDialogCard("agent_instruction_dialog");
  body->set_spacing(0);

  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("agent_instruction_title");
  title->set_xalign(0);
  title->set_margin_bottom(16);

  auto* explanation = Gtk::make_managed<Gtk::Label>();
  explanation->set_name("agent_instruction_explanation");
  explanation->set_xalign(0);
  explanation->set_line_wrap(true);
  explanation->set_max_width_chars(1);  // wraps at the card's width instead of widening it
  explanation->set_size_request(kAgentInstructionWidth, -1);
  explanation->set_margin_bottom(12);

  // The field's buffer is owned by the view and released with the dialog.
  auto* field = Gtk::make_managed<Gtk::TextView>();
  field->set_name("agent_instruction_field");
  field->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field->set_left_margin(kFieldPadding);
  field->set_right_margin(kFieldPadding);
  field->set_top_margin(kFieldPadding);
  field->set_bottom_margin(kFieldPadding);
  auto* hint = Gtk::make_managed<Gtk::Label>();
  hint->set_name("agent_instruction_hint");
  hint->set_halign(Gtk::ALIGN_START);
  hint->set_valign(Gtk::ALIGN_START);
  hint->set_margin_start(kFieldPadding + 2);
  hint->set_margin_top(kFieldPadding);
  auto* fieldWithHint = Gtk::make_managed<Gtk::Overlay>();
  fieldWithHint->add(*field);
  // The hint lies on top of the field, so it must let clicks through for the field to take the
  // focus there.
  addPassThroughOverlay(*fieldWithHint, *hint);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  scroller->add(*fieldWithHint);
  // Estimates a line as one and a half times the font size, cut to whole pixels: a size of 16
  // gives 24, so n lines ask for 24n plus 16 of padding.
  const int lineHeight = static_cast<int>(theme.textTheme.bodyLarge.fontSize * 1.5);
  scroller->set_size_request(kAgentInstructionWidth, -1);
  scroller->set_min_content_height(kAgentInstructionMinLines * lineHeight + 2 * kFieldPadding);
  scroller->set_max_content_height(kAgentInstructionMaxLines * lineHeight + 2 * kFieldPadding);
  // Lets the field grow with its text from the minimum height to the maximum; beyond that it
  // scrolls.
  scroller->set_propagate_natural_height(true);
  scroller->set_margin_bottom(16);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  cancel->set_name("agent_instruction_cancel");
  cancel->set_relief(Gtk::RELIEF_NONE);
  cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
  auto* submit = Gtk::make_managed<Gtk::Button>(std::string(agentInstructionSubmitLabel(indexPending)));
  submit->set_name("agent_instruction_submit");
  submit->get_style_context()->add_class("suggested-action");
  // The buffer starts empty and its changed handler has not run yet, so the disabled state is set
  // by hand.
  submit->set_sensitive(false);
  Glib::RefPtr<Gtk::TextBuffer> buffer = field->get_buffer();
  // The buffer is captured as a plain pointer; the view in the same card keeps it alive.
  submit->signal_clicked().connect([complete, buffer = buffer.get()] {
    const std::string text = buffer->get_text().raw();
    // The rule is asked again at the click, so a text that fails it leaves the dialog open.
    if (agentInstructionCanSubmit(text)) complete(agentInstructionResult(text));
  });
  capTextLength(buffer, kAgentInstructionMaxCharacters);
  // A counted reference to the buffer, stored in the buffer's own signal, would be a cycle that
  // keeps it from being released; hence the plain pointer.
  buffer->signal_changed().connect([buffer = buffer.get(), submit, hint] {
    const std::string text = buffer->get_text().raw();
    // The hint depends on emptiness alone, so any character hides it, whether or not the text can
    // be submitted.
    hint->set_visible(text.empty());
    const bool canSubmit = agentInstructionCanSubmit(text);
    if (submit->get_sensitive() != canSubmit) submit->set_sensitive(canSubmit);
  });
  fieldOut = field;

  // The texts take the colours of the theme in force, also one applied while the dialog shows.
  followScreenTheme(*card, [title, explanation, hint, indexPending](const ThemeData& current) {
    title->set_markup(
        styledText(std::string(kAgentInstructionTitle), current.textTheme.titleLarge, current.colorScheme.onSurface));
    explanation->set_markup(styledText(std::string(agentInstructionExplanation(indexPending)),
                                       current.textTheme.bodySmall, current.colorScheme.onSurfaceVariant));
    hint->set_markup(styledText(std::string(kAgentInstructionHint), current.textTheme.bodyLarge,
                                current.colorScheme.onSurfaceVariant.withOpacity(0.7)));
  });

  actions->pack_start(*cancel, Gtk::PACK_SHRINK);
  actions->pack_start(*submit, Gtk::PACK_SHRINK);
  body->pack_start(*title, Gtk::PACK_SHRINK);
  body->pack_start(*explanation, Gtk::PACK_SHRINK);
  body->pack_start(*scroller, Gtk::PACK_SHRINK);
  body->pack_start(*actions, Gtk::PACK_SHRINK);
  // This also shows the hint, which is right because the field is still empty.
  card->show_all();
  // A structured binding is not moved implicitly on return, and a unique_ptr cannot be copied, so
  // the move is spelled out.
  return std::move(card);
}

}  // namespace

platform::Future<std::optional<std::string>> AgentInstructionDialog::show(Gtk::Widget& context, bool indexPending) {
  // Shared with the builder lambda, which fills it in; it stays null if the builder does not run.
  auto field = std::make_shared<Gtk::TextView*>(nullptr);
  platform::Future<std::optional<std::string>> shown =
      showOverlayDialog<std::string>(context, [indexPending, field](OverlayDialogComplete<std::string> complete) {
        return buildDialog(complete, indexPending, *field);
      });
  // Built and in the window now, unless there was no overlay to show it in; nothing of it is touched later.
  if (*field && !shown.isReady()) (*field)->grab_focus();
  return shown;
}

}  // namespace tessarel
