/*
 * Implements a seekable GInputStream over a window of a file, as a GObject class written in C
 * style. openFileRangeStream() opens the descriptor and sets the window; GIO then calls readRange,
 * seekRange and closeRange through the tables filled in by the init functions. They share the
 * position, which counts from the start of the window, not of the file.
 */
#include "platform/http/file_range_stream.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

// The GObject type of the stream. Its fields are touched by the one thread reading at a time (GIO runs the reads of
// a non-pollable stream on its workers), never concurrently.
struct TessarelFileRangeStream {
  // The parent instance has to come first: GObject and rangeOf() treat a pointer to either as a
  // pointer to both.
  GInputStream parent;
  int fd;
  guint64 offset;
  guint64 length;
  guint64 position;
};

struct TessarelFileRangeStreamClass {
  GInputStreamClass parentClass;
};

static void tessarel_file_range_stream_seekable_init(GSeekableIface* iface);

G_DEFINE_TYPE_WITH_CODE(TessarelFileRangeStream, tessarel_file_range_stream, G_TYPE_INPUT_STREAM,
                        G_IMPLEMENT_INTERFACE(G_TYPE_SEEKABLE, tessarel_file_range_stream_seekable_init))

namespace {

TessarelFileRangeStream* rangeOf(gpointer stream) { return reinterpret_cast<TessarelFileRangeStream*>(stream); }

gssize readRange(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable, GError** error) {
  TessarelFileRangeStream* range = rangeOf(stream);
  // The inner min keeps the unsigned subtraction from wrapping. With offset 100, length 50 and
  // position 40, a request for 64 bytes is cut to 10 and read from file offset 140.
  const guint64 left = range->length - std::min(range->position, range->length);
  const gsize wanted = static_cast<gsize>(std::min<guint64>(count, left));
  if (wanted == 0) return 0;
  for (;;) {
    // Checked on every round, so a read interrupted by a signal notices a cancellation before it
    // tries again.
    if (g_cancellable_set_error_if_cancelled(cancellable, error)) return -1;
    const ssize_t got = ::pread(range->fd, buffer, wanted, static_cast<off_t>(range->offset + range->position));
    if (got >= 0) {
      range->position += static_cast<guint64>(got);
      return got;
    }
    if (errno == EINTR) continue;
    // Saved at once, since later calls may overwrite errno.
    const int code = errno;
    g_set_error(error, G_IO_ERROR, g_io_error_from_errno(code), "Could not read the file: %s", g_strerror(code));
    return -1;
  }
}

gboolean closeRange(GInputStream* stream, GCancellable*, GError**) {
  TessarelFileRangeStream* range = rangeOf(stream);
  if (range->fd >= 0) ::close(range->fd);
  // Marks the descriptor as closed, so that finalizeRange does not close a number the process may
  // have reused.
  range->fd = -1;
  return TRUE;
}

goffset tellRange(GSeekable* seekable) { return static_cast<goffset>(rangeOf(seekable)->position); }

gboolean canSeekRange(GSeekable*) { return TRUE; }

gboolean seekRange(GSeekable* seekable, goffset offset, GSeekType type, GCancellable*, GError** error) {
  TessarelFileRangeStream* range = rangeOf(seekable);
  // The base is the start, the current position or the end of the range. With length 50,
  // G_SEEK_END and -10 give 40; exactly 50 is allowed too, and the next read then reports the end.
  const gint64 base = type == G_SEEK_SET   ? 0
                      : type == G_SEEK_CUR ? static_cast<gint64>(range->position)
                                           : static_cast<gint64>(range->length);
  const gint64 target = base + offset;
  if (target < 0 || static_cast<guint64>(target) > range->length) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_INVALID_ARGUMENT, "Seek outside the file range");
    return FALSE;
  }
  range->position = static_cast<guint64>(target);
  return TRUE;
}

gboolean canTruncateRange(GSeekable*) { return FALSE; }

gboolean truncateRange(GSeekable*, goffset, GCancellable*, GError** error) {
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NOT_SUPPORTED, "A file range cannot be truncated");
  return FALSE;
}

void finalizeRange(GObject* object) {
  TessarelFileRangeStream* range = rangeOf(object);
  if (range->fd >= 0) ::close(range->fd);
  // Chaining up lets the parent class release its own part of the instance.
  G_OBJECT_CLASS(tessarel_file_range_stream_parent_class)->finalize(object);
}

}  // namespace

static void tessarel_file_range_stream_class_init(TessarelFileRangeStreamClass* type) {
  G_OBJECT_CLASS(type)->finalize = finalizeRange;
  G_INPUT_STREAM_CLASS(type)->read_fn = readRange;
  G_INPUT_STREAM_CLASS(type)->close_fn = closeRange;
}

static void tessarel_file_range_stream_seekable_init(GSeekableIface* iface) {
  iface->tell = tellRange;
  iface->can_seek = canSeekRange;
  iface->seek = seekRange;
  iface->can_truncate = canTruncateRange;
  iface->truncate_fn = truncateRange;
}

// GObject zeroes new instances, and 0 is a valid descriptor; -1 keeps an instance without a file
// from closing it.
static void tessarel_file_range_stream_init(TessarelFileRangeStream* range) { range->fd = -1; }

namespace tessarel::platform {

GInputStream* openFileRangeStream(const std::filesystem::path& path, std::uint64_t offset, std::uint64_t length) {
  // Opened before the object exists, so a failure has nothing to release. From here on the stream
  // owns the descriptor.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw std::system_error(errno, std::generic_category(), "Cannot read \"" + path.string() + "\"");
  auto* range = rangeOf(g_object_new(tessarel_file_range_stream_get_type(), nullptr));
  range->fd = fd;
  range->offset = offset;
  range->length = length;
  range->position = 0;
  return G_INPUT_STREAM(range);
}

}  // namespace tessarel::platform
