/*
 * Links annotations to line items and words the result for lists. One recursive walk, collect,
 * serves both tree queries, which differ only in the predicate they pass; lineItemsMatching
 * filters the list it is given and does not descend. The functions on measurement refs choose
 * between page, photo and annotation, each in a fixed order of precedence. Nothing is kept between
 * calls, and the item lists returned share ownership of the items.
 */
#include "app/services/measurement/annotation_links.h"

#include <functional>

#include "app/services/measurement/measurement_result_body.h"
#include "shared/src/models/line_item_walk.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using Items = std::vector<std::shared_ptr<LineItem>>;

// `path` carries the ancestors of the current item through the recursion. The skip is by ancestor,
// so an item that sits under two parents is listed under each.
void collect(const Items& items, LineItemPath& path, const std::function<bool(const LineItem&)>& keep, Items& out) {
  walkLineItems(items, path, [&](const std::shared_ptr<LineItem>& item) {
    if (keep(*item)) out.push_back(item);
    // The step must stay alive during the recursive call, so that the item counts as an ancestor
    // of its children. Pushing the item before this puts parents ahead of children.
    const LineItemPath::Step step(path, *item);
    collect(item->childLineItems, path, keep, out);
  });
}

Items collectAll(const Items& roots, const std::function<bool(const LineItem&)>& keep) {
  Items out;
  LineItemPath path;
  collect(roots, path, keep, out);
  return out;
}

}  // namespace

Items flatLineItems(const Items& roots) {
  return collectAll(roots, [](const LineItem&) { return true; });
}

Items linkedLineItemsForAnnotation(const std::string& annotationId, const Items& roots) {
  return collectAll(roots, [&annotationId](const LineItem& item) {
    for (const MeasurementRef& ref : item.measurementRefs) {
      // The first matching ref settles it, so an item with several refs to the annotation is added
      // once per visit.
      if (ref.annotationId == annotationId) return true;
    }
    return false;
  });
}

Items lineItemsMatching(const Items& items, std::string_view query) {
  // Returns the list untouched, null entries included, whereas the loop below drops them.
  if (query.empty()) return items;
  const std::string needle = lowerCaseAscii(query);
  Items matching;
  for (const auto& item : items) {
    if (item && item->name && lowerCaseAscii(*item->name).find(needle) != std::string::npos) matching.push_back(item);
  }
  return matching;
}

std::string lineItemNameOrId(const LineItem& item) {
  // Only a missing name falls back to the id; an empty name is returned empty.
  if (item.name) return *item.name;
  return item.id.value_or("");
}

std::set<std::string> annotationIdsOnSamePage(const MeasurementRef& ref, const std::vector<MeasurementRef>& refs) {
  std::set<std::string> ids;
  for (const MeasurementRef& other : refs) {
    bool same = false;
    // The page is the key only for a drawing's ref that names one; a ref of a file without a page groups as a photo.
    if (ref.fileId && ref.pageId) {
      // The file of the other ref is not compared, so the page id alone decides.
      same = other.pageId == ref.pageId;
    } else if (ref.imageId) {
      same = other.imageId == ref.imageId;
    } else {
      same = other.annotationId == ref.annotationId;
    }
    // The set merges refs that share an annotation. `ref` itself contributes its id only if it is
    // among `refs`.
    if (same) ids.insert(other.annotationId);
  }
  return ids;
}

std::string measurementRefLocation(const MeasurementRef& ref) {
  // A page number wins even when the ref also has an image.
  if (ref.pageNumber) return "Page " + std::to_string(*ref.pageNumber);
  if (ref.imageId) return "Photo";
  return "Drawing";
}

std::string measurementRefSubtitle(const MeasurementRef& ref) {
  std::string text = measurementRefLocation(ref);
  if (ref.value) {
    // Without a unit this leaves a trailing blank, which the trim below removes.
    const std::string value = formatDouble(*ref.value) + " " + ref.unit.value_or("");
    text += " \u2014 " + std::string(trimText(value));
  }
  return text;
}

// A missing source compares unequal to the text and gives false.
bool isAgentSource(const std::optional<std::string>& source) { return source == "ai_agent"; }

bool isSavedAnnotationId(const std::optional<std::string>& id) { return id && id->starts_with("0x"); }

std::vector<PageAnnotationEntry> pageAnnotationEntries(
    const std::vector<std::shared_ptr<ImageMeasurementResult>>& results) {
  std::vector<PageAnnotationEntry> entries;
  // The order of the pairs is the order of the list, agent entries first. A source without a
  // result is skipped and does not end the loop.
  for (const auto& [source, isAgent] : {std::pair{"ai_agent", true}, std::pair{"drawing_tool", false}}) {
    const std::shared_ptr<ImageMeasurementResult> newest = latestBySource(results, source);
    if (!newest) continue;
    for (const auto& annotation : newest->annotations) {
      if (annotation) entries.push_back({annotation, isAgent});
    }
  }
  return entries;
}

std::string annotationListTitle(const Annotation& annotation) {
  // Unlike lineItemNameOrId, an empty text falls back here too.
  if (annotation.label && !annotation.label->empty()) return *annotation.label;
  return std::string(annotation.type.label());
}

std::string annotationLinksText(const Items& linked) {
  if (linked.empty()) return "Not linked";
  std::string text = "Linked: ";
  for (std::size_t index = 0; index < linked.size(); ++index) {
    if (index > 0) text += ", ";
    // The linked items must not be null.
    text += lineItemNameOrId(*linked[index]);
  }
  return text;
}

}  // namespace tessarel
