/*
 * Stores tracker events through one shared list format. Read and Write work on a file, Decode and
 * Encode on bytes in memory, and all four go through Format(), so both routes use the same class
 * name, assembly name and field list.
 */
#include "orbkit/services/TrackQueueFile.h"

#include "engine/serialization/NrbfListFormat.h"

namespace OrbKit {

// Both the order and the name strings belong to the stored layout; renaming a C++ member is
// harmless as long as its string stays.
void TrackItem::NrbfFields(engine::NrbfFieldList<TrackItem>& fields) {
    fields.Add("time", &TrackItem::time)
        .Add("action", &TrackItem::action)
        .Add("v", &TrackItem::v)
        .Add("level", &TrackItem::level)
        .Add("confVersion", &TrackItem::confVersion)
        .Add("appVersion", &TrackItem::appVersion)
        .Add("persist", &TrackItem::persist);
}

namespace {

const engine::NrbfListFormat<TrackItem>& Format() {
    // Built on first use and then shared by later calls.
    static const engine::NrbfListFormat<TrackItem> format(TrackQueueFile::kItemClass,
                                                          TrackQueueFile::kAssembly);
    return format;
}

}  // namespace

std::optional<std::vector<TrackItem>> TrackQueueFile::Read(const std::string& path, std::string* error) {
    return Format().ReadFile(path, error);
}

std::optional<std::vector<TrackItem>> TrackQueueFile::Decode(std::span<const uint8_t> bytes,
                                                             std::string* error) {
    return Format().Read(bytes, error);
}

bool TrackQueueFile::Write(const std::string& path, const std::vector<TrackItem>& items, std::string* error) {
    return Format().WriteFile(path, items, error);
}

std::vector<uint8_t> TrackQueueFile::Encode(const std::vector<TrackItem>& items) {
    return Format().Write(items);
}

}  // namespace OrbKit
