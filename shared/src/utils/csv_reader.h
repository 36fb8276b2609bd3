#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

// A CSV text past the reader's bound.
class CsvError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Our RFC 4180 reader of comma-separated text, for files that users upload. Pure; any thread.
class CsvReader {
 public:
  using Row = std::vector<std::string>;

  // More cells than this make the read fail rather than fill the memory.
  static constexpr std::size_t kDefaultMaxCells = 5'000'000;

  // The rows of `text`: the double quote quotes (a doubled one inside a quoted field is one quote), records end at
  // CR LF, LF or CR (also inside nothing but quotes), a leading byte-order mark is skipped, and rows whose fields
  // are all empty are dropped, so an empty text gives no rows. The separator is detected from the first record:
  // the most frequent of ",", ";", tab and "|" outside quotes, "," when none occurs. A quote inside an unquoted
  // field and text after a closing quote are kept as written. Throws CsvError past `maxCells` cells.
  [[nodiscard]] static std::vector<Row> parse(std::string_view text, std::size_t maxCells = kDefaultMaxCells);

  // The separator parse would use for `text`.
  [[nodiscard]] static char detectSeparator(std::string_view text);
};

}  // namespace tessarel
