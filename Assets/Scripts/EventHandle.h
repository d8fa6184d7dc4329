#pragma once
// GameEvent, one of the game's four event hubs (each world's, GameEvents.h), and EventHandler,
// which raises them. Handlers are a target object and one of its methods; the same handler
// may be subscribed several times (called once per entry).
#include <atomic>
#include <memory>
#include <vector>

#include "Assets/Scripts/Enums.h"

namespace tf {
class World;
}

template <class... Args>
class GameEvent {
public:
    struct Handler {
        void* target = nullptr;
        void (*invoke)(void*, Args...) = nullptr;  // one thunk per (class, method): identifies the method
        bool operator==(const Handler&) const = default;
    };

    /// A handler calling `Method` on `target`: `GameEvent<CharaID>::Bind<&Player::ReadyTeamEnter>(this)`.
    template <auto Method, class T>
    static Handler Bind(T* target) {
        return {target, [](void* t, Args... args) { (static_cast<T*>(t)->*Method)(args...); }};
    }

    /// Appends the handler.
    void Subscribe(Handler h) {
        Replace([&](std::vector<Handler>& list) { list.push_back(h); });
    }
    /// Removes the most recently subscribed equal entry; nothing when there is none.
    void Unsubscribe(Handler h) {
        Replace([&](std::vector<Handler>& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it)
                if (*it == h) {
                    list.erase(std::next(it).base());
                    return;
                }
        });
    }
    /// Calls every handler in subscription order, walking the list as it was when the raise
    /// began; changes made by a handler count from the next raise. A throwing handler ends it.
    void Raise(Args... args) const {
        const auto snapshot = list_.load();
        if (!snapshot) return;
        for (const Handler& h : *snapshot) h.invoke(h.target, args...);
    }
    size_t Count() const {
        const auto snapshot = list_.load();
        return snapshot ? snapshot->size() : 0;
    }
    void Clear() { list_.store(nullptr); }

private:
    // The list is replaced as a whole, swapped in by compare-and-swap, so a raise in progress
    // keeps its own copy and subscribing is safe from any thread.
    template <class Edit>
    void Replace(Edit edit) {
        auto old = list_.load();
        for (;;) {
            auto next = std::make_shared<std::vector<Handler>>(old ? *old : std::vector<Handler>{});
            edit(*next);
            std::shared_ptr<const std::vector<Handler>> replacement = std::move(next);
            if (list_.compare_exchange_weak(old, replacement)) return;
        }
    }
    std::atomic<std::shared_ptr<const std::vector<Handler>>> list_;
};

class EventHandler {
public:
    // The events themselves are the world's (GameEvents.h, Events(world)); these raise them.
    static void Call_Event_BeforeUnloadNowScene(tf::World& world);
    static void Call_Event_AfterLoadNewScene(tf::World& world);
    static void Call_Event_CharaEnterTeam(tf::World& world, CharaID chara);
    static void Call_Event_ItemGet(tf::World& world);
};
