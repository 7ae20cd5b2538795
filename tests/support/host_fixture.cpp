/*
 * Installs one test's document and a reset session as the process-wide current ones, and undoes
 * that when the test ends.
 */
#include "tests/support/host_fixture.h"

#include "platform/system.h"

namespace testsupport {

void HostFixture::SetUp() {
    zhost::SetCurrentDocument(&doc);
    zhost::CurrentSession().resetSilent();
}

void HostFixture::TearDown() {
    if (context != nullptr) zhost::FreeHostContext(context);
    context = nullptr;
    if (ownRegistry_) zhost::UseRegistry("");
    zhost::CurrentSession().resetSilent();
    // The document is a member and dies with the fixture, so the host must not keep pointing at
    // it.
    zhost::SetCurrentDocument(nullptr);
}

std::string HostFixture::UseOwnRegistry() {
    std::string registry = dir.file("registry.json");
    zhost::UseRegistry(registry);
    ownRegistry_ = true;
    return registry;
}

void HostFixture::WriteEmptyMappingTable() { WriteFile(dir.file("ExportZORVEXML.tab"), ""); }

HostContext HostFixture::MakeContext(const ResourceTable* resources) {
    // One context is held at a time: a second call frees the first, so its handle must no longer
    // be used.
    if (context != nullptr) zhost::FreeHostContext(context);
    context = zhost::MakeHostContext((ModuleHandle)resources);
    return context;
}

}  // namespace testsupport
