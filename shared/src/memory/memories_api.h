#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/memory/memory.h"

namespace tessarel {

class HttpClientWrapper;

// The REST client of the agent's memories: every call goes to Config::goRestUrl + "/go-api/memories" through the
// one authenticated client, with its default retries and time-out.
//
// Failures: a uid, name or content that is blank once trimmed is refused before anything is sent with a
// platform::ArgumentError "<key> is required" (the trimmed values are the ones sent); a status outside 2xx is the
// HTTP client's ApiError; a body that is no JSON, or lacks what the call needs, a FormatError (messages below);
// a memory that does not decode, Memory::fromJson's error; a 2xx body that refuses ("success": false, an
// "error") a RefusedError, and a create whose answer was lost a NotConfirmedError (write_outcome.h). A write's
// read-back that fails is a warning: the write answers the memory it sent. Uids go into the path percent-encoded as
// one segment.
// Nothing is caught or kept here. Main loop only.
class MemoriesApi {
 public:
  explicit MemoriesApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // GET with "scope" and, when the query has a non-empty uid, "assessment_uid"; operation "listMemories". The
  // memories of "memories" in the order received ("listMemories response missing memories" without that array);
  // one that does not decode fails the whole list.
  [[nodiscard]] platform::Future<std::vector<Memory>> list(MemoryQuery query) const;
  // POST {"scope", "name", "content", "description" (only when given and not blank), "assessment_uid" (only when
  // the query has a non-empty uid)}, operation "createMemory"; then the memory of the answer's "id", else "uid",
  // read back with get (neither: "uid is required").
  [[nodiscard]] platform::Future<Memory> create(std::string content, std::string name, MemoryQuery query,
                                                std::optional<std::string> description = std::nullopt) const;
  // GET "/<uid>", operation "getMemory".
  [[nodiscard]] platform::Future<Memory> get(std::string uid) const;
  // PUT "/<uid>" {"name", "content"}, operation "updateMemory"; the answer must be {"ok": true} ("updateMemory
  // response missing success confirmation"); then the memory read back with get.
  [[nodiscard]] platform::Future<Memory> update(std::string uid, std::string content, std::string name) const;
  // DELETE "/<uid>", operation "deleteMemory"; the answer must be {"ok": true} ("deleteMemory response missing
  // success confirmation").
  [[nodiscard]] platform::Future<void> delete_(std::string uid) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
