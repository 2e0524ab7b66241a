// The global volume: applied and stored at scene start, changed by the volume slider and the
// sound on/off toggle (wired to the manager as scenes wire them), and switched by the gamepad
// mute element; the slider and the toggle follow without calling back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "frontend/audio_manager.hpp"
#include "frontend/toggle_sound_manager.hpp"
#include "race/settings_keys.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

ui::PersistentCall callTo(SceneObject& target, const char* method) {
    ui::PersistentCall call;
    call.target = &target;
    call.component = "AudioManager";
    call.method = method;
    call.dynamicArgument = true;
    return call;
}

struct Controls {
    bool slider = true;
    bool toggle = true;
    bool toggleOn = true;  // as the scene sets it
};

// A scene with sound settings: the manager, a volume slider and a sound toggle, each control
// calling the manager as the scene data does.
class SoundSettingsScene : public World {
public:
    explicit SoundSettingsScene(std::optional<float> storedVolume = std::nullopt)
        : World({.seed = 3, .store = StoreIn::TempDir, .physics = false, .input = false, .ui = false}) {
        if (storedVolume) store().setFloat(keys::GlobalVolume, *storedVolume);
    }

    AudioManager& start(Controls controls = {}) {
        SceneObject& managerObject = engine.scene().create("AudioManager");
        manager = &managerObject.add<AudioManager>();
        if (controls.slider) {
            slider = &engine.scene().create("Slider_Volume").add<ui::Slider>();
            slider->onValueChanged.calls.push_back(callTo(managerObject, "ChangeGlobalVolume"));
            slider->onValueChanged.addListener([this](float) { ++sliderNotices; });
            manager->tmpSliderVolume = slider;
        }
        if (controls.toggle) {
            toggle = &engine.scene().create("Toggle_Sound").add<ui::Toggle>();
            toggle->isOn = controls.toggleOn;
            toggle->onValueChanged.calls.push_back(callTo(managerObject, "MuteUnmuteAudio"));
            toggle->onValueChanged.addListener([this](bool) { ++toggleNotices; });
            manager->tmpToggleEnebleAudio = toggle;
        }
        engine.frame();  // the scene starts
        return *manager;
    }

    float stored() const { return store().getFloat(keys::GlobalVolume); }
    // The manager, the store, the master volume and the slider agree on `v`.
    void expectVolume(float v) const {
        EXPECT_FLOAT_EQ(manager->volume, v);
        EXPECT_FLOAT_EQ(stored(), v);
        EXPECT_FLOAT_EQ(audio().masterVolume(), v);
        if (slider) {
            EXPECT_FLOAT_EQ(slider->value, v);
        }
    }

    AudioManager* manager = nullptr;
    ui::Slider* slider = nullptr;
    ui::Toggle* toggle = nullptr;
    int sliderNotices = 0;
    int toggleNotices = 0;
};

TEST(AudioManager, SceneStartAppliesTheStoredVolume) {
    struct Case {
        const char* name;
        std::optional<float> stored;
        bool toggleInScene;
        float volume;
        bool toggleAfter;
    };
    const Case cases[] = {
        {"a fresh store gets full volume", std::nullopt, false, 1, true},
        {"a stored volume switches the toggle on", 0.3f, false, 0.3f, true},
        {"a stored silence leaves an off toggle off", 0.0f, false, 0, false},
        {"a stored silence leaves an on toggle on", 0.0f, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSettingsScene scene(c.stored);
        scene.audio().setMasterVolume(0.77f);  // whatever the previous scene left
        scene.start({.toggleOn = c.toggleInScene});
        EXPECT_TRUE(scene.store().hasKey(keys::GlobalVolume));
        scene.expectVolume(c.volume);
        EXPECT_EQ(scene.toggle->isOn, c.toggleAfter);
        // Set up silently: neither control called back.
        EXPECT_EQ(scene.sliderNotices, 0);
        EXPECT_EQ(scene.toggleNotices, 0);
    }
}

TEST(AudioManager, SoundOffThenOnGivesHalfVolumeWhateverTheSliderShowed) {
    for (float before : {0.2f, 0.9f, 1.0f}) {
        SCOPED_TRACE(before);
        SoundSettingsScene scene;
        scene.start();
        scene.slider->setValue(before);
        scene.expectVolume(before);
        scene.toggle->setIsOn(false);
        scene.expectVolume(0);
        scene.toggle->setIsOn(true);
        scene.expectVolume(AudioManager::kVolumeWhenSwitchedOn);
        EXPECT_FLOAT_EQ(scene.slider->value, 0.5f);
    }
}

TEST(AudioManager, TheSliderAtZeroSwitchesTheToggleOffAndUpAgainOn) {
    SoundSettingsScene scene;
    scene.start();
    scene.slider->setValue(0);
    EXPECT_FALSE(scene.toggle->isOn);
    scene.expectVolume(0);
    // Back up: the toggle comes on, and the slider's volume stays (the toggle's own call
    // would have made it half volume).
    scene.slider->setValue(0.3f);
    EXPECT_TRUE(scene.toggle->isOn);
    scene.expectVolume(0.3f);
    scene.slider->setValue(0.6f);
    EXPECT_TRUE(scene.toggle->isOn);
    scene.expectVolume(0.6f);
    EXPECT_EQ(scene.toggleNotices, 0) << "the toggle was moved without calling back";
    EXPECT_EQ(scene.sliderNotices, 3);
}

TEST(AudioManager, WithoutSliderOrToggleTheVolumeIsStillStoredAndApplied) {
    SoundSettingsScene scene(0.4f);
    AudioManager& manager = scene.start({.slider = false, .toggle = false});
    scene.expectVolume(0.4f);
    manager.ChangeGlobalVolume(0);
    scene.expectVolume(0);
    manager.MuteUnmuteAudio(true);
    scene.expectVolume(0.5f);
}

TEST(ToggleSoundManager, ThePadMuteClicksFlipsTheToggleAndSetsTheVolume) {
    SoundSettingsScene scene;
    scene.start();
    SceneObject& mute = scene.engine.scene().create("Mute");
    auto& click = mute.add<AudioSource>();
    click.playOnAwake = false;
    click.clip = std::make_shared<AudioClip>("click", 1, 8000, std::vector<float>(800, 0.1f));
    auto& pad = mute.add<ToggleSoundManager>();
    pad.clic = &click;
    pad.audioListener = scene.manager;
    pad.toggle = scene.toggle;
    scene.engine.frame();

    pad.GamePadMuteUnMuteSound();
    EXPECT_TRUE(click.isPlaying());
    EXPECT_FALSE(scene.toggle->isOn);
    scene.expectVolume(0);
    pad.GamePadMuteUnMuteSound();
    EXPECT_TRUE(scene.toggle->isOn);
    scene.expectVolume(0.5f);
    EXPECT_EQ(scene.toggleNotices, 0);

    // Without the manager it only clicks.
    pad.audioListener = nullptr;
    click.Stop();
    pad.GamePadMuteUnMuteSound();
    EXPECT_TRUE(click.isPlaying());
    EXPECT_TRUE(scene.toggle->isOn);
    scene.expectVolume(0.5f);
}

}  // namespace
}  // namespace tarmac::test
