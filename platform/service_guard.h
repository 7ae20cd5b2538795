// Shared by the host service modules: every service refuses a call whose version argument is
// not the interface version (it does nothing and returns 0).
#pragma once
#include "host/host_services.h"

namespace zhost {

inline bool VersionOk(uint32_t version) { return version == HOST_INTERFACE_VERSION; }

// Largest record a plug-in may save or create; host records are small, and a bound keeps a
// wild size from allocating the machine away.
const uint32_t kMaxRecordSize = 1u << 20;

}  // namespace zhost
