/*
 * Turns a citation to and from JSON, builds one from a link, and answers which targets it has.
 * Reading and writing go through one field table, so a key added there serves both directions. A
 * link fills only some of the fields, from its query and its visible text. The target questions
 * look at the text fields alone, whichever way the citation was made.
 */
#include "shared/src/models/line_item_citation.h"

#include <glib.h>

#include <memory>

#include "shared/src/models/model_text.h"
#include "shared/src/models/record_fields.h"
#include "shared/src/utils/external_url_rule.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// "id" is written only when not empty.
constexpr auto kLineItemCitationFields = recordFields(
    field("id", &LineItemCitation::id, text, {.write = Write::whenNotEmpty}),
    field("type", &LineItemCitation::type, text), field("label", &LineItemCitation::label, text),
    field("excerpt", &LineItemCitation::excerpt, text), field("sourceUrl", &LineItemCitation::sourceUrl, text),
    field("fileId", &LineItemCitation::fileId, text), field("fileName", &LineItemCitation::fileName, text),
    field("pageId", &LineItemCitation::pageId, text),
    field("pageNumber", &LineItemCitation::pageNumber, truncatedInteger),
    field("imageId", &LineItemCitation::imageId, text), field("annotationId", &LineItemCitation::annotationId, text),
    field("lineItemId", &LineItemCitation::lineItemId, text),
    field("chunkNumber", &LineItemCitation::chunkNumber, truncatedInteger),
    field("confidence", &LineItemCitation::confidence, number));

struct UriDeleter {
  void operator()(GUri* uri) const { g_uri_unref(uri); }
};
struct HashTableDeleter {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

// The copy is needed because GLib wants a terminated string, which a view does not promise. With
// no error asked for, text that cannot be parsed comes back simply as null.
std::unique_ptr<GUri, UriDeleter> parseUri(std::string_view text) {
  return std::unique_ptr<GUri, UriDeleter>(g_uri_parse(std::string(text).c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr));
}

bool hasScheme(GUri* uri, const char* scheme) {
  const char* actual = g_uri_get_scheme(uri);
  return actual && g_ascii_strcasecmp(actual, scheme) == 0;
}

}  // namespace

LineItemCitation LineItemCitation::fromJson(const Json& object) {
  LineItemCitation citation;
  readFields<kLineItemCitationFields>(citation, expectObject(object, "LineItemCitation"));
  return citation;
}

Json LineItemCitation::toJson() const { return writeFields<kLineItemCitationFields>(*this); }

std::optional<LineItemCitation> LineItemCitation::fromDeepLink(std::string_view link, std::string_view text) {
  const auto uri = parseUri(link);
  if (!uri || !hasScheme(uri.get(), "citation")) return std::nullopt;

  LineItemCitation citation;
  // A link without a query, such as "citation:", still gives a citation, with at most a label.
  if (const char* query = g_uri_get_query(uri.get())) {
    std::unique_ptr<GHashTable, HashTableDeleter> params(
        g_uri_parse_params(query, -1, "&", G_URI_PARAMS_WWW_FORM, nullptr));
    const auto param = [&params](const char* key) -> std::optional<std::string> {
      // The table is null when the query cannot be parsed, and then each key reads as absent. For
      // a repeated key GLib keeps the last value.
      const auto* value = params ? static_cast<const char*>(g_hash_table_lookup(params.get(), key)) : nullptr;
      if (!value) return std::nullopt;
      // Copied, since the table and its strings are released at the end of this block while the
      // citation lives on.
      return std::string(value);
    };
    citation.type = param("type");
    citation.fileId = param("file");
    if (const auto page = param("page")) citation.pageNumber = parseDecimalInt(*page);
    citation.annotationId = param("annotation");
    citation.imageId = param("image");
    citation.lineItemId = param("lineItem");
    citation.sourceUrl = param("url");
  }
  // Trimming only decides whether there is a label; " Page 3 " is stored with its blanks.
  if (!trimText(text).empty()) citation.label = std::string(text);
  return citation;
}

bool LineItemCitation::hasExternalTarget() const {
  if (!sourceUrl) return false;
  const std::string_view text = trimText(*sourceUrl);
  if (text.empty()) return false;
  return opensOutsideAsWebPage(text);
}

bool LineItemCitation::hasDocumentTarget() const { return !isBlankText(fileId); }

bool LineItemCitation::hasImageTarget() const { return !isBlankText(imageId); }

bool LineItemCitation::hasAnnotationTarget() const { return !isBlankText(annotationId); }

bool LineItemCitation::hasLineItemTarget() const { return !isBlankText(lineItemId); }

// An unset type compares unequal, so it gives false.
bool LineItemCitation::isWholeFileCitation() const { return type == "assessment_file"; }

}  // namespace tessarel
