/*
 * Plays a dialog card's entry and its way back, and maps key presses to confirm or cancel. start()
 * and runBack() each drive progress_, and on_draw turns it into scale and opacity through look().
 * Each stops or drops the other's animation first, as both write the same value.
 */
#include "app/screens/assessments/widgets/image_views/dialog_entry_card.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

namespace tessarel {

DialogEntryCard::DialogEntryCard(DialogEntryKind kind)
    : kind_(kind), forward_(*this, kDialogEntryDuration, [this](double t) {
        progress_ = t;
        queue_draw();
      }) {
  set_visible_window(false);
  set_app_paintable(true);
  set_border_width(kOvershootRoom);
}

void DialogEntryCard::start() {
  back_.reset();
  progress_ = 0;
  forward_.start();
  queue_draw();
}

void DialogEntryCard::runBack(std::function<void()> done) {
  if (back_) return;
  forward_.stop();
  done_ = std::move(done);
  const double from = progress_;
  // The way back is scaled by where it began: from 0.6, a t of 0.5 gives 0.3 and a t of 1 gives 0.
  back_ = std::make_unique<FrameAnimation>(*this, reverseDuration(from), [this, from](double t) {
    progress_ = from * (1 - t);
    queue_draw();
    if (t < 1) return;
    // The callback may destroy this card: take it out first.
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) done();
  });
  // There is nothing to run back, so the callback is called at once, without a frame.
  if (from <= 0) {
    progress_ = 0;
    auto finish = std::move(done_);
    done_ = nullptr;
    if (finish) finish();
    return;
  }
  back_->start();
}

bool DialogEntryCard::on_draw(const Cairo::RefPtr<Cairo::Context>& context) {
  const DialogEntryLook shown = look();
  const double centreX = get_allocated_width() / 2.0;
  const double centreY = get_allocated_height() / 2.0;
  context->save();
  // Moves the centre to the origin, scales, and moves it back, so the card grows evenly on all
  // sides.
  context->translate(centreX, centreY);
  context->scale(shown.scale, shown.scale);
  context->translate(-centreX, -centreY);
  // Drawn as one group first, so the opacity applies to the finished card and not to overlapping
  // children one by one.
  context->push_group();
  Gtk::EventBox::on_draw(context);
  context->pop_group_to_source();
  context->paint_with_alpha(shown.opacity);
  context->restore();
  return true;
}

DialogKey dialogKeyOf(const GdkEventKey& event) {
  if (event.keyval == GDK_KEY_Escape) return DialogKey::escape;
  if (event.keyval == GDK_KEY_Return || event.keyval == GDK_KEY_KP_Enter) return DialogKey::enter;
  return DialogKey::other;
}

bool answerDialogKey(const GdkEventKey& event, bool inEditor, const std::function<void()>& confirm,
                     const std::function<void()>& cancel) {
  // A held key repeats as more presses: the dialogs find a second confirm or cancel answered already.
  switch (damageItemDialogKeyAction(dialogKeyOf(event), false, inEditor)) {
    case DialogKeyAction::cancel:
      cancel();
      return true;
    case DialogKeyAction::confirm:
      confirm();
      return true;
    case DialogKeyAction::passOn:
      break;
  }
  return false;
}

}  // namespace tessarel
