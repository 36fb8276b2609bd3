/*
 * Converts a browser entry's file or image into a preview item and pushes it as the payload of the
 * preview route, resolved against the nearest config scope.
 */
#include "hub/shared/cadix/cadix_file_preview_route.h"

#include <memory>
#include <optional>
#include <utility>

#include "hub/models/file_preview_item.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "platform/router/navigator.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/widgets/files/state/files_entry.h"

namespace cadix {

void openCadixFilePreview(Gtk::Widget& context, const tessarel::FilesEntry& entry) {
  std::optional<FilePreviewItem> item;
  if (const tessarel::AssessmentFile* file = entry.file()) item = FilePreviewItem::fromAssessmentFile(*file);
  // Runs after the file test and overwrites its result, so an entry holding both previews the
  // image.
  if (const tessarel::AssessmentImage* image = entry.image()) item = FilePreviewItem::fromAssessmentImage(*image);
  // Covers an entry with neither, too.
  if (!item || !item->s3Object) return;
  tessarel::platform::Navigator::of(context).push(CadixConfigScope::of(context).resolve("/file-preview"),
                                                  std::make_shared<FilePreviewItem>(std::move(*item)));
}

}  // namespace cadix
