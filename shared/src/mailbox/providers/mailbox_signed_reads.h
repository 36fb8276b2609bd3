#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/async/future.h"
#include "platform/http/http_transport.h"

namespace tessarel {

// One GET of an address the backend signed for reading one part of an e-mail (its HTML body, an attachment): sent
// unsigned (HttpClientWrapper::sendUnsigned), so neither the user's token nor a cookie goes with it, one attempt
// within `timeLimit`, at most `maxBytes`, the answer with whatever status it has. Main loop only.
[[nodiscard]] platform::Future<platform::HttpRawResponse> readSignedMailboxUrl(std::string url, std::size_t maxBytes,
                                                                               std::chrono::seconds timeLimit);

}  // namespace tessarel
