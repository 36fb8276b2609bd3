#pragma once

#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace tessarel {

// The dashboard's current page of its assessment list, 1-based; back at 1 once nothing watches it.
class AssessmentPagination : public platform::Notifier<int> {
 public:
  [[nodiscard]] int build() override { return 1; }

  void reset() { setState(1); }
  // Pages below 1 leave the page as it is.
  void setPage(int page) {
    if (page > 0) setState(page);
  }
};

extern const platform::NotifierProvider<AssessmentPagination> assessmentPaginationProvider;

}  // namespace tessarel
