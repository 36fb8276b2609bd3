/*
 * Defines the self-disposing provider through which screens share the dashboard's page number.
 */
#include "app/services/providers/assessment_pagination.h"

namespace tessarel {

const platform::NotifierProvider<AssessmentPagination> assessmentPaginationProvider =
    platform::NotifierProvider<AssessmentPagination>("assessmentPaginationProvider").autoDispose();

}  // namespace tessarel
