// The base of the tests that work on a document in this process: a fresh document made the
// current one, a silent session whose hooks are cleared when the test ends (hooks set by a
// test capture its locals, so none may outlive it), a temporary folder, and on request the
// test's own registry, an empty mapping table and a host context for a plug-in's resources.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/document.h"
#include "platform/host_context.h"
#include "platform/session.h"
#include "resources/resource_types.h"
#include "tests/support/test_support.h"

namespace testsupport {

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A registry file in the test's folder for the rest of the test; returns its path.
    std::string UseOwnRegistry();
    // An empty mapping table in the test's folder, where the exporter looks for one beside
    // the package: it keeps the table's notice out of the run.
    void WriteEmptyMappingTable();
    // The host context of a plug-in with these resources, freed when the test ends.
    HostContext MakeContext(const ResourceTable* resources);

    TempDir dir;
    zhost::Document doc;
    HostContext context = nullptr;

private:
    bool ownRegistry_ = false;
};

}  // namespace testsupport
