#include "frontend/init_page.hpp"

#include "platform/core/engine.hpp"
#include "platform/settings/settings_store.hpp"
#include "race/settings_keys.hpp"

namespace tarmac {

void InitPage::describe(FieldList<InitPage>& f) {
    f.field<&InitPage::WaitDuration>("WaitDuration");
    f.field<&InitPage::ForceSettingsInitialization>("ForceSettingsInitialization");
}

void InitPage::Start() {
    if (ForceSettingsInitialization)
        if (auto* store = engine().service<SettingsStore>()) store->deleteAll();
    startSequence("I_Init", I_Init());
}

Sequence InitPage::I_Init() {
    co_await seconds(WaitDuration);
    if (auto* store = engine().service<SettingsStore>()) store->setInt(keys::WeAreOnTrack, 0);
    // A plain load, not an asynchronous one: the menu replaces this page at the end of the frame.
    engine().loadScene(kMenuBuildIndex);
}

}  // namespace tarmac
