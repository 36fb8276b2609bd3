#include "shared/src/files/office_xml.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shared/src/utils/utf8_append.h"

namespace tessarel {

namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7FULL;

// The high bit of every byte of an ASCII `word` that equals `byte`, and of no other.
std::uint64_t bytesEqual(std::uint64_t word, std::uint8_t byte) {
  const std::uint64_t x = word ^ (0x0101010101010101ULL * byte);
  return ~(((x & kLowBits) + kLowBits) | x) & kHighBits;
}

// What checking a part's bytes finds: whether they are UTF-8 without NUL (as GLib checks it) and, when asked, how many
// "<" and "=" they hold (every element and attribute starts with one of these; text may hold more, so the count is an
// upper bound). Parts are mostly ASCII, so eight bytes are checked at a time and only the other characters are handed
// to GLib, one by one.
struct PartCheck {
  bool utf8 = true;
  std::size_t markup = 0;
};

PartCheck checkPart(const std::vector<std::uint8_t>& bytes, bool countMarkup) {
  PartCheck check;
  const std::uint8_t* at = bytes.data();
  const std::uint8_t* const end = at + bytes.size();
  while (at < end) {
    if (end - at >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, at, sizeof word);
      if ((word & kHighBits) == 0 && bytesEqual(word, 0) == 0) {
        if (countMarkup) check.markup += std::popcount(bytesEqual(word, '<') | bytesEqual(word, '='));
        at += 8;
        continue;
      }
    }
    if (*at == 0) {
      check.utf8 = false;
      return check;
    }
    if (*at < 0x80) {
      check.markup += countMarkup && (*at == '<' || *at == '=') ? 1 : 0;
      ++at;
      continue;
    }
    const std::ptrdiff_t length = *at >= 0xF0 ? 4 : *at >= 0xE0 ? 3 : 2;
    if (end - at < length || !g_utf8_validate_len(reinterpret_cast<const char*>(at), length, nullptr)) {
      check.utf8 = false;
      return check;
    }
    at += length;
  }
  return check;
}

FileBoundError markupBoundError(std::string_view partName) {
  return FileBoundError("The part " + std::string(partName) + " has more than " +
                        std::to_string(OfficeXml::kMaxPartMarkup) + " elements and attributes");
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool isAllSpace(std::string_view text) { return std::ranges::all_of(text, isXmlSpace); }

// The code point of a character reference's digits, or none for digits that name no character.
std::optional<std::uint32_t> characterReference(std::string_view digits) {
  const bool hex = digits.starts_with('x');
  if (hex) digits.remove_prefix(1);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  std::uint32_t code = 0;
  for (const char c : digits) {
    std::uint32_t digit = 0;
    if (c >= '0' && c <= '9') {
      digit = static_cast<std::uint32_t>(c - '0');
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = static_cast<std::uint32_t>(c - 'a' + 10);
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = static_cast<std::uint32_t>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    code = code * (hex ? 16 : 10) + digit;
  }
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
  return code;
}

// Text or an attribute value as a parsed tree holds it: the five entities and character references decoded, any
// other reference kept as written (nothing declared is ever expanded), line ends as "\n", and in an attribute every
// white space character as a blank. Returns `raw` itself when nothing changes.
std::string_view decodeXmlText(std::string_view raw, bool attribute, std::string& out) {
  const auto changes = [attribute](char c) { return c == '&' || c == '\r' || (attribute && (c == '\t' || c == '\n')); };
  if (std::ranges::none_of(raw, changes)) return raw;
  out.clear();
  for (std::size_t at = 0; at < raw.size(); ++at) {
    const char c = raw[at];
    if (c == '\r') {
      out += attribute ? ' ' : '\n';
      if (at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
      continue;
    }
    if (attribute && (c == '\t' || c == '\n')) {
      out += ' ';
      continue;
    }
    if (c != '&') {
      out += c;
      continue;
    }
    const std::size_t semicolon = raw.find(';', at);
    const std::string_view name =
        semicolon == std::string_view::npos ? std::string_view() : raw.substr(at + 1, semicolon - at - 1);
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    const auto entity = std::ranges::find(kEntities, name, &std::pair<std::string_view, char>::first);
    if (entity != std::end(kEntities)) {
      out += entity->second;
    } else if (const std::optional<std::uint32_t> code =
                   name.starts_with('#') ? characterReference(name.substr(1)) : std::nullopt) {
      appendUtf8(out, *code);
    } else {
      out += c;
      continue;
    }
    at = semicolon;
  }
  return out;
}

// One pass over a part's text, reporting its elements and text to `events` without building anything.
class XmlStreamReader {
 public:
  XmlStreamReader(std::string_view xml, const std::string& partName, OfficeXml::Events& events)
      : xml_(xml), partName_(partName), events_(events) {}

  void read() {
    while (at_ < xml_.size()) {
      if (xml_[at_] != '<') {
        const std::size_t end = std::min(xml_.find('<', at_), xml_.size());
        const std::string_view raw = xml_.substr(at_, end - at_);
        // White space alone is layout between elements, but the whole content of an element (a space run) is text.
        if (!isAllSpace(raw) || (justOpened_ && xml_.compare(end, 2, "</") == 0)) {
          if (open_.empty()) fail("text outside the root element");
          events_.text(decodeXmlText(raw, false, text_));
        }
        justOpened_ = false;
        at_ = end;
        continue;
      }
      const char next = at_ + 1 < xml_.size() ? xml_[at_ + 1] : '\0';
      if (next == '/') {
        readEndTag();
      } else if (next == '?') {
        skipPast("?>");
      } else if (next != '!') {
        readStartTag();
      } else if (startsWith("<!--")) {
        skipPast("-->");
      } else if (startsWith("<![CDATA[")) {
        if (open_.empty()) fail("CDATA outside the root element");
        justOpened_ = false;
        const std::size_t start = at_ + 9;
        skipPast("]]>");
        if (const std::string_view data = xml_.substr(start, at_ - 3 - start); !data.empty()) events_.text(data);
      } else if (startsWith("<!DOCTYPE")) {
        skipDoctype();
      } else {
        readStartTag();
      }
    }
    if (!open_.empty()) fail("an element is not closed");
    if (!rootSeen_) fail("no root element");
  }

 private:
  [[noreturn]] void fail(const char* what) const {
    throw std::runtime_error("Malformed XML in " + partName_ + " at offset " + std::to_string(at_) + ": " + what);
  }

  [[nodiscard]] bool startsWith(std::string_view prefix) const { return xml_.substr(at_).starts_with(prefix); }

  void skipPast(std::string_view end) {
    const std::size_t found = xml_.find(end, at_);
    if (found == std::string_view::npos) fail("a declaration, comment or CDATA is not closed");
    at_ = found + end.size();
  }

  // A document type declaration is passed over unread, its internal subset too.
  void skipDoctype() {
    const std::size_t close = xml_.find('>', at_);
    const std::size_t subset = xml_.find('[', at_);
    if (subset != std::string_view::npos && subset < close) {
      const std::size_t subsetEnd = xml_.find(']', subset);
      if (subsetEnd == std::string_view::npos) fail("a document type declaration is not closed");
      at_ = subsetEnd + 1;
    }
    skipPast(">");
  }

  void skipSpace() {
    while (at_ < xml_.size() && isXmlSpace(xml_[at_])) ++at_;
  }

  std::string_view readName() {
    // What ends a name: white space, "/", ">", "=" and "<".
    static constexpr auto kStops = [] {
      std::array<bool, 256> stops{};
      for (const unsigned char c : std::string_view(" \t\n\r/>=<")) stops[c] = true;
      return stops;
    }();
    const std::size_t start = at_;
    while (at_ < xml_.size() && !kStops[static_cast<unsigned char>(xml_[at_])]) ++at_;
    if (at_ == start) fail("a name is missing");
    return xml_.substr(start, at_ - start);
  }

  void readEndTag() {
    at_ += 2;
    const std::string_view name = readName();
    skipSpace();
    if (at_ >= xml_.size() || xml_[at_] != '>') fail("an end tag is not closed");
    if (open_.empty() || open_.back() != name) fail("an end tag does not match its element");
    ++at_;
    open_.pop_back();
    justOpened_ = false;
    events_.end(name);
  }

  void readStartTag() {
    ++at_;
    countMarkup();
    const std::string_view name = readName();
    attributes_.clear();
    std::size_t decoded = 0;
    while (true) {
      skipSpace();
      if (at_ >= xml_.size()) fail("a start tag is not closed");
      if (xml_[at_] == '>' || startsWith("/>")) break;
      countMarkup();
      const std::string_view attribute = readName();
      skipSpace();
      if (at_ >= xml_.size() || xml_[at_] != '=') fail("an attribute has no value");
      ++at_;
      skipSpace();
      const char quote = at_ < xml_.size() ? xml_[at_] : '\0';
      if (quote != '"' && quote != '\'') fail("an attribute value is not quoted");
      const std::size_t end = xml_.find(quote, at_ + 1);
      if (end == std::string_view::npos) fail("an attribute value is not closed");
      const std::string_view raw = xml_.substr(at_ + 1, end - at_ - 1);
      if (raw.find('<') != std::string_view::npos) fail("an attribute value holds \"<\"");
      if (values_.size() <= decoded) values_.emplace_back();
      attributes_.push_back({attribute, decodeXmlText(raw, true, values_[decoded])});
      if (attributes_.back().value.data() == values_[decoded].data()) ++decoded;
      at_ = end + 1;
    }
    const bool empty = xml_[at_] == '/';
    at_ += empty ? 2 : 1;
    if (open_.empty() && rootSeen_) fail("a second root element");
    rootSeen_ = true;
    if (!empty && open_.size() >= OfficeXml::kMaxStreamDepth) {
      throw FileBoundError("The part " + partName_ + " nests more than " + std::to_string(OfficeXml::kMaxStreamDepth) +
                           " elements");
    }
    events_.start(name, attributes_);
    justOpened_ = !empty;
    if (empty) {
      events_.end(name);
    } else {
      open_.push_back(name);
    }
  }

  // The same bound as a parsed part's, counted as the elements and attributes come rather than beforehand.
  void countMarkup() {
    if (++markup_ > OfficeXml::kMaxPartMarkup) throw markupBoundError(partName_);
  }

  std::string_view xml_;
  const std::string& partName_;
  OfficeXml::Events& events_;
  std::size_t at_ = 0;
  std::size_t markup_ = 0;
  bool rootSeen_ = false;
  // Nothing read yet since the last start tag.
  bool justOpened_ = false;
  std::vector<std::string_view> open_;
  std::vector<OfficeXml::Attribute> attributes_;
  // The decoded values of the attributes of one tag, kept from tag to tag to reuse their room; a deque, as the
  // attributes point into them while more are added.
  std::deque<std::string> values_;
  std::string text_;
};

}  // namespace

OfficeXml::OfficeXml(std::span<const std::uint8_t> bytes) : archive_(bytes) {}

bool OfficeXml::has(std::string_view name) const {
  return !name.ends_with('/') &&
         std::find(archive_.names().begin(), archive_.names().end(), name) != archive_.names().end();
}

std::optional<std::vector<std::uint8_t>> OfficeXml::readPart(std::string_view name, bool countMarkup) {
  std::optional<std::vector<std::uint8_t>> part = archive_.read(name, kMaxPartBytes);
  if (!part) return std::nullopt;
  const PartCheck check = checkPart(*part, countMarkup);
  if (!check.utf8) throw std::runtime_error("Invalid UTF-8 in " + std::string(name));
  if (check.markup > kMaxPartMarkup) throw markupBoundError(name);
  return part;
}

std::optional<std::vector<std::uint8_t>> OfficeXml::read(std::string_view name, std::uint64_t maxBytes) {
  return archive_.read(name, maxBytes);
}

bool OfficeXml::parse(std::string_view name, pugi::xml_document& document) {
  std::optional<std::vector<std::uint8_t>> part = readPart(name, true);
  if (!part) return false;
  const std::string partName(name);
  // The tree is built over a buffer of its own, so that the inflated bytes need not stay beside it.
  void* buffer = pugi::get_memory_allocation_function()(std::max<std::size_t>(part->size(), 1));
  if (!buffer) throw std::bad_alloc();
  std::copy(part->begin(), part->end(), static_cast<std::uint8_t*>(buffer));
  const std::size_t size = part->size();
  part.reset();
  // No parse_doctype: a DOCTYPE is skipped unread; pugixml never loads external entities or expands declared ones.
  // White space that is an element's whole content is kept: writers put the space between two differently
  // formatted words in a run of its own.
  const unsigned options = (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_doctype;
  const pugi::xml_parse_result result = document.load_buffer_inplace_own(buffer, size, options, pugi::encoding_utf8);
  if (!result) {
    throw std::runtime_error("Malformed XML in " + partName + " at offset " + std::to_string(result.offset) + ": " +
                             result.description());
  }
  return true;
}

bool OfficeXml::stream(std::string_view name, Events& events) {
  const std::optional<std::vector<std::uint8_t>> part = readPart(name, false);
  if (!part) return false;
  const std::string partName(name);
  const std::string_view xml(reinterpret_cast<const char*>(part->data()), part->size());
  XmlStreamReader(xml, partName, events).read();
  return true;
}

void OfficeXml::forEachDescendant(const pugi::xml_node& node, const char* name,
                                  const std::function<void(const pugi::xml_node&)>& visit) {
  pugi::xml_node current = node.first_child();
  while (current && current != node) {
    if (current.type() == pugi::node_element && std::string_view(current.name()) == name) visit(current);
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    if (current != node) current = current.next_sibling();
  }
}

std::string OfficeXml::textContent(const pugi::xml_node& node) {
  std::string text;
  pugi::xml_node current = node.first_child();
  while (current && current != node) {
    if (current.type() == pugi::node_pcdata || current.type() == pugi::node_cdata) text += current.value();
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    if (current != node) current = current.next_sibling();
  }
  return text;
}

std::string OfficeXml::joinedRuns(const pugi::xml_node& node) {
  std::string text;
  // Only the string's own text and its runs' text: a phonetic guide (rPh) holds a "t" of its own.
  for (const pugi::xml_node& child : node.children()) {
    const std::string_view name = child.name();
    if (name == "t") text += textContent(child);
    if (name == "r") text += textContent(child.child("t"));
  }
  return text;
}

}  // namespace tessarel
