/*
 * Taps the bytes read from a connection and picks out the request targets as they were sent.
 * wrap() puts a pass-through converter over the connection's input stream; each conversion copies
 * bytes on and hands the same bytes to feed(), while output goes straight to the connection.
 * feed() is a state machine whose phase, partial head or line and count of body bytes left persist
 * between calls, so a request may arrive split anywhere. endHead() queues the target and chooses
 * the body's framing, endLine() handles chunk sizes and trailers, and take() empties the queue
 * from the front.
 */
#include "tests/support/request_target_recorder.h"

#include <gio/gio.h>
#include <glib-object.h>

#include <algorithm>
#include <cstring>

namespace tessarel::test {
namespace {

constexpr std::size_t kMaxHeadSize = 64 * 1024;

std::string lowerAscii(std::string text) {
  for (char& c : text) c = g_ascii_tolower(c);
  return text;
}

}  // namespace
}  // namespace tessarel::test

// A GConverter that passes the bytes on unchanged and shows them to the recorder: GConverterInputStream then gives a
// pollable stream, as libsoup's server needs, without a stream class of our own.
struct TessarelTargetTap {
  GObject parent;
  // A shared_ptr on the heap, because GObject allocates instances as plain memory and runs no C++
  // constructors or destructors; the tap owns it and finalize deletes it.
  std::shared_ptr<tessarel::test::RequestTargetRecorder>* recorder;
};
struct TessarelTargetTapClass {
  GObjectClass parent;
};

static void tessarel_target_tap_converter_init(GConverterIface* iface);
G_DEFINE_TYPE_WITH_CODE(TessarelTargetTap, tessarel_target_tap, G_TYPE_OBJECT,
                        G_IMPLEMENT_INTERFACE(G_TYPE_CONVERTER, tessarel_target_tap_converter_init))

static void tessarel_target_tap_init(TessarelTargetTap* tap) { tap->recorder = nullptr; }

static void tessarel_target_tap_finalize(GObject* object) {
  delete reinterpret_cast<TessarelTargetTap*>(object)->recorder;
  G_OBJECT_CLASS(tessarel_target_tap_parent_class)->finalize(object);
}

static void tessarel_target_tap_class_init(TessarelTargetTapClass* klass) {
  G_OBJECT_CLASS(klass)->finalize = tessarel_target_tap_finalize;
}

static GConverterResult tessarel_target_tap_convert(GConverter* converter, const void* in, gsize inSize, void* out,
                                                    gsize outSize, GConverterFlags flags, gsize* read, gsize* written,
                                                    GError** error) {
  const gsize size = std::min(inSize, outSize);
  // Empty input is not an error: at the end of the stream the call goes on to report FINISHED with
  // zero bytes.
  if (size == 0 && inSize > 0) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NO_SPACE, "no room for output");
    return G_CONVERTER_ERROR;
  }
  std::memcpy(out, in, size);
  (*reinterpret_cast<TessarelTargetTap*>(converter)->recorder)->feed(static_cast<const char*>(in), size);
  *read = size;
  *written = size;
  // The end or a flush is reported once all the input went through: with 100 bytes in and room for
  // 40, this returns CONVERTED and the other 60 are left for a later call.
  if (size == inSize && (flags & G_CONVERTER_INPUT_AT_END)) return G_CONVERTER_FINISHED;
  if (size == inSize && (flags & G_CONVERTER_FLUSH)) return G_CONVERTER_FLUSHED;
  return G_CONVERTER_CONVERTED;
}

static void tessarel_target_tap_reset(GConverter*) {}

static void tessarel_target_tap_converter_init(GConverterIface* iface) {
  iface->convert = tessarel_target_tap_convert;
  iface->reset = tessarel_target_tap_reset;
}

namespace tessarel::test {

GIOStream* RequestTargetRecorder::wrap(GIOStream* connection, std::shared_ptr<RequestTargetRecorder> recorder) {
  auto* tap = static_cast<TessarelTargetTap*>(g_object_new(tessarel_target_tap_get_type(), nullptr));
  tap->recorder = new std::shared_ptr<RequestTargetRecorder>(std::move(recorder));
  GInputStream* input = g_converter_input_stream_new(g_io_stream_get_input_stream(connection), G_CONVERTER(tap));
  // The converter stream holds its own reference, so the tap lives as long as that stream.
  g_object_unref(tap);
  GIOStream* wrapped = g_simple_io_stream_new(input, g_io_stream_get_output_stream(connection));
  g_object_unref(input);
  // The connection closes its socket when it is finalised, so it lives as long as the stream that reads it.
  g_object_set_data_full(G_OBJECT(wrapped), "tessarel-connection", g_object_ref(connection), g_object_unref);
  return wrapped;
}

std::optional<std::string> RequestTargetRecorder::take() {
  if (targets_.empty()) return std::nullopt;
  std::string target = std::move(targets_.front());
  targets_.pop_front();
  return target;
}

void RequestTargetRecorder::feed(const char* data, std::size_t size) {
  std::size_t at = 0;
  while (at < size) {
    // Counted bytes are skipped in bulk without being looked at; a body that runs past this buffer
    // leaves the rest in remaining_ for the next feed().
    if (phase_ == Phase::lengthBody || phase_ == Phase::chunkData) {
      const std::size_t skipped = std::min(remaining_, size - at);
      at += skipped;
      remaining_ -= skipped;
      if (remaining_ == 0) phase_ = phase_ == Phase::lengthBody ? Phase::head : Phase::chunkEnd;
      continue;
    }
    const char c = data[at++];
    if (phase_ == Phase::head) {
      head_.push_back(c);
      if (head_ == "\r\n" || head_ == "\n") head_.clear();  // blank lines between requests
      if (head_.ends_with("\r\n\r\n") || head_.ends_with("\n\n")) endHead();
      if (head_.size() > kMaxHeadSize) head_.clear();
      continue;
    }
    if (phase_ == Phase::chunkEnd) {
      if (c == '\n') phase_ = Phase::chunkSize;
      continue;
    }
    if (c != '\n') {
      line_.push_back(c);
      continue;
    }
    endLine();
  }
}

void RequestTargetRecorder::endHead() {
  const std::string head = std::move(head_);
  // A moved-from string has unspecified content, and the next head must start empty.
  head_.clear();
  const std::size_t lineEnd = head.find_first_of("\r\n");
  const std::string requestLine = head.substr(0, lineEnd);
  const std::size_t first = requestLine.find(' ');
  const std::size_t last = requestLine.rfind(' ');
  if (first != std::string::npos && last > first) {
    std::string target = requestLine.substr(first + 1, last - first - 1);
    // "GET /a/../b%20c?x=1 HTTP/1.1" queues "/a/../b%20c"; without a '?', find gives npos and the
    // whole target is kept.
    targets_.push_back(target.substr(0, target.find('?')));
  }
  std::size_t length = 0;
  bool chunked = false;
  std::size_t start = lineEnd;
  while (start < head.size()) {
    start = head.find_first_not_of("\r\n", start);
    if (start == std::string::npos) break;
    const std::size_t end = std::min(head.find_first_of("\r\n", start), head.size());
    const std::string field = lowerAscii(head.substr(start, end - start));
    if (field.starts_with("content-length:")) length = std::strtoull(field.c_str() + 15, nullptr, 10);
    if (field.starts_with("transfer-encoding:") && field.find("chunked") != std::string::npos) chunked = true;
    start = end;
  }
  // Chunked framing wins over a length; with neither, the phase stays head and the next byte
  // starts a new request.
  if (chunked) {
    phase_ = Phase::chunkSize;
  } else if (length > 0) {
    phase_ = Phase::lengthBody;
    remaining_ = length;
  }
}

void RequestTargetRecorder::endLine() {
  std::string line = std::move(line_);
  line_.clear();
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (phase_ == Phase::trailer) {
    if (line.empty()) phase_ = Phase::head;
    return;
  }
  // Sizes are hexadecimal and parsing stops at an extension: "1a;x=y" gives 26 bytes.
  const std::size_t size = std::strtoull(line.c_str(), nullptr, 16);
  if (size == 0) {
    phase_ = Phase::trailer;
  } else {
    phase_ = Phase::chunkData;
    remaining_ = size;
  }
}

}  // namespace tessarel::test
