#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <optional>

#include "platform/async/future.h"
#include "platform/async/main_loop.h"
#include "platform/http/transport_error.h"

namespace tessarel::platform {

// For the files of this folder. Runs one asynchronous GIO call: `start(callback, data)` begins it; once it is done,
// `finish(source, result, &error)` gives its value, or nothing with `error` set, which fails the future.
template <class T>
Future<T> runGioCall(const std::function<void(GAsyncReadyCallback, gpointer)>& start,
                     std::function<std::optional<T>(GObject*, GAsyncResult*, GError**)> finish) {
  struct Call {
    Completer<T> completer;
    std::function<std::optional<T>(GObject*, GAsyncResult*, GError**)> finish;
  };
  auto* call = new Call{{}, std::move(finish)};
  Future<T> done = call->completer.future();
  start(
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        // Dispatched by the loop itself: whoever awaits this call resumes as the callback ends, in this turn.
        LoopCallbackScope resumeHere;
        std::unique_ptr<Call> call(static_cast<Call*>(data));
        GError* error = nullptr;
        std::optional<T> value = call->finish(source, result, &error);
        if (!value) {
          call->completer.completeError(std::make_exception_ptr(GlibError(error)));
          g_error_free(error);
          return;
        }
        call->completer.complete(std::move(*value));
      },
      call);
  return done;
}

}  // namespace tessarel::platform
