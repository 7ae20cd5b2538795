/*
 * Fills the shared session before the plug-in starts, replacing any dialog actions left from an
 * earlier run.
 */
#include "platform/scripted_run.h"

namespace zhost {

int16_t RunPluginCommand(const Plugin& plugin, Document& document, const UserScript& script,
                         SelectionRegion* first, SelectionRegion* second) {
    Session& session = CurrentSession();
    session.dialogScript.assign(script.dialogs.begin(), script.dialogs.end());
    session.questionAnswer = script.answer;
    session.cancelAtStep = script.cancelAtStep;
    // Named, so the document stays current until the invocation has returned.
    CurrentDocumentScope current(document);
    return InvokePlugin(plugin, first, second);
}

}  // namespace zhost
