/*
 * Gives the game's scenes, characters, pages and states their numbers and their text. Each
 * enumeration has an EnumNames table further down, and ToText gets a value's name through
 * tf::EnumName. The two are kept in step by hand, so adding or reordering a value needs the same
 * edit in its table.
 */
#pragma once
// The game's enumerations. Values are numbered from 0 in declaration order; the text form of
// a value is its declared name (scene names, resource paths, team-list entries, talk keys).
#include <cstdint>

#include "Platform/Engine.h"

enum class SceneName : std::int32_t { MainMenu, Floor1, Floor2 };
// Even values are ro and odd ones va, but the themes run m, s, gb, b here and m, gb, s, b in
// CharaTheme, so halving an id does not give its theme: va_gb is 5, and 5 / 2 = 2 is
// CharaTheme::s.
enum class CharaID : std::int32_t { ro_m, va_m, ro_s, va_s, ro_gb, va_gb, ro_b, va_b };
enum class ItemID : std::int32_t { book };
enum class BGMid : std::int32_t { velun_menu, velun_play, velun_win, velun_fail, velun_blackstart };
enum class CharaName : std::int32_t { ro, va };
enum class CharaTheme : std::int32_t { m, gb, s, b };
enum class UIPage : std::int32_t { mainMenu, gallery, endingShow, scoreShow, rankingList };
enum class ButtonType : std::int32_t { startNewGame, gallery, mainMenu, exitGame, endingShow, rankingList };
enum class EndingShow_State : std::int32_t { CG, Text, title, score };
// Names shared with UIPage and ButtonType carry other numbers: gallery is 6 here and 1 in both of
// those, so convert by name, not by cast.
enum class GameState : std::int32_t { newGame, play, mainMenu, ending, score, exitGame, gallery };
enum class UIAnimType : std::int32_t { alpha, move, spin };

namespace tf {
// Entry i names value i: Floor1 is 1 and names[1] is "Floor1". A name left out without lowering
// the array size still compiles and leaves the last entry empty.
template <> struct EnumNames<SceneName> { static constexpr std::array<std::string_view, 3> names{"MainMenu", "Floor1", "Floor2"}; };
template <> struct EnumNames<CharaID> {
    static constexpr std::array<std::string_view, 8> names{"ro_m", "va_m", "ro_s", "va_s", "ro_gb", "va_gb", "ro_b", "va_b"};
};
template <> struct EnumNames<ItemID> { static constexpr std::array<std::string_view, 1> names{"book"}; };
template <> struct EnumNames<BGMid> {
    static constexpr std::array<std::string_view, 5> names{"velun_menu", "velun_play", "velun_win", "velun_fail", "velun_blackstart"};
};
template <> struct EnumNames<CharaName> { static constexpr std::array<std::string_view, 2> names{"ro", "va"}; };
template <> struct EnumNames<CharaTheme> { static constexpr std::array<std::string_view, 4> names{"m", "gb", "s", "b"}; };
template <> struct EnumNames<UIPage> {
    static constexpr std::array<std::string_view, 5> names{"mainMenu", "gallery", "endingShow", "scoreShow", "rankingList"};
};
template <> struct EnumNames<ButtonType> {
    static constexpr std::array<std::string_view, 6> names{"startNewGame", "gallery", "mainMenu", "exitGame", "endingShow", "rankingList"};
};
template <> struct EnumNames<EndingShow_State> { static constexpr std::array<std::string_view, 4> names{"CG", "Text", "title", "score"}; };
template <> struct EnumNames<GameState> {
    static constexpr std::array<std::string_view, 7> names{"newGame", "play", "mainMenu", "ending", "score", "exitGame", "gallery"};
};
template <> struct EnumNames<UIAnimType> { static constexpr std::array<std::string_view, 3> names{"alpha", "move", "spin"}; };
}  // namespace tf

/// The text form of an enumeration value: its declared name.
template <class E>
constexpr std::string_view ToText(E value) {
    return tf::EnumName(value);
}
