#pragma once
// The track picture panel of the championship standings: a track's picture, its name and
// its place in the championship ("Track 2/4"). The panel's object shows once it has a track.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace tarmac {

namespace ui {
class Image;
class Text;
}  // namespace ui

class UpdateSpriteScale : public Component {
    TARMAC_COMPONENT(UpdateSpriteScale)

    Ref<ui::Image> trackSprite;
    Ref<ui::Text> trackName;
    Ref<ui::Text> trackPositionInList;

    static void describe(FieldList<UpdateSpriteScale>& f);

    // The track to race next (the manager's currentTrackInTheList).
    void KVR_UpdateNextTrackSprite();
    // The championship's first track, offered for a restart.
    void KVR_UpdateTrackSprite();

private:
    // A track without a picture leaves the panel as it was.
    void showTrack(int index);
};

}  // namespace tarmac
