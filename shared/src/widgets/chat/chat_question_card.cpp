/*
 * Builds the card for one open question entirely in its constructor; header, context and question
 * text are not updated afterwards, so another question needs another card. The answer control
 * calls back with a single reply or a list of choices, and both end as one string in
 * answerChatQuestion(). Two ways lead back: an error message goes to the adapter's notify, and the
 * session's draft provider puts a kept answer into the control again.
 */
#include "shared/src/widgets/chat/chat_question_card.h"

#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <utility>

#include "platform/state/widget_binding.h"
#include "shared/src/widgets/chat/chat_markdown_body.h"
#include "shared/src/widgets/chat/chat_view_action_context.h"
#include "shared/src/widgets/chat/state/chat_question_actions.h"
#include "shared/src/widgets/chat/state/chat_question_draft.h"
#include "shared/src/widgets/clarification_answer_widget.h"

namespace tessarel {

ChatQuestionCard::ChatQuestionCard(platform::ProviderContainer& container, std::string sessionKey,
                                   std::shared_ptr<const ChatDomainAdapter> adapter, const PendingQuestion& question)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6),
      container_(container),
      sessionKey_(std::move(sessionKey)),
      adapter_(std::move(adapter)),
      questionId_(question.id) {
  set_name("pending_question");
  get_style_context()->add_class("chat_question_card");
  // A missing header and an empty one are treated alike, as is the context below, so neither
  // leaves a blank row.
  if (question.header && !question.header->empty()) {
    auto* header = Gtk::make_managed<Gtk::Label>(*question.header);
    header->set_name("pending_question_header");
    header->get_style_context()->add_class("chat_question_header");
    header->set_xalign(0);
    pack_start(*header, false, false);
  }
  if (question.context && !question.context->empty()) {
    auto* body = Gtk::make_managed<ChatMarkdownBody>();
    body->setMarkdown(*question.context);
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_name("pending_question_context");
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroll->set_propagate_natural_height(true);
    const Glib::RefPtr<Gdk::Screen> screen = Gdk::Screen::get_default();
    // Limits the context to 60 % of the screen's height, for example 600 px on a screen 1000 px
    // high, and to 400 px when there is no default screen.
    scroll->set_max_content_height(screen ? static_cast<int>(screen->get_height() * 0.6) : 400);
    scroll->add(*body);
    pack_start(*scroll, false, false);
  }
  auto* text = Gtk::make_managed<Gtk::Label>(question.question);
  text->set_name("pending_question_text");
  text->set_xalign(0);
  text->set_line_wrap(true);
  pack_start(*text, false, false);

  // Held by shared pointer because the callbacks below are copied, and each copy needs the same
  // context. Without an adapter the message is dropped.
  auto context = std::make_shared<ChatViewActionContext>(*this, scope_, [this](const std::string& message) {
    if (adapter_) adapter_->notify(*this, ChatNotifyLevel::error, message);
  });
  const auto answer = [this, context](std::string reply) {
    return answerChatQuestion(container_, sessionKey_, context, std::move(reply));
  };
  // Stays empty for a single-choice question, so the control is given a multiple-answer callback
  // just when multiSelect is set.
  ClarificationAnswerController::AnswerMulti answerMulti;
  if (question.multiSelect) {
    answerMulti = [answer](std::vector<std::string> chosen) {
      std::string joined;
      // Joins the choices into one reply: "A" and "B" become "A, B", and a single choice stays
      // without a comma.
      for (const std::string& each : chosen) joined += (joined.empty() ? "" : ", ") + each;
      return answer(std::move(joined));
    };
  }
  // The key combines session and question id, so equal question ids in two sessions get different
  // keys.
  auto* control =
      Gtk::make_managed<ClarificationAnswerWidget>(container_, "chat:" + sessionKey_ + ":" + question.id,
                                                   question.options, question.multiSelect, answer, answerMulti);
  control->set_name("clarification_answer_" + question.id);
  // A question asked again after its answer failed shows that answer, also when it is kept after this card is made.
  platform::bindProvider(*control, container_, chatQuestionDraftProvider(sessionKey_),
                         [control, id = question.id](const std::optional<ChatQuestionDraft>& draft) {
                           // The provider is keyed by session, not by question, so a draft left by
                           // another question has to be ignored here. Without a draft the
                           // control's text is left alone.
                           if (draft && draft->questionId == id) control->restoreAnswerText(draft->answer);
                         });
  pack_start(*control, false, false);
  show_all_children();
}

}  // namespace tessarel
