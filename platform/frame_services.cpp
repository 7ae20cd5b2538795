// The entry frame services: a plug-in gets a heap copy of one frame, may grow it with blank
// entries, writes it back and releases it. The host tracks every copy it handed out, so a
// released, foreign or damaged frame pointer is refused instead of being followed.
#include <cstring>
#include <memory>
#include <vector>

#include "host/entry_records.h"
#include "host/host_services.h"
#include "platform/document.h"
#include "platform/service_guard.h"

namespace {

const uint32_t kFrameMarker = 0x46524D45;  // set while the copy is live
const int kLayers = 4;
const int kMaxEntries = zhost::Document::kMostFrameEntries;

// The copy handed to a plug-in: the public frame first, then the host's bookkeeping.
struct HostFrameCopy {
    HostEntryFrame frame;
    uint32_t marker;
    int16_t staffId;
    int16_t measure;
    int16_t layer;  // 1..4
    zhost::Bytes storage;
};

// The copies handed out and not yet released. A plug-in holds one or two at a time, so a
// list searched from its newest end finds a frame at once and costs no allocation per load.
std::vector<std::unique_ptr<HostFrameCopy>>& LiveFrames() {
    static std::vector<std::unique_ptr<HostFrameCopy>> live;
    return live;
}

// The position of the live copy `frame` in the list, or -1 (also for null or a damaged copy).
long LiveIndex(const HostEntryFrame* frame) {
    if (!frame) return -1;
    auto& live = LiveFrames();
    for (size_t i = live.size(); i-- > 0;) {
        if (&live[i]->frame == frame) return live[i]->marker == kFrameMarker ? (long)i : -1;
    }
    return -1;
}

// Released copies are kept for the next load, storage and all: the importer loads, grows,
// saves and releases a frame for every figure it adds.
std::vector<std::unique_ptr<HostFrameCopy>>& SpareCopies() {
    static std::vector<std::unique_ptr<HostFrameCopy>> spare;
    return spare;
}
const size_t kSpareCopiesKept = 8;

std::unique_ptr<HostFrameCopy> NewCopy() {
    auto& spare = SpareCopies();
    if (spare.empty()) return std::make_unique<HostFrameCopy>();
    std::unique_ptr<HostFrameCopy> copy = std::move(spare.back());
    spare.pop_back();
    return copy;
}

HostFrameCopy* FindLive(const HostEntryFrame* frame) {
    long index = LiveIndex(frame);
    return index < 0 ? nullptr : LiveFrames()[index].get();
}

// The plug-in may lower the count to drop entries but never point the frame elsewhere or
// claim more entries than the copy holds.
bool FrameIntact(const HostFrameCopy& copy) {
    if (copy.frame.count < 0) return false;
    if ((size_t)copy.frame.count * ENTRY_RECORD_SIZE > copy.storage.size()) return false;
    return copy.frame.count == 0 || copy.frame.entries == copy.storage.data();
}

void Publish(HostFrameCopy& copy, int count) {
    copy.frame.entries = copy.storage.empty() ? nullptr : copy.storage.data();
    copy.frame.count = (int16_t)count;
}

}  // namespace

extern "C" {

HostEntryFrame* HostLoadEntryFrame(int16_t listWord, int16_t slot, int16_t measure,
                                   int16_t layer, int16_t one, uint32_t version) {
    (void)one;
    if (!zhost::VersionOk(version) || listWord != 0 || layer < 0 || layer >= kLayers) {
        return nullptr;
    }
    const zhost::Document& document = zhost::CurrentDocument();
    int16_t staffId = document.staffOfSlot(slot);
    if (staffId == 0) return nullptr;
    const zhost::Bytes* entries = document.frame(staffId, measure, layer + 1);
    if (!entries || entries->size() / ENTRY_RECORD_SIZE > (size_t)kMaxEntries) return nullptr;

    std::unique_ptr<HostFrameCopy> copy = NewCopy();
    copy->marker = kFrameMarker;
    copy->staffId = staffId;
    copy->measure = measure;
    copy->layer = (int16_t)(layer + 1);
    copy->storage = *entries;
    Publish(*copy, (int)(entries->size() / ENTRY_RECORD_SIZE));
    HostEntryFrame* frame = &copy->frame;
    LiveFrames().push_back(std::move(copy));
    return frame;
}

void HostSaveEntryFrame(HostEntryFrame* frame, uint32_t version) {
    if (!zhost::VersionOk(version)) return;
    HostFrameCopy* copy = FindLive(frame);
    if (!copy || !FrameIntact(*copy)) return;
    // The copy keeps its zero numbers: a plug-in sees the host's numbers only after a
    // fresh load. Only a count lowered by the plug-in needs a shortened copy.
    size_t size = (size_t)copy->frame.count * ENTRY_RECORD_SIZE;
    zhost::Document& document = zhost::CurrentDocument();
    if (size == copy->storage.size()) {
        document.storeFrame(copy->staffId, copy->measure, copy->layer, copy->storage);
        return;
    }
    zhost::Bytes entries(copy->storage.begin(), copy->storage.begin() + size);
    document.storeFrame(copy->staffId, copy->measure, copy->layer, entries);
}

void HostReleaseEntryFrame(HostEntryFrame* frame, uint32_t version) {
    if (!zhost::VersionOk(version)) return;
    long index = LiveIndex(frame);
    if (index < 0) return;
    auto& live = LiveFrames();
    live[index]->marker = 0;
    if (SpareCopies().size() < kSpareCopiesKept) SpareCopies().push_back(std::move(live[index]));
    live.erase(live.begin() + index);
}

int16_t HostInsertEntries(HostEntryFrame* frame, int16_t position, int16_t count,
                          uint32_t version) {
    if (!zhost::VersionOk(version)) return 0;
    HostFrameCopy* copy = FindLive(frame);
    if (!copy || !FrameIntact(*copy)) return 0;
    int current = copy->frame.count;
    if (count < 1 || position < 0 || position > current || current + count > kMaxEntries) return 0;
    // Entries past the count (dropped by the plug-in) are gone for good.
    copy->storage.resize((size_t)current * ENTRY_RECORD_SIZE);
    copy->storage.insert(copy->storage.begin() + (size_t)position * ENTRY_RECORD_SIZE,
                         (size_t)count * ENTRY_RECORD_SIZE, 0);
    Publish(*copy, current + count);
    return 1;
}

}  // extern "C"
