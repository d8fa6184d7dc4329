#pragma once
// What the game's registration file (Assets/Scripts/GameComponents.cpp) may use from the
// engine besides Engine.h: the one place that names the game's types for scene files. No
// behaviour includes it.
//
//   ComponentRegistry  Add<T>("Name"), SingleInstance(), Field("name", &T::member);
//                      Missing(world, names) for the managers a scene must hold  ComponentRegistry.h
//   FieldReader        how a field type is read from a scene file (specialise it
//                      for a game type; FieldContext names file, object and field) ComponentFields.h
//   RegisterPlatformComponents, RegisterUIComponents, RegisterRenderComponents
//                      the engine's own components, which the game's scenes use
//                      too (sources, the camera rig, shapes, widgets, sprites)   PlatformComponents.h,
//                                                                               UI/UIComponents.h,
//                                                                               Render/RenderComponents.h
#include "Platform/ComponentFields.h"
#include "Platform/ComponentRegistry.h"
#include "Platform/PlatformComponents.h"
#include "Platform/Render/RenderComponents.h"
#include "Platform/UI/UIComponents.h"
