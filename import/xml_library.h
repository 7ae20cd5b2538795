// Holding the XML library initialised across several parses. Initialising it from nothing
// costs milliseconds; while it is held, each parse's own initialise and terminate only count.
#pragma once

// True when the library is now held; false when it could not be initialised (each parse
// then reports that itself).
bool HoldXmlLibrary();
// Balances a HoldXmlLibrary that returned true.
void ReleaseXmlLibrary();
