// Every talk the game can start exists and is one the talk box can show: the ids named by the
// code and by the floors' scene files (rescue talks, talk areas with each of their variants,
// pick-ups), each a JSON array of lines with known talkers and needWho, and every box line
// short enough for the box's two rows. The box is measured as the game draws it: the
// "bg/content" text of the real persistent scene laid out with the game's own font.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "Assets/Scripts/Enums.h"
#include "Platform/Render/Sdl/Fonts.h"
#include "Platform/Render/Sdl/SdlLibraries.h"
#include "Platform/Resources.h"
#include "Platform/UI/TextLayout.h"

namespace game_test {
namespace {

using nlohmann::json;
const std::string kScenes = TWOFLOORS_REAL_SCENES_DIR;

json ReadJson(const std::string& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// --- the talk ids in use ---

/// Talk id -> where it is named.
using Uses = std::map<std::string, std::string>;

void CollectFromObject(const json& object, const std::string& where, Uses& uses) {
    const std::string path = where + "/" + object.value("name", "?");
    for (const json& c : object.value("components", json::array())) {
        const json fields = c.value("fields", json::object());
        const std::string type = c.value("type", "");
        if (type == "PartnerEnterTrigger") {
            for (const char* key : {"talkDataID", "talkDataID_other"})
                if (!fields.value(key, "").empty()) uses[fields[key]] = path + ": " + type + "." + key;
        } else if (type == "TalkTrigger" && !fields.value("list_talkDataID", "").empty()) {
            // Every index the list can choose, and the one the scene starts with.
            const std::string base = fields["list_talkDataID"];
            const size_t listed = fields.value("list_talkCharaID", json::array()).size();
            std::set<int> indices{fields.value("times", 0)};
            for (size_t i = 0; i < listed; ++i) indices.insert(static_cast<int>(i));
            for (int i : indices) uses[base + std::to_string(i)] = path + ": TalkTrigger.list_talkDataID";
        } else if (type == "GetItem") {
            uses[fields.value("itemID", "book")] = path + ": GetItem.itemID";
        }
    }
    for (const json& child : object.value("children", json::array())) CollectFromObject(child, path, uses);
}

Uses TalkIdsInUse() {
    Uses uses;
    // Started by the code by name: the opening and the chatter of completed couples.
    for (const char* id : {"black_start", "ro_m_start", "ran_ro_all", "ran_va_all", "ran_ro_m&va_m", "ran_ro_gb&va_gb",
                           "ran_ro_s&va_s", "ran_ro_b&va_b"})
        uses[id] = "the game's code";
    for (const auto& e : std::filesystem::directory_iterator(kScenes)) {
        if (e.path().extension() != ".json") continue;
        const json scene = ReadJson(e.path().string());
        for (const json& o : scene["objects"]) CollectFromObject(o, e.path().filename().string() + ": ", uses);
    }
    return uses;
}

// --- the box as laid out ---

const json* FindObject(const json& list, const std::vector<std::string>& path, size_t at = 0) {
    for (const json& o : list) {
        if (o.value("name", "") != path[at]) continue;
        if (at + 1 == path.size()) return &o;
        return o.contains("children") ? FindObject(o["children"], path, at + 1) : nullptr;
    }
    return nullptr;
}
const json& FieldsOf(const json& object, const std::string& type) {
    for (const json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no " + type);
}

struct BoxText {
    float width = 0;
    int fontSize = 0;
    float lineSpacing = 1;
};

/// The line text of the talk box: its width, font size and line spacing, at the reference
/// resolution the layout is written for.
BoxText TalkBoxText() {
    const json persistent = ReadJson(kScenes + "/Persistent.json");
    const json* content = FindObject(persistent["objects"], {"PlayUI", "TalkBox", "bg", "content"});
    if (!content) throw std::runtime_error("no /PlayUI/TalkBox/bg/content in Persistent.json");
    const json& rect = FieldsOf(*content, "RectTransform");
    const json& text = FieldsOf(*content, "Text");
    // A fixed-width rectangle: both anchors at one point, so its width is its size.
    if (rect.value("anchorMin", json::array({0.5, 0.5})) != rect.value("anchorMax", json::array({0.5, 0.5})))
        throw std::runtime_error("bg/content stretches with its parent");
    return {rect["sizeDelta"][0].get<float>(), text.value("fontSize", 36), text.value("lineSpacing", 1.0f)};
}

constexpr int kBoxRows = 2;
// Without a font the rows are counted in characters: the box's width holds 24 full-width ones.
constexpr int kFallbackRowLength = 24;

class TalkCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        try {
            sdl = new tf::SdlLibraries();
            fonts = new tf::FontLibrary();
        } catch (const std::exception& e) {
            std::cerr << "no font to measure with (" << e.what() << "); counting " << kFallbackRowLength
                      << " characters a row\n";
        }
    }
    static void TearDownTestSuite() {
        delete fonts;
        delete sdl;
        fonts = nullptr;
        sdl = nullptr;
    }

    /// The rows the box needs for `line`.
    static int Rows(const std::string& line, const BoxText& box) {
        tf::TextLayoutParams p;
        p.width = box.width;
        p.height = 1e6f;
        p.wrap = true;
        p.truncate = false;
        tf::AdvanceFn advance;
        if (fonts) {
            const tf::FontMetrics m = fonts->Metrics(box.fontSize, false);
            p.lineAdvance = static_cast<float>(m.lineSkip) * box.lineSpacing;
            p.lineHeight = static_cast<float>(m.height);
            advance = [&](char32_t cp, bool bold) { return static_cast<float>(fonts->Advance(cp, box.fontSize, bold)); };
        } else {
            p.width = static_cast<float>(kFallbackRowLength);
            p.lineAdvance = p.lineHeight = 1;
            advance = [](char32_t cp, bool) { return tf::IsWideCharacter(cp) ? 1.0f : 0.5f; };
        }
        return tf::LayoutText({{line, false, {}}}, p, advance).lineCount;
    }

    static inline tf::SdlLibraries* sdl = nullptr;
    static inline tf::FontLibrary* fonts = nullptr;
};

TEST_F(TalkCheck, TheFloorsNameTheirTalks) {
    // A check that reads no talk would pass on anything.
    const Uses uses = TalkIdsInUse();
    for (const char* id : {"va_m_meet", "ro_b_meet_other", "area_lift0", "area_lift1", "area_secret2", "area_exit1", "book"})
        EXPECT_TRUE(uses.contains(id)) << id;
}

TEST_F(TalkCheck, EveryTalkInUseExistsAndFitsTheBox) {
    const tf::Resources resources(TWOFLOORS_REAL_RESOURCES_DIR);
    const BoxText box = TalkBoxText();
    const auto knownChara = [](const std::string& id) { return tf::EnumFromName<CharaID>(id).has_value(); };
    for (const auto& [id, where] : TalkIdsInUse()) {
        SCOPED_TRACE("talk " + id + " named by " + where);
        const auto text = resources.LoadText("Datas/TalkDatas/" + id);
        ASSERT_TRUE(text.has_value()) << "no resource Datas/TalkDatas/" << id;
        const json lines = json::parse(*text, nullptr, false);
        ASSERT_TRUE(lines.is_array()) << "not a JSON array of lines";
        EXPECT_FALSE(lines.empty()) << "a talk without lines";
        for (size_t i = 0; i < lines.size(); ++i) {
            const json& line = lines[i];
            SCOPED_TRACE("line " + std::to_string(i + 1));
            ASSERT_TRUE(line.is_object());
            for (auto it = line.begin(); it != line.end(); ++it) {
                // An unknown member is a misspelt one: the reader would drop it without a word.
                EXPECT_TRUE(it.key() == "talker" || it.key() == "content" || it.key() == "needWho") << it.key();
                EXPECT_TRUE(it.value().is_string()) << it.key();
            }
            const std::string talker = line.value("talker", "");
            const std::string content = line.value("content", "");
            EXPECT_TRUE(talker == "black" || knownChara(talker)) << "talker \"" << talker << "\"";
            if (line.contains("needWho")) {
                EXPECT_TRUE(knownChara(line.value("needWho", ""))) << line["needWho"];
            }
            EXPECT_FALSE(content.empty());
            if (talker != "black") {
                EXPECT_LE(Rows(content, box), kBoxRows) << content;
            }
        }
    }
}

TEST_F(TalkCheck, TheMeasureRefusesALineOfThreeRows) {
    const BoxText box = TalkBoxText();
    const std::string row = "洛岚和瓦棠的书不许偷看洛岚和瓦棠的书不许偷看洛岚和瓦棠的书不许偷看";  // 33 characters
    EXPECT_EQ(Rows("出口……就在这里了。", box), 1);
    EXPECT_EQ(Rows(row, box), 2);
    EXPECT_EQ(Rows(row + row, box), 3);
}

}  // namespace
}  // namespace game_test
