#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/services/api/file_process_service.h"
#include "platform/async/future.h"
#include "shared/src/models/product.h"

namespace tessarel {

// The rate book as a list of pages of 50 and as the CSV file the user exports.

inline constexpr std::int64_t kRateBookPageSize = 50;

// Pages of 50 for `total` rates: at least 1, at most 999.
[[nodiscard]] std::int64_t rateBookTotalPages(std::int64_t total);

// One CSV field: quoted, with inner quotes doubled, only when it holds a comma, a quote or a line feed; none
// is an empty field.
[[nodiscard]] std::string escapeCsv(const std::optional<std::string>& value);

// The header line and one line per rate, every line ending in a line feed, no byte-order mark.
[[nodiscard]] std::string rateBookCsv(const std::vector<Product>& rates);

// Every rate, sorted by name, read page by page until the reported total is reached. An empty page ends the
// reading early, so a book that shrinks meanwhile cannot keep it asking forever.
[[nodiscard]] platform::Future<std::vector<Product>> collectAllRates(FileProcessService service);

}  // namespace tessarel
