#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// Which of an assessment's questions a screen should bring into view, none at first. Set when a screen is opened
// from a chat intent that names a question; it lives as long as the application, until it is set again.
class FocusedClarification : public platform::Notifier<std::optional<std::string>> {
 public:
  explicit FocusedClarification(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  [[nodiscard]] std::optional<std::string> build() override { return std::nullopt; }

  // The trimmed id; blank text clears the focus.
  void focus(std::string_view questionId);

 private:
  std::string assessmentId_;
};

// "focusedClarificationProvider(<id>)"; kept while unwatched.
extern const platform::NotifierProviderFamily<FocusedClarification, std::string> focusedClarificationProvider;

}  // namespace tessarel
