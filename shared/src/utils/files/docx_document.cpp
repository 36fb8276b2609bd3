/*
 * Reads the main part of a Word archive into paragraphs and tables. DocxDocument::parse opens the
 * archive, finds the body and passes its children in order to one Reader, which builds the blocks
 * and keeps running totals against the document's bounds. Elements are mostly looked up by local
 * name through childNamed and attributeNamed, whose empty results can be passed on without a
 * check. Passing a bound throws, so no partly read document is returned.
 */
#include "shared/src/utils/files/docx_document.h"

#include <cstring>
#include <stdexcept>
#include <string_view>

#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/office_xml.h"

namespace tessarel {
namespace {

// The element's name without its namespace prefix: documents write "w:p", but any prefix may be bound.
std::string_view localName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The first direct child element of that name, or a null node. A null node has no children or
// attributes, so lookups can be chained.
pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view name) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element && localName(child) == name) return child;
  }
  return {};
}

// A missing attribute and an empty one both give an empty text.
std::string_view attributeNamed(const pugi::xml_node& node, std::string_view name) {
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    std::string_view full = attribute.name();
    const std::size_t colon = full.find(':');
    if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name) return attribute.value();
  }
  return {};
}

// A toggle property (w:b, w:i, ...) is on when present, unless its value says off.
bool toggled(const pugi::xml_node& properties, std::string_view name) {
  const pugi::xml_node toggle = childNamed(properties, name);
  if (!toggle) return false;
  const std::string_view value = attributeNamed(toggle, "val");
  // An absent value is empty and counts as on, so a bare "w:b" means bold; "none" is how an
  // underline is switched off.
  return value != "0" && value != "false" && value != "none";
}

// The totals span the whole document, so one Reader must serve all its blocks. Each bound is
// inclusive: reaching it passes and going beyond it throws.
struct Reader {
  std::size_t characters = 0;
  std::size_t blocks = 0;
  std::size_t cells = 0;

  void count(std::size_t added) {
    characters += added;
    if (characters > DocxDocument::kMaxCharacters) {
      throw FileBoundError("The document has more than " + std::to_string(DocxDocument::kMaxCharacters) +
                           " characters");
    }
  }

  void block() {
    if (++blocks > DocxDocument::kMaxBlocks) {
      throw FileBoundError("The document has more than " + std::to_string(DocxDocument::kMaxBlocks) + " blocks");
    }
  }

  void cell() {
    if (++cells > DocxDocument::kMaxCells) {
      throw FileBoundError("The document's tables have more than " + std::to_string(DocxDocument::kMaxCells) +
                           " cells");
    }
  }

  DocxParagraph paragraph(const pugi::xml_node& node) {
    DocxParagraph paragraph;
    if (const pugi::xml_node properties = childNamed(node, "pPr")) {
      const std::string_view style = attributeNamed(childNamed(properties, "pStyle"), "val");
      // "Heading3" gives level 3. "Heading7", "Heading10" and other style names leave the
      // paragraph as body text, level 0.
      if (style == "Title") {
        paragraph.headingLevel = 1;
      } else if (style.size() == 8 && style.starts_with("Heading") && style[7] >= '1' && style[7] <= '6') {
        paragraph.headingLevel = style[7] - '0';
      }
      paragraph.listItem = static_cast<bool>(childNamed(properties, "numPr"));
    }
    // Runs directly in the paragraph and inside hyperlinks, insertions and smart tags, in document order.
    OfficeXml::forEachDescendant(node, "w:r", [&](const pugi::xml_node& runNode) { run(runNode, paragraph); });
    return paragraph;
  }

  void run(const pugi::xml_node& node, DocxParagraph& paragraph) {
    DocxRun run;
    if (const pugi::xml_node properties = childNamed(node, "rPr")) {
      run.bold = toggled(properties, "b");
      run.italic = toggled(properties, "i");
      run.underline = toggled(properties, "u");
      run.strike = toggled(properties, "strike");
    }
    for (const pugi::xml_node& child : node.children()) {
      const std::string_view name = localName(child);
      if (name == "t") {
        run.text += OfficeXml::textContent(child);
      } else if (name == "tab") {
        run.text += '\t';
      } else if (name == "br" || name == "cr") {
        run.text += '\n';
      }
    }
    // Runs without text, such as those that hold just an image, are dropped before they can split
    // two runs of the same look.
    if (run.text.empty()) return;
    count(run.text.size());
    // Neighbours of the same look are joined: bold "Hel" and bold "lo" become one bold run
    // "Hello". A paragraph thus never holds two adjacent runs of equal look.
    if (!paragraph.runs.empty()) {
      DocxRun& last = paragraph.runs.back();
      if (last.bold == run.bold && last.italic == run.italic && last.underline == run.underline &&
          last.strike == run.strike) {
        last.text += run.text;
        return;
      }
    }
    paragraph.runs.push_back(std::move(run));
  }

  DocxTable table(const pugi::xml_node& node) {
    DocxTable table;
    for (const pugi::xml_node& row : node.children()) {
      // Rows and cells are taken from direct children only; other children, such as the table's
      // properties, are passed over.
      if (localName(row) != "tr") continue;
      std::vector<TextCell> cells;
      for (const pugi::xml_node& node : row.children()) {
        if (localName(node) != "tc") continue;
        cell();
        // A line break is added only once there is text, so empty paragraphs at the start leave no
        // trace while later ones keep their line: "", "a", "", "b" reads as "a", an empty line and
        // "b". The text counts toward the character bound through paragraph and run.
        std::string text;
        OfficeXml::forEachDescendant(node, "w:p", [&](const pugi::xml_node& p) {
          if (!text.empty()) text += '\n';
          text += paragraph(p).text();
        });
        cells.emplace_back(std::move(text));
      }
      table.rows.push_back(std::move(cells));
    }
    return table;
  }
};

}  // namespace

std::string DocxParagraph::text() const {
  std::string text;
  for (const DocxRun& run : runs) text += run.text;
  return text;
}

DocxDocument DocxDocument::parse(std::span<const std::uint8_t> bytes) {
  OfficeXml archive(bytes);
  pugi::xml_document xml;
  if (!archive.parse("word/document.xml", xml)) {
    throw std::runtime_error("Not a Word document: the archive has no word/document.xml");
  }
  // If the document element is missing, the inner lookup gives a null node and the outer one does
  // too, so the check below covers both cases.
  pugi::xml_node body = childNamed(childNamed(xml, "document"), "body");
  if (!body) throw std::runtime_error("Not a Word document: word/document.xml has no body");
  DocxDocument document;
  Reader reader;
  for (const pugi::xml_node& child : body.children()) {
    const std::string_view name = localName(child);
    if (name == "p") {
      // Counted before the block is read, so a block past the bound costs no further work. A table
      // is one block here, however many cells it has.
      reader.block();
      document.blocks.emplace_back(reader.paragraph(child));
    } else if (name == "tbl") {
      reader.block();
      document.blocks.emplace_back(reader.table(child));
    }
  }
  return document;
}

}  // namespace tessarel
