#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/pending_image_upload.h"
#include "shared/src/models/processing_status.h"

namespace tessarel {

class Assessment;
class AssessmentImage;
class DamageItem;
class ImageMeasurementResult;
class LineItem;

// What the assessment workspace shows of one open assessment. A value: every change is a changed copy published
// whole; the records it holds are shared with the copies before it.
struct AssessmentDetailState {
  // Some image's analysis is still under way: QUEUED, IN_PROGRESS or IN_PREPROCESSING.
  [[nodiscard]] bool hasActiveProcessing() const;

  std::shared_ptr<Assessment> assessment;
  // In server order.
  std::vector<std::shared_ptr<AssessmentImage>> images;
  std::shared_ptr<AssessmentImage> selectedImage;
  // Of the selected image, or of its whole location group.
  std::vector<std::shared_ptr<DamageItem>> damageItems;
  std::shared_ptr<DamageItem> selectedDamageItem;
  // Of the selected image or its group, then the assessment's own items.
  std::vector<std::shared_ptr<LineItem>> lineItems;
  std::vector<std::shared_ptr<ImageMeasurementResult>> measurements;
  std::shared_ptr<ImageMeasurementResult> selectedMeasurement;
  // The last known analysis status per image id, of the images that have one.
  std::map<std::string, ProcessingStatus> processingStatus;
  bool isLoading = false;
  std::optional<std::string> error;
  std::vector<PendingImageUpload> pendingUploads;
};

// A status of an analysis still under way.
[[nodiscard]] bool isActiveProcessingStatus(ProcessingStatus status);

}  // namespace tessarel
