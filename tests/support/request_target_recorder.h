#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>

typedef struct _GIOStream GIOStream;

namespace tessarel::test {

// Reads the request targets off one HTTP/1.1 connection as they come on the wire, before the server parses them:
// libsoup's server hands handlers a path with its dot segments removed and its escapes decoded, which hides what
// the client sent. Follows the requests' framing (Content-Length or chunked bodies), so body bytes are never taken
// for a request line.
class RequestTargetRecorder {
 public:
  RequestTargetRecorder() = default;

  // A stream that reads `connection` and records the targets passing through; keeps `connection` alive.
  [[nodiscard]] static GIOStream* wrap(GIOStream* connection, std::shared_ptr<RequestTargetRecorder> recorder);

  void feed(const char* data, std::size_t size);
  // The oldest target not taken yet, path only (no query), exactly as sent.
  [[nodiscard]] std::optional<std::string> take();

 private:
  enum class Phase { head, lengthBody, chunkSize, chunkData, chunkEnd, trailer };

  void endHead();
  void endLine();

  Phase phase_ = Phase::head;
  std::string line_;
  std::string head_;
  std::size_t remaining_ = 0;
  std::deque<std::string> targets_;
};

}  // namespace tessarel::test
