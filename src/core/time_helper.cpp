#include "core/time_helper.h"

#include <string>
#include <utility>

#include "platform/world.h"

namespace {
// Game time is a sum of float frame steps; this absorbs their rounding against a due time.
constexpr double kTimeEpsilon = 1e-6;
constexpr double kFirstRepeatDelay = 0.01;

const bool kResetsWithEachRun = (engine::World::AddNewRunHook(&TimeHelper::ResetForNewRun), true);

bool Due(double gameTime) {
    return engine::Time::time() + kTimeEpsilon >= gameTime;
}
}  // namespace

// ---- TimerBehavior ----

float TimerBehavior::GetTimeScale(bool ignoreTimeScale) {
    float scale = engine::Time::timeScale();
    return ignoreTimeScale && scale > 0 ? scale : 1.0f;
}

void TimerBehavior::BeginTimer(std::function<void(int)> timerListener, int id, float fTime,
                               bool ignoreTimeScale) {
    if (!timerListener || !(fTime > 0)) return;
    onTimerEnd = std::move(timerListener);
    timerID = id;
    double delay = double(fTime) * GetTimeScale(ignoreTimeScale);
    timer = StartCoroutine(EndAt(engine::Time::time() + delay));
}

void TimerBehavior::BeginRepeatTimer(std::function<void(int)> timerListener, int timeID,
                                     float fTime, bool ignoreTimeScale) {
    if (!timerListener || !(fTime > 0)) return;
    onRepeatTimerEvent = std::move(timerListener);
    timerID = timeID;
    double period = double(fTime) * GetTimeScale(ignoreTimeScale);
    timer = StartCoroutine(TickFrom(engine::Time::time() + kFirstRepeatDelay, period));
}

// Waits are named locals, never temporaries in the co_await: GCC 12 destroys a temporary
// aggregate operand of co_await twice.
engine::Routine TimerBehavior::EndAt(double gameTime) {
    engine::WaitUntil due{[gameTime] { return Due(gameTime); }};
    co_await std::move(due);
    if (auto f = onTimerEnd) f(timerID);
}

engine::Routine TimerBehavior::TickFrom(double firstGameTime, double period) {
    // Ticks are due at fixed times from the first one, so late frames never push the schedule
    // back; a frame longer than the period runs every tick that fell inside it.
    double next = firstGameTime;
    for (;;) {
        engine::WaitUntil due{[next] { return Due(next); }};
        co_await std::move(due);
        while (Due(next)) {
            if (gameObject()->IsPendingDestroy()) co_return;  // killed by an earlier tick
            if (auto f = onRepeatTimerEvent) f(timerID);
            next += period;
        }
    }
}

void TimerBehavior::OnDestroy() {
    // A carrier torn down by someone else (the world ending) takes its registration with it.
    auto it = TimeHelper::timerObj.find(timerID);
    if (it != TimeHelper::timerObj.end() && it->second.Get() == gameObject()) {
        TimeHelper::timerObj.erase(it);
        TimeHelper::timerFuncDic.erase(timerID);
    }
}

// ---- TimeHelper ----

namespace {
TimerBehavior* MakeCarrier(int id, TimerFunctionDelegate func) {
    engine::GameObject* go = engine::GameObject::Create(std::to_string(id));
    engine::DontDestroyOnLoad(go);
    auto* behavior = go->AddComponent<TimerBehavior>();
    behavior->timerID = id;
    TimeHelper::timerFuncDic[id] = std::move(func);
    TimeHelper::timerObj[id] = go;
    return behavior;
}
}  // namespace

int TimeHelper::SetTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    if (!func || !(fTime > 0)) return INVALID_TIMER_ID;
    int id = GetTimerID();
    MakeCarrier(id, std::move(func))
        ->BeginTimer(&TimeHelper::OnTimerEnd, id, fTime, ignoreTimeScale);
    return id;
}

int TimeHelper::SetRepeatTimer(TimerFunctionDelegate func, float fTime, bool ignoreTimeScale) {
    if (!func || !(fTime > 0)) return INVALID_REPEAT_TIMER_ID;
    int id = GetTimerID();
    MakeCarrier(id, std::move(func))
        ->BeginRepeatTimer(&TimeHelper::OnRepeatTimerEvent, id, fTime, ignoreTimeScale);
    return id;
}

void TimeHelper::KillTimer(int id) {
    timerFuncDic.erase(id);
    auto it = timerObj.find(id);
    if (it == timerObj.end()) return;
    engine::GameObject* carrier = it->second.Get();
    timerObj.erase(it);
    engine::Destroy(carrier);
}

int TimeHelper::GetTimerID() {
    return timerID++;
}

void TimeHelper::OnTimerEnd(int id) {
    if (auto it = timerFuncDic.find(id); it != timerFuncDic.end()) {
        // A copy: the function may kill or make timers, which changes the map under it.
        TimerFunctionDelegate f = it->second;
        f();
        timerFuncDic.erase(id);
    }
    if (auto it = timerObj.find(id); it != timerObj.end()) {
        engine::GameObject* carrier = it->second.Get();
        timerObj.erase(it);
        engine::Destroy(carrier);
    }
}

void TimeHelper::OnRepeatTimerEvent(int id) {
    if (auto it = timerFuncDic.find(id); it != timerFuncDic.end()) {
        TimerFunctionDelegate f = it->second;
        f();
    }
}

void TimeHelper::ResetForNewRun() {
    // The carriers belonged to the old world and went with it.
    timerObj.clear();
    timerFuncDic.clear();
    timerID = 1;
}
