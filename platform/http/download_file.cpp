/*
 * Streams a download into a hidden temporary and puts it under its final name in one rename. The
 * constructor creates the temporary, write() appends chunks on the main loop, and commit() hands
 * the open stream to a worker that closes and renames. The two pointers record what is left to
 * clean up: discard() closes the stream if out_ is set and deletes the temporary if file_ is set.
 */
#include "platform/http/download_file.h"

#include <gio/gio.h>

#include <cstdio>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/async/worker.h"
#include "platform/http/gio_call.h"

namespace tessarel::platform {
namespace {

// A name no other download picks: the final name, hidden, with a random suffix.
std::filesystem::path temporaryBeside(const std::filesystem::path& destination) {
  // Eight hex digits and the terminator fit. "dir/a.pdf" gives, for instance,
  // "dir/.a.pdf.part-0012ab34"; staying in the same folder lets the rename replace the name
  // instead of copying across file systems.
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "%08x", g_random_int());
  return destination.parent_path() / ("." + destination.filename().string() + ".part-" + suffix);
}

}  // namespace

DownloadFile::DownloadFile(std::filesystem::path destination) : destination_(std::move(destination)) {
  if (destination_.filename().empty()) throw FileWriteError(destination_, "no file name");
  // Creation fails on an existing name rather than overwriting it. Such a clash draws a new
  // suffix, for attempts 0 to 7; a ninth clash, or any other error at once, throws.
  for (int attempt = 0; !out_; ++attempt) {
    temporary_ = temporaryBeside(destination_);
    file_ = g_file_new_for_path(temporary_.c_str());
    GError* error = nullptr;
    out_ = g_file_create(file_, G_FILE_CREATE_NONE, nullptr, &error);
    if (out_) break;
    g_clear_object(&file_);
    const bool taken = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_EXISTS) && attempt < 8;
    const std::string reason = error->message;
    g_error_free(error);
    if (!taken) throw FileWriteError(destination_, reason);
  }
}

DownloadFile::~DownloadFile() { discard(); }

Future<void> DownloadFile::write(std::shared_ptr<DownloadFile> file, std::string chunk) {
  // GIO does not copy the buffer, so the finish callback shares ownership of it until the write is
  // over.
  auto held = std::make_shared<std::string>(std::move(chunk));
  Future<bool> writing = runGioCall<bool>(
      [&file, &held](GAsyncReadyCallback callback, gpointer data) {
        g_output_stream_write_all_async(G_OUTPUT_STREAM(file->out_), held->data(), held->size(), G_PRIORITY_DEFAULT,
                                        nullptr, callback, data);
      },
      [held](GObject* source, GAsyncResult* result, GError** error) -> std::optional<bool> {
        if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, error)) return std::nullopt;
        return true;
      });
  try {
    co_await writing;
  } catch (const GlibError& error) {
    throw FileWriteError(file->destination_, error.what());
  }
  file->written_ += held->size();
}

Future<void> DownloadFile::commit(std::shared_ptr<DownloadFile> file) {
  // The stream and paths go to the worker and come back with it; the loop does not touch them meanwhile.
  struct Closing {
    GFileOutputStream* out;
    std::filesystem::path from;
    std::filesystem::path to;
  };
  auto closeAndRename = [](Closing closing) -> std::optional<std::string> {
    GError* error = nullptr;
    const bool closed = g_output_stream_close(G_OUTPUT_STREAM(closing.out), nullptr, &error);
    g_object_unref(closing.out);
    if (!closed) {
      std::string reason = error->message;
      g_error_free(error);
      return reason;
    }
    std::error_code failure;
    std::filesystem::rename(closing.from, closing.to, failure);
    if (failure) return failure.message();
    return std::nullopt;
  };
  // Emptying out_ first leaves the worker as the stream's sole owner, so discard() cannot close or
  // release it again.
  GFileOutputStream* out = std::exchange(file->out_, nullptr);
  Future<std::optional<std::string>> closing =
      runOnWorker(closeAndRename, Closing{out, file->temporary_, file->destination_});
  const std::optional<std::string> failure = co_await closing;
  // A failed rename leaves the temporary, which discard() removes with the object.
  if (failure) throw FileWriteError(file->destination_, *failure);
  // With file_ null, discard() has nothing to delete once the rename has succeeded.
  g_clear_object(&file->file_);
}

void DownloadFile::discard() noexcept {
  if (out_) (void)g_output_stream_close(G_OUTPUT_STREAM(out_), nullptr, nullptr);
  g_clear_object(&out_);
  if (file_) {
    (void)g_file_delete(file_, nullptr, nullptr);
    g_clear_object(&file_);
  }
}

}  // namespace tessarel::platform
