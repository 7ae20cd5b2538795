// What the importer tells the user: lines in the run's report log, and alerts.
#pragma once

// A line in the report log (our own format strings only); nothing when there is no log.
void ReportLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An alert with a literal text (context, kind and id 0).
void ShowAlertText(const char* text);
// "not implemented\nelement: %s\nattribute: %s=%s", cut to 199 characters.
void ReportNotImplemented(const char* element, const char* attribute, const char* value);
