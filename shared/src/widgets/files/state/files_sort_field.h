#pragma once

#include <string>

namespace tessarel {

// How a files browser shows its entries, and what it sorts them by.
enum class FilesViewMode { list, gallery };
enum class FilesSortField { name, date, size, type };

// "FilesViewMode.list", "FilesSortField.size" and so on.
[[nodiscard]] std::string toString(FilesViewMode mode);
[[nodiscard]] std::string toString(FilesSortField field);
// The sort menu's text: "Name", "Date", "Size", "Type".
[[nodiscard]] std::string filesSortFieldLabel(FilesSortField field);

}  // namespace tessarel
