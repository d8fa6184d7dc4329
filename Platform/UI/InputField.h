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

class EventSystem;
class Text;

/// Opens the editing calls of a focused field: only the event system delivers typed text,
/// the IME's composition and keys to it.
class TextEntryKey {
    friend class EventSystem;
    TextEntryKey() = default;
};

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

    // --- focus (the event system's SetFocus calls these) ---
    /// Starts editing, the caret at the end.
    void ActivateInputField();
    /// Ends editing (onEndEdit follows); nothing if not editing.
    void DeactivateInputField();

    // --- editing, sent by the event system while focused (TextEntryKey) ---
    /// Text was typed: inserted at the caret, one line, within characterLimit.
    void InsertText(TextEntryKey, std::string_view utf8);
    /// The IME's unfinished text changed.
    void SetComposition(TextEntryKey, std::string_view utf8) { composition_ = utf8; }
    /// A key went down: Backspace, Delete, the caret keys, Return ends editing.
    void OnKeyDown(TextEntryKey, Key key);

    /// Replaces the content and puts the caret at its end.
    void SetText(std::string value);

private:
    void Changed();
    bool focused_ = false;
    size_t caret_ = 0;
    std::string composition_;
};

}  // namespace tf
