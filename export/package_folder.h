// The package folder of a run: written fresh beside the package directory, put in its place
// at the end.
#pragma once
#include <cstdio>
#include <cstdint>
#include "export/export_state.h"

// A run writes into a fresh folder beside the package directory, which takes the previous
// package's place only at the end: a run that is killed or ends with an alert leaves the
// previous package whole.
enum PackagePlace { kPackageNew, kPackageExists, kPackageBlocked };

// What stands at the package directory's path: nothing, a folder (or a link to one), or
// anything else, which the package cannot replace. Remembers the place for the calls below.
int FindPackagePlace(const char* packageDirectory);

// Creates the fresh folder beside the package directory.
bool BeginPackageFolder();

// Creates a new file of the package in the fresh folder, its name formatted from our own
// format; never through a link. Null when it cannot be made, or when a folder of the
// previous package has that name.
FILE* CreatePackageFile(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Carries the previous package's other entries over and puts the fresh folder in its place;
// false when that could not be done, and the previous package is then as it was.
bool PlacePackageFolder();

// Removes the fresh folder and what the run wrote into it.
void DiscardPackageFolder();
