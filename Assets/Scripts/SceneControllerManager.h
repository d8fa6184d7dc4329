#pragma once
// Moves the game between the menu and the floors behind a full-screen fade, telling the
// lifecycle participants before and after, in the order each game state needs.
#include <string>

#include "Platform/Engine.h"

class SceneControllerManager : public tf::Component {
public:
    // The run's fields of this class live in the world's RunState: Run(world()).scenes.

    /// Starts the first load of the menu behind a black screen.
    void FirstInitialize();
    /// Starts the switch to `sceneName`. Refused, with a trace line, while a switch runs.
    void FadeAndSwitchScenes(const std::string& sceneName);
    /// The name of the active scene.
    static std::string GetNowSceneName(const tf::World& world);
    /// True while a first load runs, or a switch up to the end of its fade back in. The new
    /// run's after-fade step (the opening talks) does not count: the run is on screen by then.
    bool IsSwitching() const { return switching_ || IsSequenceRunning("_FirstInitialize"); }

    tf::Sequence _FadeAndSwitchScenes(std::string sceneName);

private:
    tf::Sequence _FirstInitialize();
    tf::Sequence LoadSceneAndSetActive(std::string sceneName);
    tf::Sequence _BeforeUnloadNowScene();
    tf::Sequence _AfterLoadNewScene();
    tf::Sequence _AfterFadeOut();

    bool switching_ = false;  ///< a switch runs and has not yet faded back in
};
