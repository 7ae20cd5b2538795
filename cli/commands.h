// The `zorve` commands. Each returns the program's exit status: 0 when the command did its
// work, 1 when one of its own outputs cannot be written, 2 for unusable options, a refused
// document file or a plug-in that cannot be loaded, 3 when the plug-in ended its run without
// doing the work (3 wins over 1). `diff` has its own: 0 the same, 1 different, 2 unreadable.
// Every failure has a line on standard error.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace zmusicxml {
class LostReport;
}

namespace zcli {

// Options every command accepts.
struct CommonOptions {
    std::string registry;  // registry file for the run (ZORVE_REGISTRY)
    std::string alerts;    // where the alerts go as JSON; empty: nowhere
    std::string report;    // where the report's numbers go as JSON; empty: nowhere
    std::string plugins;   // folder of the plug-ins; empty: beside the program
    bool quiet = false;
};

struct ExportOptions {
    std::string document;
    bool toGiven = false;
    std::string to;  // typed into the directory dialog
    // Not given: the whole document; given, they must hold a range (an empty one is refused).
    std::optional<std::string> staves;     // "A-B" staff slots
    std::optional<std::string> measures;   // "A-B"
    std::optional<std::string> positions;  // "START-END"; whole measures when not given
    std::string answer = "yes";            // when given; else yes with --to, no without
    bool answerGiven = false;
    bool cancelDialog = false;
    long cancelAfter = 0;  // 0: never
};

struct ImportOptions {
    std::string path;           // typed into the import dialog
    std::string save;           // where the document is written afterwards
    std::string startDocument;  // empty: a new document
    std::vector<std::string> retype;
    bool raw = false;
    bool complete = false;  // the host restores what the package carries and the importer left
    std::vector<std::string>* completionProblems = nullptr;  // gets the completion's problems
    zmusicxml::LostReport* marksLost = nullptr;  // gets the marks the completion could not restore
};

struct RenderOptions {
    std::string document;
    std::string svg;   // page 1's SVG drawing; later pages beside it; empty: nowhere
    std::string html;  // where the page that holds every drawing goes; empty: nowhere
    std::string png;   // page 1's image; later pages beside it
    std::string pdf;
    std::string page = "a4";
    double dpi = 150;
    std::string table;  // the mapping table; empty: the one beside the document, if any
    int seconds = 60;   // how long the engraver may take
};

struct FromMusicXmlOptions {
    std::string input;  // .musicxml, .xml or .mxl
    std::string save;   // the document file; the mapping table goes beside it
    std::string lost;   // where the lost report goes as JSON; empty: nowhere
    bool raw = false;
    bool quiet = false;
};

struct ToMusicXmlOptions {
    std::string document;
    std::string out;  // .musicxml, .xml or .mxl
};

struct ConvertOptions {
    std::vector<std::string> inputs;  // scores, packages, or folders of them
    std::string to;                   // each input gets a folder of its own here
    int jobs = 0;                     // processes at once; 0: one per core
};

int RunMenu(const CommonOptions& common);
int RunShow(const std::string& documentPath);
int RunKinds();
int RunRender(const RenderOptions& options);
int RunExport(const ExportOptions& options, const CommonOptions& common);
int RunImport(const ImportOptions& options, const CommonOptions& common);
int RunFromMusicXml(const FromMusicXmlOptions& options);
int RunToMusicXml(const ToMusicXmlOptions& options);
int RunConvert(const ConvertOptions& options, const CommonOptions& common);

// Prints "zorve: <message>" as one line on standard error and returns `status`.
int Fail(int status, const std::string& message);

}  // namespace zcli
