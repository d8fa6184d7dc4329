/*
 * Turns tagged text into styled runs in three passes: Tokenise cuts the source into literals and
 * recognised tags, MatchTags marks the tags that have a partner, and ParseRichText walks the
 * tokens while tracking bold depth and a stack of colours. Matching must finish before the walk,
 * because whether an opening tag is a style or plain text depends on what comes later. Tokens hold
 * views into the source, which has to outlive them; the runs own copies.
 */
#include "Platform/UI/RichText.h"

#include <array>
#include <utility>

namespace tf {

namespace {

// The colour names that text tags accept.
constexpr std::array<std::pair<std::string_view, unsigned>, 22> kNamedColors{{
    {"aqua", 0x00ffffu},  {"black", 0x000000u}, {"blue", 0x0000ffu},    {"brown", 0xa52a2au},
    {"cyan", 0x00ffffu},  {"darkblue", 0x0000a0u}, {"fuchsia", 0xff00ffu}, {"green", 0x008000u},
    {"grey", 0x808080u},  {"lightblue", 0xadd8e6u}, {"lime", 0x00ff00u},  {"magenta", 0xff00ffu},
    {"maroon", 0x800000u}, {"navy", 0x000080u},  {"olive", 0x808000u},   {"orange", 0xffa500u},
    {"purple", 0x800080u}, {"red", 0xff0000u},   {"silver", 0xc0c0c0u},  {"teal", 0x008080u},
    {"white", 0xffffffu}, {"yellow", 0xffff00u},
}};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color FromRgb(unsigned rgb, float a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, a};
}

enum class TagKind { Bold, Color };

// `matched` stays false until MatchTags finds a partner, and a tag left unmatched is output
// through `text` exactly as written.
struct Token {
    enum Type { Literal, Open, Close } type = Literal;
    TagKind kind = TagKind::Bold;
    std::string_view text;  ///< the source text (the whole tag for tags)
    Color color{};
    bool matched = false;
};

// Reads a tag starting at s[i] == '<'; nothing when it is not one of ours.
std::optional<Token> ReadTag(std::string_view s, size_t i) {
    // The tag ends at the first '>' after the '<'. In "<<b>" the first '<' therefore yields the
    // inner text "<b", which is no tag, and the scan finds the real tag one character later.
    const size_t close = s.find('>', i);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view whole = s.substr(i, close - i + 1);
    const std::string_view inner = whole.substr(1, whole.size() - 2);
    Token t;
    t.text = whole;
    if (inner == "b") {
        t.type = Token::Open, t.kind = TagKind::Bold;
    } else if (inner == "/b") {
        t.type = Token::Close, t.kind = TagKind::Bold;
    } else if (inner == "/color") {
        t.type = Token::Close, t.kind = TagKind::Color;
    } else if (inner.starts_with("color=")) {
        std::string_view value = inner.substr(6);
        // One pair of equal quotes is stripped, so "red" and 'red' both give red. The size check
        // keeps a lone quote character from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        const auto c = ParseTagColor(value);
        // A bad colour rejects the whole tag, which then stays part of the surrounding literal.
        if (!c) return std::nullopt;
        t.type = Token::Open, t.kind = TagKind::Color, t.color = *c;
    } else {
        return std::nullopt;
    }
    return t;
}

std::vector<Token> Tokenise(std::string_view s) {
    std::vector<Token> tokens;
    size_t literalStart = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '<') continue;
        const auto tag = ReadTag(s, i);
        if (!tag) continue;
        if (i > literalStart) tokens.push_back({Token::Literal, TagKind::Bold, s.substr(literalStart, i - literalStart)});
        tokens.push_back(*tag);
        // Stops on the tag's '>', since the loop's ++i steps past it. In "a<b>c" the tag starts at
        // 1, i becomes 3 and the next literal starts at 4.
        i += tag->text.size() - 1;
        literalStart = i + 1;
    }
    if (literalStart < s.size()) tokens.push_back({Token::Literal, TagKind::Bold, s.substr(literalStart)});
    return tokens;
}

// Pairs each closing tag with the innermost open tag when it is of the same kind.
void MatchTags(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting for a partner, innermost last. A closing tag of
    // another kind pops nothing: in "<b>x<color=red>y</b>" the colour tag is innermost, so </b>
    // finds no partner and all three tags are shown as text.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        Token& t = tokens[i];
        if (t.type == Token::Open) {
            open.push_back(i);
        } else if (t.type == Token::Close && !open.empty() && tokens[open.back()].kind == t.kind) {
            t.matched = tokens[open.back()].matched = true;
            open.pop_back();
        }
    }
}

}  // namespace

std::optional<Color> ParseTagColor(std::string_view v) {
    if (!v.empty() && v.front() == '#') {
        // The lengths include the '#': 7 for six digits, 9 for eight.
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        unsigned value = 0;
        for (size_t i = 1; i < v.size(); ++i) {
            const int d = HexDigit(v[i]);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<unsigned>(d);
        }
        if (v.size() == 7) return FromRgb(value);
        // The last two digits are alpha: "#ff000080" gives rgb 0xff0000 and alpha 128/255, about
        // 0.5.
        return FromRgb(value >> 8, (value & 0xff) / 255.0f);
    }
    // Names are compared exactly, so "Red" is not found.
    for (const auto& [name, rgb] : kNamedColors)
        if (name == v) return FromRgb(rgb);
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view source) {
    std::vector<Token> tokens = Tokenise(source);
    MatchTags(tokens);
    std::vector<TextRun> runs;
    // A depth rather than a flag, so closing an inner <b> leaves the text bold while an outer one
    // is still open.
    int boldDepth = 0;
    std::vector<Color> colors;
    const auto emit = [&](std::string_view text) {
        if (text.empty()) return;
        TextRun style{{}, boldDepth > 0, colors.empty() ? std::nullopt : std::optional<Color>(colors.back())};
        // Extends the last run when the style is unchanged. This joins unmatched tags with the
        // text around them, and "a<b></b>c" becomes the single run "ac".
        if (!runs.empty() && runs.back().bold == style.bold && runs.back().color == style.color) {
            runs.back().text += text;
        } else {
            style.text = std::string(text);
            runs.push_back(std::move(style));
        }
    };
    for (const Token& t : tokens) {
        if (t.type == Token::Literal || !t.matched) {
            emit(t.text);
        } else if (t.kind == TagKind::Bold) {
            boldDepth += t.type == Token::Open ? 1 : -1;
        } else if (t.type == Token::Open) {
            colors.push_back(t.color);
        } else {
            // The stack cannot be empty here: a matched closing tag always follows its matched
            // opening tag, which pushed a colour. The colour beneath, if there is one, applies
            // again.
            colors.pop_back();
        }
    }
    return runs;
}

}  // namespace tf
