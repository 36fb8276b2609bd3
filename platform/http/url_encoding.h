#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tessarel::platform {

// How every client puts outside values into a URL or a form, so that an id can never change the path or the query.
// Everything but the unreserved characters (letters, digits, "-", ".", "_", "~") is percent-encoded byte by byte,
// with upper-case digits, whatever the locale.

// `value` as one path segment, "/" included. Plain ids come out unchanged. An empty value, "." and ".." throw
// ArgumentError: called while a request is built, the refusal comes before anything is sent.
[[nodiscard]] std::string encodePathSegment(std::string_view value);

// `value` as one component of a URI, any value allowed (signed query names and values).
[[nodiscard]] std::string encodeUriComponent(std::string_view value);

// As encodeUriComponent and encodePathSegment, except that "!", "*", "'", "(" and ")" stay as they are too: the
// component rule of web clients, which some peers' paths and queries are written in.
[[nodiscard]] std::string encodeUriComponentKeepingMarks(std::string_view value);
[[nodiscard]] std::string encodePathSegmentKeepingMarks(std::string_view value);

// `value` as a path of segments: as a path segment, except that "/" is kept (object keys).
[[nodiscard]] std::string encodePath(std::string_view value);

// `value` form-encoded for a query: as a path segment, except that a space becomes "+".
[[nodiscard]] std::string encodeQueryValue(std::string_view value);
// The same, keeping the characters of `keep` that a query may hold as they are (a link's own grammar, such as the
// ":" and "," of a token, stays readable); "&", "=", "+", "#" and "%" are encoded whatever `keep` says.
[[nodiscard]] std::string encodeQueryValue(std::string_view value, std::string_view keep);

using FormFields = std::vector<std::pair<std::string, std::string>>;

// "a=1&b=2": each name and value encoded as a URI component.
[[nodiscard]] std::string formEncode(const FormFields& fields);
// "?a=1&b=2" to end a URL with, each name and value encoded as a query value; "" without fields.
[[nodiscard]] std::string queryString(const FormFields& fields);

}  // namespace tessarel::platform
