// One benchmark case: a generated score of S staves and M measures, exported and imported
// in this process, with the two floors measured on the bytes the export wrote. Each case
// runs in a child process of its own, so that its heap and its peak resident size are its
// own, and hands back a plain record.
#pragma once
#include <cstdint>
#include <string>

namespace zbench {

struct BenchSettings {
    std::string work;  // folder for the packages and floor files
    int repeat = 3;    // timed runs per figure; the best is kept
    // For profiling one side: "export" runs only the exports, "import" one export and then
    // only the imports. Empty: everything.
    std::string only;
};

struct CaseResult {
    int staves = 0, measures = 0;
    bool ok = false;
    char error[160] = {0};
    double buildSeconds = 0;            // generating the document
    int64_t documentBytes = 0;          // heap the generated document holds
    double exportSeconds = 0;           // best export run
    double writeFloorSeconds = 0;       // best fwrite of the package's bytes, piece by piece
    double bulkWriteSeconds = 0;        // the same bytes, one fwrite per file
    int64_t packageBytes = 0;           // score documents, header and logs
    int64_t partScoreBytes = 0;         // the part score documents the importer reads
    double importSeconds = 0;           // best import run
    double parseFloorSeconds = 0;       // best empty-handler parse of the part score documents
    double completeSeconds = 0;         // best host completion of the import (ties, tuplets, ...)
    int64_t exportExtraBytes = 0;       // heap peak during an export beyond the loaded document
    int64_t importPeakBytes = 0;        // heap peak during an import (built document and parser)
    int64_t importedDocumentBytes = 0;  // heap the imported document holds afterwards
    int importedStaves = 0, importedMeasures = 0;
    int64_t maxResidentKb = 0;  // peak resident size of the case's process
};

struct DocumentFileResult {
    int staves = 0, measures = 0;
    bool ok = false;
    char error[160] = {0};
    double saveSeconds = 0, loadSeconds = 0;
    int64_t fileBytes = 0;
    int64_t loadPeakBytes = 0;  // the heap's peak during a load, beyond what was held before
};

// Both run the case in a child process and wait for it.
CaseResult RunPluginCase(const BenchSettings& settings, int staves, int measures);
DocumentFileResult RunDocumentFileCase(const BenchSettings& settings, int staves, int measures);

}  // namespace zbench
