// Numbered one-shot and repeating timers. Each live timer has its own carrier object that
// survives scene loads, so a timer outlives its owner until it fires (one-shot) or is killed:
// an owner that goes away must kill its timers.
//
//   int id = TimeHelper::SetRepeatTimer([this] { Tick(); }, 1.0f);
//   ...
//   TimeHelper::KillTimer(id);
#pragma once

#include <functional>
#include <map>

#include "platform/game_object.h"
#include "platform/routine.h"

using TimerFunctionDelegate = std::function<void()>;

// The component on a carrier object: waits in scaled game time and reports its id back.
class TimerBehavior : public engine::Component {
public:
    std::function<void(int)> onTimerEnd;
    std::function<void(int)> onRepeatTimerEvent;
    int timerID = 0;
    engine::RoutineHandle timer;

    // Calls `timerListener(timerID)` once after fTime x GetTimeScale(ignoreTimeScale) game seconds.
    void BeginTimer(std::function<void(int)> timerListener, int timerID, float fTime,
                    bool ignoreTimeScale);
    // Calls `timerListener(timeID)` after 0.01 game seconds, then every
    // fTime x GetTimeScale(ignoreTimeScale) game seconds, counted from the first call.
    void BeginRepeatTimer(std::function<void(int)> timerListener, int timeID, float fTime,
                          bool ignoreTimeScale);
    // The current time scale when asked to ignore it and it is above 0, else 1: scaling the
    // delay by it makes the timer last fTime real seconds while the scale stays put.
    static float GetTimeScale(bool ignoreTimeScale);

    void OnDestroy() override;

private:
    engine::Routine EndAt(double gameTime);
    engine::Routine TickFrom(double firstGameTime, double period);
};

class TimeHelper {
public:
    // What SetTimer and SetRepeatTimer return for a refused request; killing them is harmless.
    static constexpr int INVALID_TIMER_ID = 2147483647;
    static constexpr int INVALID_REPEAT_TIMER_ID = -1;

    // A one-shot timer; INVALID_TIMER_ID when `func` is empty or fTime is not above 0.
    static int SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale = false);
    // A repeating timer; INVALID_REPEAT_TIMER_ID when `func` is empty or fTime is not above 0.
    static int SetRepeatTimer(TimerFunctionDelegate func, float fTime,
                              bool ignoreTimeScale = false);
    // Forgets the timer and destroys its carrier; unknown ids are ignored.
    static void KillTimer(int timerID);
    // The next id; ids are never handed out twice in a run.
    static int GetTimerID();

    static void OnTimerEnd(int id);
    static void OnRepeatTimerEvent(int id);

    // Starts the numbering again at 1 and forgets every timer: a whole new run of the app.
    // Every new World calls it (a new-run hook); a scene load never does.
    static void ResetForNewRun();

    static inline int timerID = 1;
    static inline std::map<int, TimerFunctionDelegate> timerFuncDic;
    static inline std::map<int, engine::Ref<engine::GameObject>> timerObj;
};
