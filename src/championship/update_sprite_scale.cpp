/*
 * Copies one track's picture, name and place from the manager's current championship into the
 * panel's widgets. Both public calls go through showTrack, which checks the manager, the record,
 * the index and the picture before it changes anything. Each widget reference may be empty and is
 * then skipped.
 */
#include "championship/update_sprite_scale.hpp"

#include "championship/championship_inventory.hpp"
#include "championship/championship_m.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"

namespace tarmac {

void UpdateSpriteScale::describe(FieldList<UpdateSpriteScale>& f) {
    f.field<&UpdateSpriteScale::trackSprite>("trackSprite");
    f.field<&UpdateSpriteScale::trackName>("trackName");
    f.field<&UpdateSpriteScale::trackPositionInList>("trackPositionInList");
}

void UpdateSpriteScale::KVR_UpdateNextTrackSprite() {
    if (const championshipM* manager = championshipM::instance.get()) showTrack(manager->currentTrackInTheList);
}

void UpdateSpriteScale::KVR_UpdateTrackSprite() { showTrack(0); }

void UpdateSpriteScale::showTrack(int index) {
    const championshipM* manager = championshipM::instance.get();
    const _Championship* record = manager ? manager->currentChampionship() : nullptr;
    if (!record || index < 0 || index >= static_cast<int>(record->scenesSprite.size())) return;
    const auto track = static_cast<std::size_t>(index);
    if (!record->scenesSprite[track]) return;
    // The panel waits hidden until it has a track to show.
    object().setActive(true);
    if (trackSprite) trackSprite->sprite = record->scenesSprite[track];
    // The index was checked against the picture list only, so a shorter name list gives a blank
    // name.
    if (trackName) trackName->text = track < record->TracksName.size() ? record->TracksName[track] : std::string();
    // Places count from 1, and the total is the number of names, not of pictures.
    if (trackPositionInList)
        trackPositionInList->text =
            "Track " + std::to_string(index + 1) + "/" + std::to_string(record->TracksName.size());
}

}  // namespace tarmac
