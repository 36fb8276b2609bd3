#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

namespace tessarel {

// The text of one cell of a table read from a file: its own, or one shared with every other cell that shows the same
// shared string, so that a long text used by many cells is held once. Compares by its text. A cheap value.
class TextCell {
 public:
  TextCell() = default;
  TextCell(std::string text)
      : text_(std::move(text)) {}  // NOLINT(google-explicit-constructor): a cell reads as its text
  TextCell(const char* text) : text_(std::string(text)) {}  // NOLINT(google-explicit-constructor)
  explicit TextCell(std::shared_ptr<const std::string> shared) : text_(std::move(shared)) {}

  [[nodiscard]] const std::string& text() const;
  [[nodiscard]] bool empty() const { return text().empty(); }
  [[nodiscard]] bool isShared() const { return std::holds_alternative<std::shared_ptr<const std::string>>(text_); }

  bool operator==(const TextCell& other) const { return text() == other.text(); }
  friend std::ostream& operator<<(std::ostream& out, const TextCell& cell) { return out << '"' << cell.text() << '"'; }

 private:
  std::variant<std::string, std::shared_ptr<const std::string>> text_;
};

// The rows of a table of cells, each row as long as its last cell.
using TextCellRows = std::vector<std::vector<TextCell>>;

}  // namespace tessarel
