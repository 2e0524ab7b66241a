#pragma once
// The input service. Once per frame (`pollInput`, the first step of the frame) it samples its
// devices; every read below then gives the same answer for the rest of the frame.
//
//   auto& input = engine.provide(std::make_unique<Input>());
//   input.addDevice(std::make_unique<ScriptedInput>());
//   if (input.wentDown(KeyCode::P)) ...
//   if (input.held("Joystick1Button16")) ...
//   float steer = input.axisRaw("Joystick1Axis1");
//   if (input.buttonDown("Submit")) ...
//   if (input.pointerDown()) hitTest(input.pointerPosition());
//
// Keys are keyboard keys, mouse buttons ("Mouse0" is the left button) and pad buttons, all as
// key codes (key_code.hpp). Pad buttons read under two codes: "JoystickButton16" (any pad)
// and "Joystick1Button16" (pad 1).
//
// Pads are numbered 1 .. 8 in the order they were connected; a pad keeps its number while it
// stays connected, and a newly connected pad takes the lowest free number.
//
// Positions are in pixels from the bottom-left corner of the window, y up.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/input/input_device.hpp"
#include "platform/input/input_sample.hpp"
#include "platform/input/key_code.hpp"
#include "platform/input/pointer.hpp"
#include "platform/input/virtual_axis.hpp"

namespace tarmac {

class Input final : public EngineSystem {
public:
    // Starts with the default virtual axes and buttons (virtual_axis.hpp) and no device.
    Input();

    // Adds a device (not null); the service reads every device each frame, in the order they
    // were added:  if (auto sdl = SdlInput::create(engine.log())) input.addDevice(std::move(sdl));
    template <class D>
    D& addDevice(std::unique_ptr<D> device) {
        D& ref = *device;
        devices_.push_back(std::move(device));
        return ref;
    }

    void pollInput(Engine& engine) override;

    // --- keys, mouse buttons and pad buttons -------------------------------------------------
    bool held(KeyCode code) const;
    bool wentDown(KeyCode code) const;  // pressed this frame
    bool wentUp(KeyCode code) const;    // released this frame
    // The same by key name ("LeftArrow", "Joystick2Button9"); unknown names read false.
    bool held(std::string_view keyName) const;
    bool wentDown(std::string_view keyName) const;
    bool wentUp(std::string_view keyName) const;
    bool anyHeld() const;
    bool anyWentDown() const;
    // The first key, in ascending code order, held now / pressed this frame; None if none.
    KeyCode firstHeld() const;
    KeyCode firstWentDown() const;

    // Nothing reads as held, pressed, released or moved for the rest of this frame, and the
    // smoothed axes restart from 0. The next poll reads the devices again; a key still held
    // then reads as held but does not count as pressed again.
    void resetInputAxes();

    // --- axes and virtual buttons -----------------------------------------------------------
    // A name is, in this order: a virtual axis ("Horizontal"), a pad axis ("Joystick1Axis6",
    // "JoystickAxis6" for any pad) or a key name (1 while held, else 0). The empty name and
    // "None" read 0; any other unknown name reads 0 and is logged once.
    float axis(std::string_view name) const;     // smoothed
    float axisRaw(std::string_view name) const;  // unsmoothed
    // A virtual button ("Submit": held while one of its positive keys is) or a key name.
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    // Adds a definition; definitions sharing a name combine (virtual_axis.hpp).
    void defineAxis(VirtualAxis definition);
    // Removes every definition of that name.
    void removeAxis(std::string_view name);
    bool hasAxis(std::string_view name) const;
    std::span<const VirtualAxis> axisDefinitions() const { return definitions_; }
    // For reading a virtual axis every physics step without a search by name: the positions of
    // its definitions, found once, then read with axisAt(). Positions hold while
    // axisDefinitionsVersion() stays the same (defining or removing an axis changes it).
    std::vector<std::size_t> axisPositions(std::string_view name) const;
    float axisAt(std::span<const std::size_t> positions) const;  // smoothed, as axis(name) reads
    std::uint64_t axisDefinitionsVersion() const { return definitionsVersion_; }

    // Axis `axis` (1 .. 10) of pad `pad` (1 .. 8, or 0 for the largest value on any pad), in
    // -1 .. 1, with values within the pad dead zone reading 0. End stops read exactly -1 / +1.
    float padAxis(int pad, int axis) const;
    void setPadDeadZone(float deadZone) { padDeadZone_ = deadZone; }
    float padDeadZone() const { return padDeadZone_; }

    // --- pads -------------------------------------------------------------------------------
    // Entry i names pad i + 1; a free number below the highest connected pad gives "".
    const std::vector<std::string>& padNames() const { return padNames_; }
    int connectedPadCount() const;

    // --- pointer, mouse and touch ------------------------------------------------------------
    // The pointer is the first finger on the screen when there is one, else the mouse.
    Vec2 pointerPosition() const;
    bool pointerHeld() const;  // left button or a finger down
    bool pointerDown() const;  // left button pressed, or the first finger touched, this frame
    bool pointerUp() const;    // left button released, or the last finger lifted, this frame
    bool mousePresent() const { return mousePresent_; }
    Vec2 mousePosition() const { return mousePosition_; }
    // Every pointer this frame: the mouse first (id kMousePointerId) when present, then the
    // fingers. Fingers lifted this frame are listed once more with the phase Ended.
    std::span<const Pointer> pointers() const { return pointers_; }
    // The fingers alone.
    std::span<const Pointer> touches() const;
    // The player can touch the screen: a device has a touch screen, or a finger has touched
    // since the service started (some screens are only known by their first touch).
    bool touchScreenPresent() const;

    // --- text ---------------------------------------------------------------------------------
    // UTF-8 text typed this frame.
    std::string_view typedText() const { return typedText_; }
    void setTextInputActive(bool active);

private:
    struct AxisState {
        float keyValue = 0;  // smoothed key part
        float value = 0;     // smoothed read
        float raw = 0;       // unsmoothed read
    };
    void updatePads();
    void updatePointers();
    void updateAxes(float dt);
    float rawPad(int pad, int axis) const;
    void warnUnknown(std::string_view name) const;

    std::vector<std::unique_ptr<InputDevice>> devices_;
    InputSample sample_;
    KeySet held_;
    KeySet previous_;
    bool reset_ = false;
    float padDeadZone_ = 0.19f;

    std::vector<std::string> padNames_;

    bool mousePresent_ = false;
    Vec2 mousePosition_{0, 0};
    std::vector<Pointer> pointers_;
    std::size_t firstTouch_ = 0;
    std::vector<Finger> previousFingers_;
    bool firstFingerDown_ = false;
    bool lastFingerUp_ = false;
    bool touched_ = false;

    std::string typedText_;

    std::vector<VirtualAxis> definitions_;
    std::vector<AxisState> axisStates_;
    std::uint64_t definitionsVersion_ = 1;

    Log* log_ = nullptr;  // the engine's, known from the first poll
    mutable std::vector<std::string> warned_;
};

}  // namespace tarmac
