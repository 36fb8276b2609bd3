#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// How every REST client puts outside values into a URL, so that an id can never change the path or the query.

// `value` as one path segment: everything but the unreserved characters (letters, digits, "-", ".", "_", "~") is
// percent-encoded, "/" included. Plain ids come out unchanged.
[[nodiscard]] std::string encodePathSegment(std::string_view value);

// `value` form-encoded for a query: as a path segment, except that a space becomes "+".
[[nodiscard]] std::string encodeQueryValue(std::string_view value);

}  // namespace tessarel
