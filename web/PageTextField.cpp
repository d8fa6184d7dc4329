#include "web/PageTextField.h"

#include <emscripten.h>

#include <utility>
#include <vector>

#include "App/GameHost.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/UIScreen.h"

namespace {
GameHost* g_host = nullptr;

// Where the page's field stands: canvas pixels, y down.
struct TextField {
    bool shown = false;
    float x = 0, y = 0, w = 0, h = 0;
    bool operator==(const TextField&) const = default;
};
TextField g_shown;

// Keys pressed on the phone's keyboard are let go a frame later, as a finger would: a press
// and its release in one frame would be no press at all.
std::vector<tf::Key> g_keysToRelease;
}  // namespace

namespace page_text_field {

void Attach(GameHost* host) {
    g_host = host;
    g_shown = {};
    g_keysToRelease.clear();
}

void AfterFrame() {
    if (!g_host) return;
    tf::Input& input = g_host->input();
    for (const tf::Key key : std::exchange(g_keysToRelease, {}))
        input.Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyUp, key));
    TextField now;
    if (input.textInputWanted) {
        const tf::UIScreen& screen = g_host->screen();
        const tf::Rect& area = input.textInputArea;  // screen points, y up
        const tf::Vector2 top = screen.ScreenToPixel({area.x, area.y + area.height});
        now = {true, top.x, top.y, area.width * screen.scale(), area.height * screen.scale()};
    }
    if (now == g_shown) return;
    g_shown = now;
    EM_ASM({ if (Module.twofloorsTextField) Module.twofloorsTextField($0, $1, $2, $3, $4); }, now.shown, now.x, now.y, now.w,
           now.h);
}

}  // namespace page_text_field

extern "C" {
/// Text typed into the page's field, whole (UTF-8).
EMSCRIPTEN_KEEPALIVE void twofloors_type(const char* utf8) {
    if (g_host) g_host->input().Push(tf::InputEvent::Typed(tf::InputEvent::Type::Text, utf8));
}
/// The input method's unfinished composition ("" when it has ended).
EMSCRIPTEN_KEEPALIVE void twofloors_compose(const char* utf8) {
    if (g_host) g_host->input().Push(tf::InputEvent::Typed(tf::InputEvent::Type::Composition, utf8));
}
/// A key the field acts on pressed on the phone's keyboard: 0 Backspace, 1 Return.
EMSCRIPTEN_KEEPALIVE void twofloors_press(int which) {
    if (!g_host) return;
    const tf::Key key = which == 0 ? tf::Key::Backspace : tf::Key::Return;
    g_host->input().Push(tf::InputEvent::KeyPress(tf::InputEvent::Type::KeyDown, key));
    g_keysToRelease.push_back(key);
}
}
