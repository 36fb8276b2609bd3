#pragma once

#include "platform/async/future.h"
#include "shared/src/api/http_response.h"

namespace cadix {

// The answer of one of the module's writes, taken only when the server did what was asked: a 2xx whose body refuses
// it ("success": false, or an "error" beside no "success"; refusalIn) fails with the ApiError of code "REFUSED" and
// the refusal's text, as a 4xx would. A body that is no JSON refuses nothing and reaches the reply's reader as it
// came. Every write of the module's clients is read through it.
[[nodiscard]] tessarel::platform::Future<tessarel::HttpResponse> acceptedWrite(
    tessarel::platform::Future<tessarel::HttpResponse> sending);

}  // namespace cadix
