#pragma once

#include <string_view>

namespace tessarel {

// Whether an address may be handed to another application: a valid URI with the scheme http, https or mailto
// (any case). Text from outside (agent answers, documents) can carry addresses, so nothing else leaves the app.
[[nodiscard]] bool opensOutsideTheApp(std::string_view url);

}  // namespace tessarel
