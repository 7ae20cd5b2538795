/*
 * Keeps one session for the whole process and resets it by assignment, so references to it stay
 * valid while its contents change. Repeated warnings are recognised by the session's own list, so
 * after a reset an old text is shown again.
 */
#include "platform/session.h"

#include <algorithm>
#include <cstdio>

namespace zhost {

void Session::reset() {
    // The hooks are moved out first because the assignment below replaces every field.
    Session fresh;
    fresh.onAlert = std::move(onAlert);
    fresh.onProgress = std::move(onProgress);
    fresh.onProgressEnd = std::move(onProgressEnd);
    fresh.onReport = std::move(onReport);
    fresh.onWarning = std::move(onWarning);
    *this = std::move(fresh);
}

void Session::resetSilent() {
    *this = Session();
    quiet = true;
}

Session& CurrentSession() {
    static Session session;
    return session;
}

void HostWarning(const std::string& text) {
    Session& session = CurrentSession();
    if (std::find(session.warnings.begin(), session.warnings.end(), text) != session.warnings.end())
        return;
    session.warnings.push_back(text);
    if (session.onWarning)
        session.onWarning(text);
    else if (!session.quiet)
        fprintf(stderr, "warning: %s\n", text.c_str());
}

}  // namespace zhost
