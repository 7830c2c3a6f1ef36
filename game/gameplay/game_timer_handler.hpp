// The countdown of the current leg, shown as mm:ss. It runs only while the game state is
// GamePlay; in its last five seconds the label flashes between its base and alert colours once per
// second; at zero it fails the level through the truck controller, once. It also adds up the time
// actually driven in the level.
#pragma once

#include "engine/scene/component.hpp"
#include "engine/ui/widgets.hpp"

class GameTimerHandler : public rh::Component {
  public:
    RH_COMPONENT(GameTimerHandler)

    // The stored timer; looked up again in the current scene when none is stored or the stored
    // one's scene has been unloaded. Null when the scene has none.
    static GameTimerHandler* Instance();

    rh::Ref<rh::UiLabel> txt_TimerText;
    float mf_LevelCompleteTimer = 0;
    bool isTimerUpdate = false;
    bool isColorChange = false;
    int colorVal = 0;
    float _fColorChnageTime = 1.0f;
    float _fColorChnageTimeCu = 1.0f;
    rh::Colour BaseColor{1, 1, 1, 1};
    rh::Colour AlertColor{1, 0, 0, 1};
    float iLevelTime = 0;
    int min = 0;
    int sec = 0;

    void UpdateTime(int seconds);
    void SetTimerUpdateValues(bool running);
    void CallLevelFailed();

    void onFirstFrame() override;
    void tick() override;
    std::string inspectJson() const override;

  private:
    static inline rh::Ref<GameTimerHandler> _instance;
    void splitSecondsLeft();
    void writeLabel();
    void setLabelColour(rh::Colour c);
    void flashStep(float dt);
};
