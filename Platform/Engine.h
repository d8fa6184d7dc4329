#pragma once
// What game code may use from the engine: the whole table. Each entry keeps its promise as
// documented in its own header. Files under Assets/Scripts include this header and no other
// engine header (the registration file also Registration.h); the contract test
// (tests/game/game_includes_only_the_engine_contract.sh) fails on any other, so a behaviour that needs more adds it
// here, deliberately.
//
//   GameObject     hierarchy, activation, lookup by name or path, components   GameObject.h
//   Component      hooks in a fixed order; sequences owned by the component;
//                  Trigger, the other side of a trigger event (object and tag)  Component.h
//   PointerHandler pointer down, up and click, for behaviours that take presses;
//                  a tap-only receiver passes drags on to what lies beneath    PointerHandler.h
//   Sequence       coroutines: NextFrame, NextFixedStep, WaitSeconds,
//                  WaitRealSeconds, WaitWhile, a SequenceHandle, an AsyncOperation Sequence.h
//   World          scenes (load, unload, active), FindByPath, Instantiate,
//                  Destroy, time and time scale, resources, random ranges,
//                  the data folder, RequestQuit (the player quits)              World.h
//   Part<T>        the world's one object of type T, made on first use: where the
//                  game keeps its state per world (RunState, KeptState,
//                  GameEvents)                                                  World.h
//   Single<T>      the one awake manager of a single-instance type in the
//                  world (GameManager, Player, ...), or null: check it          World.h
//   GetService<Input>  the one service game code asks the world for: null in a
//                  world without input (some tests), so check it               World.h
//   Scene          a loaded scene and its roots                                 Scene.h
//   Resources      packaged resources by path; a missing one is empty           Resources.h
//   DataFolder     the private data folder; atomic file replacement; FolderLock,
//                  held while a save reads and merges what another copy wrote   DataFolder.h
//   SaveTransfer   the save folder out as one file and back in, where the platform
//                  offers it (a world service; none on the desktop)             SaveTransfer.h
//   ReadDataFile, ParseJsonData  data files read safely (regular files, size
//                  limits) and their JSON (nesting limit, no key twice)         DataFile.h, DataJson.h
//   EnumNames      text names of enumerations                                   EnumNames.h
//   Log / Trace    log lines and the --trace event stream (stderr)              Log.h
//   Vector2/3, Color, ApproxEqual                                               Math.h
//   Rect, ScreenBox  rectangles (lower-left corner, y up) and a layout rectangle
//                  placed on the screen                                         Rect.h
//   AudioSource    a sound source: clip, play, stop, loop, pitch, volume, mute;
//                  LoadAudioClip by resource path ("SE/yes")                    Audio/AudioSource.h
//   VirtualCamera  the follow rig: target, offset, damping, lens, 2D confiner   Camera/VirtualCamera.h
//   Collider2D     box and polygon shapes (offset, size or points, trigger)     Physics/BoxCollider2D.h,
//                  and their world-space bounds                                 Physics/PolygonCollider2D.h
//   CircleCollider2D  a circle shape (radius, offset)                          Physics/CircleCollider2D.h
//   EdgeCollider2D    a line shape through points, open or looped              Physics/EdgeCollider2D.h
//   RectTransform  layout rectangles; ScreenPointToLocalPointInRectangle       UI/RectTransform.h
//   Image, Text    sprite, colour, fill amount, native size; text with <b> and
//                  <color> tags, alignment, wrapping; Graphic, what both share  UI/Image.h, UI/Text.h
//   CanvasGroup    widget groups: alpha, interactable, blocks touches          UI/CanvasGroup.h
//   SafeArea, IgnoreSafeArea  children kept in the display's safe area; a
//                  backdrop that still reaches the screen's edges (scene data)  UI/SafeArea.h
//   InputField, ScrollRect   text entry; a scroll view's content holder        UI/InputField.h, UI/ScrollRect.h
//   utf8::Next, Following    UTF-8 stepped as the text widget draws it (one
//                  mark per ill-formed byte); typing effects count with it     UI/Utf8.h
//   Input          the primary pointer's position, each pointer's (a press's
//                  pointerId), keys, the move vector of keys and pads, the
//                  confirm and back actions; Key names, kMousePointer          Input/Input.h
//   SpriteRenderer, Animator   world sprites, simple or tiled; float and bool parameters, a
//                  controller resource "Anim/<name>" replaceable while running Render/*.h
//   Rigidbody2D    a body's velocity and kind (SetBodyType), bullet, mass      Physics/Rigidbody2D.h
//   WorldToScreenPoint, SpriteScreenRect  a world point or a sprite as the
//                  camera shows it now, in screen points                       Render/WorldProjection.h
//
// Rules: hooks and sequences run on the main thread only; never keep a raw pointer to an
// object across a scene unload; call Destroy, never delete. A call whose first parameter is a
// key (TriggerKey, HierarchyKey, ...) is the engine's own bookkeeping: only the parts the key
// names can make one, so game code cannot call it.
#include "Platform/Audio/AudioSource.h"
#include "Platform/Camera/VirtualCamera.h"
#include "Platform/Component.h"
#include "Platform/DataFile.h"
#include "Platform/DataFolder.h"
#include "Platform/DataJson.h"
#include "Platform/EnumNames.h"
#include "Platform/GameObject.h"
#include "Platform/Input/Input.h"
#include "Platform/Log.h"
#include "Platform/Math.h"
#include "Platform/Physics/BoxCollider2D.h"
#include "Platform/Physics/CircleCollider2D.h"
#include "Platform/Physics/EdgeCollider2D.h"
#include "Platform/Physics/PolygonCollider2D.h"
#include "Platform/Physics/Rigidbody2D.h"
#include "Platform/Rect.h"
#include "Platform/Render/Animator.h"
#include "Platform/Render/SpriteRenderer.h"
#include "Platform/Render/WorldProjection.h"
#include "Platform/Resources.h"
#include "Platform/SaveTransfer.h"
#include "Platform/Scene.h"
#include "Platform/Sequence.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/InputField.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/SafeArea.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Utf8.h"
#include "Platform/World.h"
