/*
 * Hands the address to HttpClientWrapper's unsigned GET and returns its future as it is; the size
 * limit travels with the request, the time limit with the options.
 */
#include "shared/src/mailbox/providers/mailbox_signed_reads.h"

#include <utility>

#include "shared/src/api/http_client_wrapper.h"

namespace tessarel {

platform::Future<platform::HttpRawResponse> readSignedMailboxUrl(std::string url, std::size_t maxBytes,
                                                                 std::chrono::seconds timeLimit) {
  return HttpClientWrapper::sendUnsigned({.method = "GET", .url = std::move(url), .maxBodyBytes = maxBytes},
                                         {.timeLimit = timeLimit});
}

}  // namespace tessarel
