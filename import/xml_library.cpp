#include "import/xml_library.h"
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

namespace {

bool gHeld = false;

}  // namespace

bool HoldXmlLibrary() {
    if (gHeld) return true;
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
        return false;
    }
    gHeld = true;
    return true;
}

// Balances the one initialisation when the host unloads the plug-in (or the process ends).
__attribute__((destructor)) static void ReleaseXmlLibrary() {
    if (!gHeld) return;
    gHeld = false;
    xercesc::XMLPlatformUtils::Terminate();
}
