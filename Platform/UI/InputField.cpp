/*
 * Keeps a one-line UTF-8 string with a byte caret and mirrors it into a text widget. The event
 * system delivers typed text, compositions and keys; each change to the stored text goes through
 * Changed, while LateUpdate pushes the result, unfinished composition included, to textComponent.
 * Focus goes through the event system where one exists, and the field switches its own state only
 * without one. Since `text` is public, caret_ may be stale and is clamped before use in LateUpdate
 * and the editing calls.
 */
#include "Platform/UI/InputField.h"

#include "Platform/GameObject.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Utf8.h"
#include "Platform/World.h"

namespace tf {

// Splices the composition in at the caret without touching `text`. Needs caret_ <= text.size(),
// because substr throws beyond the end.
std::string InputField::DisplayText() const {
    if (composition_.empty()) return text;
    std::string s = text.substr(0, caret_);
    s += composition_;
    s += text.substr(caret_);
    return s;
}

// Converts bytes to code points: with "héllo" and caret_ 3 the result is 2, and a two-character
// composition makes it 4.
size_t InputField::DisplayCaret() const { return utf8::Length(std::string_view(text).substr(0, caret_)) + utf8::Length(composition_); }

void InputField::OnPointerDown(const PointerEvent&) {
    if (auto* events = world().GetService<EventSystem>()) events->SetFocus(this);
    else ActivateInputField();
}

void InputField::OnDisable() {
    if (!focused_) return;
    if (auto* events = world().GetService<EventSystem>(); events && events->focused() == this) events->SetFocus(nullptr);
    else DeactivateInputField();
}

void InputField::LateUpdate() {
    if (caret_ > text.size()) caret_ = text.size();
    if (textComponent) {
        // Set every frame so that a typed "<b>" stays visible instead of being read as a tag.
        textComponent->supportRichText = false;
        textComponent->text = DisplayText();
    }
    if (placeholder) {
        const bool show = text.empty() && composition_.empty();
        if (placeholder->gameObject().activeSelf() != show) placeholder->gameObject().SetActive(show);
    }
}

void InputField::ActivateInputField() {
    focused_ = true;
    caret_ = text.size();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callback, so an onEndEdit handler that ends editing again returns at the
    // check above.
    focused_ = false;
    composition_.clear();
    if (onEndEdit) onEndEdit(text);
}

void InputField::InsertText(TextEntryKey, std::string_view utf8) {
    if (caret_ > text.size()) caret_ = text.size();
    composition_.clear();
    size_t room = SIZE_MAX;
    // The limit counts code points, not bytes: with a limit of 10 and 8 present, room is 2.
    if (characterLimit > 0) {
        const size_t have = utf8::Length(text);
        room = have >= static_cast<size_t>(characterLimit) ? 0 : static_cast<size_t>(characterLimit) - have;
    }
    std::string add;
    for (size_t i = 0; i < utf8.size() && room > 0; --room) {
        const char32_t cp = utf8::Next(utf8, i);
        if (cp == U'\n' || cp == U'\r') continue;  // one line
        utf8::Append(add, cp);
    }
    if (add.empty()) return;
    text.insert(caret_, add);
    // The caret advances by bytes, so an inserted "é" moves it by 2.
    caret_ += add.size();
    Changed();
}

void InputField::OnKeyDown(TextEntryKey, Key key) {
    if (caret_ > text.size()) caret_ = text.size();
    switch (key) {
        case Key::Backspace:
            if (caret_ > 0) {
                // Erases back to the start of the previous code point, so a multi-byte character
                // goes whole.
                const size_t from = utf8::Previous(text, caret_);
                text.erase(from, caret_ - from);
                caret_ = from;
                Changed();
            }
            break;
        case Key::Delete:
            if (caret_ < text.size()) {
                text.erase(caret_, utf8::Following(text, caret_) - caret_);
                Changed();
            }
            break;
        case Key::Left: caret_ = utf8::Previous(text, caret_); break;
        case Key::Right: caret_ = utf8::Following(text, caret_); break;
        case Key::Home: caret_ = 0; break;
        case Key::End: caret_ = text.size(); break;
        case Key::Return:
            if (auto* events = world().GetService<EventSystem>(); events && events->focused() == this) events->SetFocus(nullptr);
            else DeactivateInputField();
            break;
        default: break;
    }
}

void InputField::SetText(std::string value) {
    text = std::move(value);
    caret_ = text.size();
    Changed();
}

void InputField::Changed() {
    if (onValueChanged) onValueChanged(text);
}

}  // namespace tf
