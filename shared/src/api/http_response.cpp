/*
 * Turns a raw HTTP answer into text and JSON. The Content-Type picks one of three charsets and the
 * constructor checks the bytes against it, so body() has no decoding failure left to report.
 * Latin-1 bytes above ASCII are converted on the first call of body() and kept; other bodies are
 * handed out as they came. json() parses that text, and the reply readers at the end add the
 * demand for one JSON type.
 */
#include "shared/src/api/http_response.h"

#include <glib.h>

#include <algorithm>

#include "platform/json/format_error.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

enum class Charset { utf8, ascii, latin1 };

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Takes the value with or without quotes and in any case, so "UTF-8" in quotes is found as utf-8.
// The size check keeps front() and back() off an empty name. An unknown name gives none, which
// charsetFor treats like a missing parameter.
std::optional<Charset> knownCharset(std::string name) {
  name = lowerCaseAscii(name);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name == "utf-8" || name == "utf8") return Charset::utf8;
  if (name == "us-ascii" || name == "ascii") return Charset::ascii;
  if (name == "iso-8859-1" || name == "iso_8859-1" || name == "latin1" || name == "l1" || name == "latin-1") {
    return Charset::latin1;
  }
  return std::nullopt;
}

Charset charsetFor(const std::optional<std::string>& contentType) {
  if (!contentType) return Charset::latin1;
  std::string mediaType;
  std::optional<Charset> charset;
  std::size_t start = 0;
  // For "text/html; charset=utf-8" (24 characters) the parts are 0 to 9 and 10 to 24; start then
  // becomes 25 and ends the loop. An empty header still gets one pass, with an empty media type.
  for (bool first = true; start <= contentType->size(); first = false) {
    const std::size_t end = std::min(contentType->find(';', start), contentType->size());
    const std::string part = trimmed(contentType->substr(start, end - start));
    if (first) {
      mediaType = lowerCaseAscii(part);
    } else if (const auto equals = part.find('='); equals != std::string::npos) {
      // The last charset parameter wins, even with an unknown name: it resets the choice to none
      // and the media type decides.
      if (lowerCaseAscii(trimmed(part.substr(0, equals))) == "charset")
        charset = knownCharset(trimmed(part.substr(equals + 1)));
    }
    start = end + 1;
  }
  if (charset) return *charset;
  // The match is exact, so "application/problem+json" without a charset is read as Latin-1.
  return mediaType == "application/json" ? Charset::utf8 : Charset::latin1;
}

}  // namespace

namespace {

bool isAscii(const std::string& bytes) {
  // Without the cast, a byte such as 0xE9 would be negative where char is signed and would pass as
  // ASCII.
  return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Each byte is the code point of its value; the text is sized once, before it is written.
std::string latin1ToUtf8(const std::string& bytes) {
  // Each byte from 0x80 up takes two bytes in UTF-8, so the count is exactly the extra room
  // needed.
  const auto high = static_cast<std::size_t>(
      std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
  std::string text;
  text.reserve(bytes.size() + high);
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes 0xC3
      // 0xA9.
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

}  // namespace

namespace {

bool validIn(const std::string& bytes, Charset charset) {
  switch (charset) {
    case Charset::utf8:
      // GLib also refuses a NUL byte here, so a UTF-8 body holding one is invalid.
      return g_utf8_validate_len(bytes.data(), bytes.size(), nullptr);
    case Charset::ascii:
      return isAscii(bytes);
    case Charset::latin1:
      return true;
  }
  return true;
}

}  // namespace

bool bodyTextIsValid(const std::string& bytes, const std::optional<std::string>& contentType) {
  return validIn(bytes, charsetFor(contentType));
}

HttpResponse::HttpResponse(platform::HttpRawResponse raw)
    : statusCode_(raw.statusCode), headers_(std::move(raw.headers)), bodyBytes_(std::move(raw.body)) {
  // header() reads headers_, which the initializer list has already filled; raw.headers has been
  // moved from by now.
  const Charset charset = charsetFor(header("content-type"));
  if (!validIn(bodyBytes_, charset)) {
    // Latin-1 accepts every byte, so a charset that fails and is not UTF-8 must be US-ASCII.
    throw FormatError(charset == Charset::utf8 ? "Invalid UTF-8 in the body" : "Invalid US-ASCII in the body");
  }
  // A Latin-1 body of plain ASCII has the same bytes in UTF-8, so it needs no second string.
  latin1Text_ = charset == Charset::latin1 && !isAscii(bodyBytes_);
}

const std::string& HttpResponse::body() const {
  if (!latin1Text_) return bodyBytes_;
  if (!convertedBody_) convertedBody_ = latin1ToUtf8(bodyBytes_);
  return *convertedBody_;
}

std::optional<std::string> HttpResponse::header(const std::string& lowerCaseName) const {
  const auto found = headers_.find(lowerCaseName);
  if (found == headers_.end()) return std::nullopt;
  return found->second;
}

std::optional<Json> HttpResponse::json() const {
  // Only a body of zero bytes gives none; one of blanks goes on to the parser.
  if (body().empty()) return std::nullopt;
  return parseJson(body());
}

namespace {

Json replyOf(const HttpResponse& response, std::string_view what, bool array) {
  std::optional<Json> body = response.json();
  const char* expected = array ? "array" : "object";
  // An empty body has no JSON type of its own and is reported as "null", like a literal null.
  if (!body) throw JsonTypeError(std::string(what), expected, "null");
  if (array ? !body->is_array() : !body->is_object())
    throw JsonTypeError(std::string(what), expected, jsonTypeName(*body));
  // The value sits inside the optional, so without the move the whole JSON tree would be copied.
  return std::move(*body);
}

}  // namespace

Json replyObject(const HttpResponse& response, std::string_view what) { return replyOf(response, what, false); }

Json replyArray(const HttpResponse& response, std::string_view what) { return replyOf(response, what, true); }

}  // namespace tessarel
