// Stored binding texts (the "PP_" keys) on any text, one binding a line: each text is read
// as the input layer and a car's binding read it. A key name and a pad axis name read back
// as the very same text; a text that names a key or a pad axis, pressed or moved, reads as
// held or at its end stop; any other text reads as nothing, without a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "fuzz_check.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/input/key_code.hpp"
#include "platform/input/pad_names.hpp"
#include "platform/input/scripted_input.hpp"
#include "vehicle/input_binding.hpp"

namespace {

// Two players, two device families, nine actions.
constexpr std::size_t kMostTexts = 36;

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (lines.size() < kMostTexts) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarmac;
    static Engine engine{EngineOptions{.logToStderr = false}};
    engine.log().clear();
    const auto texts = linesOf(std::string_view(reinterpret_cast<const char*>(data), size));

    Input input;
    auto& device = input.addDevice(std::make_unique<ScriptedInput>());
    device.connectPad();
    for (std::string_view text : texts) {
        const KeyCode key = keyCodeFromName(text);
        if (key != KeyCode::None) {
            TARMAC_FUZZ_CHECK(isKeyCode(static_cast<int>(key)), "a key name gives a key code");
            TARMAC_FUZZ_CHECK(keyName(key) == text, "a key name reads back as itself");
        }
        if (const auto axis = parsePadAxisName(text)) {
            TARMAC_FUZZ_CHECK(axis->pad >= 0 && axis->pad <= key_codes::kPads, "a pad number in range");
            TARMAC_FUZZ_CHECK(axis->axis >= 1 && axis->axis <= kPadAxes, "an axis number in range");
            TARMAC_FUZZ_CHECK(padAxisName(axis->pad, axis->axis) == text, "an axis name reads back as itself");
            TARMAC_FUZZ_CHECK(key == KeyCode::None, "no text names both a key and a pad axis");
        }
        device.press(text);
        device.setAxis(text, 1.0f);
    }
    input.pollInput(engine);

    for (std::string_view text : texts) {
        InputBinding binding;
        const float axis = binding.axis(input, text);
        const bool button = binding.button(input, text);
        (void)input.held(text);
        (void)input.buttonDown(text);
        (void)input.axisRaw(text);
        TARMAC_FUZZ_CHECK(axis >= -1.0f && axis <= 1.0f, "an axis reads within -1 .. 1");
        if (input.hasAxis(text)) continue;  // a virtual axis or button of the input layer
        if (keyCodeFromName(text) != KeyCode::None) {
            TARMAC_FUZZ_CHECK(button && axis == 1.0f, "a pressed key reads as held");
        } else if (const auto pad = parsePadAxisName(text)) {
            // An any-pad name ("JoystickAxis3") is not moved itself: it reads the pads'.
            if (pad->pad != 0) TARMAC_FUZZ_CHECK(axis == 1.0f, "a moved pad axis reads at its end stop");
            TARMAC_FUZZ_CHECK(!button, "a pad axis is no button");
        } else {
            TARMAC_FUZZ_CHECK(axis == 0.0f && !button, "a text that names nothing reads as nothing");
        }
    }
    return 0;
}
