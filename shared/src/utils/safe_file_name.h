#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tessarel {

// The most bytes one file name may hold on the file systems a file is saved to.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// A name that comes from outside (an attachment's, a Content-Disposition's, a stored file's or a record's) as one
// file name that stays in the folder it is saved to, and still reads as the name:
// - bytes that are no UTF-8 become U+FFFD; line breaks and tabs become a space, other control characters and the
//   bidirectional controls go;
// - the parts between "/" and "\" that are empty, "." or ".." (any run of dots) go, and each run of "/", "\", ":",
//   "*", "?", "\"", "<", ">" and "|" between what is left becomes one "_";
// - white space at either end goes; a name the systems reserve for devices ("CON", "nul.txt", "COM1", ...) gets a
//   "_" in front;
// - past kMaxFileNameBytes it is cut between whole characters, before its extension, which stays.
// `fallback` when nothing is left; it must be such a name itself (or empty). Applied twice, the same.
[[nodiscard]] std::string safeFileName(std::string_view name, std::string_view fallback = "file");

// `safeName` numbered apart from others of its name: "report (2).pdf" for 2, the number before the extension (the
// text from the last "." that is not the first character), within kMaxFileNameBytes.
[[nodiscard]] std::string numberedFileName(std::string_view safeName, int number);

}  // namespace tessarel
