#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/src/files/zip_archive.h"

namespace tessarel {

// The XML parts of an uploaded Office archive (workbooks, Word documents), read the way uploads are read: strict UTF-8,
// no DTD, no entity but the five predefined ones, no network. Any thread.
class OfficeXml {
 public:
  // The entries of an uploaded archive, under the bounds of ZipArchive.
  [[nodiscard]] static std::vector<ZipArchiveEntry> openArchive(std::span<const std::uint8_t> bytes);
  // The file entry named exactly `name`, or null.
  [[nodiscard]] static const ZipArchiveEntry* find(const std::vector<ZipArchiveEntry>& entries, std::string_view name);
  // `entry` parsed into `document`; throws std::runtime_error naming the part for malformed UTF-8 or XML.
  static void parse(const ZipArchiveEntry& entry, pugi::xml_document& document);
  // Calls `visit` for every element named `name` below `node`, in document order, without recursion.
  static void forEachDescendant(const pugi::xml_node& node, const char* name,
                                const std::function<void(const pugi::xml_node&)>& visit);
  // The text of every text and CDATA node below `node`, in document order.
  [[nodiscard]] static std::string textContent(const pugi::xml_node& node);
  // The text of every element "t" below `node`, joined in document order (shared and inline strings).
  [[nodiscard]] static std::string joinedRuns(const pugi::xml_node& node);
};

}  // namespace tessarel
