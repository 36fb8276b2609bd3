/*
 * Puts an empty event box where the banner goes and runs the callback when button 1 is released on
 * it, leaving other buttons' releases to propagate.
 */
#include "app/screens/assessments/assessment_todo_banner.h"

#include <gtkmm/eventbox.h>

#include <utility>

namespace tessarel {

Gtk::Widget* makeAssessmentTodoBanner(std::function<void()> open) {
  auto* banner = Gtk::make_managed<Gtk::EventBox>();
  banner->set_name("AssessmentTodoBanner");
  banner->add_events(Gdk::BUTTON_RELEASE_MASK);
  banner->signal_button_release_event().connect([open = std::move(open)](GdkEventButton* event) {
    if (event->button != 1) return false;
    open();
    return true;
  });
  return banner;
}

}  // namespace tessarel
