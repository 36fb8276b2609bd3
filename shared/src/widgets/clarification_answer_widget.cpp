#include "shared/src/widgets/clarification_answer_widget.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/togglebutton.h>

#include <utility>

#include "platform/async/owned_work.h"

namespace tessarel {

ClarificationAnswerWidget::ClarificationAnswerWidget(std::optional<std::vector<std::string>> options, bool multiSelect,
                                                     ClarificationAnswerState::Answer onAnswer,
                                                     ClarificationAnswerState::AnswerMulti onAnswerMulti)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      state_(std::move(options), multiSelect, std::move(onAnswer), std::move(onAnswerMulti), [this] { apply(); }) {
  set_name("clarification_answer");
  build();
  apply();
}

void ClarificationAnswerWidget::build() {
  using Form = ClarificationAnswerState::Form;
  if (state_.form() == Form::freeText) {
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
  for (const std::string& option : state_.options()) {
    if (state_.form() == Form::singleChoice) {
      auto* button = Gtk::make_managed<Gtk::Button>(option);
      button->set_name("clarification_option");
      // The host reports a failed answer itself.
      button->signal_clicked().connect(
          [this, option] { platform::spawn(scope_, platform::failureOf(state_.choose(option))); });
      choices_.push_back(button);
      flow->add(*button);
    } else {
      auto* toggle = Gtk::make_managed<Gtk::ToggleButton>(option);
      toggle->set_name("clarification_choice");
      toggle->signal_toggled().connect([this, option] {
        if (!applying_) state_.toggle(option);
      });
      toggles_.push_back(toggle);
      flow->add(*toggle);
    }
  }
  pack_start(*flow, false, false);
  if (state_.form() == Form::multipleChoice) {
    submit_ = Gtk::make_managed<Gtk::Button>();
    submit_->set_name("clarification_submit");
    submit_->set_halign(Gtk::ALIGN_START);
    submit_->set_no_show_all(true);
    submit_->signal_clicked().connect(
        [this] { platform::spawn(scope_, platform::failureOf(state_.submitSelection())); });
    pack_start(*submit_, false, false);
  }
}

void ClarificationAnswerWidget::apply() {
  applying_ = true;
  const bool idle = !state_.submitting();
  if (entry_ != nullptr) entry_->set_sensitive(idle);
  if (send_ != nullptr) {
    send_->set_sensitive(idle);
    send_->set_opacity(idle ? 1.0 : 0.4);
  }
  for (Gtk::Button* button : choices_) button->set_sensitive(idle);
  for (std::size_t index = 0; index < toggles_.size(); ++index) {
    toggles_[index]->set_sensitive(idle);
    toggles_[index]->set_active(state_.isSelected(state_.options()[index]));
  }
  if (submit_ != nullptr) {
    const std::optional<std::string> label = state_.submitLabel();
    submit_->set_visible(label.has_value());
    submit_->set_label(label.value_or(""));
    submit_->set_sensitive(idle);
  }
  applying_ = false;
}

void ClarificationAnswerWidget::restoreAnswerText(const std::string& text) {
  if (entry_ != nullptr && entry_->get_text().empty()) entry_->set_text(text);
}

void ClarificationAnswerWidget::submitText() {
  const platform::CancellationToken alive = scope_.token();
  platform::spawn(scope_,
                  [](ClarificationAnswerWidget* self, platform::CancellationToken alive,
                     platform::Future<bool> sending) -> platform::Future<void> {
                    const bool delivered = co_await sending;
                    if (delivered && !alive.isCancelled()) self->entry_->set_text("");
                  }(this, alive, state_.submitText(entry_->get_text())));
}

}  // namespace tessarel
