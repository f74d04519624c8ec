#pragma once
// A background routine driven by Resources2 once per frame: waiting to start (asked again every
// frame while canStartRoutine() says no), running (Update each frame), ended. Kinds: the loaders,
// downloads (R2_WWW), sliced file reads, frame waits, bundles and manifests.
#include <memory>
#include <string>

class R2_Routine : public std::enable_shared_from_this<R2_Routine> {
public:
    virtual ~R2_Routine() = default;

    bool _ended = false;
    bool _started = false;
    bool _willStart = false;

    void StartRoutine();
    void EndRoutine();
    bool IsEnded() const { return _ended; }
    bool IsWaitingToStart() const { return _willStart && !_started; }
    // Called by the service for a routine waiting to start.
    void TryStart();

    virtual bool canStartRoutine() { return true; }
    virtual void Start() {}
    virtual void Update() {}
    virtual std::string Text() const { return "R2_Routine"; }

protected:
    virtual void End() {}

private:
    bool m_registered = false;
};
