// Modal dialogs. A dialog is built from the calling plug-in's template, its procedure gets
// the initialisation message, and then the scripted user of the session acts on it until the
// procedure ends the dialog. A dialog without an edit item is a report: it is recorded as
// readable text with the numbers the plug-in put into it and closed with its default button.
// The template is read from the plug-in's resources each time, and the item services refuse
// an item id that it does not hold: they change nothing and record nothing.
#include <cstring>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/host_services.h"
#include "platform/host_context.h"
#include "platform/service_guard.h"
#include "platform/session.h"
#include "platform/system.h"

using zhost::VersionOk;

struct DialogItemState {
    int16_t id;
    ResItemKind kind;
    std::string text;
    bool hasNumber;
    int32_t number;
};

struct HostDialogRecord {
    zhost::DialogTemplate layout;
    std::vector<DialogItemState> items;
    std::map<int, int32_t> numbers;  // every number set, by item id
    bool ended;
};

namespace {

// A procedure that never ends its dialog must not hang the host.
const int kMaxPresses = 1000;

std::unordered_set<HostDialog>& LiveDialogs() {
    static std::unordered_set<HostDialog> live;
    return live;
}

HostDialog FindLive(HostDialog dialog) {
    return dialog && LiveDialogs().count(dialog) ? dialog : nullptr;
}

DialogItemState* FindItem(HostDialog dialog, int16_t item) {
    for (DialogItemState& state : dialog->items) {
        if (state.id == item) return &state;
    }
    return nullptr;
}

DialogItemState* FirstItemOfKind(HostDialog dialog, ResItemKind kind) {
    for (DialogItemState& state : dialog->items) {
        if (state.kind == kind) return &state;
    }
    return nullptr;
}

// The report as a user reads it: each label starts a line, and the numbers that follow it in
// the template are written after it.
std::string ReadableText(const HostDialogRecord& dialog) {
    std::string text;
    std::string line;
    for (const DialogItemState& item : dialog.items) {
        if (item.kind == RES_ITEM_BUTTON || item.kind == RES_ITEM_DEFBUTTON) continue;
        if (item.hasNumber) {
            line += " " + std::to_string(item.number);
        } else if (!item.text.empty()) {
            if (!line.empty()) text += line + "\n";
            line = item.text;
        }
    }
    if (!line.empty()) text += line + "\n";
    return text;
}

void RecordReport(const HostDialogRecord& dialog) {
    zhost::ReportShown report;
    report.dialogId = dialog.layout.id;
    report.title = dialog.layout.title;
    report.numbers = dialog.numbers;
    report.text = ReadableText(dialog);
    zhost::Session& session = zhost::CurrentSession();
    session.reports.push_back(report);
    if (session.onReport) session.onReport(report);
}

void Press(HostDialog dialog, HostDialogProc proc, void* userData, int control) {
    proc(dialog, HOST_MSG_COMMAND, (uintptr_t)control, 0, userData);
}

// The scripted user at an edit dialog: type and press OK, press OK, or press Cancel (also
// when the script has run out). Returns the last control pressed.
int ActOnEditDialog(HostDialog dialog, HostDialogProc proc, void* userData, DialogItemState* edit) {
    zhost::Session& session = zhost::CurrentSession();
    int lastControl = 0;
    for (int presses = 0; !dialog->ended && presses < kMaxPresses; presses++) {
        zhost::DialogAction action;
        action.kind = zhost::DialogAction::Cancel;
        if (!session.dialogScript.empty()) {
            action = session.dialogScript.front();
            session.dialogScript.pop_front();
        }
        if (action.kind == zhost::DialogAction::Cancel) {
            session.dialogCancelled = true;
            Press(dialog, proc, userData, HOST_CONTROL_CANCEL);
            return HOST_CONTROL_CANCEL;  // a dialog that ignores Cancel is given up
        }
        if (action.kind == zhost::DialogAction::Type) edit->text = action.text;
        session.lastTyped = edit->text;
        Press(dialog, proc, userData, HOST_CONTROL_OK);
        lastControl = HOST_CONTROL_OK;
    }
    return lastControl;
}

int ActOnReport(HostDialog dialog, HostDialogProc proc, void* userData) {
    RecordReport(*dialog);
    if (dialog->ended) return 0;
    DialogItemState* button = FirstItemOfKind(dialog, RES_ITEM_DEFBUTTON);
    int control = button ? button->id : HOST_CONTROL_OK;
    Press(dialog, proc, userData, control);
    if (dialog->ended) return control;
    Press(dialog, proc, userData, HOST_CONTROL_CANCEL);
    return HOST_CONTROL_CANCEL;
}

}  // namespace

extern "C" {

int16_t HostRunModalDialog(int16_t dialogId, HostDialogProc proc, HostContext context, int16_t flag,
                           void* userData, uint32_t version) {
    (void)flag;
    if (!VersionOk(version) || !proc) return 0;
    HostDialogRecord record;
    if (!zhost::LoadDialogTemplate(zhost::ContextModule(context), dialogId, &record.layout))
        return 0;
    record.ended = false;
    for (const zhost::DialogTemplateItem& item : record.layout.items)
        record.items.push_back({item.id, item.kind, item.text, false, 0});
    HostDialog dialog = &record;
    LiveDialogs().insert(dialog);
    zhost::CurrentSession().dialogsRun.push_back(dialogId);

    proc(dialog, HOST_MSG_INITDIALOG, 0, 0, userData);
    int lastControl = 0;
    DialogItemState* edit = FirstItemOfKind(dialog, RES_ITEM_EDIT);
    if (edit) {
        if (!record.ended) lastControl = ActOnEditDialog(dialog, proc, userData, edit);
    } else {
        lastControl = ActOnReport(dialog, proc, userData);
    }
    LiveDialogs().erase(dialog);
    return (int16_t)lastControl;
}

void HostEndDialog(HostDialog dialog, uint32_t version) {
    if (!VersionOk(version) || !FindLive(dialog)) return;
    dialog->ended = true;
}

int16_t HostGetDialogItemText(HostDialog dialog, int16_t item, char* buffer, int16_t capacity,
                              uint32_t version) {
    if (!VersionOk(version) || !buffer || capacity < 1) return 0;
    buffer[0] = '\0';
    if (!FindLive(dialog)) return 0;
    DialogItemState* state = FindItem(dialog, item);
    if (!state) return 0;
    size_t n = state->text.size();
    if (n > (size_t)(capacity - 1)) n = (size_t)(capacity - 1);
    memcpy(buffer, state->text.data(), n);
    buffer[n] = '\0';
    return (int16_t)n;
}

void HostSetDialogItemText(HostDialog dialog, int16_t item, const char* text, uint32_t version) {
    if (!VersionOk(version) || !FindLive(dialog)) return;
    DialogItemState* state = FindItem(dialog, item);
    if (!state) return;
    state->text = text ? text : "";
    state->hasNumber = false;
}

void HostSetDialogItemNumber(HostDialog dialog, int16_t item, int16_t numberFormat, int32_t value,
                             uint32_t version) {
    (void)numberFormat;
    if (!VersionOk(version) || !FindLive(dialog)) return;
    DialogItemState* state = FindItem(dialog, item);
    if (!state) return;
    dialog->numbers[item] = value;
    state->text = std::to_string(value);
    state->hasNumber = true;
    state->number = value;
}

void HostFocusDialogItem(HostDialog dialog, int16_t item, uint32_t version) {
    if (!VersionOk(version) || !FindLive(dialog)) return;
    if (FindItem(dialog, item)) zhost::CurrentSession().focusedItem = item;
}

}  // extern "C"
