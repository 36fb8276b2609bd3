#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// The byte ranges [start, end) of the top-level blocks of `html`: each element at the top (with everything inside
// it), each comment, and each run of text between them, white space between blocks left out. Void elements and
// self-closed tags are whole blocks; the raw text of script, style, textarea and title is not read as tags. A
// simple scanner for the seed's own well-formed HTML, not a parser for any page.
[[nodiscard]] std::vector<std::pair<std::size_t, std::size_t>> topLevelBlocks(std::string_view html);

// `html` with the top-level block named by `anchor` ("block-<n>", 1-based, as the payload names them) rewritten
// the way the scripted agent answers an anchored edit: a paragraph, heading, list entry or quote keeps its tag and
// holds the instruction in brackets before its own text (tags dropped); any other block becomes such a paragraph.
// None for an anchor that names no block.
[[nodiscard]] std::optional<std::string> rewrittenReportBlock(std::string_view html, std::string_view anchor,
                                                              std::string_view instruction);

// One positional anchor per top-level block of `html` ("block-<n>", 1-based), with its byte and line ranges and
// its SHA-256, as a render payload lists them.
[[nodiscard]] Json blockAnchors(std::string_view html);

// The render payload of a stored report, as the backend builds it: its id as "reportUid", its assessment's id as
// "assessmentUid" when that is a uid, the HTML of "reportContent" with one positional anchor per top-level block
// (byte and line ranges and hashes), the body's SHA-256, "defaultTemplate" from "renderTemplate" ("standard" when
// empty), and "theme" and "layout" from the JSON texts of "renderTheme" and "renderLayout". A record marked
// "devTamperedChecksum" gets a wrong "bodySha256", to show how a client meets a payload that fails its checks.
[[nodiscard]] Json reportRenderPayload(const Json& report);

}  // namespace tessarel::devbackend
