#pragma once

#include <gtkmm/box.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/services/chat/clarification_answers.h"
#include "platform/async/cancellation_scope.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/clarification.h"
#include "shared/src/theme/color.h"

namespace tessarel {

// The full list of the agent's questions about an assessment ("clarifications_sheet"): "Information Requests" with
// "clarifications_sheet_close", then by the list's state a spinner, "Failed to load information requests." with
// "clarifications_sheet_retry", "No open information requests.", or the sections "Blocking", "Important" and
// "Info" of open and answered questions ("drawer_item_<id>", the focused one tinted; answer controls
// "drawer_answer_<id>"), and at the bottom "clarifications_sheet_continue" ("Continue — incorporate answers"),
// enabled once an answerable question is answered. Main loop only.
class ClarificationsSheetContent final : public Gtk::Box {
 public:
  struct Inputs {
    std::string assessmentId;
    std::optional<std::string> focusedClarificationId;
    std::function<void()> onContinue;
    std::function<void()> onClose;
  };

  ClarificationsSheetContent(platform::ProviderContainer& container, Inputs inputs);

 private:
  void onClarifications(const platform::AsyncValue<std::vector<Clarification>>& list);
  Gtk::Widget& itemView(const Clarification& question);
  void submit(const Clarification& question, ClarificationReply reply);

  platform::ProviderContainer& container_;
  Inputs inputs_;
  Gtk::Box* body_ = nullptr;
  Gtk::Widget* continue_ = nullptr;
  platform::AsyncValue<std::vector<Clarification>> list_ = platform::AsyncValue<std::vector<Clarification>>::loading();
  // The questions whose answer is being sent; their controls show a spinner meanwhile.
  std::vector<std::string> submitting_;
  platform::CancellationScope scope_;
};

// Shows the full list over the window of `context`: filling it below 768 px, else at most 560 by 680 px. Continue
// posts the message that the answers are in (as `owner`'s work) and closes the list.
void openClarificationsSheet(Gtk::Widget& context, platform::ProviderContainer& container, std::string assessmentId,
                             std::optional<std::string> focusedClarificationId,
                             const platform::CancellationScope& owner);

struct ColorScheme;
enum class ClarificationAccent : std::uint8_t;

// The theme colour of an accent.
[[nodiscard]] Color clarificationAccentColor(const ColorScheme& scheme, ClarificationAccent accent);

// The answer control of `question` (its answer's controller in `container`), or while `submitting` a 16 px spinner,
// named `name`; an answer goes to `onReply` (several options only for a multiple choice).
[[nodiscard]] Gtk::Widget& clarificationAnswerSlot(platform::ProviderContainer& container,
                                                   const Clarification& question, bool submitting,
                                                   const std::string& name,
                                                   std::function<void(ClarificationReply)> onReply);

// Sends an answer from `view` and reports a failure: logged as `logPrefix` and the error, and, while `alive`, the
// toast "Failed to submit answer: " with it. `settle` runs afterwards while `alive`, in either outcome.
void submitClarificationAnswer(Gtk::Widget& view, platform::ProviderContainer& container,
                               const platform::CancellationScope& alive, std::string assessmentId,
                               std::string clarificationId, ClarificationReply reply, std::string logPrefix,
                               std::function<void()> settle);

}  // namespace tessarel
