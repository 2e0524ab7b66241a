/*
 * Edits a line of text from the keyboard while the field is focused. Update feeds typed characters
 * and Backspace through setText, which applies the limit and tells the listeners, and LateUpdate
 * copies the result to the display elements. Focus also switches the input service's text input on
 * and off, so ending an edit has to go through deactivateInputField.
 */
#include "platform/ui/input_field.hpp"

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/utf8.hpp"

namespace tarmac::ui {

void InputField::describe(FieldList<InputField>& f) {
    describeSelectable(f);
    f.field<&InputField::text>("text");
    f.field<&InputField::characterLimit>("characterLimit");
    f.field<&InputField::textComponent>("textComponent");
    f.field<&InputField::placeholder>("placeholder");
    f.field<&InputField::onValueChanged>("onValueChanged");
    f.field<&InputField::onEndEdit>("onEndEdit");
}

void InputField::activateInputField() {
    if (focused_ || !isActiveAndEnabled() || !isInteractable()) return;
    focused_ = true;
    focusFrame_ = time().frameCount;
    if (Input* input = engine().service<Input>()) input->setTextInputActive(true);
}

void InputField::deactivateInputField() {
    if (!focused_) return;
    // Cleared before the listeners run, so a handler that deselects or disables the field does not
    // end the edit twice.
    focused_ = false;
    if (!object().isTemplate()) endFrame_ = time().frameCount;
    if (!object().isTemplate())
        if (Input* input = engine().service<Input>()) input->setTextInputActive(false);
    onEndEdit.invoke(log(), text);
}

// The limit counts code points, not bytes: with a limit of 2, a three-letter text keeps its first
// two letters even if one takes two bytes. An unchanged value calls no listener.
void InputField::setText(std::string value) {
    if (characterLimit > 0) {
        std::string cut;
        std::size_t n = 0;
        for (std::size_t pos = 0; pos < value.size() && n < static_cast<std::size_t>(characterLimit); ++n)
            appendUtf8(cut, decodeUtf8(value, pos));
        value = std::move(cut);
    }
    if (value == text) return;
    text = std::move(value);
    onValueChanged.invoke(log(), text);
}

// Collects all characters in a copy first, so the listeners hear of one change per call and not
// one per character.
void InputField::append(std::string_view typed) {
    std::string next = text;
    std::size_t length = utf8Length(next);
    for (std::size_t pos = 0; pos < typed.size();) {
        const char32_t cp = decodeUtf8(typed, pos);
        if (cp < 0x20 || cp == 0x7F) continue;  // control characters are keys, not text
        if (characterLimit > 0 && length >= static_cast<std::size_t>(characterLimit)) break;
        appendUtf8(next, cp);
        ++length;
    }
    setText(std::move(next));
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    Input* input = engine().service<Input>();
    if (!input) return;
    if (!input->typedText().empty()) append(input->typedText());
    // Runs after the typed text, so Backspace removes the last character typed in the same frame.
    if (input->wentDown(KeyCode::Backspace) && !text.empty()) {
        std::string next = text;
        popBackUtf8(next);
        setText(std::move(next));
    }
    // The Return that started the edit (through submit) does not also end it.
    const bool enter = input->wentDown(KeyCode::Return) || input->wentDown(KeyCode::KeypadEnter);
    // Escape ends the edit just as Return does and keeps the text as typed.
    if ((enter && time().frameCount != focusFrame_) || input->wentDown(KeyCode::Escape)) deactivateInputField();
}

void InputField::show() {
    if (Text* t = textComponent.get()) t->text = text;
    if (Graphic* p = placeholder.get()) p->setEnabled(text.empty());
}

// Refreshed each frame after Update, so code that writes `text` directly is shown too.
void InputField::LateUpdate() { show(); }

void InputField::OnDisable() {
    deactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerClick(const PointerEventData&) { activateInputField(); }

// An endFrame_ of 0 stands for no edit ended yet, so it is not compared with the frame count.
void InputField::OnSubmit() {
    // The Return that ended an edit in this frame does not start the next one.
    if (!focused_ && !(endFrame_ && endFrame_ == time().frameCount)) activateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    deactivateInputField();
}

void InputField::OnMove(MoveDirection d) {
    // While editing, the arrow keys belong to the text.
    if (!focused_) Selectable::OnMove(d);
}

}  // namespace tarmac::ui
