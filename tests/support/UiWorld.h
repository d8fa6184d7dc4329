#pragma once
// A headless world with the interface services (screen, input, event system) and helpers to
// build canvases and rectangles in code, and to press and release the pointer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Engine.h"
#include "Platform/Host/WorldWiring.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/UIScreen.h"
#include "support/FrameLength.h"

namespace tf::test {

/// Records the pointer events its object receives, as "down", "up", "click".
class PointerLog : public tf::Component, public tf::PointerHandler {
public:
    std::vector<std::string> events;
    void OnPointerDown(const tf::PointerEvent&) override { events.push_back("down"); }
    void OnPointerUp(const tf::PointerEvent&) override { events.push_back("up"); }
    void OnPointerClick(const tf::PointerEvent&) override { events.push_back("click"); }
};

class UiWorld {
public:
    explicit UiWorld(int pixelWidth = 1920, int pixelHeight = 1080) : events_(input_) {
        screen_.SetPixelSize(pixelWidth, pixelHeight);
        tf::WorldConfig config;
        world_ = std::make_unique<tf::World>(config);
        tf::WireWorld(*world_, {.input = &input_, .screen = &screen_, .events = &events_});
        scene_ = &world_->CreateScene("Test");
    }
    ~UiWorld() { world_.reset(); }  // objects' last hooks run while the services still exist

    tf::World& world() { return *world_; }
    tf::Input& input() { return input_; }
    tf::UIScreen& screen() { return screen_; }
    tf::EventSystem& events() { return events_; }

    /// A root canvas drawn at `order`.
    tf::GameObject& Canvas(const std::string& name, int order = 0) {
        tf::GameObject& o = scene_->CreateRoot(name);
        o.AddComponent<tf::Canvas>().sortingOrder = order;
        o.AddComponent<tf::RectTransform>();
        return o;
    }

    /// A child rectangle: anchors at the parent's centre, `size`, at `position` from the centre.
    tf::GameObject& Rect(tf::GameObject& parent, const std::string& name, tf::Vector2 position, tf::Vector2 size) {
        tf::GameObject& ref = parent.CreateChild(name);
        auto& rt = ref.AddComponent<tf::RectTransform>();
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return ref;
    }

    /// A rectangle that catches presses (an image) and logs what it receives.
    PointerLog& Button(tf::GameObject& parent, const std::string& name, tf::Vector2 position, tf::Vector2 size) {
        tf::GameObject& o = Rect(parent, name, position, size);
        o.AddComponent<tf::Image>();
        return o.AddComponent<PointerLog>();
    }

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) world_->RunFrame(kFrame);
    }
    // Pointer events in screen points, applied on the next frame.
    void Down(tf::Vector2 p) { input_.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerDown, p)); }
    void Move(tf::Vector2 p) { input_.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerMove, p)); }
    void Up(tf::Vector2 p) { input_.Push(tf::InputEvent::Pointer(tf::InputEvent::Type::PointerUp, p)); }

private:
    tf::Input input_;
    tf::UIScreen screen_;
    tf::EventSystem events_;
    std::unique_ptr<tf::World> world_;
    tf::Scene* scene_ = nullptr;
};

}  // namespace tf::test
