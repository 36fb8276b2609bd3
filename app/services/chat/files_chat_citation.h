#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tessarel::platform {
class Ref;
}  // namespace tessarel::platform

namespace tessarel {

inline constexpr const char* kFilesCitationNoFileLog = "FilesChatAdapter: citation has no file UID — ignoring tap";
inline constexpr const char* kFilesCitationFilesNotLoadedLog =
    "FilesChatAdapter: user files not yet loaded — cannot resolve citation";

// The preview's page index for a files citation: the cited page minus 1, or 0 for page 0 or none. Pure.
[[nodiscard]] std::int64_t filesCitationPageIndex(std::optional<std::int64_t> pageNumber);

// Follows a citation link of the files chat: a citation of one of the user's files opens the files preview on it at
// the cited page; one that cannot be resolved is logged and ignored. Answers the address to open in the browser
// when the citation leads outside (http or https only), else none.
[[nodiscard]] std::optional<std::string> openFilesChatCitation(const platform::Ref& ref, const std::string& target,
                                                               const std::string& text);

}  // namespace tessarel
