/*
 * Lends this component's drag threshold to the world's event system while enabled; without that
 * service both hooks do nothing.
 */
#include "Platform/UI/EventSystemSettings.h"

#include "Platform/UI/EventSystem.h"
#include "Platform/World.h"

namespace tf {

void EventSystemSettings::OnEnable() {
    if (auto* events = world().GetService<EventSystem>()) events->SetDragThreshold(dragThreshold);
}

void EventSystemSettings::OnDisable() {
    if (auto* events = world().GetService<EventSystem>()) events->SetDragThreshold(EventSystem::kDefaultDragThreshold);
}

}  // namespace tf
