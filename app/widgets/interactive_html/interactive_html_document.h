#pragma once

// What counts as a stand-alone HTML document, and the two documents an ordinary one is shown through: a child data
// URL under a policy that lets nothing run or load, and the fixed outer page that frames it in an empty sandbox.
// Pure.

#include <string>
#include <string_view>

namespace tessarel {

inline constexpr std::string_view kInteractiveHtmlChildPolicy =
    "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src data: blob:; media-src data: blob:; "
    "font-src data:; connect-src 'none'; form-action 'none'; frame-src 'none'; child-src 'none'; "
    "object-src 'none'; base-uri 'none'";

// The text begins, after a byte-order mark, white space, processing instructions and comments, with a doctype or an
// html element.
[[nodiscard]] bool isStandaloneHtmlDocument(std::string_view text);
// The text without its leading white space (the Unicode set, U+FEFF included); a byte that is not UTF-8 ends it.
[[nodiscard]] std::string_view withoutLeadingWhiteSpace(std::string_view text);
// A stand-alone document whose root element carries data-tessarel-summary-shell="1".
[[nodiscard]] bool isTessarelSummaryDocument(std::string_view text);

[[nodiscard]] std::string interactiveHtmlChildDataUrl(std::string_view text);
[[nodiscard]] std::string hardenInteractiveHtmlDocumentWithChildUrl(std::string_view childUrl);

}  // namespace tessarel
