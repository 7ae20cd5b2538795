#include "import/xml_library.h"
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLException.hpp>

bool HoldXmlLibrary() {
    try {
        xercesc::XMLPlatformUtils::Initialize();
    } catch (const xercesc::XMLException&) {
        return false;
    }
    return true;
}

void ReleaseXmlLibrary() { xercesc::XMLPlatformUtils::Terminate(); }
