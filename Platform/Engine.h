#pragma once
// What game code may use from the engine. Each entry keeps its promise as documented in its
// own header; behaviours include this header only.
//
//   GameObject     hierarchy, activation, lookup by name or path, components   GameObject.h
//   Component      hooks in a fixed order; sequences owned by the component     Component.h
//   Sequence       coroutines: NextFrame, NextFixedStep, WaitSeconds,
//                  WaitRealSeconds, WaitWhile, a SequenceHandle, an AsyncOperation Sequence.h
//   World          scenes (load, unload, active), FindByPath, Instantiate,
//                  Destroy, time and time scale, resources, random ranges       World.h
//   Scene          a loaded scene and its roots                                 Scene.h
//   Resources      packaged resources by path; a missing one is empty           Resources.h
//   DataFolder     the private data folder; atomic file replacement             DataFolder.h
//   EnumNames      text names of enumerations                                   EnumNames.h
//   Log / Trace    log lines and the --trace event stream (stderr)              Log.h
//   Vector2/3, Color                                                            Math.h
//
// Rules: hooks and sequences run on the main thread only; never keep a raw pointer to an
// object across a scene unload; call Destroy, never delete.
#include "Platform/Component.h"
#include "Platform/DataFolder.h"
#include "Platform/EnumNames.h"
#include "Platform/GameObject.h"
#include "Platform/Log.h"
#include "Platform/Math.h"
#include "Platform/Resources.h"
#include "Platform/Scene.h"
#include "Platform/Sequence.h"
#include "Platform/World.h"
