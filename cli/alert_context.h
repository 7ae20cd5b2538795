// What the command adds to a plug-in's alert: the answer it gave to a question and where the
// answer came from, and a second line with the path the alert is about and the reason the
// system gives (the plug-in's own text stays as it is).
#pragma once
#include <string>

#include "platform/session.h"

namespace zcli {

// What the command knows of the run besides the session.
struct RunFacts {
    bool exporter = true;             // false: the importer
    bool answerGiven = false;         // --answer was on the command line
    bool fromRegistry = false;        // the package is the last one, offered by the registry
    int firstSlot = 1, lastSlot = 1;  // the staff slots exported
};

struct AlertNote {
    std::string suffix;  // after the alert's text, on its line
    std::string line;    // the line below it; empty when there is nothing to add
};

// The package folder the exporter makes of the typed text (".zdf" added when it has no
// extension), as a full path.
std::string PackageFolderOf(const std::string& typed);

// `session` is read as it stands when the alert is shown.
AlertNote NoteForAlert(const zhost::AlertShown& alert, const zhost::Session& session,
                       const RunFacts& facts);

}  // namespace zcli
