#include "shared/src/files/office_xml.h"

#include <glib.h>

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tessarel {

namespace {

// Every element and attribute starts with one of these; text may hold more, so the count is an upper bound.
std::size_t officeXmlMarkupCount(const std::vector<std::uint8_t>& bytes) {
  return static_cast<std::size_t>(
      std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == '<' || byte == '='; }));
}

}  // namespace

OfficeXml::OfficeXml(std::span<const std::uint8_t> bytes) : archive_(bytes) {}

bool OfficeXml::has(std::string_view name) const {
  return !name.ends_with('/') &&
         std::find(archive_.names().begin(), archive_.names().end(), name) != archive_.names().end();
}

bool OfficeXml::parse(std::string_view name, pugi::xml_document& document) {
  std::optional<std::vector<std::uint8_t>> part = archive_.read(name, kMaxPartBytes);
  if (!part) return false;
  const std::string partName(name);
  const auto* data = reinterpret_cast<const char*>(part->data());
  if (!g_utf8_validate_len(data, part->size(), nullptr)) throw std::runtime_error("Invalid UTF-8 in " + partName);
  if (officeXmlMarkupCount(*part) > kMaxPartMarkup) {
    throw FileBoundError("The part " + partName + " has more than " + std::to_string(kMaxPartMarkup) +
                         " elements and attributes");
  }
  // The tree is built over a buffer of its own, so that the inflated bytes need not stay beside it.
  void* buffer = pugi::get_memory_allocation_function()(std::max<std::size_t>(part->size(), 1));
  if (!buffer) throw std::bad_alloc();
  std::copy(part->begin(), part->end(), static_cast<std::uint8_t*>(buffer));
  const std::size_t size = part->size();
  part.reset();
  // No parse_doctype: a DOCTYPE is skipped unread; pugixml never loads external entities or expands declared ones.
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  const pugi::xml_parse_result result = document.load_buffer_inplace_own(buffer, size, options, pugi::encoding_utf8);
  if (!result) {
    throw std::runtime_error("Malformed XML in " + partName + " at offset " + std::to_string(result.offset) + ": " +
                             result.description());
  }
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
  forEachDescendant(node, "t", [&](const pugi::xml_node& run) { text += textContent(run); });
  return text;
}

}  // namespace tessarel
