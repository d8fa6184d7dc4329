#pragma once
// Base of the eight lifecycle participants. An active participant is in its world's
// participant list (GameEvents::initializableList), kept in descending Priority; the four
// broadcasts call Restart, ExitGame, BeforeChangeMap and AfterChangeMap on it, one
// participant per frame.
#include "Assets/Scripts/Initialization.h"
#include "Platform/Engine.h"

class InitializationBaseClass : public tf::Component, public Initialization {
public:
    // Hooks: creation finds the widgets, activation registers, deactivation deregisters.
    void Awake() override { GetComponent(); }
    void OnEnable() override { Initialization_Register(); }
    void OnDisable() override { Initialization_Deregister(); }

    /// The same as the creation hook; nothing in the game calls it.
    void Initialize() final { GetComponent(); }
    /// Appends this participant and re-sorts the list by descending Priority.
    void Initialization_Register() final;
    /// Removes the first entry that refers to this participant; nothing if there is none.
    void Initialization_Deregister() final;

    virtual void GetComponent() = 0;
    void Restart() override = 0;
    virtual void ExitGame() = 0;
    virtual void BeforeChangeMap() = 0;
    virtual void AfterChangeMap() = 0;

    using tf::Component::GetComponent;
};
