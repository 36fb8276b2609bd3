/*
 * Builds the render payload of a stored report and rewrites single blocks of its HTML. Both rest
 * on topLevelBlocks(), which splits the body into byte ranges: blockAnchors() numbers and hashes
 * them, and rewrittenReportBlock() finds a block again by that number. An anchor is only a
 * position, so it fits just the HTML it was computed from and may name another block once blocks
 * are added or removed.
 */
#include "tools/dev_backend/report_render_payload.h"

#include <array>
#include <cctype>
#include <string>

#include "platform/digest/sha256.h"

namespace tessarel::devbackend {
namespace {

// These elements have no closing tag, so counting them as open would keep the depth from returning
// to 0.
constexpr std::array<std::string_view, 14> kVoidElements = {"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                                            "input", "link", "meta", "param", "source", "track", "wbr"};
constexpr std::array<std::string_view, 4> kRawTextElements = {"script", "style", "textarea", "title"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  for (std::string_view known : names) {
    if (known == name) return true;
  }
  return false;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The 1-based line of `offset`: a CR, a CR LF or an LF ends a line.
std::int64_t lineOf(std::string_view bytes, std::size_t offset) {
  std::int64_t line = 1;
  for (std::size_t i = 0; i < offset && i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      ++line;
      if (i + 1 < offset && bytes[i + 1] == '\n') ++i;
    } else if (bytes[i] == '\n') {
      ++line;
    }
  }
  return line;
}

// The end of the tag that starts at `at` (one past its ">"), or npos.
std::size_t tagEnd(std::string_view html, std::size_t at) {
  // Holds the quote character of the attribute value being read, or 0 outside one, so the first
  // ">" in <a title="x>y"> does not end the tag.
  char quote = 0;
  for (std::size_t i = at + 1; i < html.size(); ++i) {
    if (quote != 0) {
      if (html[i] == quote) quote = 0;
    } else if (html[i] == '"' || html[i] == '\'') {
      quote = html[i];
    } else if (html[i] == '>') {
      return i + 1;
    }
  }
  return std::string_view::npos;
}

// Needs at least two characters, which a range ending at tagEnd() has. "</H2>" gives "h2"; a
// comment or doctype gives an empty name.
std::string tagName(std::string_view tag) {
  std::size_t start = tag[1] == '/' ? 2 : 1;
  std::size_t end = start;
  while (end < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[end])) || tag[end] == '-')) ++end;
  return lower(tag.substr(start, end - start));
}

// The field holds JSON as text. A field that is missing, not a string, empty, unparsable or not an
// object gives a null Json; the `false` makes parse() report bad text that way instead of
// throwing.
Json parsedObject(const Json& record, const char* key) {
  const auto found = record.find(key);
  if (found == record.end() || !found->is_string() || found->get<std::string>().empty()) return Json();
  const Json parsed = Json::parse(found->get<std::string>(), nullptr, false);
  return parsed.is_object() ? parsed : Json();
}

std::string text(const Json& record, const char* key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Accepts "0x" followed by 1 to 126 hexadecimal digits.
bool isUid(const std::string& value) {
  if (value.size() < 3 || value.size() > 128 || !value.starts_with("0x")) return false;
  for (std::size_t i = 2; i < value.size(); ++i) {
    if (!std::isxdigit(static_cast<unsigned char>(value[i]))) return false;
  }
  return true;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> topLevelBlocks(std::string_view html) {
  std::vector<std::pair<std::size_t, std::size_t>> blocks;
  std::size_t at = 0;
  while (at < html.size()) {
    if (std::isspace(static_cast<unsigned char>(html[at]))) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    if (html[at] != '<') {
      // A run of bare text reaches to the next tag, and its trailing white space is left out of
      // the range.
      at = html.find('<', at);
      if (at == std::string_view::npos) at = html.size();
      std::size_t end = at;
      while (end > start && std::isspace(static_cast<unsigned char>(html[end - 1]))) --end;
      blocks.emplace_back(start, end);
      continue;
    }
    // The body runs at least once, so a comment or void element is a block although it never
    // raises the depth. In "<p>a<br>b</p>" the depth goes to 1 at <p>, stays there at <br> and
    // returns to 0 at </p>, which ends the block.
    int depth = 0;
    do {
      if (html.compare(at, 4, "<!--") == 0) {
        const std::size_t close = html.find("-->", at + 4);
        at = close == std::string_view::npos ? html.size() : close + 3;
      } else if (html[at] == '<') {
        const std::size_t end = tagEnd(html, at);
        // A tag that never closes takes the rest of the input into its block.
        if (end == std::string_view::npos) {
          at = html.size();
          break;
        }
        const std::string_view tag = html.substr(at, end - at);
        const std::string name = tagName(tag);
        at = end;
        if (tag[1] == '/') {
          --depth;
        } else if (tag[1] != '!' && tag[1] != '?' && !isOneOf(name, kVoidElements) && !tag.ends_with("/>")) {
          if (isOneOf(name, kRawTextElements)) {
            // Skips straight to the closing tag, so a "<" inside a script or style cannot change
            // the depth. The search runs on a lower-cased copy starting at `at`, hence the offset
            // is added back.
            const std::size_t close = lower(html.substr(at)).find("</" + name);
            const std::size_t closeEnd = close == std::string::npos ? std::string_view::npos : tagEnd(html, at + close);
            at = closeEnd == std::string_view::npos ? html.size() : closeEnd;
          } else {
            ++depth;
          }
        }
      } else {
        const std::size_t next = html.find('<', at);
        at = next == std::string_view::npos ? html.size() : next;
      }
    } while (depth > 0 && at < html.size());
    blocks.emplace_back(start, at);
  }
  return blocks;
}

std::optional<std::string> rewrittenReportBlock(std::string_view html, std::string_view anchor,
                                                std::string_view instruction) {
  constexpr std::string_view kPrefix = "block-";
  if (!anchor.starts_with(kPrefix)) return std::nullopt;
  const std::string number(anchor.substr(kPrefix.size()));
  // At most six digits are let through, so std::stoul can neither throw nor overflow.
  if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos || number.size() > 6) {
    return std::nullopt;
  }
  const std::size_t index = std::stoul(number);
  const auto blocks = topLevelBlocks(html);
  if (index == 0 || index > blocks.size()) return std::nullopt;
  const auto [start, end] = blocks[index - 1];
  const std::string_view block = html.substr(start, end - start);

  std::string name = "p";
  std::string opening = "<p>";
  // Text runs, comments and elements outside kKept fall back to a plain <p>. A kept element keeps
  // its whole opening tag, attributes included: <h2 class="a">Roof</h2> with the instruction
  // "Shorten" becomes <h2 class="a">[Shorten] Roof</h2>.
  if (block.starts_with("<") && block.size() > 1 && block[1] != '!') {
    const std::size_t openEnd = tagEnd(block, 0);
    const std::string own = openEnd == std::string_view::npos ? "" : tagName(block.substr(0, openEnd));
    constexpr std::array<std::string_view, 9> kKept = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "li", "blockquote"};
    if (isOneOf(own, kKept)) {
      name = own;
      opening = std::string(block.substr(0, openEnd));
    }
  }
  // The block's own words, without its markup (entities stay as written).
  std::string words;
  for (std::size_t at = 0; at < block.size();) {
    if (block[at] == '<') {
      const std::size_t next = tagEnd(block, at);
      at = next == std::string_view::npos ? block.size() : next;
      // A dropped tag leaves one space, so words on either side of a <br> do not run together.
      if (!words.empty() && words.back() != ' ') words += ' ';
      continue;
    }
    words += std::isspace(static_cast<unsigned char>(block[at])) ? ' ' : block[at];
    ++at;
  }
  while (!words.empty() && words.back() == ' ') words.pop_back();
  while (!words.empty() && words.front() == ' ') words.erase(0, 1);
  // The instruction is plain text and has to be escaped, while the block's words are already HTML
  // and would be escaped twice.
  std::string escaped;
  for (const char c : instruction) {
    switch (c) {
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  std::string rewritten(html.substr(0, start));
  rewritten.append(opening).append("[").append(escaped).append("] ").append(words).append("</").append(name).append(
      ">");
  rewritten.append(html.substr(end));
  return rewritten;
}

Json blockAnchors(std::string_view html) {
  Json anchors = Json::array();
  std::int64_t index = 0;
  for (const auto& [start, end] : topLevelBlocks(html)) {
    // The anchor counts from 1 but "index" from 0, and "endByte" is one past the block. The hash
    // covers just the block's bytes, without the white space between blocks.
    anchors.push_back(Json{{"anchor", "block-" + std::to_string(index + 1)},
                           {"index", index},
                           {"startByte", static_cast<std::int64_t>(start)},
                           {"endByte", static_cast<std::int64_t>(end)},
                           {"startLine", lineOf(html, start)},
                           {"endLine", lineOf(html, end)},
                           {"blockSha256", platform::sha256Hex(html.substr(start, end - start))}});
    ++index;
  }
  return anchors;
}

Json reportRenderPayload(const Json& report) {
  const std::string html = text(report, "reportContent");
  const Json anchors = blockAnchors(html);
  std::string assessment;
  if (const auto linked = report.find("assessment"); linked != report.end()) {
    // The assessment may be stored as an object with an "id" or as the id itself. Whatever is not
    // a uid is sent as an empty string.
    if (linked->is_object()) assessment = text(*linked, "id");
    if (linked->is_string()) assessment = linked->get<std::string>();
  }
  const std::string renderTemplate = text(report, "renderTemplate");
  Json payload{{"reportUid", text(report, "id")},
               {"assessmentUid", isUid(assessment) ? assessment : ""},
               {"markdown", ""},
               {"contentFormat", "HTML"},
               {"bodySha256", platform::sha256Hex(html)},
               {"defaultTemplate", renderTemplate.empty() ? "standard" : renderTemplate},
               {"html", html},
               {"anchors", anchors}};
  // "theme" and "layout" are left out altogether, not sent as null, when their text gives no
  // object.
  if (const Json theme = parsedObject(report, "renderTheme"); !theme.is_null()) payload["theme"] = theme;
  if (const Json layout = parsedObject(report, "renderLayout"); !layout.is_null()) payload["layout"] = layout;
  if (const auto tampered = report.find("devTamperedChecksum");
      tampered != report.end() && tampered->is_boolean() && tampered->get<bool>()) {
    // Hashing the body with one extra space gives a well-formed SHA-256 that does not match
    // "html".
    payload["bodySha256"] = platform::sha256Hex(html + " ");
  }
  return payload;
}

}  // namespace tessarel::devbackend
