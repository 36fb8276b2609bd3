#include "shared/src/files/office_xml.h"

#include <glib.h>

#include <stdexcept>

namespace tessarel {

std::vector<ZipArchiveEntry> OfficeXml::openArchive(std::span<const std::uint8_t> bytes) {
  return ZipArchive::read(bytes);
}

const ZipArchiveEntry* OfficeXml::find(const std::vector<ZipArchiveEntry>& entries, std::string_view name) {
  for (const ZipArchiveEntry& entry : entries) {
    if (!entry.isDirectory && entry.name == name) return &entry;
  }
  return nullptr;
}

void OfficeXml::parse(const ZipArchiveEntry& entry, pugi::xml_document& document) {
  const auto* data = reinterpret_cast<const char*>(entry.bytes.data());
  if (!g_utf8_validate_len(data, entry.bytes.size(), nullptr)) {
    throw std::runtime_error("Invalid UTF-8 in " + entry.name);
  }
  // No parse_doctype: a DOCTYPE is skipped unread; pugixml never loads external entities or expands declared ones.
  const unsigned options = pugi::parse_default & ~pugi::parse_doctype;
  const pugi::xml_parse_result result =
      document.load_buffer(entry.bytes.data(), entry.bytes.size(), options, pugi::encoding_utf8);
  if (!result) {
    throw std::runtime_error("Malformed XML in " + entry.name + " at offset " + std::to_string(result.offset) + ": " +
                             result.description());
  }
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
