#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/file_preview_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace cadix {

struct FilePreviewItem;

// The bytes of one preview of the module's file preview, without a window: loading at first, then the bytes (the
// text, for markdown and HTML, read as UTF-8 with malformed sequences replaced, on the worker pool) or the pane's
// failure text. An item without a stored object fails at once with the pane's missing-file text. A load that
// finishes after another began, or after the loader is gone, changes nothing. Main loop only; `onChanged` runs
// after each change of state.
class PreviewBytesLoader {
 public:
  using Bytes = std::vector<std::uint8_t>;

  PreviewBytesLoader(PreviewPane pane, std::function<void()> onChanged);
  ~PreviewBytesLoader();
  PreviewBytesLoader(const PreviewBytesLoader&) = delete;
  PreviewBytesLoader& operator=(const PreviewBytesLoader&) = delete;

  // Loads `item` again (the first load and "Retry").
  void load(const FilePreviewItem& item);

  [[nodiscard]] bool loading() const { return loading_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  [[nodiscard]] const std::shared_ptr<const Bytes>& bytes() const { return bytes_; }
  [[nodiscard]] const std::optional<std::string>& text() const { return text_; }

  // The bytes as UTF-8 text, each malformed sequence replaced by U+FFFD. Any thread.
  [[nodiscard]] static std::string decodeLenient(std::shared_ptr<const Bytes> bytes);

 private:
  [[nodiscard]] bool isText() const { return pane_ == PreviewPane::markdown || pane_ == PreviewPane::html; }
  static tessarel::platform::Future<void> run(PreviewBytesLoader* self, tessarel::platform::CancellationToken token,
                                              FilePreviewItem item, std::uint64_t generation);
  void changed();

  PreviewPane pane_;
  std::function<void()> onChanged_;
  bool loading_ = true;
  std::optional<std::string> error_;
  std::shared_ptr<const Bytes> bytes_;
  std::optional<std::string> text_;
  std::uint64_t generation_ = 0;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
