// Property values and call arguments through the wire encoding, the fixed layout of a car
// state, and what decoding refuses.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>

#include "platform/net/protocol.hpp"
#include "platform/net/state_stream.hpp"

namespace tarmac::net {
namespace {

TEST(Protocol, ValuesKeepTheirTypeThroughTheWire) {
    // Covers each kind of value, with a list inside a list and an empty one. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int, so its negative would be of
    // a wider type.
    const Properties sent{
        {"SelectedCar", 3},
        {"IsPlayerReady", true},
        {"StartTime", 12.25f},
        {"Name", "Player 1234"},
        {"Negative", -2147483647 - 1},
        {"Whole float", 2.0f},
        {"Lists", Value::List{1, 0.5f, false, "x", Value::List{2, 3}}},
        {"Empty list", Value::List{}},
    };
    // The properties travel inside a message with a kind, because `decode` refuses a map without
    // one.
    Message m{{field::kind, static_cast<int>(Kind::SetPlayerProps)}};
    m[field::properties] = toMessage(sent);
    const std::optional<Message> back = decode(encode(m));
    ASSERT_TRUE(back);
    Properties received;
    ASSERT_TRUE(fromMessage(back->at(field::properties), received));
    EXPECT_EQ(received, sent);
    EXPECT_TRUE(received.at("Whole float").is<float>());  // 2.0f does not turn into an int
    // A float is not cut down to an int, so the fallback of -1 comes back; the other way, an int
    // does read as a float.
    EXPECT_EQ(received.at("Whole float").asInt(-1), -1);
    EXPECT_EQ(received.at("SelectedCar").asFloat(), 3.0f);
}

TEST(Protocol, WhatNoValueHoldsIsRefused) {
    struct Case {
        const char* name;
        Message message;
    };
    // Integers must fit 32 signed bits: 2^31 is one above the highest and -2^31 - 1 one below the
    // lowest. 1e39 is past the largest float, about 3.4e38. Five lists inside one another are too
    // deep, while the two levels in the test above pass.
    const Case cases[] = {
        {"a map", Message{{"a", 1}}},
        {"above int", Message(std::int64_t(1) << 31)},
        {"below int", Message(-(std::int64_t(1) << 31) - 1)},
        {"a large unsigned", Message(std::uint64_t(1) << 63)},
        {"beyond float", Message(1e39)},
        {"a null inside a list", Message::array({1, nullptr})},
        {"lists nested too deep", Message::array({Message::array({Message::array({Message::array({Message::array({1})})})})})},
        {"binary", Message::binary({1, 2})},
    };
    for (const Case& k : cases) {
        Value v;
        EXPECT_FALSE(fromMessage(k.message, v)) << k.name;
    }
    // Starts as 5 to show that null really clears the value. A null on its own is accepted and
    // means removal; inside a list it is refused.
    Value removal = 5;
    EXPECT_TRUE(fromMessage(Message(nullptr), removal));
    EXPECT_TRUE(removal.empty());
}

TEST(Protocol, DecodeTakesOnlyMapsWithAKind) {
    struct Case {
        const char* name;
        Bytes bytes;
        bool ok;
    };
    // The kind must be there and be a number, and the message must fill the bytes exactly: one
    // byte too many is refused just as a missing end is.
    const Case cases[] = {
        {"a message", encode({{"k", 4}}), true},
        {"no kind", encode({{"n", 4}}), false},
        {"a text kind", encode({{"k", "4"}}), false},
        {"an array", encode(Message::array({4})), false},
        {"empty", {}, false},
        {"cut short", Bytes{0x81, 0xa1, 'k'}, false},
        {"trailing bytes", [] { Bytes b = encode({{"k", 4}}); b.push_back(0); return b; }(), false},
        {"a reserved byte", Bytes{0xc1}, false},
    };
    for (const Case& k : cases) EXPECT_EQ(decode(k.bytes).has_value(), k.ok) << k.name;
}

TEST(Protocol, ACarStateIsThirteenLittleEndianFloatsInOrder) {
    // The numbers are chosen so that float i on the wire holds i + 1. The rotation is sent as x,
    // y, z, w, so w, first in the constructor, is 7 and comes after 4, 5 and 6.
    const CarState state{Vec3(1, 2, 3), Quat(7, 4, 5, 6), Vec3(8, 9, 10), Vec3(11, 12, 13)};  // Quat(w, x, y, z)
    StreamWriter out;
    write(out, state);
    ASSERT_EQ(out.bytes().size(), kCarStateBytes);
    for (int i = 0; i < 13; ++i) {
        std::uint32_t bits = 0;
        // Puts the bits together by shifts, lowest byte first, so the check gives the same result
        // whatever the byte order of the machine.
        for (int b = 0; b < 4; ++b) bits |= std::uint32_t(out.bytes()[static_cast<std::size_t>(4 * i + b)]) << (8 * b);
        EXPECT_EQ(std::bit_cast<float>(bits), static_cast<float>(i + 1)) << "float " << i;
    }
    StreamReader in(out.bytes());
    const CarState back = readCarState(in);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(back.position, state.position);
    EXPECT_EQ(back.rotation, state.rotation);
    EXPECT_EQ(back.velocity, state.velocity);
    EXPECT_EQ(back.angularVelocity, state.angularVelocity);

    // A short stream reads zeros past its end and says so.
    StreamReader shortIn(std::span(out.bytes()).first(50));
    // 50 bytes hold twelve whole floats (48 bytes) and half of the thirteenth, so the last
    // component is cut in the middle and must read as zero, not as a number made from two stray
    // bytes.
    const CarState cut = readCarState(shortIn);
    EXPECT_FALSE(shortIn.ok());
    EXPECT_EQ(cut.angularVelocity.z, 0.0f);
}

TEST(Protocol, StreamAndClockPacketsHaveFixedSizes) {
    // 52 bytes are the thirteen 4-byte floats of a car state; the content does not matter here,
    // only that it comes back unchanged.
    const Bytes payload(52, 9);
    const Bytes stream = encodeStream(200001, 123456, payload);
    ASSERT_EQ(stream.size(), kStreamHeaderBytes + 52);
    const auto packet = decodeStream(stream);
    ASSERT_TRUE(packet);
    EXPECT_EQ(packet->view, 200001u);
    EXPECT_EQ(packet->sentMs, 123456u);
    EXPECT_EQ(Bytes(packet->payload.begin(), packet->payload.end()), payload);
    // Too short for the header, so there is no packet at all, not one with an empty payload.
    EXPECT_FALSE(decodeStream(Bytes(7, 0)));

    EXPECT_EQ(decodeClockRequest(encodeClockRequest(0xfffffff0u)), 0xfffffff0u);
    // 4000000000 is above the highest signed 32-bit number, so a stamp handled as signed on the
    // way would come back wrong.
    const auto reply = decodeClockReply(encodeClockReply({5, 4000000000u}));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->clientMs, 5u);
    EXPECT_EQ(reply->serverMs, 4000000000u);
    // A reply carries two stamps, and four bytes are too few for them.
    EXPECT_FALSE(decodeClockReply(Bytes(4, 0)));
}

TEST(Protocol, PrintableNames) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The limit counts bytes and is inclusive: 24 pass and 25 do not. Only printable ASCII is
    // taken, so the two-byte letter is refused. The last text gives its length because it would
    // otherwise end at the nul and pass as "nul".
    const Case cases[] = {{"Player 1234", true}, {"", false}, {std::string(24, '~'), true}, {std::string(25, 'a'), false},
                          {"tab\there", false}, {"caf\xc3\xa9", false}, {std::string("nul\0x", 5), false}};
    for (const Case& k : cases) EXPECT_EQ(printableName(k.text, 24), k.ok) << k.text;
}

}  // namespace
}  // namespace tarmac::net
