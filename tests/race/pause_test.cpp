// The pause broadcast: every race component freezes, and the same call resumes the race.
#include "platform/physics/rigidbody.hpp"
#include "platform/render/particle_system.hpp"
#include "race/pause_manager.hpp"
#include "race_world.hpp"

namespace tarmac::test {
namespace {

// Sends PauseManager::PauseGame to a four-car track and reads the outcome from the components'
// b_Pause flags, from timers that must stand still and from rigid body state. One call pauses and
// the next resumes, so the number of calls made so far decides what a check expects. The tests
// prepare the track through setUpRace, except the last one, which must change the car templates
// before cars are made from them.
class PauseRace : public RaceWorld {
protected:
    PauseManager* pause = nullptr;

    // carData has to run before buildTrack, which hands the inventory pointer to the manager and
    // writes b_Countdown into it. startRace comes last because the checks need the cars in their
    // slots.
    void setUpRace(bool useCountdown = true) {
        carData({{"Red"}});
        storeChoices(keys::mode::Arcade, 1);
        TrackSetup setup;
        setup.useCountdown = useCountdown;
        setup.cameras = true;
        buildTrack(setup);
        pause = &engine.scene().create("PauseManager").add<PauseManager>();
        startRace();
    }
    // Gives two entries per slot, controller then CPU driver, so slot i fills indexes 2i and 2i+1
    // and four cars make eight flags.
    std::vector<bool> carFlags() const {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) {
            out.push_back(slot(i)->b_Pause);
            out.push_back(slot(i)->get<CarAI>()->b_Pause);
        }
        return out;
    }
};

TEST_F(PauseRace, PauseGameFlipsEveryComponentAndTheSecondCallResumes) {
    setUpRace();
    pause->PauseGame();
    EXPECT_TRUE(manager->b_Pause);
    EXPECT_TRUE(countdown->b_Pause);
    EXPECT_TRUE(lapCounter->b_Pause);
    EXPECT_TRUE(camP1->b_Pause);
    EXPECT_FALSE(camP2->b_Pause) << "an inactive camera is not found";
    EXPECT_EQ(carFlags(), std::vector<bool>(8, true));

    pause->PauseGame();
    EXPECT_FALSE(camP1->b_Pause);
    EXPECT_FALSE(manager->b_Pause);
    EXPECT_FALSE(countdown->b_Pause);
    EXPECT_FALSE(lapCounter->b_Pause);
    EXPECT_EQ(carFlags(), std::vector<bool>(8, false));
}

TEST_F(PauseRace, TheCountdownAndTheClockContinueFromTheSameValue) {
    setUpRace();
    engine.runFrames(30);
    const float left = countdown->Timer;
    pause->PauseGame();
    // At 0.02 s per frame this is 4 s, enough for an unpaused countdown to move on.
    engine.runFrames(200);
    EXPECT_EQ(countdown->Timer, left);
    EXPECT_FALSE(lapCounter->startTimer);
    pause->PauseGame();
    ASSERT_TRUE(engine.runUntil([&] { return lapCounter->startTimer; }, 300));
    engine.runFrames(50);
    const float clock = lapCounter->Timer;
    pause->PauseGame();
    engine.runFrames(100);
    EXPECT_EQ(lapCounter->Timer, clock);
    pause->PauseGame();
    // 25 frames of 0.02 s add 0.5 s; the 2 s spent paused must not be counted.
    engine.runFrames(25);
    EXPECT_NEAR(lapCounter->Timer, clock + 0.5f, 1e-3f);
}

TEST_F(PauseRace, AParticleEffectIsPausedWhenPlayingAndStartedWhenStopped) {
    setUpRace();
    auto& smoke = engine.scene().create("Smoke");
    smoke.setTag("ParticleSystem");
    auto& playing = smoke.add<render::ParticleSystem>();
    // Looping keeps the effect from running out by itself, which would look like a pause.
    playing.looping = true;
    playing.Play();
    auto& dust = engine.scene().create("Dust");
    dust.setTag("ParticleSystem");
    auto& stopped = dust.add<render::ParticleSystem>();
    engine.frame();
    ASSERT_TRUE(playing.isPlaying());
    ASSERT_FALSE(stopped.isPlaying());
    pause->PauseGame();
    EXPECT_FALSE(playing.isPlaying());
    EXPECT_TRUE(stopped.isPlaying());
}

TEST_F(PauseRace, MissingPartnersAreSkippedAndTheRestStillToggles) {
    setUpRace();
    engine.scene().find("StartLine_lapCounter")->setActive(false);
    auto& bare = engine.scene().create("Bare");
    bare.setTag("Car");  // a tagged object without a car
    pause->PauseGame();
    EXPECT_TRUE(manager->b_Pause);
    EXPECT_FALSE(lapCounter->b_Pause);
    EXPECT_EQ(carFlags(), std::vector<bool>(8, true));
}

TEST_F(PauseRace, CarsContinueWithTheSpeedTheyHad) {
    carData({{"Red"}});
    // The templates also hold the inventory object, hence the controller check. Gravity is off so
    // that falling does not alter the velocity.
    for (auto& t : templates)
        if (t->get<CarController>()) t->add<Rigidbody>().setUseGravity(false);
    storeChoices(keys::mode::Arcade, 1);
    TrackSetup setup;
    setup.useCountdown = false;
    buildTrack(setup);
    pause = &engine.scene().create("PauseManager").add<PauseManager>();
    startRace();
    auto* body = slot(2)->get<Rigidbody>();
    ASSERT_NE(body, nullptr);
    body->setVelocity({1, 0, 3});
    pause->PauseGame();
    EXPECT_TRUE(body->isKinematic());
    engine.runFrames(20);
    pause->PauseGame();
    EXPECT_FALSE(body->isKinematic());
    // No frame runs after the second call, so this is the velocity which that call itself put
    // back.
    EXPECT_NEAR(body->velocity().x, 1.0f, 1e-3f);
    EXPECT_NEAR(body->velocity().z, 3.0f, 1e-3f);
}

}  // namespace
}  // namespace tarmac::test
