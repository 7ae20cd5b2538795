/*
 * Zeroes one lifetime's part of the shared record and leaves the others alone.
 */
#include "import/import_state.h"

#include "import/figure_builder.h"

ImportState gImport;

void ResetImportRun() { gImport.run = ImportRunState{}; }

void ResetImportDocument() {
    gImport.document = ImportDocumentState{};
    ClearLastAccidentalNote();
}
