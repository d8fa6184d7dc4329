// twofloors-randomplay: writes an input script of random play from a seed, for
// `twofloors --headless --script`. The same seed gives the same script on every machine
// (the generator is the standard's mt19937, used through plain modulo, never a
// library-defined distribution).
//
//   twofloors-randomplay SEED [ACTIONS]     the script on stdout; ACTIONS random actions (default 250)
//
// The script opens with the menu's fade-in, then plays ACTIONS random actions: taps anywhere
// (but on 退出, which would end the application and the rest of the script with it), taps on
// the menu's buttons, drags of the floating joystick, keys held and let go (walking keys,
// number keys, Space, Return, Escape, the editing keys), a game controller plugged, pulled,
// pressed and leaned, typed text (Chinese, English, and hostile: markup, format strings,
// invalid UTF-8, control characters, very long) and idle stretches. It ends by letting go of
// everything and pressing Space and Escape for long enough that a countdown runs out and the
// ending pages move on, so a run in progress ends and the menu comes back.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// --- the random source ---

class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    /// 0 .. n-1.
    unsigned Below(unsigned n) { return static_cast<unsigned>(engine_() % n); }
    int Between(int lo, int hi) { return lo + static_cast<int>(Below(static_cast<unsigned>(hi - lo + 1))); }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    /// -1 .. 1 in steps of 0.05.
    double Lean() { return Between(-20, 20) / 20.0; }
    template <class T> const T& Pick(const std::vector<T>& v) { return v[Below(static_cast<unsigned>(v.size()))]; }

private:
    std::mt19937 engine_;
};

// --- what the screen offers (1920x1080 reference pixels) ---

struct Spot {
    int x, y;
};
const Spot kStart{460, 965};     // 开始游戏
const Spot kGallery{960, 965};   // 结局回顾
const Spot kRanking{1730, 95};   // 排行榜 (arcade)
const Spot kVersion{1792, 1034}; // five touches open the settings panel
const Spot kNameField{960, 560}; // the arcade score page's name entry
// 退出 ends the application; random taps keep off it.
bool OnQuitButton(int x, int y) { return x >= 1250 && x <= 1670 && y >= 895 && y <= 1035; }

const std::vector<std::string> kWalkKeys = {"w", "a", "s", "d", "up", "down", "left", "right"};
const std::vector<std::string> kOtherKeys = {"space", "return", "escape", "1", "2", "3", "4", "5", "6", "7", "8",
                                             "backspace", "delete", "home", "end", "f11"};

// Texts as typed by an input method: names the ranking takes and names it must refuse.
const std::vector<std::string> kTexts = {
    "瓦棠", "小明", "测试", "一二三四五六七八九十一二", "一二三四五六七八九十一二三", "Alice", "abc123", "ZZ9", "名字Name1",
    "<color=red>红</color>", "<b>", "</b></b>", "<size=900>大", "%s%n%x%d", "{0}{1}", "\\\"quoted\\\"", "a\\nb",
    "../../etc/passwd", "'; DROP TABLE x;--", "😀🎮", "e\u0301", "\u202Eabc", "\u200B", "\xef\xbb\xbf", "\xff\xfe\xfd",
    "\xc0\xaf", "\xe4\xb8", "\t", "\x01\x02\x1b[31m", " ", "",
};

// A line of the script that types `text` (already escaped where the script needs it).
std::string TextLine(const std::string& text) { return "text \"" + text + "\""; }

std::string LongText(Dice& dice) {
    std::string s;
    const int n = dice.Between(13, 400);
    for (int i = 0; i < n; ++i) s += dice.Chance(50) ? "长" : "x";
    return s;
}

// --- the script ---

class Writer {
public:
    Writer(Dice& dice, std::uint32_t seed) : dice_(dice), seed_(seed) {}

    void Line(const std::string& line) { out_ << line << '\n'; }
    void Frames(int n) { Line("frames " + std::to_string(n)); }
    void Tap(int x, int y) { Line("tap " + std::to_string(x) + " " + std::to_string(y)); }
    void Tap(Spot s) { Tap(s.x, s.y); }

    void RandomTap() {
        int x = 0, y = 0;
        do {
            x = dice_.Between(0, 1919);
            y = dice_.Between(0, 1079);
        } while (OnQuitButton(x, y));
        Tap(x, y);
    }

    // A finger down, moved about (the floating joystick walks), and lifted.
    void Drag() {
        int x = dice_.Between(100, 1820), y = dice_.Between(100, 980);
        Line("down " + std::to_string(x) + " " + std::to_string(y));
        for (int moves = dice_.Between(1, 8); moves > 0; --moves) {
            x = std::clamp(x + dice_.Between(-300, 300), 0, 1919);
            y = std::clamp(y + dice_.Between(-300, 300), 0, 1079);
            Line("move " + std::to_string(x) + " " + std::to_string(y));
            Frames(dice_.Between(1, 60));
        }
        if (!OnQuitButton(x, y) || dice_.Chance(50)) Line("up");
        else {  // lifted on 退出 would end the application: slide off first
            Line("move 960 540");
            Line("up");
        }
    }

    void KeyDown(const std::string& key) {
        if (held_.insert(key).second) Line("key " + key + " down");
    }
    // By value: ReleaseKeys passes the held key itself, which the erase destroys.
    void KeyUp(std::string key) {
        if (held_.erase(key)) Line("key " + key + " up");
    }
    void Press(const std::string& key) {
        KeyDown(key);
        Frames(dice_.Between(1, 3));
        KeyUp(key);
    }

    // A walking key held for a while, sometimes together with a second one.
    void Walk() {
        const std::string first = dice_.Pick(kWalkKeys);
        KeyDown(first);
        if (dice_.Chance(30)) KeyDown(dice_.Pick(kWalkKeys));
        Frames(dice_.Between(10, 240));
        if (dice_.Chance(80)) ReleaseKeys();
    }

    void Pad() {
        if (!padPlugged_) {
            Line("pad plug");
            padPlugged_ = true;
            return;
        }
        switch (dice_.Below(6)) {
            case 0:
                Line("pad unplug");  // held buttons and the stick go with it
                padPlugged_ = false;
                padStick_ = false;
                return;
            case 1:
            case 2: {
                const char* button = dice_.Chance(60) ? "a" : "b";
                Line(std::string("pad ") + button + " down");
                Frames(dice_.Between(1, 4));
                Line(std::string("pad ") + button + " up");
                return;
            }
            case 3: {
                static const std::vector<std::string> dirs = {"up", "down", "left", "right"};
                const std::string d = dice_.Pick(dirs);
                Line("pad dpad " + d + " down");
                Frames(dice_.Between(5, 120));
                Line("pad dpad " + d + " up");
                return;
            }
            default: {
                std::ostringstream s;
                s << "pad stick " << dice_.Lean() << " " << dice_.Lean();
                Line(s.str());
                padStick_ = true;
                Frames(dice_.Between(5, 240));
                if (dice_.Chance(50)) {
                    Line("pad stick 0 0");
                    padStick_ = false;
                }
                return;
            }
        }
    }

    void Type() {
        if (dice_.Chance(10)) Line(TextLine(LongText(dice_)));
        else Line(TextLine(dice_.Pick(kTexts)));
        if (dice_.Chance(40)) Press(dice_.Chance(70) ? "return" : "backspace");
    }

    // The menu's own buttons, and the five touches that open the settings panel.
    void Menu() {
        switch (dice_.Below(6)) {
            case 0:
            case 1: Tap(kStart); break;
            case 2: Tap(kGallery); break;
            case 3: Tap(kRanking); break;
            case 4: Tap(kNameField); break;
            default:
                for (int i = 0; i < 5; ++i) {
                    Tap(kVersion);
                    Frames(dice_.Between(1, 6));
                }
                break;
        }
        Frames(dice_.Between(30, 200));
    }

    void ReleaseKeys() {
        while (!held_.empty()) KeyUp(*held_.begin());
    }

    // Everything let go; then Space, Return, Escape and a pad's A for long enough that the
    // countdown of a run runs out, its ending pages move on and the menu is back. Now and
    // then a name the ranking takes is typed into a cleared name entry, so that an arcade
    // score page is left too.
    void Close() {
        ReleaseKeys();
        if (padStick_) Line("pad stick 0 0");
        if (padPlugged_) Line("pad unplug");
        for (int i = 0; i < 260; ++i) {
            if (i % 20 == 19) {
                Tap(kNameField);
                for (int k = 0; k < 14; ++k) Press("backspace");
                Line(TextLine("Rp" + std::to_string(seed_ % 1000000) + "x" + std::to_string(i / 20)));
            }
            Press(i % 7 == 6 ? "escape" : i % 2 ? "return" : "space");
            Frames(36);
        }
        Frames(120);
    }

    std::string Text() const { return out_.str(); }

private:
    Dice& dice_;
    std::ostringstream out_;
    std::set<std::string> held_;
    bool padPlugged_ = false;
    bool padStick_ = false;
    std::uint32_t seed_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: twofloors-randomplay SEED [ACTIONS]\n";
        return 2;
    }
    char* end = nullptr;
    const unsigned long seed = std::strtoul(argv[1], &end, 10);
    const long actions = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 250;
    if (*end != '\0' || seed > 0xFFFFFFFFul || actions < 0 || actions > 1000000) {
        std::cerr << "twofloors-randomplay: SEED must be 0 to 4294967295 and ACTIONS 0 to 1000000\n";
        return 2;
    }
    Dice dice(static_cast<std::uint32_t>(seed));
    Writer w(dice, static_cast<std::uint32_t>(seed));
    w.Line("# twofloors-randomplay " + std::to_string(seed) + " " + std::to_string(actions));
    w.Frames(60);  // the menu fades in
    w.Tap(kStart);  // most runs start at once; the menu gets its turn later
    for (long i = 0; i < actions; ++i) {
        const unsigned roll = dice.Below(100);
        if (roll < 18) w.RandomTap();
        else if (roll < 28) w.Menu();
        else if (roll < 38) w.Drag();
        else if (roll < 58) w.Walk();
        else if (roll < 68) w.Press(dice.Pick(kOtherKeys));
        else if (roll < 78) w.Pad();
        else if (roll < 84) w.Type();
        else w.Frames(dice.Between(1, 400));
    }
    w.Close();
    std::cout << w.Text();
    return 0;
}
