#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtkmm/checkbutton.h>
#include <gtkmm/eventbox.h>

#include "shared/src/theme/color.h"

namespace tessarel {

class LineItem;
struct ThemeData;

// A small pill: `icon` and `label` in `color` on a light tint of it, named `name` (its label "<name>_text").
[[nodiscard]] Gtk::Widget* makeTodoMetaChip(const ThemeData& theme, const std::string& icon, const std::string& label,
                                            Color color, const std::string& name);

// One todo in the list ("todo_card_<id>"): a checkbox ("todo_checkbox_<id>", its accessible name from
// todoCheckboxLabel) or, while its status changes, a spinner; the title struck through when done; the guidance line;
// the priority, assignee, message and attachment chips; and the arrow "Open todo". A done todo is dimmed, fading
// over 160 ms from `fromOpacity`. A tap anywhere but on the checkbox runs `open`; the checkbox runs `toggle` with its
// new value and is disabled without one. Main loop only.
class AssessmentTodoCard : public Gtk::EventBox {
 public:
  struct Options {
    std::function<void()> open;
    // None: the checkbox is disabled.
    std::function<void(bool checked)> toggle;
    bool updating = false;
    double fromOpacity = 1.0;
  };

  static constexpr double kDoneOpacity = 0.62;

  AssessmentTodoCard(const ThemeData& theme, std::shared_ptr<LineItem> todo, Options options);

  [[nodiscard]] double targetOpacity() const { return target_; }

 private:
  void fade(double from);

  std::shared_ptr<LineItem> todo_;
  Options options_;
  // Its check box, while it shows one rather than a spinner.
  Gtk::CheckButton* check_ = nullptr;
  double target_ = 1.0;
};

}  // namespace tessarel
