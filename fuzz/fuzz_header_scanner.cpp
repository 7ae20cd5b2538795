// Fuzz target: any bytes as a file to classify by its tags and as a header document whose
// Filename values fill the score document list; also as a path for the import directory.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "import/header_scanner.h"
#include "import/import_driver.h"
#include "import/import_state.h"
#include "platform/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zhost::Session& session = zhost::CurrentSession();
    session.reset();
    session.quiet = true;

    char path[kImportPathSize];
    size_t length = size < sizeof path - 1 ? size : sizeof path - 1;
    memcpy(path, data, length);
    path[length] = '\0';
    DirectoryOf(path);

    if (size == 0) return 0;  // an empty memory file cannot be opened
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) return 0;
    CountTagsInFile(file, "score");
    rewind(file);
    memset(gImport.run.scoreDocuments, 0, sizeof gImport.run.scoreDocuments);
    ReadHeaderFileNamesFromFile(file, gImport.run.importDirectory);
    ShowSkippedScoreFiles();
    fclose(file);
    return 0;
}
