// What the user does and sees while a plug-in runs: the scripted answers to dialogs and
// questions, the cancel of the progress display, and the record of alerts, progress and
// report dialogs. The command line fills the script from its options and prints what was
// shown; the tests read the records.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zhost {

// One scripted action in a modal dialog.
struct DialogAction {
    enum Kind { Type, Confirm, Cancel } kind = Confirm;
    std::string text;  // for Type: typed into the dialog's edit item, then OK is pressed
};

struct AlertShown {
    int kind = 0;      // 0x20 notice, 0x21 question, 0 plain text
    int id = 0;        // string id (0 for a plain text)
    std::string text;  // what the user read
    int answer = 0;    // for a question: the answer given (1 yes, 2 no); else 0
};

struct ReportShown {
    int dialogId = 0;
    std::string title;
    std::map<int, int32_t> numbers;  // item id -> value set by the plug-in
    std::string text;                // the dialog as readable text
};

struct Session {
    // --- script ---
    std::deque<DialogAction> dialogScript;  // empty: Cancel (edit dialogs)
    int questionAnswer = 1;                 // 1 yes, 2 no
    long cancelAtStep = 0;                  // cancel at this progress step (1-based); 0 never
    bool quiet = false;                     // no printing to the terminal

    // --- what was shown ---
    std::vector<AlertShown> alerts;
    std::vector<ReportShown> reports;
    long progressSteps = 0;  // steps made in the current progress display
    long progressTotal = 0;
    int progressStarted = 0;
    int progressEnded = 0;
    int layoutUpdates = 0;
    int refreshes = 0;
    int regionUpdates = 0;
    std::vector<int> dialogsRun;     // template ids, in the order they were run
    int focusedItem = 0;             // the item last focused through the host
    std::string lastTyped;           // the edit item's text when OK was last pressed
    bool dialogCancelled = false;    // Cancel was pressed in an edit dialog
    bool progressCancelled = false;  // a progress step reported the user's cancel
    // What the host itself has to tell the user (a registry file it cannot use), each once.
    std::vector<std::string> warnings;

    // Hooks for the command line (printing); the defaults print alerts to standard error.
    std::function<void(const AlertShown&)> onAlert;
    std::function<void(long step, long total)> onProgress;
    std::function<void()> onProgressEnd;
    std::function<void(const ReportShown&)> onReport;
    std::function<void(const std::string&)> onWarning;

    void reset();  // clears script and records, keeps hooks
    // Clears script, records and hooks, and shows nothing: a session for a program that reads
    // the records itself (tests, benchmarks).
    void resetSilent();
};

Session& CurrentSession();

// Records a warning of the host and shows it (standard error unless a hook takes it), once
// per session for the same text.
void HostWarning(const std::string& text);

}  // namespace zhost
