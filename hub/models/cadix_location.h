#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cadix {

// A location text taken apart with its query in the order written, which the router's sorted query map loses: a
// navigation that copies the query keeps the order of the keys it did not touch. The path stays as written
// (encoded), so that an encoded "/" stays inside its segment; query keys and values are decoded as a form.
struct CadixLocation {
  std::string path;
  // Decoded; of a repeated key the last value, at the place of the first.
  std::vector<std::pair<std::string, std::string>> query;
  // Without "#"; none when the text has none.
  std::optional<std::string> fragment;

  [[nodiscard]] static CadixLocation parse(std::string_view text);

  // The path's non-empty segments, each decoded.
  [[nodiscard]] std::vector<std::string> segments() const;
  [[nodiscard]] std::optional<std::string> queryValue(std::string_view key) const;
  // Replaces the value in place, or appends the key.
  void setQueryValue(const std::string& key, std::string value);
  void removeQueryValue(std::string_view key);

  // The path, then "?" and the query when it holds a key, then the fragment. Values keep ":" and "," readable.
  [[nodiscard]] std::string text() const;

  friend bool operator==(const CadixLocation&, const CadixLocation&) = default;
};

}  // namespace cadix
