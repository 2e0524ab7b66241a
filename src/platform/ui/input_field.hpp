#pragma once
// A one-line text entry: a click or submit starts editing; while editing, the characters
// typed on the input service are appended (up to `characterLimit` characters, 0 for no
// limit), Backspace removes the last one, Return ends the edit (onEndEdit) and so does losing
// the selection. The text element shows the text; the placeholder shows while it is empty.
#include <string>

#include "platform/ui/selectable.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/ui_event.hpp"

namespace tarmac::ui {

class InputField : public Selectable, public PointerClickHandler, public SubmitHandler {
    TARMAC_COMPONENT(InputField)

    std::string text;
    int characterLimit = 0;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    UiEvent<std::string> onValueChanged;
    UiEvent<std::string> onEndEdit;

    static void describe(FieldList<InputField>& f);

    bool isFocused() const { return focused_; }
    void activateInputField();
    void deactivateInputField();
    // Sets the text (cut to the limit); listeners hear of a change.
    void setText(std::string value);

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;
    void OnDeselect() override;
    void OnMove(MoveDirection d) override;

private:
    void append(std::string_view typed);
    void show();

    bool focused_ = false;
    std::uint64_t focusFrame_ = 0;
    std::uint64_t endFrame_ = 0;
};

}  // namespace tarmac::ui
