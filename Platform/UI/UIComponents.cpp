/*
 * Ties the text keys of scene data to component types and their members. RegisterUIComponents adds
 * each type to the registry it is given and chains a Field call for a plain member, or Custom
 * where a reader of its own is needed. The EnumNames tables spell the enum values as text; they
 * come first because a specialisation must be declared before anything instantiates it.
 */
#include "Platform/UI/UIComponents.h"

#include "Platform/ComponentFields.h"
#include "Platform/ResourceFields.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/EventSystemSettings.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/RectMask2D.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/SafeArea.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"

namespace tf {

template <> struct EnumNames<ImageType> { static constexpr std::array<std::string_view, 3> names{"Simple", "Sliced", "Filled"}; };
template <> struct EnumNames<FillMethod> { static constexpr std::array<std::string_view, 2> names{"Horizontal", "Vertical"}; };
// Names stand in the order of the enumerators, so index equals value: MiddleCenter is 4 and
// names[4] is "MiddleCenter". A new enumerator needs its name at the same place; a list shorter
// than the array's size still compiles and leaves empty names at the end.
template <> struct EnumNames<TextAnchor> {
    static constexpr std::array<std::string_view, 9> names{"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                           "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
};
template <> struct EnumNames<HorizontalWrapMode> { static constexpr std::array<std::string_view, 2> names{"Wrap", "Overflow"}; };
template <> struct EnumNames<VerticalWrapMode> { static constexpr std::array<std::string_view, 2> names{"Truncate", "Overflow"}; };
template <> struct EnumNames<FontStyle> { static constexpr std::array<std::string_view, 2> names{"Normal", "Bold"}; };

void RegisterUIComponents(ComponentRegistry& r) {
    // The quoted strings are what data files refer to: a member can be renamed freely, but
    // changing its string breaks the files that use it.
    r.Add<RectTransform>("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
    r.Add<SafeArea>("SafeArea");
    r.Add<IgnoreSafeArea>("IgnoreSafeArea");
    r.Add<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    r.Add<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    r.Add<RectMask2D>("RectMask2D");
    r.Add<Image>("Image")
        .Custom("sprite", SpriteField(&Image::sprite))
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("type", &Image::type)
        .Field("border", &Image::border)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    // visibleCharacters has no key, so a text built from data keeps the default -1 until code sets
    // it.
    r.Add<Text>("Text")
        .Field("text", &Text::text)
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Field("fontSize", &Text::fontSize)
        .Field("fontStyle", &Text::fontStyle)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("verticalOverflow", &Text::verticalOverflow)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("supportRichText", &Text::supportRichText);
    r.Add<InputField>("InputField")
        .Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit);
    r.Add<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical);
    // SingleInstance makes a scene that brings a second one fail in World::BuildSceneFromFile,
    // before it joins the world.
    r.Add<EventSystemSettings>("EventSystemSettings").SingleInstance().Custom("dragThreshold", [](Component& c, const nlohmann::json& v, FieldContext& ctx) {
        const float points = detail::ReadNumber(v, ctx);
        // Written as a negated comparison so that NaN is refused along with negatives; 0 passes.
        if (!(points >= 0)) ctx.Fail("dragThreshold must be at least 0");
        // The cast is unchecked: it relies on this reader being registered for EventSystemSettings
        // alone.
        static_cast<EventSystemSettings&>(c).dragThreshold = points;
    });
}

}  // namespace tf
