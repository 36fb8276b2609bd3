#pragma once

#include <functional>
#include <memory>

#include "canvas/src/controllers/drawables/text_drawable.h"
#include "canvas/src/views/canvas_layer_host.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

class CanvasNavigator;
class EditTextWidget;

// The canvas's text layer. It takes no pointers: it listens for ObjectDrawableReselectedNotification from the layers
// inside it and, for a text, opens the text editor on the canvas's navigator. The editor's own notifications go to
// `pageDispatch`, outside the canvas page's listener. Main loop only.
class TextWidget {
 public:
  TextWidget(CanvasLayerHost host, CanvasNavigator& navigator,
             std::function<void(const PainterCanvasNotification&)> pageDispatch);

  // True when it handled the notification (a reselected text, whose editor it opened): it then goes no further.
  bool onObjectDrawableNotification(const PainterCanvasNotification& notification);
  // Opens the editor page and completes when the page has closed.
  [[nodiscard]] platform::Future<void> openTextEditor(std::shared_ptr<const TextDrawable> drawable);
  // The editor open now, or null.
  [[nodiscard]] EditTextWidget* editor() const;

 private:
  CanvasLayerHost host_;
  CanvasNavigator& navigator_;
  std::function<void(const PainterCanvasNotification&)> pageDispatch_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
