// The room service as components meet it: two games, each with its own engine and session, on
// one loopback server, pumped by the test's thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/scene_object.hpp"
#include "platform/data/component_registry.hpp"
#include "platform/data/data_setup.hpp"
#include "platform/data/template_library.hpp"
#include "platform/net/net_session.hpp"
#include "platform/net/network_view.hpp"
#include "server/loopback.hpp"

namespace tarmac {
namespace {

// A game as far as the room service goes: the shipped scenes and one network-made template,
// "Crate", whose child "Tessel" carries the network view.
struct Peer {
    // The component type and the template are registered before the scene loads and before any
    // connection, so they are in place when a creation from the other game names "Crate".
    explicit Peer(const std::string& address) {
        data.components.add<net::NetworkView>();
        auto crate = std::make_unique<SceneObject>("Crate");
        // The view sits on a child, so the tests reach it through `getInChildren` and get back to
        // the crate through `parent()`.
        crate->addChild("Tessel").add<net::NetworkView>();
        data.templates.add(std::move(crate));
        session.setServerAddress(address);
        // Lets this game follow the master's level load, which the last test relies on.
        session.client().setAutomaticallySyncScene(true);
        engine.loadSceneNow("Start");
    }
    net::NetClient& client() { return session.client(); }

    // Declared first because the next two members are initialised from it; the order of these
    // three must stay. The session is a reference, so Peer does not own it through this member.
    Engine engine{EngineOptions{.logToStderr = false}};
    DataServices data = installData(engine);
    net::NetSession& session = net::NetSession::install(engine);
};

class NetSessionTest : public ::testing::Test {
protected:
    // One round services the server, runs a frame of each game and then tests the condition, so an
    // already true condition still costs exactly one round. After ten seconds the condition gets a
    // last look.
    bool until(const std::function<bool()>& condition) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            loopback.server().service(0);
            for (auto& p : peers) p->engine.frame();
            if (condition()) return true;
        }
        return condition();
    }
    Peer& add(const std::string& nickname) {
        // Held by pointer, so references handed out earlier stay valid when the list grows.
        Peer& p = *peers.emplace_back(std::make_unique<Peer>(loopback.address()));
        EXPECT_TRUE(p.session.connect(nickname));
        EXPECT_TRUE(until([&] { return p.client().state() == net::ConnectionState::Connected; }));
        return p;
    }
    // Two players in one room; `a` is the master.
    void meet(Peer& a, Peer& b) {
        a.client().createRoom("Room 1000");
        // The room must exist before the second player asks to join it.
        ASSERT_TRUE(until([&] { return a.client().inRoom(); }));
        b.client().joinRoom("Room 1000");
        // Waits for both sides: Ben being in the room does not mean that Anna's list shows him
        // yet.
        ASSERT_TRUE(until([&] { return b.client().inRoom() && a.client().players().size() == 2; }));
    }
    // A scene view both scenes hold, as a panel of the scene data would.
    static net::NetworkView& panel(Peer& p) {
        auto& view = p.engine.scene().create("MainPanel").add<net::NetworkView>();
        // Both games give the view the same id by hand, so a call sent to view 1 finds its
        // counterpart on the other side.
        view.assign(1);
        return view;
    }

    // Declared before the peers and so destroyed after them: the server outlives its clients.
    test::Loopback loopback;
    std::vector<std::unique_ptr<Peer>> peers;
};

TEST_F(NetSessionTest, ACreatedObjectAppearsOnTheOtherClientWithItsViewAndOwner) {
    Peer& a = add("Anna");
    Peer& b = add("Ben");
    meet(a, b);

    // Different x and z values would expose swapped axes in the copy.
    Ref<SceneObject> mine = a.session.instantiate("Crate", {3, 0, 7}, Quat{1, 0, 0, 0});
    ASSERT_TRUE(mine);
    auto* view = mine->getInChildren<net::NetworkView>();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isMine());
    EXPECT_EQ(view->ownerActor(), a.client().localActor());

    // The creation travels through the server, so the copy appears some rounds later, under the
    // same view id.
    ASSERT_TRUE(until([&] { return b.session.findView(view->id()) != nullptr; }));
    net::NetworkView* copy = b.session.findView(view->id());
    EXPECT_FALSE(copy->isMine());
    EXPECT_EQ(copy->ownerActor(), a.client().localActor());
    // The view's object is the child "Tessel"; the position that was asked for belongs to the
    // crate above it.
    EXPECT_NEAR(copy->object().parent()->transform().position().x, 3, 1e-4);
    EXPECT_NEAR(copy->object().parent()->transform().position().z, 7, 1e-4);

    // A template this game does not have is reported, not made, and not retried every frame.
    a.client().instantiate("NoSuchThing", {0, 0, 0}, Quat{1, 0, 0, 0});
    // The report is looked for in Ben's log, as his game is the one that receives the creation.
    ASSERT_TRUE(until([&] { return b.engine.log().contains("no template 'NoSuchThing'"); }));
}

TEST_F(NetSessionTest, CallsReachTheNamedViewOnEveryClientWithTheirSenderAndArguments) {
    Peer& a = add("Anna");
    Peer& b = add("Ben");
    meet(a, b);
    std::vector<std::string> heard;
    auto listen = [&](Peer& p, const std::string& who) {
        // `who` is copied because the handler outlives this call of the lambda, while `heard`
        // lives as long as the test body.
        panel(p).onCall("RPCLoadNewCar", [&heard, who](const net::event::Call& c) {
            heard.push_back(who + ":" + std::to_string(c.sender) + ":" + std::to_string(c.arguments.at(0).asInt()) +
                            "," + std::to_string(c.arguments.at(1).asInt()));
        });
    };
    listen(a, "a");
    listen(b, "b");
    // Ben calls and must hear himself too, since All includes the caller: two entries, both with
    // his actor number.
    b.session.findView(1)->rpc("RPCLoadNewCar", net::CallTarget::All, {2, 5});
    const std::string sender = std::to_string(b.client().localActor());
    ASSERT_TRUE(until([&] { return heard.size() == 2; }));
    // Which game hears the call first is not part of the check, so the entries are sorted before
    // comparing.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"a:" + sender + ":2,5", "b:" + sender + ":2,5"}));

    heard.clear();
    a.session.findView(1)->rpc("RPCLoadNewCar", net::CallTarget::Others, {1, 0});
    ASSERT_TRUE(until([&] { return !heard.empty(); }));
    // Others leaves the caller out, so the entry must come from Ben's handler.
    EXPECT_EQ(heard.front().substr(0, 2), "b:");
}

TEST_F(NetSessionTest, TheOwnerWritesTheStreamAndOnlyTheOthersReadIt) {
    Peer& a = add("Anna");
    Peer& b = add("Ben");
    meet(a, b);
    Ref<SceneObject> mine = a.session.instantiate("Crate", {0, 0, 0}, Quat{1, 0, 0, 0});
    auto* view = mine->getInChildren<net::NetworkView>();
    float x = 0;
    // Each write sends a larger x (1, 2, 3 and so on), so the values themselves reveal the order
    // of the states.
    view->setStreamWriter([&](net::StreamWriter& out) { out.write(Vec3{x += 1, 0, 0}); });
    int ownerReads = 0;
    view->setStreamReader([&](net::StreamReader&, double) { ++ownerReads; });
    // Ben's reader can be attached once the copy exists. States sent before that are not recorded,
    // so the first value seen need not be 1.
    ASSERT_TRUE(until([&] { return b.session.findView(view->id()) != nullptr; }));
    std::vector<float> got;
    b.session.findView(view->id())->setStreamReader([&](net::StreamReader& in, double) { got.push_back(in.readVec3().x); });
    ASSERT_TRUE(until([&] { return got.size() >= 3; }));
    EXPECT_LT(got.front(), got.back()) << "newer states follow older ones";
    // Anna's view had a reader all along, and it must not have run on her own states.
    EXPECT_EQ(ownerReads, 0);
}

TEST_F(NetSessionTest, SubscribersHearServiceEventsOnlyWhileTheyLive) {
    Peer& a = add("Anna");
    Peer& b = add("Ben");
    int entered = 0;
    auto& listener = a.engine.scene().create("Listener").add<net::NetworkView>();
    // The subscription is tied to the listener component, which is what lets the destruction below
    // end it.
    a.session.subscribe(listener, [&](const net::NetEvent& e) {
        if (std::holds_alternative<net::event::PlayerEntered>(e)) ++entered;
    });
    meet(a, b);
    // One entry, Ben's: Anna's own arrival in the room is not counted.
    EXPECT_EQ(entered, 1);

    listener.object().destroy();
    b.client().leaveRoom();
    // The departure must be seen before Ben returns. Otherwise Anna's list could still hold two
    // players and the next wait would end before he had rejoined.
    ASSERT_TRUE(until([&] { return a.client().players().size() == 1; }));
    b.client().joinRoom("Room 1000");
    ASSERT_TRUE(until([&] { return a.client().players().size() == 2; }));
    EXPECT_EQ(entered, 1) << "a destroyed subscriber hears nothing more";
}

TEST_F(NetSessionTest, TheMastersLevelLoadLoadsTheSceneEverywhereAndEndsTheOldViews) {
    Peer& a = add("Anna");
    Peer& b = add("Ben");
    meet(a, b);
    Ref<SceneObject> crate = a.session.instantiate("Crate", {0, 0, 0}, Quat{1, 0, 0, 0});
    // Kept as a plain number, because the crate and its view do not survive the level load.
    const std::uint32_t id = crate->getInChildren<net::NetworkView>()->id();
    ASSERT_TRUE(until([&] { return b.session.findView(id) != nullptr; }));

    a.session.loadLevel("Menu");
    ASSERT_TRUE(until([&] { return a.engine.scene().name() == "Menu" && b.engine.scene().name() == "Menu"; }));
    // Nothing of the old level is made again in the new scene, here or for a late joiner.
    Peer& c = add("Cleo");
    c.client().joinRoom("Room 1000");
    // Cleo's game began in "Start", so reaching "Menu" shows that a late joiner is brought to the
    // room's current level.
    ASSERT_TRUE(until([&] { return c.engine.scene().name() == "Menu"; }));
    // Each call runs a single round, so ten rounds give a stray creation time to arrive before its
    // absence is checked.
    for (int i = 0; i < 10; ++i) until([] { return true; });
    EXPECT_EQ(b.session.findView(id), nullptr);
    EXPECT_EQ(c.session.findView(id), nullptr);
    // An empty list is asked of the client as well, so the old view must be gone there and not
    // just from the session's lookup.
    EXPECT_TRUE(b.client().views().empty());
    EXPECT_TRUE(c.client().views().empty());
}

}  // namespace
}  // namespace tarmac
