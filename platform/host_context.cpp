/*
 * Wraps a module handle in a heap record, reads it back and deletes it, accepting null contexts.
 */
#include "platform/host_context.h"

namespace zhost {

HostContext MakeHostContext(ModuleHandle module) { return new HostContextRecord{module}; }

void FreeHostContext(HostContext context) { delete context; }

ModuleHandle ContextModule(HostContext context) { return context ? context->module : nullptr; }

}  // namespace zhost
