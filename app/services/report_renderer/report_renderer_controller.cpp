/*
 * Holds one callback and the latest payload, and calls the callback only between a markReady and
 * the next attach, detach or dispose. The generation ties a view to its own attach: if the first
 * view got 1 and its replacement 2, a late detach(1) changes nothing and the new callback stays.
 */
#include "app/services/report_renderer/report_renderer_controller.h"

#include <utility>

namespace tessarel {

std::uint64_t ReportRendererController::attach(PushCallback push) {
  if (disposed_) return generation_;
  ++generation_;
  push_ = std::move(push);
  ready_ = false;
  return generation_;
}

void ReportRendererController::detach(std::uint64_t generation) {
  if (disposed_ || generation != generation_) return;
  push_ = nullptr;
  ready_ = false;
}

void ReportRendererController::markReady(std::uint64_t generation) {
  if (disposed_ || generation != generation_ || !push_) return;
  ready_ = true;
  // Delivery leaves `pending_` set, so a page attached later gets the same payload again on its
  // own markReady.
  if (pending_) {
    // Copies: the callback may attach another one or push again.
    const PushCallback push = push_;
    const std::shared_ptr<const HtmlRenderPayload> payload = pending_;
    push(payload);
  }
}

void ReportRendererController::pushPayload(std::shared_ptr<const HtmlRenderPayload> payload) {
  if (disposed_) return;
  pending_ = std::move(payload);
  if (ready_ && push_ && pending_) {
    const PushCallback push = push_;
    const std::shared_ptr<const HtmlRenderPayload> delivered = pending_;
    push(delivered);
  }
}

void ReportRendererController::dispose() {
  if (disposed_) return;
  disposed_ = true;
  ++generation_;
  push_ = nullptr;
  pending_.reset();
  ready_ = false;
}

}  // namespace tessarel
