// The host context that the host hands to a plug-in's invoke entry point. The alert and
// dialog services find the calling plug-in's strings and dialog templates through it.
#pragma once
#include "host/host_services.h"
#include "host/plugin_module.h"

struct HostContextRecord {
    ModuleHandle module;
};

namespace zhost {

// A context for a plug-in whose module handle is `module`; free it after the call.
HostContext MakeHostContext(ModuleHandle module);
void FreeHostContext(HostContext context);
// The module of a context; null for a null context.
ModuleHandle ContextModule(HostContext context);

}  // namespace zhost

using zhost::FreeHostContext;
using zhost::MakeHostContext;
