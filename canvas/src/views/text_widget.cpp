#include "canvas/src/views/text_widget.h"

#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/controllers/painter_controller.h"
#include "canvas/src/views/canvas_navigator.h"
#include "canvas/src/views/edit_text_widget.h"
#include "platform/async/owned_work.h"

namespace tessarel {

TextWidget::TextWidget(CanvasLayerHost host, CanvasNavigator& navigator,
                       std::function<void(const PainterCanvasNotification&)> pageDispatch)
    : host_(std::move(host)), navigator_(navigator), pageDispatch_(std::move(pageDispatch)) {}

bool TextWidget::onObjectDrawableNotification(const PainterCanvasNotification& notification) {
  const auto* reselected = dynamic_cast<const ObjectDrawableReselectedNotification*>(&notification);
  if (!reselected) return false;
  auto text = std::dynamic_pointer_cast<const TextDrawable>(reselected->drawable());
  if (!text) return false;
  platform::spawn(scope_, openTextEditor(std::move(text)));
  return true;
}

platform::Future<void> TextWidget::openTextEditor(std::shared_ptr<const TextDrawable> drawable) {
  auto* page =
      Gtk::manage(new EditTextWidget(PainterController::of(*host_.context), std::move(drawable), pageDispatch_,
                                     [&navigator = navigator_](EditTextWidget& editor) { navigator.pop(editor); }));
  platform::Future<void> closed = navigator_.push(*page);
  co_await closed;
}

EditTextWidget* TextWidget::editor() const { return dynamic_cast<EditTextWidget*>(navigator_.top()); }

}  // namespace tessarel
