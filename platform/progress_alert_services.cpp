// The progress display and the alert service. What the user would see is recorded in the
// session and passed to its hooks; the scripted user answers questions and cancels the
// progress display at the step the session names.
#include <cstdio>
#include <string>

#include "host/host_services.h"
#include "host/win_facilities.h"
#include "platform/host_context.h"
#include "platform/service_guard.h"
#include "platform/session.h"

using zhost::CurrentSession;
using zhost::VersionOk;

namespace {

// Longest plug-in string an alert shows; string tables hold short messages.
const int kAlertStringCapacity = 1024;

HostProgress gActiveProgress = 0;  // 0 when no progress display is open
HostProgress gLastProgress = 0;

}  // namespace

extern "C" {

HostProgress HostProgressStart(int16_t progressStyle, int32_t totalSteps, uint32_t version) {
    (void)progressStyle;
    if (!VersionOk(version)) return 0;
    zhost::Session& session = CurrentSession();
    session.progressStarted++;
    session.progressSteps = 0;
    session.progressTotal = totalSteps;
    gLastProgress = gLastProgress >= 0x7FFFFFFF ? 1 : gLastProgress + 1;
    gActiveProgress = gLastProgress;
    return gActiveProgress;
}

int16_t HostProgressStep(HostProgress handle, int16_t steps, int16_t staffId, int16_t measure,
                         int16_t entry, uint32_t version) {
    (void)steps;
    (void)staffId;
    (void)measure;
    (void)entry;
    if (!VersionOk(version) || handle == 0 || handle != gActiveProgress) return 0;
    zhost::Session& session = CurrentSession();
    session.progressSteps++;
    if (session.onProgress) session.onProgress(session.progressSteps, session.progressTotal);
    // Once the user has cancelled, every later step reports the cancel too.
    bool cancelled = session.cancelAtStep > 0 && session.progressSteps >= session.cancelAtStep;
    if (cancelled) session.progressCancelled = true;
    return cancelled ? 0 : 1;
}

void HostProgressEnd(HostProgress handle, int16_t cancelled, uint32_t version) {
    (void)cancelled;
    if (!VersionOk(version) || handle == 0 || handle != gActiveProgress) return;
    gActiveProgress = 0;
    zhost::Session& session = CurrentSession();
    session.progressEnded++;
    if (session.onProgressEnd) session.onProgressEnd();
}

int16_t HostAlert(HostContext context, int16_t kind, int16_t stringId, const char* extra,
                  uint32_t version) {
    if (!VersionOk(version)) return 0;
    zhost::AlertShown alert;
    alert.kind = kind;
    alert.id = stringId;
    if (stringId != 0) {
        char text[kAlertStringCapacity];
        WinLoadString(zhost::ContextModule(context), (uint32_t)(uint16_t)stringId, text,
                      (int32_t)sizeof text);
        alert.text = text;
    }
    if (extra) alert.text += extra;

    zhost::Session& session = CurrentSession();
    if (kind == HOST_ALERT_QUESTION)
        alert.answer = session.questionAnswer == HOST_ANSWER_NO ? HOST_ANSWER_NO : HOST_ANSWER_YES;
    session.alerts.push_back(alert);
    if (session.onAlert)
        session.onAlert(alert);
    else if (!session.quiet)
        fprintf(stderr, "%s\n", alert.text.c_str());
    return kind == HOST_ALERT_QUESTION ? alert.answer : 1;
}

}  // extern "C"
