#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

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
// A blank title is "Title required"; an amount that is not empty and no dollar amount (Money::parseToCents, which
// cuts decimals past the second) is "Check the amounts".
[[nodiscard]] VariationDraftCheck checkVariationDraft(const std::string& title, const std::string& cost,
                                                      const std::string& revenue);

// The raise form's one request: checks the typed draft, posts it once through the finance client, then reloads the
// project's variations, toasts "Variation raised" and calls the done hook; a failure is logged and toasted and the
// form keeps its text. The post runs in the application's saves scope, so a form closed meanwhile neither cancels it
// (a duplicate or a lost variation is real money) nor is touched afterwards (the form calls detach()). Holds no view.
// Main loop only; the container outlives it.
class VariationRaiseController : public std::enable_shared_from_this<VariationRaiseController> {
 public:
  static std::shared_ptr<VariationRaiseController> create(tessarel::platform::ProviderContainer& container,
                                                          std::string projectId);

  // Runs when saving starts or ends.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // Runs after a raise succeeded, while the form is still there.
  void onDone(std::function<void()> done) { done_ = std::move(done); }
  // The form went: a raise under way finishes without calling back.
  void detach();

  [[nodiscard]] bool saving() const { return saving_; }
  // "Raise variation", "Raising…" while saving.
  [[nodiscard]] std::string saveLabel() const;

  // Refuses with a toast and sends nothing, or raises the variation; while saving it does nothing. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> save(const std::string& title, const std::string& cost,
                                                      const std::string& revenue);

 private:
  VariationRaiseController(tessarel::platform::ProviderContainer& container, std::string projectId);
  static tessarel::platform::Future<void> raising(std::shared_ptr<VariationRaiseController> self, VariationDraft draft);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  bool saving_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
  std::function<void()> done_;
};

}  // namespace cadix
