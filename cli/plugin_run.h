// What the export and import commands share: finding and loading a plug-in, preparing the
// session that plays the user, and writing the alert and report files after the run.
#pragma once
#include <string>

#include "cli/alert_context.h"
#include "cli/commands.h"
#include "host/selection_region.h"
#include "platform/document.h"
#include "platform/plugin_loader.h"
#include "platform/scripted_run.h"
#include "platform/session.h"

namespace zcli {

extern const char kExporterFile[];
extern const char kImporterFile[];

// The plug-in file `fileName` in the --plugins folder, else beside the program (its link
// resolved), in the installed tree it belongs to, or where it was installed.
std::string PluginPath(const CommonOptions& common, const char* fileName);

// Sets the registry for the run and loads the plug-in. False with a message.
bool PreparePlugin(const CommonOptions& common, const char* fileName, zhost::Plugin* plugin,
                   std::string* error);

// Clears the session and installs the printing hooks for the plug-in.
zhost::Session& PrepareSession(const CommonOptions& common, const zhost::Plugin& plugin,
                               const RunFacts& facts);

// Writes --alerts and --report after the run; the exit status (0, or 1 with a message).
int FinishRun(const CommonOptions& common, const zhost::Session& session);

}  // namespace zcli
