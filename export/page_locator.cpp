// Where each measure of the first exported staff stands in the host's layout: its page and
// its staff system. A new page has its texts and graphics counted, a measure with smart
// shapes has them counted. Nothing of this reaches the score documents.
#include "export/page_locator.h"

#include <cstring>
#include "export/export_state.h"
#include "export/smart_shapes.h"
#include "export/text_export.h"
#include "host/le_access.h"
#include "host/record_access.h"
#include "host/record_tags.h"
#include "host/score_records.h"

namespace {

// Page and system numbers are searched below this.
constexpr int32_t kNumberLimit = 0xFFFE;

bool LoadLayoutRecord(uint32_t tag, int32_t number, uint8_t* record, uint32_t size) {
    uint16_t key[2] = {(uint16_t)number, 0};
    return HostLoadFixedRecord(tag, key, record, size);
}

bool SystemExists(int32_t system) {
    uint8_t record[STAFF_SYSTEM_RECORD_SIZE];
    return LoadLayoutRecord(TAG_STAFF_SYSTEM, system, record, sizeof(record));
}

// Finds the staff system that holds `measure`, from the one after the current system on.
// False when the layout has no such system; the locator then stays as it was.
bool FindSystem(PageSystemLocator* locator, int16_t measure) {
    for (int32_t system = locator->system + 1; system < kNumberLimit; ++system) {
        uint8_t record[STAFF_SYSTEM_RECORD_SIZE];
        if (!LoadLayoutRecord(TAG_STAFF_SYSTEM, system, record, sizeof(record))) return false;
        int32_t first = LeGetU16(record, STAFF_SYSTEM_OFF_FIRST_MEASURE);
        int32_t next = LeGetU16(record, STAFF_SYSTEM_OFF_NEXT_FIRST_MEASURE);
        if (first <= measure && measure < next) {
            locator->system = system;
            locator->systemFirstMeasure = first;
            locator->nextSystemFirstMeasure = next;
            return true;
        }
    }
    return false;
}

// Finds the page that holds the located system: the last page whose first system is not
// above it, and the first system after that page.
void FindPage(PageSystemLocator* locator) {
    int32_t system = locator->system;
    int32_t page = locator->page;
    int32_t firstSystem = system;
    int32_t nextFirstSystem = system;
    for (int32_t candidate = locator->page + 1; candidate < kNumberLimit; ++candidate) {
        uint8_t record[PAGE_RECORD_SIZE];
        if (!LoadLayoutRecord(TAG_PAGE, candidate, record, sizeof(record))) {
            // The last page runs up to the last system of the layout.
            int32_t after = system + 1;
            while (after < kNumberLimit && SystemExists(after)) ++after;
            nextFirstSystem = after;
            break;
        }
        int32_t pageFirst = LeGetU16(record, PAGE_OFF_FIRST_SYSTEM);
        if (pageFirst > system) {
            nextFirstSystem = pageFirst;
            break;
        }
        if (pageFirst > 0) {
            page = candidate;
            firstSystem = pageFirst;
        }
    }
    locator->page = page;
    locator->pageFirstSystem = firstSystem;
    locator->nextPageFirstSystem = nextFirstSystem;
}

// Brings the locator to `measure`. False when the layout has no staff system for it.
bool Locate(PageSystemLocator* locator, int16_t measure) {
    if (locator->system != 0 && locator->page != 0 && locator->systemFirstMeasure <= measure &&
        measure < locator->nextSystemFirstMeasure)
        return true;
    if (locator->page == 0) {
        uint8_t record[PAGE_RECORD_SIZE];
        if (!LoadLayoutRecord(TAG_PAGE, 1, record, sizeof(record)))
            HostLayoutUpdate(1, 0, HOST_INTERFACE_VERSION);
    }
    if (measure < locator->systemFirstMeasure) memset(locator, 0, sizeof(*locator));
    if (!FindSystem(locator, measure)) return false;
    if (locator->page != 0 && locator->pageFirstSystem <= locator->system &&
        locator->system < locator->nextPageFirstSystem)
        return true;
    FindPage(locator);
    return true;
}

}  // namespace

int16_t PageOf(PageSystemLocator* locator, int16_t measure) {
    return Locate(locator, measure) ? locator->page : 0;
}

int16_t SystemOf(PageSystemLocator* locator, int16_t measure) {
    return Locate(locator, measure) ? locator->system : 0;
}

void ResetPageSystemState() { memset(&gExport.pages, 0, sizeof(gExport.pages)); }

int16_t PlaceMeasure(ExportStatistics* stats, int16_t measure, const uint8_t* measureRecord) {
    PageSystemState& state = gExport.pages;
    int16_t page = PageOf(&state.locator, measure);
    if (page == 0) return 0;
    if (page != state.lastPage) {
        CountPageTexts(stats, page);
        state.lastPage = page;
    }
    int16_t system = SystemOf(&state.locator, measure);
    if (system == 0) return 0;
    state.lastSystem = system;
    if (MeasureShapeFlags(measureRecord) & MEASURE_SHAPE_FLAG_SMART_SHAPES)
        CountSmartShapes(&gExport.smartShapes, stats, measure);
    return 1;
}
