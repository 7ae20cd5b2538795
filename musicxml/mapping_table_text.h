// The mapping table ("ExportZORVEXML.tab") that tells the exporter what each articulation,
// dynamic, one-character text and chord symbol of a score read from MusicXML stands for.
#pragma once
#include <string>

#include "musicxml/host_score.h"

namespace zmusicxml {

std::string MappingTableText(const HostScore& score);

// The table's file name, which the exporter looks for in the folder above the package.
extern const char kMappingTableName[];

}  // namespace zmusicxml
