#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "shared/src/models/html_render_payload.h"

namespace tessarel {

// The hand-off through which an owner keeps pushing payloads into one renderer page across rebuilds of the view
// that shows it. A payload pushed before the page is ready waits here, only the latest one; a callback replaced by a
// later attach can never be reached through the old generation; after dispose nothing is delivered. Headless and
// synchronous: the callback runs inside attach's caller's markReady or pushPayload. Main loop only.
class ReportRendererController {
 public:
  using PushCallback = std::function<void(const std::shared_ptr<const HtmlRenderPayload>& payload)>;

  // Stores `push` and clears ready; returns the new generation (the current one, changing nothing, once disposed).
  std::uint64_t attach(PushCallback push);
  // Drops the callback and clears ready when `generation` is the current one.
  void detach(std::uint64_t generation);
  // For the current generation with a callback: sets ready and delivers the pending payload, if any.
  void markReady(std::uint64_t generation);
  // Makes `payload` the pending one and, when ready, delivers it at once.
  void pushPayload(std::shared_ptr<const HtmlRenderPayload> payload);
  // Once: nothing is attached, pending or delivered any more.
  void dispose();

  [[nodiscard]] std::uint64_t generation() const { return generation_; }
  [[nodiscard]] bool isReady() const { return ready_; }
  [[nodiscard]] bool isDisposed() const { return disposed_; }
  [[nodiscard]] const std::shared_ptr<const HtmlRenderPayload>& pendingPayload() const { return pending_; }

 private:
  std::uint64_t generation_ = 0;
  PushCallback push_;
  std::shared_ptr<const HtmlRenderPayload> pending_;
  bool ready_ = false;
  bool disposed_ = false;
};

}  // namespace tessarel
