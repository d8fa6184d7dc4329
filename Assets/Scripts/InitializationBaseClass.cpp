#include "Assets/Scripts/InitializationBaseClass.h"

#include <algorithm>

#include "Assets/Scripts/GameEvents.h"
#include "Assets/Scripts/GameManager.h"

void InitializationBaseClass::Initialization_Register() {
    auto& list = Events(world()).initializableList;
    list.push_back(this);
    // Order among equal priorities is not relied upon; a stable sort keeps it predictable.
    std::stable_sort(list.begin(), list.end(),
                     [](const InitializationBaseClass* a, const InitializationBaseClass* b) { return a->Priority() > b->Priority(); });
}

void InitializationBaseClass::Initialization_Deregister() {
    auto& list = Events(world()).initializableList;
    const auto it = std::find(list.begin(), list.end(), this);
    if (it != list.end()) list.erase(it);
}
