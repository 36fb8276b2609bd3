#pragma once

#include <pugixml.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // The binary part named exactly `name` (a picture, a font) as stored, inflated up to `maxBytes`; none when the
  // archive has no such part. Throws FileBoundError past `maxBytes` or the archive's bounds.
  [[nodiscard]] std::optional<std::vector<std::uint8_t>> read(std::string_view name, std::uint64_t maxBytes);

  // An attribute of an element as the stream gives it: its value decoded, valid during the call only.
  struct Attribute {
    std::string_view name;
    std::string_view value;
  };
  // What reading a part without a tree reports, in document order; views are valid during the call only.
  class Events {
   public:
    virtual ~Events() = default;
    virtual void start(std::string_view name, std::span<const Attribute> attributes) = 0;
    // A run of text inside an element, decoded (CDATA as it is); white space alone is left out unless it is the
    // element's whole content, as in a parsed tree.
    virtual void text(std::string_view text) = 0;
    virtual void end(std::string_view name) = 0;
  };
  // The most elements open at once in a part read as a stream.
  static constexpr std::size_t kMaxStreamDepth = 1024;

  // The part named exactly `name` read as a stream of events rather than a tree (a sheet's rows): the same bounds,
  // reading and entities as parse() (the markup counted as it is read), and well-formed elements. False when the
  // archive has no such part. Throws as parse() does, and FileBoundError past kMaxStreamDepth; what `events` throws
  // ends the reading.
  bool stream(std::string_view name, Events& events);

  // Calls `visit` for every element named `name` below `node`, in document order, without recursion.
  static void forEachDescendant(const pugi::xml_node& node, const char* name,
                                const std::function<void(const pugi::xml_node&)>& visit);
  // The text of every text and CDATA node below `node`, in document order.
  [[nodiscard]] static std::string textContent(const pugi::xml_node& node);
  // The text of a shared or inline string `node`: its own "t" and its runs' "t", in document order.
  [[nodiscard]] static std::string joinedRuns(const pugi::xml_node& node);

 private:
  // The part's bytes within the size bound, checked as UTF-8 and, when `countMarkup`, against the markup bound; none
  // when the archive has no such part.
  std::optional<std::vector<std::uint8_t>> readPart(std::string_view name, bool countMarkup);

  ZipArchiveReader archive_;
};

}  // namespace tessarel
