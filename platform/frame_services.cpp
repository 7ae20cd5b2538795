// The entry frame services. A plug-in that loads a frame nobody else holds gets the host's own
// entries, lent to it (copy-on-write): loading, saving and releasing cost nothing that grows
// with the frame, which matters because the importer loads, grows and saves a layer's frame
// for every figure it adds. While the frame is held, nothing else changes it: anything else
// that writes it (another copy of it saved, its staff or measure removed) writes fresh
// storage, and the holder keeps the entries it got. What the plug-in writes into lent entries
// is the document's at once; entries it inserts are its own until it saves, and a release
// without a save drops them. A second copy of a frame that is held is a copy of its own.
//
// The host tracks every frame it handed out, so a released, foreign or damaged frame pointer
// is refused instead of being followed.
#include "platform/frame_services.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "host/entry_records.h"
#include "host/host_services.h"
#include "platform/document.h"
#include "platform/service_guard.h"

namespace {

const uint32_t kFrameMarker = 0x46524D45;  // set while the frame is live
const int kLayers = 4;
const int kMaxEntries = zhost::Document::kMostFrameEntries;

// The frame handed to a plug-in: the public frame first, then the host's bookkeeping.
struct HostFrameCopy {
    HostEntryFrame frame;
    uint32_t marker;
    int16_t staffId;
    int16_t measure;
    int16_t layer;                          // 1..4
    std::shared_ptr<zhost::Bytes> storage;  // the document's own entries, or the plug-in's copy
    bool lent;                              // `storage` was the document's when it was handed out
    size_t held;  // entries of lent storage that the document counts (the rest are inserted)
    // The first entry a save brings up to date: the frame's last entry when it was handed
    // out, where a plug-in that builds a layer adds to it.
    size_t firstChanged;
};

// The frames handed out and not yet released. A plug-in holds one or two at a time, so a
// list searched from its newest end finds a frame at once and costs no allocation per load.
std::vector<std::unique_ptr<HostFrameCopy>>& LiveFrames() {
    static std::vector<std::unique_ptr<HostFrameCopy>> live;
    return live;
}

// The position of the live frame `frame` in the list, or -1 (also for null or a damaged one).
long LiveIndex(const HostEntryFrame* frame) {
    if (!frame) return -1;
    auto& live = LiveFrames();
    for (size_t i = live.size(); i-- > 0;) {
        if (&live[i]->frame == frame) return live[i]->marker == kFrameMarker ? (long)i : -1;
    }
    return -1;
}

// Released records are kept for the next load.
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

// The live frame that holds `entries` lent, if any.
const HostFrameCopy* Holder(const zhost::Bytes* entries) {
    for (const auto& copy : LiveFrames())
        if (copy->lent && copy->storage.get() == entries) return copy.get();
    return nullptr;
}

size_t StoredEntries(const HostFrameCopy& copy) {
    return copy.storage ? copy.storage->size() / ENTRY_RECORD_SIZE : 0;
}

// The plug-in may lower the count to drop entries but never point the frame elsewhere or
// claim more entries than it holds.
bool FrameIntact(const HostFrameCopy& copy) {
    if (copy.frame.count < 0) return false;
    if ((size_t)copy.frame.count > StoredEntries(copy)) return false;
    return copy.frame.count == 0 || copy.frame.entries == copy.storage->data();
}

void Publish(HostFrameCopy& copy, int count) {
    copy.frame.entries = copy.storage && !copy.storage->empty() ? copy.storage->data() : nullptr;
    copy.frame.count = (int16_t)count;
}

// True while lent storage is still the document's: the document is its only other owner,
// so once the document has let it go (written fresh storage, removed the frame) the plug-in
// holds it alone.
bool StillLent(const HostFrameCopy& copy) { return copy.lent && copy.storage.use_count() > 1; }

// Gives the document back its entries as it counts them: what the plug-in inserted and did
// not save goes.
void DropInserted(HostFrameCopy& copy) {
    if (StillLent(copy)) copy.storage->resize(copy.held * ENTRY_RECORD_SIZE);
}

// The plug-in's frame becomes a copy of its own (its first `count` entries); the document
// keeps its entries as it counts them.
void Detach(HostFrameCopy& copy, size_t count) {
    auto own = std::make_shared<zhost::Bytes>(copy.storage->begin(),
                                              copy.storage->begin() + count * ENTRY_RECORD_SIZE);
    DropInserted(copy);
    copy.storage = std::move(own);
    copy.lent = false;
}

void Release(size_t index) {
    auto& live = LiveFrames();
    HostFrameCopy& copy = *live[index];
    DropInserted(copy);
    copy.storage.reset();
    copy.marker = 0;
    if (SpareCopies().size() < kSpareCopiesKept) SpareCopies().push_back(std::move(live[index]));
    live.erase(live.begin() + index);
}

}  // namespace

namespace zhost {

void ReleaseAllFrames() {
    while (!LiveFrames().empty()) Release(LiveFrames().size() - 1);
}

}  // namespace zhost

extern "C" {

HostEntryFrame* HostLoadEntryFrame(int16_t listWord, int16_t slot, int16_t measure, int16_t layer,
                                   int16_t frameOptions, uint32_t version) {
    (void)frameOptions;
    if (!zhost::VersionOk(version) || listWord != 0 || layer < 0 || layer >= kLayers) {
        return nullptr;
    }
    const zhost::Document& document = zhost::CurrentDocument();
    int16_t staffId = document.staffOfSlot(slot);
    if (staffId == 0) return nullptr;
    std::shared_ptr<zhost::Bytes> own;
    if (!document.lendFrame(staffId, measure, layer + 1, &own)) return nullptr;
    // A frame that another plug-in frame holds lent: the document counts only its held entries.
    const HostFrameCopy* holder = own ? Holder(own.get()) : nullptr;
    size_t count = holder ? holder->held : own ? own->size() / ENTRY_RECORD_SIZE : 0;
    if (count > (size_t)kMaxEntries) return nullptr;

    std::unique_ptr<HostFrameCopy> copy = NewCopy();
    copy->marker = kFrameMarker;
    copy->staffId = staffId;
    copy->measure = measure;
    copy->layer = (int16_t)(layer + 1);
    copy->lent = false;
    copy->held = 0;
    copy->firstChanged = 0;
    // An empty frame is not lent: it would need storage of its own in the document first.
    if (count > 0 && !holder) {
        copy->storage = std::move(own);
        copy->lent = true;
        copy->held = count;
        copy->firstChanged = count - 1;
    } else if (count > 0) {
        copy->storage =
            std::make_shared<zhost::Bytes>(own->begin(), own->begin() + count * ENTRY_RECORD_SIZE);
    }
    Publish(*copy, (int)count);
    HostEntryFrame* frame = &copy->frame;
    LiveFrames().push_back(std::move(copy));
    return frame;
}

void HostSaveEntryFrame(HostEntryFrame* frame, uint32_t version) {
    if (!zhost::VersionOk(version)) return;
    HostFrameCopy* copy = FindLive(frame);
    if (!copy || !FrameIntact(*copy)) return;
    size_t count = (size_t)copy->frame.count;
    zhost::Document& document = zhost::CurrentDocument();
    if (StillLent(*copy)) {
        if (document.holdsEntries(copy->staffId, copy->measure, copy->layer, copy->storage.get())) {
            if (document.storeLentFrame(copy->staffId, copy->measure, copy->layer, count,
                                        std::min(copy->firstChanged, count))) {
                copy->held = count;
                copy->firstChanged = count > 0 ? count - 1 : 0;
            }
            return;
        }
        Detach(*copy, count);  // lent by a document that is no longer the current one
    }
    // Storage the document gave up while the plug-in held it is the plug-in's own now.
    copy->lent = false;
    if (!copy->storage) {
        document.storeFrame(copy->staffId, copy->measure, copy->layer, zhost::Bytes());
        return;
    }
    if (count == StoredEntries(*copy)) {
        document.storeFrame(copy->staffId, copy->measure, copy->layer, *copy->storage);
        return;
    }
    zhost::Bytes entries(copy->storage->begin(),
                         copy->storage->begin() + count * ENTRY_RECORD_SIZE);
    document.storeFrame(copy->staffId, copy->measure, copy->layer, entries);
}

void HostReleaseEntryFrame(HostEntryFrame* frame, uint32_t version) {
    if (!zhost::VersionOk(version)) return;
    long index = LiveIndex(frame);
    if (index >= 0) Release((size_t)index);
}

int16_t HostInsertEntries(HostEntryFrame* frame, int16_t position, int16_t count,
                          uint32_t version) {
    if (!zhost::VersionOk(version)) return 0;
    HostFrameCopy* copy = FindLive(frame);
    if (!copy || !FrameIntact(*copy)) return 0;
    int current = copy->frame.count;
    if (count < 1 || position < 0 || position > current || current + count > kMaxEntries) return 0;
    // Blank entries among the document's own would change what it holds before any save.
    if (StillLent(*copy) && (size_t)position < copy->held) Detach(*copy, (size_t)current);
    if (!StillLent(*copy)) copy->lent = false;
    if (!copy->storage) copy->storage = std::make_shared<zhost::Bytes>();
    // Entries past the count (dropped by the plug-in) are gone for good.
    zhost::Bytes& storage = *copy->storage;
    storage.resize((size_t)current * ENTRY_RECORD_SIZE);
    storage.insert(storage.begin() + (size_t)position * ENTRY_RECORD_SIZE,
                   (size_t)count * ENTRY_RECORD_SIZE, 0);
    Publish(*copy, current + count);
    return 1;
}

}  // extern "C"
