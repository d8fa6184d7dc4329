// The game's own talk box while it grows from its portrait's side: at every frame the
// portrait, the name and every character drawn lie inside the box, at the designed typing
// pace and at one far faster than the growth; and once grown the whole line shows.
#include "Assets/Scripts/TalkBox.h"
#include "PagesTestSupport.h"

namespace game_test {
namespace {

bool WithinBox(const tf::Rect& inner, const tf::Rect& outer) {
    constexpr float e = 0.01f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e && inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
}
tf::Rect PlacedRect(const tf::Component& c) { return c.gameObject().GetComponent<tf::RectTransform>()->screenBox()->ScreenRect(); }

/// The right edge of what `text` draws when every character is an em wide, its widest.
float DrawnRight(const tf::Text& text) {
    const size_t all = tf::utf8::Length(text.text);
    const size_t drawn = text.visibleCharacters < 0 ? all : std::min(all, static_cast<size_t>(text.visibleCharacters));
    const tf::Rect r = PlacedRect(text);
    if (drawn == 0) return 0;  // nothing drawn, nothing outside
    return std::min(r.xMax(), r.x + static_cast<float>(drawn) * static_cast<float>(text.fontSize));
}

class TalkBoxGrowthTest : public PagesTest, public ::testing::WithParamInterface<float> {};

TEST_P(TalkBoxGrowthTest, PortraitNameAndTextStayInsideTheBoxAtEveryFrame) {
    TalkBox* tb = world().Single<TalkBox>();
    ASSERT_NE(tb, nullptr);
    ASSERT_NE(tb->rect_bg, nullptr);
    ASSERT_NE(tb->profile, nullptr);
    tb->time_TextWait = GetParam();
    ASSERT_TRUE(tb->PlayAllTalk("ro_m_start", nullptr));
    int grewFor = 0, heldBack = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const tf::Rect box = PlacedRect(*tb->rect_bg);
        EXPECT_TRUE(WithinBox(PlacedRect(*tb->profile), box)) << "the portrait at frame " << frame;
        EXPECT_LE(DrawnRight(*tb->txt_talker), box.xMax() + 0.01f) << "the name at frame " << frame;
        EXPECT_LE(DrawnRight(*tb->txt_content), box.xMax() + 0.01f) << "the text at frame " << frame;
        if (box.width < tb->bg_width_max) ++grewFor;
        if (tb->txt_talker->visibleCharacters == 0) ++heldBack;
        Frames(1);
    }
    EXPECT_GT(grewFor, 5) << "the box grew over several frames";
    EXPECT_GT(heldBack, 0) << "the name waited for the box to reach it";
    EXPECT_EQ(tb->rect_bg->rect().width, tb->bg_width_max);
    EXPECT_EQ(tb->txt_talker->visibleCharacters, -1) << "the name whole once the box is grown";
    EXPECT_EQ(tb->txt_content->visibleCharacters, -1) << "the line whole once typed and the box grown";
}

// The designed pace, and typing every frame (far ahead of the box).
INSTANTIATE_TEST_SUITE_P(TypingPaces, TalkBoxGrowthTest, ::testing::Values(0.02f, 0.0001f));

}  // namespace
}  // namespace game_test
