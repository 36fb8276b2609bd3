#include "shared/src/models/assessment_file.h"

#include <algorithm>

#include "shared/src/models/line_item.h"
#include "shared/src/models/pdf_page.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/usage.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/json_writer.h"
#include "shared/src/utils/number_text.h"

namespace tessarel {

namespace {

// Labels travel as the JSON text of an object keyed by speaker number. Anything unreadable gives no labels:
// a recording's labels are a convenience, never a reason to refuse the file.
AssessmentFile::SpeakerLabels parseSpeakerLabels(const Json& object) {
  AssessmentFile::SpeakerLabels labels;
  const Json* value = findValue(object, "speakerLabels");
  if (!value || !value->is_string() || value->get_ref<const std::string&>().empty()) return labels;
  const Json parsed = Json::parse(value->get_ref<const std::string&>(), nullptr, false);
  if (!parsed.is_object()) return labels;
  for (const auto& [key, label] : parsed.items()) {
    const std::int64_t speaker = parseDecimalInt(key).value_or(0);
    std::string text = label.is_string() ? label.get<std::string>() : label.dump();
    const auto same =
        std::find_if(labels.begin(), labels.end(), [speaker](const auto& e) { return e.first == speaker; });
    if (same != labels.end()) {
      same->second = std::move(text);
    } else {
      labels.emplace_back(speaker, std::move(text));
    }
  }
  return labels;
}

std::string speakerLabelsText(const AssessmentFile::SpeakerLabels& labels) {
  Json object = Json::object();
  for (const auto& [speaker, label] : labels) object[std::to_string(speaker)] = label;
  return object.dump();
}

}  // namespace

AssessmentFile::AssessmentFile(std::shared_ptr<S3Object> file, std::optional<std::string> id,
                               std::optional<std::string> name)
    : BaseModelWithStatus(std::move(id)), name(std::move(name)), file(std::move(file)) {}

AssessmentFile AssessmentFile::fromJson(const Json& object) {
  expectObject(object, "AssessmentFile");
  AssessmentFile result;
  result.isChecked = std::nullopt;
  result.id = readString(object, "id").value_or("");
  result.name = readString(object, "name");
  result.description = readString(object, "description");
  result.location = readString(object, "location");
  result.path = readString(object, "path");
  result.summary = readString(object, "summary");
  result.transcriptJson = readString(object, "transcriptJson");
  result.mindmap = readString(object, "mindmap");
  result.assessmentId = readString(object, "assessmentId");
  result.assessmentName = readString(object, "assessmentName");
  result.file = readRecord<S3Object>(object, "file");
  result.thumbnail = readRecord<S3Object>(object, "thumbnail");
  result.previewFile = readRecord<S3Object>(object, "previewFile");
  result.isChecked = readBool(object, "isChecked");
  result.isProcessed = readBool(object, "isProcessed");
  result.lineItems = readRecordList<LineItem>(object, "lineItems");
  result.userRoles = readRecordList<UserRole>(object, "userRoles");
  result.usages = readRecordList<Usage>(object, "usages");
  result.pages = readRecordList<PDFPage>(object, "pages");
  result.totalPages = readInt(object, "totalPages");
  if (const auto text = readString(object, "pageExtractionStatus")) {
    result.pageExtractionStatus = ProcessingStatus::fromString(*text);
  }
  result.speakerCount = readTruncatedInt(object, "speakerCount");
  result.durationSec = readDouble(object, "durationSec");
  result.speakerLabels = parseSpeakerLabels(object);
  readStatusFields(result, object);
  return result;
}

Json AssessmentFile::toJson() const {
  const EncodingGuard guard(*this);
  if (guard.isCycle()) return EncodingGuard::idOnly(*this);
  Json object = BaseModelWithStatus::toJson();
  putIfSet(object, "name", name);
  putIfSet(object, "description", description);
  putIfSet(object, "location", location);
  putIfSet(object, "path", path);
  putIfSet(object, "summary", summary);
  writeRecord(object, "file", file);
  writeRecord(object, "thumbnail", thumbnail);
  writeRecord(object, "previewFile", previewFile);
  object["isChecked"] = jsonOrNull(isChecked);
  writeRecordList(object, "lineItems", lineItems);
  writeRecordList(object, "userRoles", userRoles);
  writeRecordList(object, "usages", usages);
  writeRecordList(object, "pages", pages);
  putIfSet(object, "totalPages", totalPages);
  putIfSet(object, "isProcessed", isProcessed);
  if (pageExtractionStatus) object["pageExtractionStatus"] = pageExtractionStatus->toJson();
  putIfSet(object, "speakerCount", speakerCount);
  putIfSet(object, "durationSec", durationSec);
  putIfSet(object, "transcriptJson", transcriptJson);
  putIfSet(object, "mindmap", mindmap);
  if (!speakerLabels.empty()) object["speakerLabels"] = speakerLabelsText(speakerLabels);
  putIfSet(object, "assessmentId", assessmentId);
  putIfSet(object, "assessmentName", assessmentName);
  return object;
}

FieldMap AssessmentFile::toMap() const {
  FieldMap map = baseFieldMap(*this);
  map.emplace_back("name", fieldValue(name));
  map.emplace_back("description", fieldValue(description));
  map.emplace_back("location", fieldValue(location));
  map.emplace_back("path", fieldValue(path));
  map.emplace_back("summary", fieldValue(summary));
  map.emplace_back("file", fieldValue(file));
  map.emplace_back("thumbnail", fieldValue(thumbnail));
  map.emplace_back("previewFile", fieldValue(previewFile));
  map.emplace_back("isChecked", fieldValue(isChecked));
  map.emplace_back("lineItems", lineItems);
  map.emplace_back("userRoles", userRoles);
  map.emplace_back("usages", usages);
  map.emplace_back("pages", pages);
  map.emplace_back("totalPages", fieldValue(totalPages));
  map.emplace_back("isProcessed", fieldValue(isProcessed));
  map.emplace_back("pageExtractionStatus", fieldValue(pageExtractionStatus));
  map.emplace_back("speakerCount", fieldValue(speakerCount));
  map.emplace_back("durationSec", fieldValue(durationSec));
  map.emplace_back("transcriptJson", fieldValue(transcriptJson));
  map.emplace_back("mindmap", fieldValue(mindmap));
  map.emplace_back("speakerLabels", speakerLabels);
  map.emplace_back("assessmentId", fieldValue(assessmentId));
  map.emplace_back("assessmentName", fieldValue(assessmentName));
  return map;
}

}  // namespace tessarel
