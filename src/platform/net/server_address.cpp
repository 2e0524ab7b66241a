/*
 * Splits an address at its last colon, checks the host's characters, then reads the port strictly;
 * the first failed check ends the parse with a message quoting the whole input.
 */
#include "platform/net/server_address.hpp"

#include <cctype>
#include <charconv>

namespace tarmac::net {

std::optional<ServerAddress> parseServerAddress(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ServerAddress> {
        if (error) *error = "server address '" + std::string(text) + "': " + why + " (expected HOST:PORT)";
        return std::nullopt;
    };
    ServerAddress address;
    const std::size_t colon = text.rfind(':');
    const std::string_view host = colon == std::string_view::npos ? text : text.substr(0, colon);
    if (host.empty()) return fail("no host");
    // A colon is refused too, so "::1" fails: cut at its last colon, it leaves ":" as the host.
    for (char c : host)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            return fail("the host holds '" + std::string(1, c) + "'");
    address.host = std::string(host);
    if (colon != std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        unsigned value = 0;
        const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
        // from_chars stops at the first non-digit, so "80x" is caught by the end check and "70000"
        // by the range.
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || value == 0 || value > 65535)
            return fail("the port is not a number from 1 to 65535");
        address.port = static_cast<std::uint16_t>(value);
    }
    return address;
}

}  // namespace tarmac::net
