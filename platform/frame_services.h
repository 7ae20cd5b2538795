// What the host does with the entry frames it handed out, beyond the services themselves.
#pragma once

namespace zhost {

// Releases every frame still live, dropping what was inserted into it and never saved. A
// plug-in holds a frame only within its command; the host calls this when the command ends.
void ReleaseAllFrames();

}  // namespace zhost
