#pragma once

#include <filesystem>
#include <functional>

namespace tessarel {

// The platform's application documents directory (the desktop's documents folder); throws std::runtime_error when
// the desktop names none.
[[nodiscard]] std::filesystem::path applicationDocumentsDirectory();

// The home of the key-value store and the file cache, chosen once at start-up: the documents directory as it is;
// when it cannot be had, with a warning, $HOME (or "/tmp" without HOME) + "/.cache/tessarel/" + the store's own
// directory name.
[[nodiscard]] std::filesystem::path chooseStoreDirectory(
    const std::function<std::filesystem::path()>& documentsDirectory = applicationDocumentsDirectory);

}  // namespace tessarel
