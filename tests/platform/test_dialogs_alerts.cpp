// Alerts, progress and modal dialogs as the scripted user sees and answers them.
#include <cstring>
#include <string>

#include "platform/host_context.h"
#include "resources/resource_types.h"
#include "tests/platform/host_fixture.h"

namespace {

// Small hand-written resource tables stand in for a plug-in module, and the tests run the host's
// dialog and alert calls on them through a context. A test first puts the user's answers into the
// current session, then makes the host call, then checks two sides: what the dialog procedure
// logged in its ProcLog, and what the session recorded, such as reports, alerts and focus. The
// session is shared state, so answers must be queued before the call, and a test that runs several
// dialogs resets it between them. The progress test needs no resources and uses the plain fixture.
const ResString kStrings[] = {
    {4, "Path non correct!"},
    {9, "Overwrite? "},
};
// Item 3 is the edit field that PathProc reads and writes. Ids 1 and 2 are the values the tests
// expect in the command log for OK and Cancel.
const ResDialogItem kPathItems[] = {
    {-1, RES_ITEM_STATIC, 7, 7, 40, 8, "Directory:"},
    {3, RES_ITEM_EDIT, 50, 7, 200, 13, ""},
    {1, RES_ITEM_DEFBUTTON, 260, 7, 50, 14, "Ok"},
    {2, RES_ITEM_BUTTON, 260, 25, 50, 14, "Cancel"},
};
// Has no edit item, and its default button is 7 rather than 1. Items that share a vertical
// position (46 or 57) come out as one line of the captured text, so "Measure", item 3 and item 103
// give "Measure 10 20".
const ResDialogItem kReportItems[] = {
    {-1, RES_ITEM_STATIC, 10, 10, 200, 8, "Statistic Report"},
    {-1, RES_ITEM_STATIC, 14, 46, 60, 8, "Measure"},
    {3, RES_ITEM_STATIC, 92, 46, 30, 8, ""},
    {103, RES_ITEM_STATIC, 127, 46, 30, 8, ""},
    {-1, RES_ITEM_STATIC, 14, 57, 60, 8, "Rests"},
    {4, RES_ITEM_STATIC, 92, 57, 30, 8, ""},
    {104, RES_ITEM_STATIC, 127, 57, 30, 8, ""},
    {7, RES_ITEM_DEFBUTTON, 140, 220, 50, 14, "Done"},
};
// The last number of each row is the length of its item array and must change together with it, as
// must the two counts in kResources.
const ResDialog kDialogs[] = {
    {500, "Pick a directory", 300, 60, "MS Sans Serif", 8, kPathItems, 4},
    {501, "The report", 300, 240, "MS Sans Serif", 8, kReportItems, 8},
};
const ResourceTable kResources = {kStrings, 2, kDialogs, 2, "test plug-in", "1.0"};

// What a dialog procedure saw and did, filled by the procedures below.
struct ProcLog {
    // Stays empty if the procedure never gets the initialisation message, which the
    // missing-template test relies on.
    std::string initText;            // the edit item's text at the initialisation message
    std::vector<std::string> typed;  // the edit item's text at each OK
    // Control ids in order of arrival, ignored ones included.
    std::vector<int> commands;
    int okBeforeEnd = 1;          // end the dialog at this OK (1 = the first)
    bool ignoreCommands = false;  // a broken procedure that never ends its dialog
};

// Serves most dialog tests; the ProcLog passed as data both steers it and collects its results.
// Any command other than OK ends the dialog without adding to typed, so a cancel shows up in
// commands alone.
int16_t HOST_API PathProc(HostDialog dialog, uint32_t message, uintptr_t wParam, intptr_t,
                          void* data) {
    ProcLog* log = (ProcLog*)data;
    // Holds 15 characters and the terminator, which is why the 19-character case is expected back
    // as "0123456789abcde".
    char text[16];
    if (message == HOST_MSG_INITDIALOG) {
        // Written and read back at once, so the log shows that item text already works during
        // initialisation.
        HostSetDialogItemText(dialog, 3, "prefilled", kVer);
        HostGetDialogItemText(dialog, 3, text, sizeof text, kVer);
        log->initText = text;
        return 1;
    }
    if (message != HOST_MSG_COMMAND) return 0;
    int control = (int)(wParam & 0xFFFF);
    // Logged before the ignoreCommands check, so that a procedure that never ends still leaves a
    // trace of each command.
    log->commands.push_back(control);
    if (log->ignoreCommands) return 1;
    if (control == HOST_CONTROL_OK) {
        HostGetDialogItemText(dialog, 3, text, sizeof text, kVer);
        log->typed.push_back(text);
        // The text just read is already counted. With okBeforeEnd 2, the first OK gives 1 < 2 and
        // stays open, and the second gives 2 < 2, which is false, and falls through to the end
        // call.
        if ((int)log->typed.size() < log->okBeforeEnd) {
            HostFocusDialogItem(dialog, 3, kVer);  // "retype", the dialog stays open
            return 1;
        }
    }
    HostEndDialog(dialog, kVer);
    return 1;
}

int16_t HOST_API ReportProc(HostDialog dialog, uint32_t message, uintptr_t wParam, intptr_t,
                            void* data) {
    ProcLog* log = (ProcLog*)data;
    if (message == HOST_MSG_INITDIALOG) {
        // Row by row, left column then right, so the values 10, 20, 30, 40 read in order in the
        // report text.
        const int items[4] = {3, 103, 4, 104};
        for (int i = 0; i < 4; i++)
            HostSetDialogItemNumber(dialog, items[i], 0, 10 * (i + 1), kVer);
        return 1;
    }
    if (message != HOST_MSG_COMMAND) return 0;
    log->commands.push_back((int)(wParam & 0xFFFF));
    HostEndDialog(dialog, kVer);
    return 1;
}

class DialogTest : public HostTest {
protected:
    // The context is built from the static kResources table, after the base fixture is ready, and
    // TearDown frees it before the base is taken down.
    void SetUp() override {
        HostTest::SetUp();
        context = MakeHostContext((ModuleHandle)&kResources);
    }
    void TearDown() override {
        FreeHostContext(context);
        HostTest::TearDown();
    }
    // Appends one answer to the end of the script; the host takes answers from it while a dialog
    // runs.
    void Script(zhost::DialogAction::Kind kind, const std::string& text = "") {
        zhost::DialogAction action;
        action.kind = kind;
        action.text = text;
        zhost::CurrentSession().dialogScript.push_back(action);
    }
    HostContext context = nullptr;
};

// Each row gives the script, the OK at which the procedure ends the dialog, and the expected log.
// Once the script is used up the host sends Cancel: one Type with okBeforeEnd 2 logs command 1,
// stays open, then logs 2.
TEST_F(DialogTest, ScriptedUserTypesConfirmsAndCancels) {
    using zhost::DialogAction;
    struct Case {
        const char* what;
        std::vector<std::pair<DialogAction::Kind, std::string>> script;
        int okBeforeEnd;
        std::vector<std::string> typed;
        std::vector<int> commands;
    } cases[] = {
        {"type", {{DialogAction::Type, "here/song"}}, 1, {"here/song"}, {1}},
        {"confirm the prefilled text", {{DialogAction::Confirm, ""}}, 1, {"prefilled"}, {1}},
        {"empty script cancels", {}, 1, {}, {2}},
        {"cancel", {{DialogAction::Cancel, ""}}, 1, {}, {2}},
        {"retype until it is taken",
         {{DialogAction::Type, "a"}, {DialogAction::Type, "b"}},
         2,
         {"a", "b"},
         {1, 1}},
        {"retype then run out", {{DialogAction::Type, "a"}}, 2, {"a"}, {1, 2}},
        {"type is cut to the buffer",
         {{DialogAction::Type, "0123456789abcdefXYZ"}},
         1,
         {"0123456789abcde"},
         {1}},
    };
    for (const Case& c : cases) {
        // Drops the answers and records of the previous row, so that each row starts from an empty
        // script.
        zhost::CurrentSession().reset();
        zhost::CurrentSession().quiet = true;
        for (const auto& step : c.script) Script(step.first, step.second);
        ProcLog log;
        log.okBeforeEnd = c.okBeforeEnd;
        HostRunModalDialog(500, PathProc, context, 0, &log, kVer);
        EXPECT_EQ(log.initText, "prefilled") << c.what;
        EXPECT_EQ(log.typed, c.typed) << c.what;
        EXPECT_EQ(log.commands, c.commands) << c.what;
        EXPECT_TRUE(zhost::CurrentSession().reports.empty()) << c.what;
    }
    // Seven rows ran, but each reset cleared the list, so only the last run is left.
    EXPECT_EQ(zhost::CurrentSession().dialogsRun, (std::vector<int>{500}));
}

TEST_F(DialogTest, RetypeFocusesTheEditItem) {
    Script(zhost::DialogAction::Type, "a");
    ProcLog log;
    log.okBeforeEnd = 2;
    HostRunModalDialog(500, PathProc, context, 0, &log, kVer);
    EXPECT_EQ(zhost::CurrentSession().focusedItem, 3);
}

// The five queued confirms arrive as five 1s, then the empty script adds a single Cancel. The host
// returns after that although HostEndDialog was never called. The report dialog gets its default
// button 7 and then the same Cancel.
TEST_F(DialogTest, ProcedureThatNeverEndsIsGivenUp) {
    for (int i = 0; i < 5; i++) Script(zhost::DialogAction::Confirm);
    ProcLog log;
    log.ignoreCommands = true;
    HostRunModalDialog(500, PathProc, context, 0, &log, kVer);
    EXPECT_EQ(log.commands, (std::vector<int>{1, 1, 1, 1, 1, 2}));

    ProcLog report;
    report.ignoreCommands = true;
    HostRunModalDialog(501, PathProc, context, 0, &report, kVer);
    EXPECT_EQ(report.commands, (std::vector<int>{7, 2}));
}

TEST_F(DialogTest, ReportIsCapturedAndClosedWithItsDefaultButton) {
    Script(zhost::DialogAction::Type, "not for the report");
    ProcLog log;
    HostRunModalDialog(501, ReportProc, context, 0, &log, kVer);
    EXPECT_EQ(log.commands, (std::vector<int>{7}));
    EXPECT_EQ(zhost::CurrentSession().dialogScript.size(), 1u);  // a report takes no script

    const auto& reports = zhost::CurrentSession().reports;
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].dialogId, 501);
    EXPECT_EQ(reports[0].title, "The report");
    EXPECT_EQ(reports[0].numbers, (std::map<int, int32_t>{{3, 10}, {103, 20}, {4, 30}, {104, 40}}));
    EXPECT_EQ(reports[0].text, "Statistic Report\nMeasure 10 20\nRests 30 40\n");
}

// An unknown dialog id, a null context and a null procedure each return 0 before any message is
// sent, hence the untouched log.
TEST_F(DialogTest, MissingTemplateOrContextRunsNothing) {
    ProcLog log;
    EXPECT_EQ(HostRunModalDialog(999, PathProc, context, 0, &log, kVer), 0);
    EXPECT_EQ(HostRunModalDialog(500, PathProc, nullptr, 0, &log, kVer), 0);
    EXPECT_EQ(HostRunModalDialog(500, nullptr, context, 0, &log, kVer), 0);
    EXPECT_TRUE(log.commands.empty());
    EXPECT_TRUE(log.initText.empty());
}

TEST_F(DialogTest, ItemCallsOnDeadOrUnknownDialogsAreRefused) {
    char buffer[8] = "xxxxxxx";
    // The address of a plain local buffer, so the handle is non-null but belongs to no running
    // dialog.
    HostDialog stranger = (HostDialog)buffer;
    EXPECT_EQ(HostGetDialogItemText(stranger, 3, buffer, sizeof buffer, kVer), 0);
    // A refused read still empties the buffer, so the caller does not go on with its old contents.
    EXPECT_EQ(buffer[0], '\0');
    HostSetDialogItemText(stranger, 3, "x", kVer);
    HostSetDialogItemNumber(nullptr, 3, 0, 5, kVer);
    HostFocusDialogItem(stranger, 3, kVer);
    HostEndDialog(nullptr, kVer);
    // A size of 0 leaves no room even for a terminator; the call must still return 0.
    EXPECT_EQ(HostGetDialogItemText(nullptr, 3, buffer, 0, kVer), 0);
    EXPECT_EQ(zhost::CurrentSession().focusedItem, 0);
}

// The extra text is appended as it is, so percent signs are not taken as formatting. A null
// context or an unknown string id contributes nothing and leaves the extra text alone.
TEST_F(DialogTest, AlertTextIsThePluginStringThenTheExtraText) {
    struct Case {
        HostContext context;
        int16_t kind, id;
        const char* extra;
        const char* text;
    } cases[] = {
        {context, HOST_ALERT_NOTICE, 4, nullptr, "Path non correct!"},
        {context, HOST_ALERT_NOTICE, 4, "C:\\x", "Path non correct!C:\\x"},
        {nullptr, 0, 0, "File not found.Please retype! ", "File not found.Please retype! "},
        {context, HOST_ALERT_NOTICE, 77, "only extra", "only extra"},  // no such string
        {context, HOST_ALERT_NOTICE, 4, "100% %s %n", "Path non correct!100% %s %n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostAlert(c.context, c.kind, c.id, c.extra, kVer), 1) << c.text;
    }
    const auto& alerts = zhost::CurrentSession().alerts;
    ASSERT_EQ(alerts.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < alerts.size(); i++) {
        EXPECT_EQ(alerts[i].text, cases[i].text);
        EXPECT_EQ(alerts[i].kind, cases[i].kind);
        EXPECT_EQ(alerts[i].id, cases[i].id);
    }
}

// Without a scripted answer a question is answered yes. The hook receives the joined text, the
// same as the alert list would hold.
TEST_F(DialogTest, QuestionsGetTheScriptedAnswerAndHooksSeeEveryAlert) {
    std::vector<std::string> seen;
    zhost::CurrentSession().onAlert = [&](const zhost::AlertShown& a) { seen.push_back(a.text); };
    EXPECT_EQ(HostAlert(context, HOST_ALERT_QUESTION, 9, nullptr, kVer), HOST_ANSWER_YES);
    zhost::CurrentSession().questionAnswer = HOST_ANSWER_NO;
    EXPECT_EQ(HostAlert(context, HOST_ALERT_QUESTION, 9, "song", kVer), HOST_ANSWER_NO);
    EXPECT_EQ(seen, (std::vector<std::string>{"Overwrite? ", "Overwrite? song"}));
    zhost::CurrentSession().reset();
    EXPECT_TRUE(zhost::CurrentSession().alerts.empty());
    EXPECT_TRUE((bool)zhost::CurrentSession().onAlert);  // hooks survive a reset
}

TEST_F(HostTest, ProgressCancelsAtTheScriptedStepAndAfter) {
    zhost::Session& session = zhost::CurrentSession();
    // Steps 1 and 2 return 1; step 3 and each later one return 0, yet the hook still sees all
    // four.
    session.cancelAtStep = 3;
    std::vector<long> steps;
    int ends = 0;
    session.onProgress = [&](long step, long) { steps.push_back(step); };
    session.onProgressEnd = [&] { ends++; };

    HostProgress handle = HostProgressStart(0, 5, kVer);
    ASSERT_NE(handle, 0);
    std::vector<int> results;
    for (int i = 0; i < 4; i++)
        results.push_back(HostProgressStep(handle, 1, 1, (int16_t)i, -1, kVer));
    EXPECT_EQ(results, (std::vector<int>{1, 1, 0, 0}));
    // The refused handle adds no step, which the list of four below confirms.
    EXPECT_EQ(HostProgressStep(handle + 1, 1, 1, 1, -1, kVer), 0);  // not a live display
    HostProgressEnd(handle, 1, kVer);
    // A second end is ignored: both the session's count and the hook's count stay at 1.
    HostProgressEnd(handle, 1, kVer);  // ended already
    EXPECT_EQ(steps, (std::vector<long>{1, 2, 3, 4}));
    EXPECT_EQ(session.progressTotal, 5);
    EXPECT_EQ(session.progressStarted, 1);
    EXPECT_EQ(session.progressEnded, 1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
