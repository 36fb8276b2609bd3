#pragma once

// The kinds of the module's records as its writes publish them to the change hub (platform/state/change_hub.h) and
// its lists and details follow them. One name per record the backend keeps, whichever screen shows it.
namespace cadix::record_kind {

inline constexpr const char* project = "project";
// Tasks, milestones and every other line item of a project's plan, which are also its budget lines.
inline constexpr const char* issue = "issue";
inline constexpr const char* comment = "comment";
inline constexpr const char* attachment = "attachment";
inline constexpr const char* projectFile = "project_file";
inline constexpr const char* customField = "custom_field";
inline constexpr const char* dailyLog = "daily_log";
inline constexpr const char* proposal = "proposal";
// The intercept section's records.
inline constexpr const char* holdPoint = "hold_point";
inline constexpr const char* standingOverride = "override";
inline constexpr const char* automationDial = "automation_dial";
inline constexpr const char* invoice = "invoice";
inline constexpr const char* purchaseOrder = "purchase_order";
inline constexpr const char* payment = "payment";
inline constexpr const char* variation = "variation";
inline constexpr const char* claim = "claim";
inline constexpr const char* retention = "retention";
inline constexpr const char* approvalRoute = "approval_route";
inline constexpr const char* forecast = "forecast";
inline constexpr const char* ledgerConnection = "ledger_connection";
inline constexpr const char* financeReport = "finance_report";

}  // namespace cadix::record_kind
