// The online race's own pages through the real renderer at 1280 x 720: the loading page with
// the race manager's waiting notice, then the online pause page over the running race.
// Skipped without a window. When TARMAC_RACE_KIT_SHOTS names a folder, the pictures are also
// kept there to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "frontend/menu_manager.hpp"
#include "online_race_world.hpp"
#include "platform/render/renderer.hpp"
#include "support/picture.hpp"

namespace tarmac {
namespace {

class OnlineRacePicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!race.world.game.windowed) GTEST_SKIP() << "no display for a window";
    }
    test::OnlineRaceWorld race{{10, 8, 6, 4}, 4, false};

    test::Picture shoot(const std::string& name) {
        const std::string file = (race.world.dir() / (name + ".png")).string();
        EXPECT_TRUE(race.world.game.renderer->saveScreenshot(file));
        if (const char* keep = std::getenv("TARMAC_RACE_KIT_SHOTS"))
            std::filesystem::copy_file(file, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        test::Picture p = test::Picture::load(file);
        EXPECT_EQ(p.width, 1280);
        EXPECT_EQ(p.height, 720);
        return p;
    }
};

TEST_F(OnlineRacePicture, TheWaitingNoticeThenThePausePageOverTheRace) {
    race.login("Anna");
    race.createRoom();
    test::TestClient& ben = race.join("Ben");
    race.loadTrack("Speedway");
    race.world.frames(2);
    const test::Picture waiting = shoot("online_waiting");
    ASSERT_FALSE(waiting.rgb.empty());
    EXPECT_GT(waiting.white(540, 310, 740, 410), 300) << "the loading title";
    const int notice = waiting.count(200, 446, 1080, 494, [](const unsigned char* p) { return p[2] > 180; });
    EXPECT_GT(notice, 300) << "the waiting notice under it, in pale blue";

    test::OnlineRaceWorld::publishLoaded(ben);
    ASSERT_TRUE(race.until([&] { return ben.got<net::event::CountdownExpired>(); }));
    race.makeCar(ben, 1);
    auto* pages = race.world.scene().find("Canvas_MainMenu")->get<Menu_Manager>();
    ASSERT_TRUE(race.until([&] { return pages->CurrentPage == 5; }));
    race.world.scripted().tap("P");
    race.world.seconds(1);
    ASSERT_EQ(pages->CurrentPage, 15);
    const test::Picture pause = shoot("online_pause");
    ASSERT_FALSE(pause.rgb.empty());
    EXPECT_GT(pause.white(400, 220, 880, 290), 300) << "the page's title";
    EXPECT_GT(pause.amber(500, 345, 780, 400), 2000) << "the focused resume button";
    const Vec3 beside = pause.average(20, 300, 300, 420);
    EXPECT_GT(beside.x + beside.y + beside.z, 3 * 20.0f) << "the race shows beside the page";
}

}  // namespace
}  // namespace tarmac
