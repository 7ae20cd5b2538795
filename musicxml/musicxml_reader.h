// Reads a partwise MusicXML score into a HostScore: one host staff per MusicXML staff, the
// measures with their times, keys, barlines and repeats, the clefs, and the notes, chords
// and rests of up to four voices per staff as layers, with ties, slurs, tuplets, grace
// notes, articulations, dynamics, words, chord symbols, lyrics and credits. What the host
// cannot hold is counted in the lost report, by kind.
#pragma once
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "musicxml/host_score.h"
#include "musicxml/lost_report.h"

namespace zmusicxml {

// The most the reader accepts; a score beyond them is refused.
const int kMaxMeasures = 32767;  // the host numbers measures with 16 bits
const int kMaxStaves = 512;
// Staves times measures: what a score may ask the host to hold. A real score has tens of
// thousands; the largest the benchmarks convert has 100,000.
const int64_t kMaxStaffMeasures = 1000000;
const int kMaxStavesPerPart = 16;
const long long kMaxDivisions = 10000000;
const long long kMaxDuration = 1000000000;

// False, with a one-line message, for a score that cannot be read at all.
bool ReadMusicXml(const pugi::xml_document& doc, HostScore* score, LostReport* lost,
                  std::string* error);

}  // namespace zmusicxml
