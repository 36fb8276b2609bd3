/*
 * Draws the answer control and forwards what the user does to a controller that holds the text,
 * the selection and the submitting state. The constructor binds the controller, opens it with the
 * options, builds the controls for its form and then calls apply(), which also runs when the
 * controller reports a change. User input goes the other way, from the signal handlers into the
 * controller. Since apply() writes to the same controls whose signals feed the controller,
 * applying_ marks those writes so they are not taken for user input.
 */
#include "shared/src/widgets/clarification_answer_widget.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"

namespace tessarel {

ClarificationAnswerWidget::ClarificationAnswerWidget(platform::ProviderContainer& container, const std::string& key,
                                                     std::optional<std::vector<std::string>> options, bool multiSelect,
                                                     ClarificationAnswerController::Answer onAnswer,
                                                     ClarificationAnswerController::AnswerMulti onAnswerMulti)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), onAnswer_(std::move(onAnswer)), onAnswerMulti_(std::move(onAnswerMulti)) {
  set_name("clarification_answer");
  state_ = &platform::bindController(*this, container, clarificationAnswerControllerProvider(key),
                                     [this](ClarificationAnswerController&) {
                                       // state_ is still null until bindController returns, so a
                                       // change reported during the binding is passed over; the
                                       // constructor's own apply() makes up for it.
                                       if (state_) apply();
                                     });
  // Must come before build(), which reads the form and the options from the controller. A change
  // reported by this call finds no controls yet, which apply() copes with through its null checks
  // and empty vectors.
  state_->open(std::move(options), multiSelect);
  build();
  // Shows what the controller may already hold from an earlier control with the same key, such as
  // typed text or a running answer.
  apply();
}

// Runs once. Controls that the form does not use stay null or their vectors empty, and apply()
// goes by that rather than by the form.
void ClarificationAnswerWidget::build() {
  using Form = ClarificationAnswerController::Form;
  if (state_->form() == Form::freeText) {
    auto* caption = Gtk::make_managed<Gtk::Label>("Shared with the AI assistant.");
    caption->set_name("clarification_caption");
    caption->get_style_context()->add_class("clarification_caption");
    caption->get_style_context()->add_class("dim-label");
    caption->set_xalign(0);
    pack_start(*caption, false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    entry_ = Gtk::make_managed<Gtk::Entry>();
    entry_->set_name("clarification_answer_field");
    entry_->set_placeholder_text("Type your answer...");
    entry_->signal_changed().connect([this] {
      if (!applying_) state_->type(entry_->get_text());
    });
    entry_->signal_activate().connect([this] { submitText(); });
    send_ = Gtk::make_managed<Gtk::Button>();
    send_->set_name("clarification_answer_send");
    send_->set_image_from_icon_name("mail-send-symbolic", Gtk::ICON_SIZE_BUTTON);
    send_->set_relief(Gtk::RELIEF_NONE);
    send_->signal_clicked().connect([this] { submitText(); });
    row->pack_start(*entry_, true, true);
    row->pack_start(*send_, false, false);
    pack_start(*row, false, false);
    return;
  }
  auto* flow = Gtk::make_managed<Gtk::FlowBox>();
  flow->set_name("clarification_options");
  flow->set_selection_mode(Gtk::SELECTION_NONE);
  flow->set_column_spacing(8);
  flow->set_row_spacing(8);
  flow->set_homogeneous(false);
  // The handlers below outlive this loop, so they capture a copy of the option and not the
  // reference.
  for (const std::string& option : state_->options()) {
    if (state_->form() == Form::singleChoice) {
      auto* button = Gtk::make_managed<Gtk::Button>(option);
      button->set_name("clarification_option");
      // The host reports a failed answer itself.
      button->signal_clicked().connect([this, option] { state_->choose(option, onAnswer_); });
      choices_.push_back(button);
      flow->add(*button);
    } else {
      auto* toggle = Gtk::make_managed<Gtk::ToggleButton>(option);
      toggle->set_name("clarification_choice");
      toggle->signal_toggled().connect([this, option] {
        if (!applying_) state_->toggle(option);
      });
      // Kept in the order of options(), because apply() pairs toggles and options by index.
      toggles_.push_back(toggle);
      flow->add(*toggle);
    }
  }
  pack_start(*flow, false, false);
  if (state_->form() == Form::multipleChoice) {
    submit_ = Gtk::make_managed<Gtk::Button>();
    submit_->set_name("clarification_submit");
    submit_->set_halign(Gtk::ALIGN_START);
    // Keeps a show_all() by the host from revealing the button while nothing is chosen; only
    // apply() decides its visibility.
    submit_->set_no_show_all(true);
    submit_->signal_clicked().connect([this] { state_->submitSelection(onAnswer_, onAnswerMulti_); });
    pack_start(*submit_, false, false);
  }
}

void ClarificationAnswerWidget::apply() {
  applying_ = true;
  const bool idle = !state_->submitting();
  if (entry_ != nullptr) {
    entry_->set_sensitive(idle);
    // While the user types, the field and the controller already agree and the field is left
    // alone. A write happens when the controller's text differs, for instance in a control made
    // again.
    if (entry_->get_text() != state_->text()) entry_->set_text(state_->text());
  }
  if (send_ != nullptr) {
    send_->set_sensitive(idle);
    send_->set_opacity(idle ? 1.0 : 0.4);
  }
  for (Gtk::Button* button : choices_) button->set_sensitive(idle);
  for (std::size_t index = 0; index < toggles_.size(); ++index) {
    toggles_[index]->set_sensitive(idle);
    // With options A and B and only B chosen, toggle 0 goes off and toggle 1 on. The lookup is by
    // text, so two options with equal text show the same state.
    toggles_[index]->set_active(state_->isSelected(state_->options()[index]));
  }
  if (submit_ != nullptr) {
    const std::optional<std::string> label = state_->submitLabel();
    submit_->set_visible(label.has_value());
    submit_->set_label(label.value_or(""));
    submit_->set_sensitive(idle);
  }
  applying_ = false;
}

// applying_ is false here, so the changed signal hands the restored text to the controller as if
// it had been typed.
void ClarificationAnswerWidget::restoreAnswerText(const std::string& text) {
  if (entry_ != nullptr && entry_->get_text().empty()) entry_->set_text(text);
}

// Passes only the callback: the controller already has the text from the field's changed signal.
void ClarificationAnswerWidget::submitText() { state_->submitText(onAnswer_); }

}  // namespace tessarel
