#pragma once

#include <cstddef>

namespace tessarel {

// The paging record of the properties and claims lists. A page asks the backend for one item more than it shows:
// the extra one only tells that a further page exists.
struct PaginationState {
  static constexpr int kPageSize = 20;
  static constexpr int kRequestSize = kPageSize + 1;

  int page = 0;
  int pageSize = kPageSize;
  bool hasMore = false;
  int total = 0;

  // The record of page `page` once `received` items came back for it (at most kRequestSize were asked).
  [[nodiscard]] static PaginationState ofPage(int page, std::size_t received) {
    const bool more = received > static_cast<std::size_t>(kPageSize);
    const int shown = more ? kPageSize : static_cast<int>(received);
    return PaginationState{page, kPageSize, more, page * kPageSize + shown + (more ? 1 : 0)};
  }

  // How many of the received items the page keeps.
  [[nodiscard]] static std::size_t keptOf(std::size_t received) {
    return received > static_cast<std::size_t>(kPageSize) ? static_cast<std::size_t>(kPageSize) : received;
  }

  [[nodiscard]] int offset() const { return page * kPageSize; }

  bool operator==(const PaginationState&) const = default;
};

}  // namespace tessarel
