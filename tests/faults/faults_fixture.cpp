#include "tests/faults/faults_fixture.h"

#include <cstdlib>
#include <cstring>

#include "host/win_facilities.h"

namespace faulttest {

std::string SavedDirectory(const std::string& registry) {
    setenv("ZORVE_REGISTRY", registry.c_str(), 1);
    WinRegKey key = nullptr;
    if (WinRegOpenKey("Software\\FinalePlugIn", 0, &key) != WIN_ERROR_SUCCESS) return "";
    char value[WIN_MAX_PATH + 1] = {0};
    uint32_t size = WIN_MAX_PATH;
    int32_t result = WinRegQueryValue(key, "Export-ZORVEXML", value, &size);
    WinRegCloseKey(key);
    return result == WIN_ERROR_SUCCESS ? std::string(value, strnlen(value, size)) : "";
}

}  // namespace faulttest
