/*
 * Gives every request the same path: a lambda that owns its arguments goes to `sentThroughClient`
 * together with the container, and once the client is there the lambda builds an API object around
 * it and returns that object's future. Nothing is caught, cached or retried at this level; retry
 * settings, timeouts and cancellation tokens are only passed along. `pageScaleUrl` stands apart,
 * as it builds a string and needs no client.
 */
#include "app/services/providers/measurement_requests.h"

#include <stdexcept>
#include <utility>

#include "app/services/api/image_measurement_results_api.h"
#include "app/services/api/pdf_pages_api.h"
#include "app/services/providers/sent_through_client.h"
#include "app/services/scale_extraction_service.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/models/image_measurement_result.h"
#include "shared/src/models/pdf_page.h"

namespace tessarel::measurement_requests {
namespace {

// The signed-in client of `container`, read before the first wait, then what `send` asks of it.
template <class Send>
auto sentThroughClient(platform::ProviderContainer* container, Send send) {
  // A null container becomes an already failed future, so it takes the same path as a client that
  // could not be read, and callers have one kind of failure to handle. The container is used only
  // in this expression, before any wait. The `tessarel::` prefix picks the shared helper; the bare
  // name would find this wrapper first.
  return tessarel::sentThroughClient(container
                                         ? container->future(httpClientProvider)
                                         : platform::Future<std::shared_ptr<HttpClientWrapper>>::failed(
                                               std::make_exception_ptr(std::runtime_error("no signed-in session"))),
                                     std::move(send));
}

}  // namespace

platform::Future<std::optional<PdfPageSummary>> lookUpPage(platform::ProviderContainer* container,
                                                           std::string assessmentId, std::string fileId,
                                                           int pageNumber) {
  // The strings are moved into the lambda because the call returns before the client is ready,
  // when the caller's arguments are already gone. `mutable` lets the body move them out again, so
  // the lambda is good for one call.
  return sentThroughClient(
      container, [assessmentId = std::move(assessmentId), fileId = std::move(fileId), pageNumber](auto http) mutable {
        // The API object is a temporary that ends with this statement, possibly long before the
        // answer. Its methods must therefore keep whatever they need beyond the call themselves,
        // here and in the requests below.
        return PdfPagesApi(std::move(http)).getByPageNumber(std::move(assessmentId), std::move(fileId), pageNumber);
      });
}

platform::Future<std::optional<Json>> readPageReply(platform::ProviderContainer* container, std::string assessmentId,
                                                    std::string fileId, int pageNumber, std::string operation,
                                                    RetryConfig retry, std::chrono::milliseconds timeout,
                                                    platform::CancellationToken cancellation) {
  // `retry` and `timeout` are copied, while the token is moved along so that the caller's
  // cancellation reaches the request itself. It does not cut short the wait for the client, which
  // `sentThroughClient` is not given it for.
  return sentThroughClient(container, [assessmentId = std::move(assessmentId), fileId = std::move(fileId), pageNumber,
                                       operation = std::move(operation), retry, timeout,
                                       cancellation = std::move(cancellation)](auto http) mutable {
    return PdfPagesApi(std::move(http))
        .getPageReply(std::move(assessmentId), std::move(fileId), pageNumber, std::move(operation), retry, timeout,
                      std::move(cancellation));
  });
}

platform::Future<ScaleExtractionResult> extractScale(platform::ProviderContainer* container, std::string assessmentId,
                                                     std::string fileId, int pageNumber,
                                                     platform::CancellationToken cancel) {
  return sentThroughClient(container, [assessmentId = std::move(assessmentId), fileId = std::move(fileId), pageNumber,
                                       cancel = std::move(cancel)](auto http) mutable {
    // Unlike the API classes, the service is built empty and takes the client as an argument of
    // the call.
    return ScaleExtractionService().extractScale(std::move(http), std::move(assessmentId), std::move(fileId),
                                                 pageNumber, std::move(cancel));
  });
}

platform::Future<PDFPage> fetchPage(platform::ProviderContainer* container, std::string pageId) {
  return sentThroughClient(container, [pageId = std::move(pageId)](auto http) mutable {
    // The result has no empty case, unlike that of `lookUpPage`: a page that cannot be given has
    // to surface as a failure.
    return PdfPagesApi(std::move(http)).getById(std::move(pageId));
  });
}

platform::Future<PDFPage> createPage(platform::ProviderContainer* container, Json body) {
  return sentThroughClient(container, [body = std::move(body)](auto http) mutable {
    // `body` goes on as given, so its shape is up to the caller.
    return PdfPagesApi(std::move(http)).create(std::move(body));
  });
}

std::string pageScaleUrl(const std::string& assessmentId, const std::string& fileId, int pageNumber) {
  // Needs neither container nor wait, so a caller can have the URL before it starts a save, then
  // pass the same string to `putPageScale`.
  return PdfPagesApi::scaleUrl(assessmentId, fileId, pageNumber);
}

platform::Future<void> putPageScale(platform::ProviderContainer* container, std::string scaleUrl, std::string operation,
                                    Json body, RetryConfig retry, std::optional<std::chrono::milliseconds> timeout) {
  // The timeout may be absent here, whereas `readPageReply` requires one. An absent value is
  // handed on as absent; no default is filled in at this level.
  return sentThroughClient(container, [scaleUrl = std::move(scaleUrl), operation = std::move(operation),
                                       body = std::move(body), retry, timeout](auto http) mutable {
    return PdfPagesApi(std::move(http))
        .putScale(std::move(scaleUrl), std::move(operation), std::move(body), retry, timeout);
  });
}

platform::Future<Results> listImageResults(platform::ProviderContainer* container, std::string imageId) {
  return sentThroughClient(container, [imageId = std::move(imageId)](auto http) mutable {
    // The entries come as shared pointers, so copying `Results` copies the pointers and leaves the
    // records shared.
    return ImageMeasurementResultsApi(std::move(http)).listForAssessmentImage(std::move(imageId));
  });
}

platform::Future<ImageMeasurementResult> createResult(platform::ProviderContainer* container, Json body) {
  return sentThroughClient(container, [body = std::move(body)](auto http) mutable {
    return ImageMeasurementResultsApi(std::move(http)).create(std::move(body));
  });
}

platform::Future<ImageMeasurementResult> updateResult(platform::ProviderContainer* container, std::string resultId,
                                                      Json body) {
  return sentThroughClient(container, [resultId = std::move(resultId), body = std::move(body)](auto http) mutable {
    // The id travels apart from `body` and alone selects the result to change.
    return ImageMeasurementResultsApi(std::move(http)).update(std::move(resultId), std::move(body));
  });
}

platform::Future<std::optional<ImageMeasurementResult>> findResult(platform::ProviderContainer* container,
                                                                   std::string resultId) {
  return sentThroughClient(container, [resultId = std::move(resultId)](auto http) mutable {
    // Two outcomes need handling: an empty optional for a result that is gone, and a failed future
    // when the request itself fails.
    return ImageMeasurementResultsApi(std::move(http)).findById(std::move(resultId));
  });
}

platform::Future<void> deleteResult(platform::ProviderContainer* container, std::string resultId) {
  return sentThroughClient(container, [resultId = std::move(resultId)](auto http) mutable {
    // The trailing underscore is there because `delete` is a C++ keyword.
    return ImageMeasurementResultsApi(std::move(http)).delete_(std::move(resultId));
  });
}

platform::Future<void> triggerMeasurementAnalysis(platform::ProviderContainer* container, std::string imageId,
                                                  std::optional<std::string> scaleReference,
                                                  std::optional<std::string> userPrompt) {
  // Both optionals stay optional up to the API. An absent prompt arrives as `nullopt` and an empty
  // one as a present "", so a caller that wants a value left out must pass `nullopt`.
  return sentThroughClient(container, [imageId = std::move(imageId), scaleReference = std::move(scaleReference),
                                       userPrompt = std::move(userPrompt)](auto http) mutable {
    // The future carries no measurements, only the end of the request; results are read with calls
    // such as `listImageResults`.
    return ImageMeasurementResultsApi(std::move(http))
        .triggerMeasurementAnalysis(std::move(imageId), std::move(scaleReference), std::move(userPrompt));
  });
}

platform::Future<void> updateAnnotation(platform::ProviderContainer* container, std::string annotationId, Json body) {
  return sentThroughClient(
      container, [annotationId = std::move(annotationId), body = std::move(body)](auto http) mutable {
        // Annotations go through the same API class as results. Nothing comes back, so a caller
        // that needs the stored annotation has to read it separately.
        return ImageMeasurementResultsApi(std::move(http)).updateAnnotation(std::move(annotationId), std::move(body));
      });
}

platform::Future<void> deleteAnnotation(platform::ProviderContainer* container, std::string annotationId) {
  // Takes an annotation's id, not a result's. Both are plain strings, so the compiler will not
  // notice a mix-up with `deleteResult`.
  return sentThroughClient(container, [annotationId = std::move(annotationId)](auto http) mutable {
    return ImageMeasurementResultsApi(std::move(http)).deleteAnnotation(std::move(annotationId));
  });
}

}  // namespace tessarel::measurement_requests
