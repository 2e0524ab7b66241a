#include "race/split_screen_hud.hpp"

#include "race/cam_follow.hpp"
#include "race/game_manager.hpp"
#include "race/game_mode.hpp"

namespace tarmac {

namespace {

void showAll(const std::vector<Ref<SceneObject>>& objects, bool shown) {
    for (const auto& o : objects)
        if (o) o->setActive(shown);
}

}  // namespace

void SplitScreenHud::describe(FieldList<SplitScreenHud>& f) {
    f.field<&SplitScreenHud::gameManager>("gameManager");
    f.field<&SplitScreenHud::l_OneView>("l_OneView");
    f.field<&SplitScreenHud::l_SideBySide>("l_SideBySide");
    f.field<&SplitScreenHud::l_TwoPlayers>("l_TwoPlayers");
}

void SplitScreenHud::Update() {
    if (arranged_ || !gameManager || !gameManager->b_initDone) return;
    arranged_ = true;
    // Online every screen has one player: the kit's own layout stands, with what the online
    // race hid (the race clock) left hidden.
    if (storedGameMode(engine()) == GameMode::OnlineMultiPlayer) return;
    // The race set-up turns player 2's camera on exactly when two players share the screen.
    const Cam_Follow* second = gameManager->cam_P2.get();
    const bool twoPlayers = second && second->object().activeInHierarchy();
    const bool sideBySide = twoPlayers && gameManager->splitScreenVertical;
    showAll(l_OneView, !sideBySide);
    showAll(l_SideBySide, sideBySide);
    showAll(l_TwoPlayers, twoPlayers);
}

void MirrorText::describe(FieldList<MirrorText>& f) {
    f.field<&MirrorText::source>("source");
    f.field<&MirrorText::txt_Copy>("txt_Copy");
}

void MirrorText::LateUpdate() {
    if (!txt_Copy) txt_Copy = object().get<ui::Text>();
    if (!source || !txt_Copy) return;
    if (txt_Copy->text != source->text) txt_Copy->text = source->text;
    txt_Copy->color = source->color;
}

}  // namespace tarmac
