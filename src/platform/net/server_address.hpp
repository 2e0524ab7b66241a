#pragma once
// Where the room server is: "HOST:PORT" as `--server` takes it and as the settings store keeps
// it under kServerAddressKey. The port may be left out (kDefaultServerPort).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarmac::net {

inline constexpr const char* kServerAddressKey = "OnlineServerAddress";
inline constexpr std::uint16_t kDefaultServerPort = 27960;
inline constexpr const char* kDefaultServerAddress = "127.0.0.1:27960";

struct ServerAddress {
    std::string host;
    std::uint16_t port = kDefaultServerPort;
    bool operator==(const ServerAddress&) const = default;
};

// The address, or nothing with `error` saying what is wrong.
std::optional<ServerAddress> parseServerAddress(std::string_view text, std::string* error = nullptr);

}  // namespace tarmac::net
