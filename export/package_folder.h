// The package folder of a run: written fresh beside the package directory and put in its
// place at the end, or, where that cannot be, file by file inside it.
#pragma once
#include <cstdio>
#include <cstdint>
#include "export/export_state.h"

// A run writes into a fresh folder beside the package directory, which takes the previous
// package's place only at the end: a run that is killed or ends with an alert leaves the
// previous package whole. Where no fresh folder can be made beside it and put in its place
// (a parent that may not be written, a package directory that is a mount point, paths that
// would pass the system's limit, an entry of the previous package that cannot be carried
// over), the run writes inside the package directory: each file new under a short name of its
// own, renamed over the file of the previous package once it is written whole.
enum PackagePlace { kPackageNew, kPackageExists, kPackageBlocked };

// What stands at the package directory's path: nothing, a folder (or a link to one), or
// anything else, which the package cannot replace. Remembers the place for the calls below.
int FindPackagePlace(const char* packageDirectory);

// How the previous package's file `fileName`, which the run will replace, stands: one of the
// WIN_REPLACE_ values (free when there is no previous package).
int PackageFileState(const char* fileName);

// True when a file of the previous package is held open by another program, so that the
// previous package could not be moved or removed.
bool PackageHeld();

// Begins the package: a fresh folder beside the package directory with the previous
// package's entries carried into it, or else the package directory itself (made when it
// does not exist). `longestName` is the length of the longest file name the run writes.
// False when neither can be had.
bool BeginPackageFolder(size_t longestName);

// Creates the new file `fileName` of the package, never through a link. Null when it cannot
// be made, or when a folder of the previous package has that name.
FILE* CreatePackageFile(const char* fileName);

// Closes a file of CreatePackageFile (when not null) and, when it was `written` whole, gives
// it its place in the package. False when any write to it, the close or that failed.
bool ClosePackageFile(FILE* file, bool written);

// Puts the package in place: the previous package's other entries carried over and the fresh
// folder put in its place. False when that could not be done, and the previous package is
// then as it was.
bool PlacePackageFolder();

// Removes what the run wrote and has not put in place.
void DiscardPackageFolder();
