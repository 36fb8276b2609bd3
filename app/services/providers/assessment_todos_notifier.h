#pragma once

#include <string>

#include "app/services/api/assessment_todos_page.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {

// An assessment's todos, as the collaboration screens hold them. Until those screens bring their paging notifier,
// this one holds the first page; refresh() loads it again and passes a failure on, the last page staying held.
class AssessmentTodosNotifier : public platform::AsyncNotifier<AssessmentTodosPage> {
 public:
  explicit AssessmentTodosNotifier(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}

  [[nodiscard]] platform::Future<AssessmentTodosPage> build() override;
  [[nodiscard]] platform::Future<void> refresh();

 private:
  [[nodiscard]] static platform::Future<AssessmentTodosPage> fetchFirstPage(platform::Ref ref,
                                                                            std::string assessmentId);
  [[nodiscard]] static platform::Future<void> awaitReload(platform::Future<AssessmentTodosPage> loading);

  std::string assessmentId_;
};

// "assessmentTodosProvider(<id>)"; a failed load is not retried.
inline const auto assessmentTodosProvider =
    platform::AsyncNotifierProviderFamily<AssessmentTodosNotifier, std::string>("assessmentTodosProvider").noRetry();

// Reloads the assessment's todos after its change stream announced a change. Never fails: a failure is logged as a
// warning.
[[nodiscard]] platform::Future<void> refreshTodosAfterChangeEvent(platform::Ref ref, std::string assessmentId);

}  // namespace tessarel
