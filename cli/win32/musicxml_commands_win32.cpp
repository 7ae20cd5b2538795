// The MusicXML commands on Windows: the bridge needs pugixml and libzip, which the Windows
// build does not carry, so from-musicxml, to-musicxml and convert say so and do nothing.
#include "cli/commands.h"

namespace zcli {

namespace {

int Unavailable(const char* command) {
    return Fail(2, std::string(command) + " is not part of the Windows build of zorve");
}

}  // namespace

int RunFromMusicXml(const FromMusicXmlOptions&) { return Unavailable("from-musicxml"); }
int RunToMusicXml(const ToMusicXmlOptions&) { return Unavailable("to-musicxml"); }
int RunConvert(const ConvertOptions&, const CommonOptions&) { return Unavailable("convert"); }

}  // namespace zcli
