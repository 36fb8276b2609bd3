/*
 * Reads and writes the bug fields as JSON inside the metadata block of a description; finding,
 * removing and wrapping the block is left to the hub's MetadataBlock. What embed writes, parse can
 * read back, and fields that are not set are left out of the JSON.
 */
#include "app/services/providers/bug_metadata.h"

#include <exception>
#include <string_view>

#include "hub/utils/metadata_block.h"
#include "platform/json/json_reader.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

BugMetadata BugMetadata::parse(const std::optional<std::string>& description) {
  if (!description) return {};
  const std::optional<cadix::MetadataBlock> block = cadix::MetadataBlock::find(*description);
  // A description without a block is an ordinary case and gives empty metadata with no warning.
  if (!block) return {};
  try {
    const Json object =
        parseJson(std::string_view(*description).substr(block->jsonStart, block->jsonEnd - block->jsonStart));
    const Json& fields = expectObject(object, "bug metadata");
    // Filled as a local and returned only when all four reads succeeded. If "expectedBehavior" has
    // the wrong type, a severity already read is dropped too.
    BugMetadata metadata;
    metadata.severity = readString(fields, "severity");
    metadata.reproSteps = readStringEntries(fields, "reproSteps").value_or(std::vector<std::string>{});
    metadata.expectedBehavior = readString(fields, "expectedBehavior");
    metadata.actualBehavior = readString(fields, "actualBehavior");
    return metadata;
  } catch (const std::exception& error) {
    logWarning(std::string("BugMetadata.parse failed: ") + error.what());
    return {};
  }
}

std::string BugMetadata::stripMeta(const std::optional<std::string>& description) {
  return description ? cadix::MetadataBlock::strip(*description) : std::string();
}

std::string BugMetadata::embed(const std::string& visibleText) const {
  if (empty()) return visibleText;
  // An optional that holds an empty text still counts as set and is written; only an absent one is
  // left out.
  Json object = Json::object();
  if (severity) object["severity"] = *severity;
  if (!reproSteps.empty()) object["reproSteps"] = reproSteps;
  if (expectedBehavior) object["expectedBehavior"] = *expectedBehavior;
  if (actualBehavior) object["actualBehavior"] = *actualBehavior;
  // Texts typed in the dialog are UTF-8; a stray invalid byte is replaced rather than failing the create.
  const std::string block = cadix::MetadataBlock::around(object.dump(-1, ' ', false, Json::error_handler_t::replace));
  return visibleText.empty() ? block : visibleText + "\n" + block;
}

}  // namespace tessarel
