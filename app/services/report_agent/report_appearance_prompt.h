#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The logo change the agent is asked to make in a report body.
enum class ReportLogoIntent { insert, remove };

// True when `html`, trimmed, is not empty and holds a src or srcset attribute, or a CSS url(...), whose value
// starts with "brand-logo:" or "tessarel-logo:" (any case, blanks and one quote allowed before it). Plain text that
// merely mentions the scheme does not count.
[[nodiscard]] bool reportHtmlHasLogoRef(const std::optional<std::string>& html);

// The hidden instruction that has the agent restyle report `reportId` to a saved template and/or insert or remove
// its logo reference, keeping its content; none when neither is asked. A template without a label is named by its
// id.
[[nodiscard]] std::optional<std::string> reportAppearancePrompt(std::optional<ReportLogoIntent> logoIntent,
                                                                std::string_view reportId,
                                                                const std::optional<std::string>& templateId,
                                                                const std::optional<std::string>& templateLabel);

}  // namespace tessarel
