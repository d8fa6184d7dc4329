#pragma once
// A one-line text input field. A press focuses it; while focused, typed UTF-8 text (through
// the platform's text input, IME composition included) is inserted at the caret, Backspace,
// Delete, Left, Right, Home and End edit, and Return or a press elsewhere ends the editing.
// Each frame it shows its text (with any unfinished composition at the caret) in
// textComponent, as typed (no tags), and the placeholder while the text is empty.
#include <functional>
#include <string>
#include <string_view>

#include "Platform/Component.h"
#include "Platform/Input/Input.h"

namespace tf {

class Text;

class InputField : public Component, public PointerHandler {
public:
    std::string text;                ///< UTF-8 content
    Text* textComponent = nullptr;   ///< shows the content; not owned
    Text* placeholder = nullptr;     ///< shown while the content is empty; not owned
    int characterLimit = 0;          ///< most code points kept; 0 for no limit
    std::function<void(const std::string&)> onValueChanged;  ///< after every edit
    std::function<void(const std::string&)> onEndEdit;      ///< when the editing ends

    bool isFocused() const { return focused_; }
    /// Byte offset of the caret in `text`.
    size_t caretPosition() const { return caret_; }
    /// The IME's unfinished text, shown at the caret.
    const std::string& composition() const { return composition_; }
    /// What textComponent shows, and the caret's place in it in code points.
    std::string DisplayText() const;
    size_t DisplayCaret() const;

    void OnPointerDown(const PointerEvent&) override;
    void OnDisable() override;
    void LateUpdate() override;

    // --- editing, called by the event system while focused ---
    void ActivateInputField();
    void DeactivateInputField();
    void InsertText(std::string_view utf8);
    void SetComposition(std::string_view utf8) { composition_ = utf8; }
    void HandleKey(Key key);
    /// Replaces the content and puts the caret at its end.
    void SetText(std::string value);

private:
    void Changed();
    bool focused_ = false;
    size_t caret_ = 0;
    std::string composition_;
};

}  // namespace tf
