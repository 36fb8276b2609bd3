#pragma once

#include <gtkmm/box.h>

#include <string>
#include <utility>

namespace tessarel {

// The strip of the assessment's open questions above the chat input. Until the assessment questions arrive, it
// shows nothing.
class AssessmentQuestionsStrip final : public Gtk::Box {
 public:
  explicit AssessmentQuestionsStrip(std::string assessmentId)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), assessmentId_(std::move(assessmentId)) {
    set_name("assessment_questions_strip");
  }

  [[nodiscard]] const std::string& assessmentId() const { return assessmentId_; }

 private:
  std::string assessmentId_;
};

}  // namespace tessarel
