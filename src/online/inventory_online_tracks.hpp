#pragma once
// The online track catalogue: three parallel lists, one entry per track (same index, same
// track). Authored once as a template object carrying this component; the online roster
// refers to it. The number of pictures is the number of tracks the lobby wraps over.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/ui/sprite.hpp"

namespace tarmac {

class inventoryOnlineTracks : public Component {
    TARMAC_COMPONENT(inventoryOnlineTracks)

    std::vector<std::string> MultiPlayerTrackDisplayedNameList;                 // shown to players
    std::vector<std::string> MultiPlayerTrackNameList;                          // scene loaded for the room
    std::vector<std::shared_ptr<const ui::Sprite>> MultiPlayerTrackImageList;  // the track pictures

    static void describe(FieldList<inventoryOnlineTracks>& f) {
        f.field<&inventoryOnlineTracks::MultiPlayerTrackDisplayedNameList>("MultiPlayerTrackDisplayedNameList");
        f.field<&inventoryOnlineTracks::MultiPlayerTrackNameList>("MultiPlayerTrackNameList");
        f.field<&inventoryOnlineTracks::MultiPlayerTrackImageList>("MultiPlayerTrackImageList");
    }

    int trackCount() const { return static_cast<int>(MultiPlayerTrackImageList.size()); }
    // The entry of that index in one of the lists, or null when the list is shorter.
    template <class T>
    static const T* entry(const std::vector<T>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(index)] : nullptr;
    }
};

}  // namespace tarmac
