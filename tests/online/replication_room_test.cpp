// The car state replication between clients of one room: the owner streams its car's body
// and never takes a state nor steers; a copy of another player's car follows that player's
// stream. This world's session is one client; a raw client of the same server is the other.
#include <gtest/gtest.h>

#include <cmath>
#include <variant>

#include "online/tessel_body_view_kvr_custom.hpp"
#include "platform/core/core.hpp"
#include "platform/net/network_view.hpp"
#include "platform/net/state_stream.hpp"
#include "platform/physics/box_collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "race/settings_keys.hpp"
#include "support/session_room.hpp"
#include "support/world.hpp"

namespace tarmac::test {
namespace {

class CarInARoom : public ::testing::Test, public World {
protected:
    CarInARoom() : World({.audio = false, .input = false, .ui = false}) {
        store().setString(keys::WhichGameMode, "OnlineMultiPlayer");
    }

    // A stand-in car at `at` whose networked child takes the view `viewId`.
    TesselBodyView_KVR_Custom& makeCar(Vec3 at, std::uint32_t viewId) {
        SceneObject& car = scene().create("Car");
        car.transform().setPosition(at);
        car.add<BoxCollider>().setSize({0.5f, 0.2f, 1.0f});
        body_ = &car.add<Rigidbody>();
        body_->setUseGravity(false);
        SceneObject& tessel = scene().create("Tessel", &car);
        auto& view = tessel.add<net::NetworkView>();
        auto& replication = tessel.add<TesselBodyView_KVR_Custom>();
        view.assign(viewId);
        return replication;
    }
    Rigidbody& body() const { return *body_; }

    SessionInRoom room{*this, "Ann", {"Bob"}};

private:
    Rigidbody* body_ = nullptr;
};

TEST_F(CarInARoom, TheOwnerStreamsItsCarAndNeitherTakesAStateNorSteers) {
    auto& view = makeCar({1, 0, 0}, room.viewOwnedHere());
    frames(1);
    ASSERT_TRUE(view.returnIsMine());
    EXPECT_EQ(view.returnOwnerNickName(), "Ann");
    EXPECT_EQ(room.session.client().serializationRate(), 12) << "set by the replication at start";

    // A state 5 units off would make a copy jump: the owner keeps its own pose.
    net::StreamWriter far;
    net::write(far, {.position = {6, 0, 0}, .velocity = {3, 0, 0}});
    net::StreamReader in(far.bytes());
    view.readState(in, 2.0, 1.0);
    frames(5);
    EXPECT_FALSE(view.hasReceived());
    EXPECT_NEAR(body().position().x, 1, 1e-5f);
    EXPECT_EQ(body().velocity(), Vec3(0, 0, 0));

    // Bob hears the body's state: position, rotation, velocity, angular velocity.
    const TestClient& bob = room.other("Bob");
    const std::uint32_t id = view.object().get<net::NetworkView>()->id();
    const auto streamed = [&]() -> const net::event::StreamReceived* {
        for (const net::NetEvent& e : bob.events)
            if (const auto* s = std::get_if<net::event::StreamReceived>(&e); s && s->view == id) return s;
        return nullptr;
    };
    ASSERT_TRUE(room.until([&] {
        frames(1);
        return streamed() != nullptr;
    }));
    const auto* message = streamed();
    EXPECT_EQ(message->data.size(), net::kCarStateBytes);
    net::StreamReader got(message->data);
    const net::CarState state = net::readCarState(got);
    EXPECT_NEAR(state.position.x, 1, 1e-4f);
    EXPECT_NEAR(state.rotation.w, 1, 1e-5f);
    EXPECT_TRUE(got.ok());
}

TEST_F(CarInARoom, ACopyOfAnotherPlayersCarFollowsHisStream) {
    TestClient& bob = room.other("Bob");
    const std::uint32_t id = room.viewOwnedBy(bob);
    auto& view = makeCar({10, 0, 0}, id);
    frames(1);
    EXPECT_FALSE(view.returnIsMine());
    EXPECT_EQ(view.returnOwnerNickName(), "Bob");

    // Bob's car stands 8 units away (beyond the jump) and turned a quarter round.
    bob.net.setViewWriter(id, [](net::StreamWriter& out) {
        net::write(out, {.position = {2, 0, 0}, .rotation = quatFromEuler({0, 90, 0})});
    });
    ASSERT_TRUE(room.until([&] { return view.hasReceived(); }));
    EXPECT_NEAR(body().position().x, 2, 1e-4f) << "the copy jumps onto the owner's car";
    EXPECT_NEAR(view.m_Angle, 90, 1e-2f);
    frames(8);
    EXPECT_NEAR(body().position().x, 2, 1e-4f);
    EXPECT_NEAR(glm::degrees(2.0f * std::atan2(body().rotation().y, body().rotation().w)), 90, 1e-2f)
        << "a quarter of the angle per physics step";
}

}  // namespace
}  // namespace tarmac::test
