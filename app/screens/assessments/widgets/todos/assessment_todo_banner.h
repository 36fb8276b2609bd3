#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtkmm/eventbox.h>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The strip under a workspace's header that counts an assessment's open todos ("AssessmentTodoBanner"): the count
// in words, "Review the reason and recommended next steps" and "Open"; a tap anywhere runs `open`. It takes no space
// while nothing is open. Watching it loads the todos if nobody has yet; while they reload (the completed filter being
// switched) or after a failure it keeps the count of the data it had. Main loop only; `container` outlives it.
class AssessmentTodoBanner : public Gtk::EventBox {
 public:
  AssessmentTodoBanner(platform::ProviderContainer& container, std::string assessmentId, std::function<void()> open);

  [[nodiscard]] std::int64_t shownCount() const { return count_; }

 private:
  void rebuild();

  std::function<void()> open_;
  std::int64_t count_ = -1;
};

// A managed banner.
[[nodiscard]] Gtk::Widget* makeAssessmentTodoBanner(platform::ProviderContainer& container, std::string assessmentId,
                                                    std::function<void()> open);

}  // namespace tessarel
