#include "platform/session.h"

namespace zhost {

void Session::reset() {
    Session fresh;
    fresh.onAlert = std::move(onAlert);
    fresh.onProgress = std::move(onProgress);
    fresh.onProgressEnd = std::move(onProgressEnd);
    fresh.onReport = std::move(onReport);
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

}  // namespace zhost
