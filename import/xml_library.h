// Keeping the XML library initialised while the plug-in is loaded. Initialising it from
// nothing costs milliseconds (it builds its character tables); once it is held, the
// initialisation each parse asks for only counts up, and its end counts down again.
#pragma once

// True when the library is held, initialising it on the first call; false when it could
// not be initialised (each parse then reports that itself, and a later call tries again).
// It is released when the plug-in library is unloaded.
bool HoldXmlLibrary();
