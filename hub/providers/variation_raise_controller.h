#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"

namespace cadix {

// A variation's title and deltas checked before anything is sent: the title trimmed and both amounts in cents (an
// empty field is 0), or the refusal's toast.
struct VariationDraft {
  std::string title;
  std::int64_t costDelta = 0;
  std::int64_t revenueDelta = 0;
};
struct VariationDraftRefusal {
  std::string title;
  std::string subtitle;
};
struct VariationDraftCheck {
  std::optional<VariationDraft> draft;
  std::optional<VariationDraftRefusal> refusal;
};
// A blank title is "Title required"; an amount that is not empty and no dollar amount (Money::parseToCents), or one
// whose digits past the second decimal would be cut, is "Check the amounts".
[[nodiscard]] VariationDraftCheck checkVariationDraft(const std::string& title, const std::string& cost,
                                                      const std::string& revenue);

// The raise form's texts and its one request: checks the typed draft, posts it once through the finance client, then
// reloads the project's variations, toasts "Variation raised" and empties the texts (the form closes); a failure is
// logged and toasted and the form keeps its text. Keyed by the project's id, so a form made again shows what was
// typed and a raise still running. The post runs in the application's saves scope and holds the controller, so a form
// closed meanwhile never cancels it (a duplicate or a lost variation is real money). Holds no view. Main loop only.
class VariationRaiseController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit VariationRaiseController(std::string projectId);

  // As typed, written by the form on every key.
  std::string title;
  std::string cost;
  std::string revenue;

  [[nodiscard]] bool saving() const { return saving_; }
  // "Raise variation", "Raising…" while saving.
  [[nodiscard]] std::string saveLabel() const;
  // How many raises went through: a form closes once it sees one more than when it was made.
  [[nodiscard]] int raises() const { return raises_; }

  // Refuses with a toast and sends nothing, or raises the variation of the texts; while saving it does nothing.
  // Never fails.
  [[nodiscard]] tessarel::platform::Future<void> save();

 private:
  static tessarel::platform::Future<void> raising(std::shared_ptr<VariationRaiseController> self, VariationDraft draft);

  std::string projectId_;
  bool saving_ = false;
  int raises_ = 0;
};

extern const tessarel::platform::NotifierProviderFamily<VariationRaiseController, std::string>
    variationRaiseControllerProvider;

}  // namespace cadix
