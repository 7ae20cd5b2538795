#include "tests/support/host_fixture.h"

#include <stdlib.h>

namespace testsupport {

void HostFixture::SetUp() {
    zhost::SetCurrentDocument(&doc);
    zhost::CurrentSession().resetSilent();
}

void HostFixture::TearDown() {
    if (context != nullptr) zhost::FreeHostContext(context);
    context = nullptr;
    if (ownRegistry_) unsetenv("ZORVE_REGISTRY");
    zhost::CurrentSession().resetSilent();
    zhost::SetCurrentDocument(nullptr);
}

std::string HostFixture::UseOwnRegistry() {
    std::string registry = dir.file("registry.json");
    setenv("ZORVE_REGISTRY", registry.c_str(), 1);
    ownRegistry_ = true;
    return registry;
}

void HostFixture::WriteEmptyMappingTable() { WriteFile(dir.file("ExportZORVEXML.tab"), ""); }

HostContext HostFixture::MakeContext(const ResourceTable* resources) {
    if (context != nullptr) zhost::FreeHostContext(context);
    context = zhost::MakeHostContext((ModuleHandle)resources);
    return context;
}

}  // namespace testsupport
