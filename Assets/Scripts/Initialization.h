#pragma once
// The contract of a lifecycle participant: reset for a new run, registered while active.
class Initialization {
public:
    virtual ~Initialization() = default;
    virtual int Priority() const = 0;
    virtual void Initialize() = 0;
    virtual void Restart() = 0;
    virtual void Initialization_Register() = 0;
    virtual void Initialization_Deregister() = 0;
};
