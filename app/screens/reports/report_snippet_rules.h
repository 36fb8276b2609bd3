#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

struct ReportSnippet;
struct ReportSnippetLibrary;

// The rows of one kind group: default versions first; then, when both carry an update time, the newer first;
// otherwise by display label.
[[nodiscard]] std::vector<ReportSnippet> snippetGroupRows(const ReportSnippetLibrary& library, std::string_view kind);
// The trimmed body with its line breaks as blanks, for a two-line preview.
[[nodiscard]] std::string snippetPreview(std::string_view body);
// The first warning a save stops at: "Give this version a name", "Add snippet content" or "Enter a kind up to 64
// characters"; none when it may go ahead.
[[nodiscard]] std::optional<std::string> snippetSaveProblem(std::string_view name, std::string_view body,
                                                            std::string_view kind);
// "Shown first when inserting " + the kind's label in lower case + ".".
[[nodiscard]] std::string snippetPreselectSubtitle(std::string_view kind);
// The kinds offered while typing: all of them for a blank input, else those holding the normalised input; "TERMS" and
// "DISCLOSURE" while the library has not loaded.
[[nodiscard]] std::vector<std::string> snippetKindOptions(const ReportSnippetLibrary* library, std::string_view input);

}  // namespace tessarel
