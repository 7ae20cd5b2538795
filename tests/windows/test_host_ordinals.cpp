// The stand-in host's library exports every service at its ordinal and by ordinal only, as
// the host does: a plug-in that imports by those ordinals finds one distinct service at each.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "host/host_ordinals.h"
#include "host/host_services.h"

namespace {

struct Service {
    const char* name;
    int ordinal;
};

#define SERVICE_ROW(name, ordinal, bytes) {#name, ordinal},
const Service kServices[] = {HOST_SERVICE_ORDINALS(SERVICE_ROW)};
#undef SERVICE_ROW

TEST(HostOrdinals, EveryServiceAtItsOrdinalAndNoneByName) {
    HMODULE host = LoadLibraryA("zorvehost.dll");
    ASSERT_NE(host, nullptr);
    std::set<FARPROC> seen;
    for (const Service& service : kServices) {
        FARPROC byOrdinal = GetProcAddress(host, MAKEINTRESOURCEA(service.ordinal));
        EXPECT_NE(byOrdinal, nullptr) << service.name;
        EXPECT_TRUE(seen.insert(byOrdinal).second) << service.name << " shares its address";
        EXPECT_EQ(GetProcAddress(host, service.name), nullptr) << service.name;
    }
    EXPECT_EQ(seen.size(), 25u);
}

// A service reached by its ordinal is the service: the version check refuses a wrong version,
// and the whole-document region comes back for the right one.
TEST(HostOrdinals, ACallThroughTheOrdinalReachesTheService) {
    typedef void(HOST_API * RegionFn)(SelectionRegion*, SelectionRegion*, SelectionRegion*,
                                      uint32_t);
    RegionFn region = (RegionFn)GetProcAddress(LoadLibraryA("zorvehost.dll"), MAKEINTRESOURCEA(23));
    ASSERT_NE(region, nullptr);
    SelectionRegion whole;
    memset(&whole, 0x5A, sizeof whole);
    region(nullptr, nullptr, &whole, 0x1234u);
    EXPECT_EQ(whole.startSlot, 0x5A5A);
    region(nullptr, nullptr, &whole, HOST_INTERFACE_VERSION);
    EXPECT_EQ(whole.endPosition, REGION_POSITION_END);
}

}  // namespace
