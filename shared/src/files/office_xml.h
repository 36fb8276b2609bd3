#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "shared/src/files/zip_archive.h"

namespace tessarel {

// The XML parts of an uploaded Office archive (workbooks, Word documents), read the way uploads are read: strict
// UTF-8, no DTD, no entity but the five predefined ones, no network, and bounded by what a part inflates to and how
// much markup it holds, so that a small archive cannot unfold into gigabytes of text or of tree. Only the parts
// asked for are inflated. The bytes are borrowed for the reader's life. One reader per thread; any thread.
class OfficeXml {
 public:
  // The most one part may inflate to, and the most elements and attributes (counted as the "<" and "=" it holds,
  // before it is parsed) that one part may have: about 200 MB of tree at most.
  static constexpr std::uint64_t kMaxPartBytes = 32ULL << 20;
  static constexpr std::size_t kMaxPartMarkup = 3'000'000;

  // Throws ZipArchiveError for bytes that are no archive, FileBoundError past ZipArchive's entry bound.
  explicit OfficeXml(std::span<const std::uint8_t> bytes);

  // Whether the archive holds the file entry named exactly `name`.
  [[nodiscard]] bool has(std::string_view name) const;
  // The part named exactly `name` parsed into `document`; false, leaving the document as it was, when the archive
  // has no such part. Throws FileBoundError past a bound (the size while it inflates, the markup before parsing),
  // ZipArchiveError for a damaged entry, std::runtime_error naming the part for malformed UTF-8 or XML.
  bool parse(std::string_view name, pugi::xml_document& document);

  // Calls `visit` for every element named `name` below `node`, in document order, without recursion.
  static void forEachDescendant(const pugi::xml_node& node, const char* name,
                                const std::function<void(const pugi::xml_node&)>& visit);
  // The text of every text and CDATA node below `node`, in document order.
  [[nodiscard]] static std::string textContent(const pugi::xml_node& node);
  // The text of every element "t" below `node`, joined in document order (shared and inline strings).
  [[nodiscard]] static std::string joinedRuns(const pugi::xml_node& node);

 private:
  ZipArchiveReader archive_;
};

}  // namespace tessarel
