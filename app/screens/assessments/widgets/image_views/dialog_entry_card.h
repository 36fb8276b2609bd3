#pragma once

#include <gdk/gdk.h>
#include <gtkmm/eventbox.h>

#include <functional>
#include <memory>

#include "app/services/images/damage_item_input_form.h"
#include "app/services/images/dialog_entry_curves.h"
#include "shared/src/widgets/frame_animation.h"

namespace tessarel {

// The frame of an animated dialog card: it draws its child (the card) scaled about its centre and faded, driven by
// the frame clock and timed by the Clock, entering forwards from start() and running back from wherever it is.
// A transparent border leaves room for the elastic overshoot. Main loop only.
class DialogEntryCard : public Gtk::EventBox {
 public:
  static constexpr int kOvershootRoom = 24;

  explicit DialogEntryCard(DialogEntryKind kind);

  // The entry, forwards from the start.
  void start();
  // Runs back from the current progress to the start, then calls `done` once. Ignored while already running back.
  void runBack(std::function<void()> done);
  [[nodiscard]] bool runningBack() const { return back_ != nullptr; }
  [[nodiscard]] double progress() const { return progress_; }
  [[nodiscard]] DialogEntryLook look() const { return dialogEntryLook(kind_, progress_); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& context) override;

 private:
  DialogEntryKind kind_;
  double progress_ = 0;
  FrameAnimation forward_;
  std::unique_ptr<FrameAnimation> back_;
  std::function<void()> done_;
};

// The keys the animated dialogs answer: Escape, Enter (either), or anything else.
[[nodiscard]] DialogKey dialogKeyOf(const GdkEventKey& event);

// Runs `confirm` or `cancel` for a key of an animated dialog; false when the key is not the dialog's to answer.
// `inEditor`: the focus is in a multi-line editor, whose Enter is a line break.
bool answerDialogKey(const GdkEventKey& event, bool inEditor, const std::function<void()>& confirm,
                     const std::function<void()>& cancel);

}  // namespace tessarel
