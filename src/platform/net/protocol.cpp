/*
 * Turns messages and values into bytes and back, refusing input that does not fit. For the
 * reliable channel `toMessage` builds the fields and `encode` packs them; on arrival `decode`
 * checks the outer shape before `kindOf` and `fromMessage` read the content. Stream and clock
 * packets have fixed layouts built on `putU32` and `getU32`. Malformed input to the decoders comes
 * back as an empty optional or false.
 */
#include "platform/net/protocol.hpp"

#include <cmath>
#include <limits>

namespace tarmac::net {

namespace {
// The outermost list has depth 0, so four lists inside one another pass and a fifth is refused.
constexpr int kMaxListDepth = 4;
}

Bytes encode(const Message& message) { return Message::to_msgpack(message); }

std::optional<Message> decode(std::span<const std::uint8_t> bytes) {
    // The two flags demand that the map use up all the bytes, and turn a parse error into a
    // discarded value instead of an exception.
    Message message = Message::from_msgpack(bytes.begin(), bytes.end(), true, false);
    if (message.is_discarded() || !message.is_object()) return std::nullopt;
    const auto kind = message.find(field::kind);
    if (kind == message.end() || !kind->is_number_integer()) return std::nullopt;
    return message;
}

// Expects a message that `decode` accepted, as `at` throws when the kind is absent. The number is
// not checked against the enumerators, so callers must cope with an unlisted kind.
Kind kindOf(const Message& message) { return static_cast<Kind>(message.at(field::kind).get<int>()); }

Message toMessage(const Value& value) {
    if (const int* i = value.get<int>()) return *i;
    if (const float* f = value.get<float>()) return *f;
    if (const bool* b = value.get<bool>()) return *b;
    if (const std::string* s = value.get<std::string>()) return *s;
    if (const Value::List* list = value.get<Value::List>()) {
        Message out = Message::array();
        for (const Value& item : *list) out.push_back(toMessage(item));
        return out;
    }
    // An empty value travels as null and is read back as empty, which keeps the removal of a
    // property intact.
    return nullptr;
}

Message toMessage(const Properties& properties) {
    Message out = Message::object();
    for (const auto& [key, value] : properties) out[key] = toMessage(value);
    return out;
}

Message toMessage(const Arguments& arguments) {
    Message out = Message::array();
    for (const Value& value : arguments) out.push_back(toMessage(value));
    return out;
}

bool fromMessage(const Message& message, Value& out, int depth) {
    switch (message.type()) {
    case Message::value_t::null: out = Value(); return true;
    case Message::value_t::boolean: out = Value(message.get<bool>()); return true;
    case Message::value_t::number_integer: {
        const auto v = message.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = Value(static_cast<int>(v));
        return true;
    }
    // Non-negative integers such as 3 come out of MessagePack as unsigned, so this case serves
    // ordinary positive values and the signed one mainly negatives.
    case Message::value_t::number_unsigned: {
        const auto v = message.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = Value(static_cast<int>(v));
        return true;
    }
    case Message::value_t::number_float: {
        const double v = message.get<double>();
        // Tested before narrowing: 1e39 is a valid double but beyond the range of float.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out = Value(static_cast<float>(v));
        return true;
    }
    case Message::value_t::string: out = Value(message.get<std::string>()); return true;
    case Message::value_t::array: {
        if (depth >= kMaxListDepth) return false;
        Value::List list;
        list.reserve(message.size());
        for (const Message& item : message) {
            Value v;
            // Null is accepted as a value by itself but not as a list item.
            if (!fromMessage(item, v, depth + 1) || v.empty()) return false;
            list.push_back(std::move(v));
        }
        out = Value(std::move(list));
        return true;
    }
    default: return false;
    }
}

bool fromMessage(const Message& message, Properties& out) {
    if (!message.is_object()) return false;
    for (const auto& [key, item] : message.items()) {
        Value v;
        if (!fromMessage(item, v)) return false;
        // Entries are stored as they are read, so after a false return `out` may hold part of the
        // set; it should be discarded.
        out[key] = std::move(v);
    }
    return true;
}

bool fromMessage(const Message& message, Arguments& out) {
    if (!message.is_array()) return false;
    for (const Message& item : message) {
        Value v;
        // Null means removal in a property change and has no such use among arguments, so it fails
        // the whole list.
        if (!fromMessage(item, v) || v.empty()) return false;
        out.push_back(std::move(v));
    }
    return true;
}

bool printableName(std::string_view text, std::size_t maxLength) {
    if (text.empty() || text.size() > maxLength) return false;
    for (char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

void putU32(Bytes& out, std::uint32_t v) {
    // Lowest byte first: 0x01020304 is written as 04 03 02 01, whatever the machine's own byte
    // order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t getU32(const std::uint8_t* p) {
    // Each byte is widened before shifting, as a top byte of 0x80 would not fit a signed int. The
    // caller guarantees four readable bytes.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

Bytes encodeStream(std::uint32_t view, std::uint32_t sentMs, std::span<const std::uint8_t> payload) {
    Bytes out;
    out.reserve(kStreamHeaderBytes + payload.size());
    putU32(out, view);
    putU32(out, sentMs);
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::optional<StreamPacket> decodeStream(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kStreamHeaderBytes) return std::nullopt;
    // The payload points into `bytes` and is valid only while that buffer lives. A packet of
    // exactly 8 bytes yields an empty payload.
    return StreamPacket{getU32(bytes.data()), getU32(bytes.data() + 4), bytes.subspan(kStreamHeaderBytes)};
}

Bytes encodeClockRequest(std::uint32_t clientMs) {
    Bytes out;
    putU32(out, clientMs);
    return out;
}

Bytes encodeClockReply(ClockSample sample) {
    Bytes out;
    putU32(out, sample.clientMs);
    putU32(out, sample.serverMs);
    return out;
}

std::optional<std::uint32_t> decodeClockRequest(std::span<const std::uint8_t> bytes) {
    // The exact length is required, so an 8-byte reply cannot pass for a request, nor a request
    // for a reply.
    if (bytes.size() != 4) return std::nullopt;
    return getU32(bytes.data());
}

std::optional<ClockSample> decodeClockReply(std::span<const std::uint8_t> bytes) {
    if (bytes.size() != 8) return std::nullopt;
    return ClockSample{getU32(bytes.data()), getU32(bytes.data() + 4)};
}

}  // namespace tarmac::net
