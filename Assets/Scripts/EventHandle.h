#pragma once
// EventHandler: the class-wide hub of the game's four events. Handlers are a target object and
// one of its methods; the same handler may be subscribed several times (called once per entry).
#include <atomic>
#include <memory>
#include <vector>

#include "Assets/Scripts/Enums.h"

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
    static inline GameEvent<> Event_BeforeUnloadNowScene;
    static inline GameEvent<> Event_AfterLoadNewScene;
    static inline GameEvent<CharaID> Event_CharaEnterTeam;
    static inline GameEvent<> Event_ItemGet;

    static void Call_Event_BeforeUnloadNowScene() { Event_BeforeUnloadNowScene.Raise(); }
    static void Call_Event_AfterLoadNewScene() { Event_AfterLoadNewScene.Raise(); }
    static void Call_Event_CharaEnterTeam(CharaID chara) { Event_CharaEnterTeam.Raise(chara); }
    static void Call_Event_ItemGet() { Event_ItemGet.Raise(); }

    /// Drops every subscription (a fresh start of the application; tests).
    static void ClearAll() {
        Event_BeforeUnloadNowScene.Clear();
        Event_AfterLoadNewScene.Clear();
        Event_CharaEnterTeam.Clear();
        Event_ItemGet.Clear();
    }
};
